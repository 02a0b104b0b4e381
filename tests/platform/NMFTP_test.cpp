/*
 * Drives a TNMFTP client against a local FTP test server and checks how it connects, uploads,
 * reports failures, refuses line breaks and masks passwords, judged by the events it fires and the
 * commands the server logged. The FtpClient fixture builds one client per test. Every event
 * handler appends a tag to events_, and every status or error text goes to shown_, so a test can
 * compare the whole ordered trace. Connect, ChangeDir, Upload and DoCommand return only once their
 * work is over, and a failure raises ESockError, which ErrorOf turns into its message. Tests that
 * chain steps replace OnConnect or OnSuccess so that each step starts from the event of the step
 * before.
 */
#include "inet/NMFTP.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FtpTestServer.h"
#include "common/TestApp.h"
#include "common/TestFiles.h"

namespace {

using corvane::test::ReadFile;
using corvane::test::TFtpTestServer;

// Bytes that any text-mode conversion would change: CR LF, lone LF, NUL and high bytes.
std::string Payload(std::size_t size) {
  // The seed is fixed, so every call with the same size gives the same bytes and a failing
  // comparison repeats exactly.
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    // Linear congruential step. Unsigned overflow wraps modulo 2^32, which is defined behaviour.
    state = state * 1103515245u + 12345u;
    // The cast keeps the low eight bits of state >> 16, that is bits 16 to 23 of the state, so NUL
    // and bytes above 127 can occur.
    bytes[i] = static_cast<char>(state >> 16);
    // Positions 0, 97, 194 and so on become CR, and the next position (1, 98, 195) becomes LF,
    // giving a CR LF pair every 97 bytes. The random bytes in between can add lone CRs and LFs.
    if (i % 97 == 0) bytes[i] = '\r';
    if (i % 97 == 1) bytes[i] = '\n';
  }
  return bytes;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A component with every event recorded, in the order they fire.
class FtpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::test::EnsureApplication();
    // The folder is made for each test and removed with its contents in TearDown.
    folder_ = corvane::test::MakeTempDir("nmftp");
    // The unique_ptr is the only owner, since no owner component is passed.
    ftp_ = std::make_unique<TNMFTP>(nullptr);
    ftp_->Host = "127.0.0.1";
    // Long enough that a slow reply on a loaded machine never passes for a silent server; the tests of
    // the time-out shorten it where the silence is meant.
    ftp_->TimeOut = 30000;
    ftp_->OnHostResolved = [this](TObject*) { events_.push_back("resolved"); };
    // Failure handlers copy handleFailures_ into the handled flag, so a test chooses by that field
    // whether the operation raises after the event.
    ftp_->OnInvalidHost = [this](bool& handled) {
      events_.push_back("invalid host");
      handled = handleFailures_;
    };
    ftp_->OnConnectionFailed = [this](TObject*) { events_.push_back("connection failed"); };
    ftp_->OnAuthenticationFailed = [this](bool&) { events_.push_back("authentication failed"); };
    ftp_->OnConnect = [this](TObject*) { events_.push_back("connect"); };
    ftp_->OnDisconnect = [this](TObject*) { events_.push_back("disconnect"); };
    ftp_->OnConnectionRequired = [this](bool&) { events_.push_back("connection required"); };
    // The type is recorded as its number, so traces read "success 0", "success 9" and so on.
    ftp_->OnSuccess = [this](TCmdType type) { events_.push_back("success " + std::to_string(type)); };
    ftp_->OnFailure = [this](bool& handled, TCmdType type) {
      events_.push_back("failure " + std::to_string(type));
      handled = handleFailures_;
    };
    ftp_->OnUnSupportedFunction = [this](TCmdType type) { events_.push_back("unsupported " + std::to_string(type)); };
    ftp_->OnTransactionStart = [this](TObject*) { events_.push_back("start"); };
    ftp_->OnTransactionStop = [this](TObject*) { events_.push_back("stop"); };
    // The error number goes into the event trace and the text into shown_, so the masking tests
    // also search error texts.
    ftp_->OnError = [this](TComponent*, int errorNumber, const std::string& text) {
      events_.push_back("error " + std::to_string(errorNumber));
      shown_.push_back(text);
    };
    // Status texts share shown_ with error texts, in the order they arrive.
    ftp_->OnStatus = [this](TComponent*, const std::string& text) { shown_.push_back(text); };
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  // An empty password argument means the server's own password, so passing a non-empty one is how
  // tests log in wrongly. Host is left as it is.
  void LogInTo(const TFtpTestServer& server, const std::string& password = "") {
    ftp_->Port = server.Port();
    ftp_->UserID = server.User;
    ftp_->Password = password.empty() ? server.Password : password;
  }

  // Runs an operation, returning the message of the error it raised ("" when none).
  template <class Operation>
  std::string ErrorOf(Operation operation) {
    // Only ESockError is caught. EAbort and other exceptions pass through to the test, which the
    // abort test depends on. The message is also added to shown_, so masking checks cover raised
    // texts.
    try {
      operation();
    } catch (const ESockError& e) {
      shown_.push_back(e.Message);
      return e.Message;
    }
    return "";
  }

  // Every call writes the same path and overwrites the previous content. The temporary stream is
  // closed at the end of its statement, so the file is complete before the path is returned.
  // Binary mode keeps CR and LF untouched.
  std::string LocalFile(const std::string& bytes) {
    const std::string path = folder_ + "/script.pl";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::unique_ptr<TNMFTP> ftp_;
  std::vector<std::string> events_;
  std::vector<std::string> shown_;  // every status and error text
  // When true, OnInvalidHost and OnFailure mark the failure as handled and the operation raises
  // nothing.
  bool handleFailures_ = false;
  std::string folder_;
};

// CommandType goes by the leading verb, ignoring case. The verb must match whole (CWDX is not
// CWD), PWD counts only when alone, and anything else, the empty string included, is cmdDoCommand.
TEST(FtpCommandType, FollowsTheBeginningOfTheCommand) {
  const std::vector<std::pair<std::string, TCmdType>> cases = {
      {"CWD /x", cmdChangeDir}, {"cwd /x", cmdChangeDir}, {"DELE a", cmdDelete}, {"MKD a", cmdMakeDir},
      {"RMD a", cmdRemoveDir},  {"PWD", cmdCurrentDir},   {"PWD x", cmdDoCommand}, {"CWDX", cmdDoCommand},
      {"SITE chmod 755 a.pl", cmdDoCommand}, {"", cmdDoCommand}};
  for (const auto& [command, type] : cases) EXPECT_EQ(TNMFTP::CommandType(command), type) << command;
}

TEST_F(FtpClient, UploadsByteForByteInBothDataModesAndSetsTheMode) {
  // 3 MiB plus 17 bytes spans many socket writes and ends on a partial one, so a dropped or
  // converted tail would show.
  const std::string bytes = Payload(3 * 1024 * 1024 + 17);
  for (const bool passive : {false, true}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    // Each pass has a fresh server, so its command log and stored file belong to one data mode
    // only.
    TFtpTestServer server;
    LogInTo(server);
    ftp_->Passive = passive;
    ftp_->ReportLevel = passive ? 1 : 0;  // level 1 adds the transfer's progress
    events_.clear();
    shown_.clear();
    // The road of the uploader: each step runs from the event of the step before.
    ftp_->OnConnect = [&](TObject*) {
      events_.push_back("connect");
      ftp_->ChangeDir("/cgi-bin");
    };
    ftp_->OnSuccess = [&](TCmdType type) {
      events_.push_back("success " + std::to_string(type));
      // The upload starts only after CWD succeeds, and chmod only after the upload succeeds. The
      // expected event order below follows this chain.
      if (type == cmdChangeDir) ftp_->Upload(LocalFile(bytes), "/cgi-bin/x.pl");
      if (type == cmdUpload) ftp_->DoCommand("SITE chmod 755 x.pl");
    };
    // The trace is checked right after Connect, which shows that Connect returns only after the
    // chained steps have finished.
    EXPECT_EQ(ErrorOf([&] { ftp_->Connect(); }), "");

    // start and stop bracket the data transfer and come before the upload's own success event.
    EXPECT_EQ(events_, (std::vector<std::string>{"resolved", "connect", "success 0", "start", "stop", "success 9",
                                                 "success 14"}));
    const std::string stored = server.HomePath() + "/cgi-bin/x.pl";
    // EXPECT_TRUE instead of EXPECT_EQ keeps gtest from printing two 3 MiB strings on a mismatch.
    EXPECT_TRUE(ReadFile(stored) == bytes);
    // Masking with perms::all compares only the permission bits, which the SITE chmod set to 0755.
    EXPECT_EQ(std::filesystem::status(stored).permissions() & std::filesystem::perms::all,
              static_cast<std::filesystem::perms>(0755));
    const std::vector<std::string> commands = server.Commands();
    EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD", "TYPE", passive ? "PASV" : "PORT",
                                                        "STOR", "SITE chmod 755 x.pl"}));
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0], "USER tester");
    EXPECT_EQ(commands[1], "PASS " + server.Password);
    EXPECT_EQ(commands[2], "CWD /cgi-bin");
    EXPECT_EQ(commands[3], "TYPE I");
    if (!passive) {
      // Only the address part of PORT h1,h2,h3,h4,p1,p2 is fixed. The port the client listens on
      // varies, and PASV's reply is not checked.
      EXPECT_EQ(commands[4].rfind("PORT 127,0,0,1,", 0), 0u) << commands[4];
    }
    EXPECT_EQ(commands[5], "STOR /cgi-bin/x.pl");
    EXPECT_TRUE(ftp_->Connected());
    // The progress line appears only at ReportLevel 1, which only the passive pass sets.
    const bool progress = std::find(shown_.begin(), shown_.end(), "Sent " + std::to_string(bytes.size()) + " bytes") !=
                          shown_.end();
    EXPECT_EQ(progress, passive);
  }
}

TEST_F(FtpClient, ConnectFailuresFireTheirEventsAndRaise) {
  TFtpTestServer server;
  // The mode strings select how each extra server behaves. The normal server alone takes logins
  // with its stored password.
  TFtpTestServer silent("silent");
  TFtpTestServer account("ask-account");
  struct TCase {
    const char* name;
    std::string host;
    int port;
    std::string password;
    std::vector<std::string> events;
    std::string error;
  };
  const std::vector<TCase> cases = {
      {"wrong password", "127.0.0.1", server.Port(), "wrong", {"resolved", "connection failed"}, "530"},
      {"unknown host", "no-such-host.invalid", server.Port(), "", {"invalid host"}, "Invalid host no-such-host.invalid"},
      {"refused", "127.0.0.1", 1, "", {"resolved", "error 111", "connection failed"}, "Connection refused"},
      {"never answers", "127.0.0.1", silent.Port(), "", {"resolved", "error 110", "connection failed"},
       "No reply from the server"},
      {"account required", "127.0.0.1", account.Port(), "", {"resolved", "authentication failed"}, "account"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    LogInTo(server, c.password);
    ftp_->Host = c.host;
    ftp_->Port = c.port;
    // Only the silent server gets 700 ms, so that case ends quickly while the others keep the long
    // time-out.
    ftp_->TimeOut = c.port == silent.Port() ? 700 : 30000;
    // Each failure names its own cause: one that had waited for the time-out would say "No reply".
    const std::string error = ErrorOf([&] { ftp_->Connect(); });
    EXPECT_TRUE(Contains(error, c.error)) << error;
    EXPECT_EQ(events_, c.events);
    EXPECT_FALSE(ftp_->Connected());
  }
  // Only the wrong-password case reached the normal server. The unknown host, the refused port and
  // the other servers never touched it, so it logged one USER and one PASS.
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS"}));
}

// Port is set to 1, where nothing listens, so a connection succeeds only if the port comes from
// Host. An out-of-range port, an empty port or host, and trailing text after the port all fail.
TEST_F(FtpClient, TheHostMayNameThePort) {
  TFtpTestServer server;
  LogInTo(server);
  ftp_->Port = 1;
  const std::string port = std::to_string(server.Port());
  for (const auto& [host, connects] : std::vector<std::pair<std::string, bool>>{
           {"127.0.0.1:" + port, true}, {"localhost:" + port, true}, {"127.0.0.1:99999", false},
           {"127.0.0.1:", false}, {":" + port, false}, {"127.0.0.1:" + port + "x", false}}) {
    ftp_->Host = host;
    EXPECT_EQ(ErrorOf([&] { ftp_->Connect(); }).empty(), connects) << host;
    EXPECT_EQ(ftp_->Connected(), connects) << host;
  }
}

TEST_F(FtpClient, HandledInvalidHostRaisesNothing) {
  // The handler sets handled, so Connect raises nothing and no event follows the invalid host.
  handleFailures_ = true;
  ftp_->Host = "no-such-host.invalid";
  ftp_->TimeOut = 2000;
  EXPECT_EQ(ErrorOf([&] { ftp_->Connect(); }), "");
  EXPECT_EQ(events_, std::vector<std::string>{"invalid host"});
}

// For a refused command, OnUnSupportedFunction fires before OnFailure only for reply codes 500,
// 501 and 502. A code of 550 fails without it, and MKD and PWD still succeed on this server.
TEST_F(FtpClient, RefusedCommandsFailWithTheirTypeAndOnlyCodes500To502AreUnsupported) {
  struct TCase {
    const char* name;
    int chmodCode;
    std::string command;
    std::vector<std::string> events;
  };
  const std::vector<TCase> cases = {
      {"missing directory", 502, "CWD /missing", {"failure 0"}},
      {"chmod 500", 500, "SITE chmod 755 x.pl", {"unsupported 14", "failure 14"}},
      {"chmod 501", 501, "SITE chmod 755 x.pl", {"unsupported 14", "failure 14"}},
      {"chmod 502", 502, "SITE chmod 755 x.pl", {"unsupported 14", "failure 14"}},
      {"chmod 550", 550, "SITE chmod 755 x.pl", {"failure 14"}},
      {"making a directory", 502, "MKD made", {"success 1"}},
      {"current directory", 502, "PWD", {"success 15"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFtpTestServer server("refuse-chmod", c.chmodCode);
    LogInTo(server);
    // A case counts as a failure when its last expected event is one. Only those cases run a
    // second time with the failure handled.
    const bool failed = c.events.back().rfind("failure", 0) == 0;
    for (const bool handled : failed ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
      handleFailures_ = handled;
      EXPECT_EQ(ErrorOf([&] { ftp_->Connect(); }), "");
      // The trace is cleared after Connect, so only DoCommand's events are compared.
      events_.clear();
      const std::string error = ErrorOf([&] { ftp_->DoCommand(c.command); });
      EXPECT_EQ(events_, c.events);
      // An error is raised only for a failure the handler left unhandled.
      EXPECT_EQ(!error.empty(), failed && !handled) << error;
    }
  }
}

TEST_F(FtpClient, ARefusedStoreFailsTheUploadInBothDataModes) {
  TFtpTestServer server;
  LogInTo(server);
  for (const bool passive : {false, true}) {
    ftp_->Passive = passive;
    // Not wrapped in ErrorOf: a raise here fails the test outright.
    ftp_->Connect();
    events_.clear();
    const std::string error = ErrorOf([&] { ftp_->Upload(LocalFile("print 1;"), "/missing/x.pl"); });
    // The refused STOR fails the upload with the server's 550 text. The control connection stays
    // up, which the last check confirms.
    EXPECT_TRUE(Contains(error, "550")) << error;
    EXPECT_EQ(events_, std::vector<std::string>{"failure 9"});
    EXPECT_TRUE(ftp_->Connected());  // the dialogue goes on
  }
}

TEST_F(FtpClient, TheServerHangingUpDuringATransferIsADisconnect) {
  TFtpTestServer server("drop-transfer");
  LogInTo(server);
  ftp_->Connect();
  events_.clear();
  // The server in drop-transfer mode hangs up during the 16 MiB upload. The client must raise,
  // fire start first, report disconnect and end up not connected.
  const std::string error = ErrorOf([&] { ftp_->Upload(LocalFile(Payload(16 * 1024 * 1024)), "big.bin"); });
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(events_.front(), "start");
  EXPECT_NE(std::find(events_.begin(), events_.end(), "disconnect"), events_.end());
  EXPECT_FALSE(ftp_->Connected());
}

TEST_F(FtpClient, AServerThatStopsServingTheDataConnectionEndsTheUploadByTimeOut) {
  struct TCase {
    const char* mode;
    std::size_t size;  // more than the socket buffers hold, where the transfer must stall
    bool started;
    std::string error;
  };
  const TCase cases[] = {
      {"no-data", 100, false, "The server opened no data connection"},
      {"stall-data", 64 * 1024 * 1024, true, "The data transfer stalled"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.mode);
    TFtpTestServer server(c.mode);
    LogInTo(server);
    ftp_->Connect();
    events_.clear();
    // The dialogue keeps the long time-out; the silence of the data connection gets a short one.
    ftp_->OnStatus = [&](TComponent*, const std::string& text) {
      // The STOR status follows the control dialogue, so the 700 ms time-out governs only the wait
      // on the data connection.
      if (text.rfind("STOR ", 0) == 0) ftp_->TimeOut = 700;
    };
    const std::string local = LocalFile(Payload(c.size));
    const auto started = std::chrono::steady_clock::now();
    const std::string error = ErrorOf([&] { ftp_->Upload(local, "x.bin"); });
    EXPECT_TRUE(Contains(error, c.error)) << error;
    // Twenty seconds is below the 30 s dialogue time-out, so passing shows the wait ended by the
    // 700 ms one.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(std::find(events_.begin(), events_.end(), "start") != events_.end(), c.started);
    // In neither mode may the upload report success.
    EXPECT_EQ(std::find(events_.begin(), events_.end(), "success 9"), events_.end());
  }
}

// Each of Host, UserID and Password is set, through a pointer to member, to a value holding CR or
// LF. Connect must refuse it before opening any connection.
TEST_F(FtpClient, FieldsWithLineBreaksAreRefusedBeforeAnythingIsSent) {
  TFtpTestServer server;
  struct TCase {
    const char* name;
    std::string TNMFTP::*field;
    std::string value;
  };
  const std::vector<TCase> fieldCases = {{"host", &TNMFTP::Host, "127.0.0.1\r\nSITE x"},
                                         {"user", &TNMFTP::UserID, "tester\nDELE y"},
                                         {"password", &TNMFTP::Password, "pw\rRMD z"}};
  for (const TCase& c : fieldCases) {
    SCOPED_TRACE(c.name);
    LogInTo(server);
    // Host is reset on each pass, since the host case leaves its bad value in the field.
    ftp_->Host = "127.0.0.1";
    (*ftp_).*c.field = c.value;
    events_.clear();
    shown_.clear();
    const std::string error = ErrorOf([&] { ftp_->Connect(); });
    EXPECT_TRUE(Contains(error, "contains a line break; nothing was sent")) << error;
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front(), error);  // the status says it first
    EXPECT_EQ(events_, std::vector<std::string>{"connection failed"});
  }
  // No case reached the server, so its log is empty.
  EXPECT_TRUE(server.Commands().empty());

  // After a clean login, each command path must also refuse a line break in its argument.
  LogInTo(server);
  ftp_->Connect();
  const std::vector<std::function<void()>> operations = {
      [&] { ftp_->ChangeDir("/cgi-bin\r\nDELE x"); }, [&] { ftp_->DoCommand("SITE chmod 755 a\nDELE x"); },
      [&] { ftp_->Upload(LocalFile("print 1;"), "a.pl\r\nDELE x"); }};
  for (const auto& operation : operations)
    EXPECT_TRUE(Contains(ErrorOf(operation), "contains a line break; nothing was sent"));
  // Nothing beyond the login reached the server.
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS"}));
}

TEST_F(FtpClient, ThePasswordIsMaskedWhereItIsSentAndNowhereElse) {
  // A password made of characters that other texts hold: the address, the port, the reply codes.
  struct Case {
    const char* name;
    const char* mode;
    bool refused;        // nobody listens at the port
    const char* error;   // part of the error text
  };
  for (const Case& c : {Case{"wrong password", "normal", false, "530"},
                        Case{"nobody listens", "normal", true, "Cannot connect to 127.0.0.1"},
                        Case{"the reply quotes the password", "echo-password", false,
                             "530 Password ****** is not the one of tester."}}) {
    SCOPED_TRACE(c.name);
    TFtpTestServer server(c.mode);
    const int port = c.refused ? 1 : server.Port();
    shown_.clear();
    LogInTo(server, "127");
    ftp_->Port = port;
    const std::string error = ErrorOf([&] { ftp_->Connect(); });
    EXPECT_TRUE(Contains(error, c.error)) << error;
    bool masked = false;
    bool connecting = false;
    for (const std::string& text : shown_) {
      // The forbidden patterns are the password sent in clear, the password as a word, and a star
      // run before a dot, which masking the 127 of the address would produce.
      EXPECT_FALSE(Contains(text, "*****.") || Contains(text, "PASS 127") || Contains(text, " 127 ")) << text;
      masked = masked || text == "PASS ******";
      connecting = connecting || Contains(text, "Connecting to 127.0.0.1:" + std::to_string(port));
    }
    // "PASS ******" appears only when the login got as far as sending the password. With nobody
    // listening, it never does.
    EXPECT_EQ(masked, !c.refused);
    EXPECT_TRUE(connecting);
  }
}

// A server that quotes the password with a line break or a cut inside it: whatever two parts it falls
// between, neither shows; the reply's other text still does.
TEST_F(FtpClient, APasswordBrokenAcrossReplyLinesOrCutShortIsMaskedWhole) {
  const std::string password = "Q7zX9kV2wJ4mR8";  // no three characters of it occur in other texts
  struct Case {
    const char* mode;
    int cut;  // characters of the password before the break or the cut
    const char* continuation;  // what begins the line after the break
    const char* shown;         // part of the error text
  };
  const Case cases[] = {
      {"split-password", 1, "530-", "you sent ****** was wrong."},
      {"split-password", 7, "530-", "you sent ****** was wrong."},
      {"split-password", 13, "530-", "you sent ****** was wrong."},
      {"split-password", 7, "", "you sent ****** was wrong."},
      {"split-password", 7, "   ", "you sent ****** was wrong."},
      {"split-password", 7, "530 ", "you sent ******"},
      {"garble-password", 1, "", "malformed reply: xxx"},
      {"garble-password", 7, "", "malformed reply: xxx"},
      {"garble-password", 13, "", "malformed reply: xxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " after " + std::to_string(c.cut) + " [" + c.continuation + "]");
    // The extra arguments tell the server how many password characters come before the break or
    // cut, and what begins the continuation line.
    TFtpTestServer server(c.mode, 502, "CWD", {"--cut", QString::number(c.cut), "--continuation", c.continuation});
    shown_.clear();
    LogInTo(server, password);
    const std::string error = ErrorOf([&] { ftp_->Connect(); });
    EXPECT_TRUE(Contains(error, c.shown)) << error;
    shown_.push_back(error);
    // Any three consecutive password characters in any text fails the test. The 14-character
    // password gives windows at offsets 0 to 11, 12 in all.
    for (const std::string& text : shown_)
      for (std::size_t at = 0; at + 3 <= password.size(); ++at)
        EXPECT_FALSE(Contains(text, password.substr(at, 3))) << text;
  }
}

TEST_F(FtpClient, UploadNeedsAConnectionAndAReadableFile) {
  // Without a connection, Upload fires OnConnectionRequired and raises "Not Connected".
  EXPECT_EQ(ErrorOf([&] { ftp_->Upload(LocalFile("print 1;"), "a.pl"); }), "Not Connected");
  EXPECT_EQ(events_, std::vector<std::string>{"connection required"});

  TFtpTestServer server;
  LogInTo(server);
  ftp_->Connect();
  // An unreadable local file raises before any transfer command, so the server sees only the
  // login.
  const std::string error = ErrorOf([&] { ftp_->Upload(folder_ + "/absent.pl", "a.pl"); });
  EXPECT_TRUE(Contains(error, "Cannot open the file")) << error;
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS"}));
}

TEST_F(FtpClient, EventsAreProcessedDuringATransferAndAbortCancelsIt) {
  TFtpTestServer server;
  LogInTo(server);
  ftp_->Connect();
  std::string refusal;
  bool aborted = false;
  ftp_->OnTransactionStart = [&](TObject*) {
    // Runs from the event loop while the upload waits, as a click on Cancel would.
    QTimer::singleShot(0, [&] {
      refusal = ErrorOf([&] { ftp_->ChangeDir("/"); });
      ftp_->Abort();
    });
  };
  try {
    ftp_->Upload(LocalFile(Payload(64 * 1024 * 1024)), "big.bin");
  } catch (const EAbort&) {
    aborted = true;
  }
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(Contains(refusal, "still in progress")) << refusal;
  // No command follows STOR, so the refused ChangeDir sent nothing.
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "STOR"}));
}

}  // namespace
