/*
 * Tests the uploader's form, built in the same process. Two plain tests check the remote-path
 * helpers. The fixture tests start the form with a chosen command line, drive its fields and
 * handlers directly or by real clicks and keys, and check the status line, the settings in the
 * registry and the message boxes. A dialog hook answers every box with OK and records its caption,
 * its text, the status line at that moment and whether the terminate handler had run yet. The
 * later tests run the full upload against a local FTP test server and check the commands it
 * received, the stored bytes and mode, and whether the program ended. Start must come before any
 * use of form_.
 */
#include "uploader/Unit1.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/FtpTestServer.h"
#include "common/HostileNames.h"
#include "common/TempRegistry.h"
#include "common/TestApp.h"
#include "common/TestFiles.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "qt/QtSide.h"
#include "support/LCDate.h"
#include "support/RegTools.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/CodePage.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/Registry.h"
#include "vcl/StdCtrls.h"

using namespace Uploader;

namespace {

using corvane::test::ReadFile;
using corvane::test::TFtpTestServer;

// Stands in for the program really ending: Start installs MarkProgramEnded as the terminate
// handler. SetUp clears it. Tests that press Upload more than once clear it again, so each check
// sees only its own run.
bool programEnded = false;
void MarkProgramEnded() { programEnded = true; }

// Opens a new TRegistry for each call, so the answer reflects the store as it is at that moment,
// including anything the form wrote.
bool KeyExists(const std::string& key) {
  TRegistry registry;
  return registry.KeyExists(key);
}

// A message box as the user saw it, with the status line behind it at that moment and whether the
// program had ended by then.
struct TBox {
  std::string caption;
  std::string text;
  // Empty when the box came while the fixture held no form.
  std::string status;
  // Copied from programEnded when the box was raised. It lets a test require that an error was
  // shown before the window closed, not after.
  bool afterTheEnd = false;
};

// The uploader's window built in-process, with the registry in a fresh store, the command line
// given by the test, and every message box answered and recorded.
class Uploader : public ::testing::Test {
 protected:
  // Application must exist before the title and exit code are set. The title is what the form's
  // caption and the component's error boxes are expected to show. ExitCode is reset because
  // several tests expect 1 after a failure, and a value left from an earlier test would otherwise
  // leak in.
  void SetUp() override {
    corvane::test::EnsureApplication();
    folder_ = corvane::test::MakeTempDir("uploader");
    Application->SetTitle("Upload A Script To FTP");
    Application->ExitCode = 0;
    programEnded = false;
  }

  // The form goes first, then its registration as main form, then the temporary folder and any
  // script written into it.
  void TearDown() override {
    form_.reset();
    TCustomForm::SetMainForm(nullptr);
    std::filesystem::remove_all(folder_);
  }

  // The program name is put in front as argv[0], so Start({"C:\\My", "Scripts\\a.pl"}) gives three
  // entries, and the form joins the last two into "C:\\My Scripts\\a.pl". Calling Start again
  // builds a new form before reset destroys the old one. The new form reads the registry as the
  // earlier form left it.
  void Start(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), "Uploader");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    Application->Initialize(static_cast<int>(argv.size()), argv.data());
    form_.reset(CreateForm<TForm1>(nullptr));
    // Closing the main window ends the program; here it only tells the test.
    TCustomForm::SetMainForm(form_.get());
    TCustomForm::SetTerminateHandler(&MarkProgramEnded);
  }

  // Each SetText goes through the edit's setter, so the Upload button's enabled state follows
  // every field just as it does for typing.
  void Fill(const std::string& host, const std::string& user, const std::string& password,
            const std::string& local, const std::string& remote) {
    form_->HostEdit->SetText(host);
    form_->UserEdit->SetText(user);
    form_->PassEdit->SetText(password);
    form_->LocalEdit->SetText(local);
    form_->RemoteEdit->SetText(remote);
  }

  // Fills the fields for the server and the script, as the user would, and presses Upload.
  void UploadTo(const TFtpTestServer& server, const std::string& remote, const std::string& password = "") {
    // An empty password argument means "use the server's own", so this helper cannot send an empty
    // password. The port is set after the fields and before the press.
    Fill("127.0.0.1", server.User, password.empty() ? server.Password : password, Script(), remote);
    form_->Ftp1->Port = server.Port();
    Press(form_->BitBtn1);
  }

  // A real mouse click on the button: what its handler raises goes to the error box, as from the
  // message loop.
  void Press(TBitBtn* button) {
    // The assertion returns from Press only. A disabled button fails the test instead of the click
    // being silently ignored.
    ASSERT_TRUE(button->Enabled()) << button->Name();
    corvane::test::Click(*button, WidgetOf(button)->rect().center());
  }

  // Writes the script on the first call only. Later calls return the same path. The folder is new
  // for each test, so every test starts without it.
  std::string Script() {
    const std::string path = folder_ + "/Test.PL";
    if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << ScriptBytes();
    return path;
  }

  // About twenty thousand CRLF lines make roughly half a megabyte, enough for several data blocks.
  // The tail holds a NUL, a 0xFF byte and a bare LF, built with an explicit length because the NUL
  // would end a plain C string. Comparing the stored file with these bytes fails on any line-end
  // translation or truncation.
  static std::string ScriptBytes() {
    std::string text = "#!/usr/bin/perl\r\nprint \"Content-type: text/html\\n\\n\";\r\n";
    for (int i = 0; i < 20000; ++i) text += "print \"line " + std::to_string(i) + "\\r\\n\";\r\n";
    return text + std::string("\0\xff\n", 3);
  }

  // Box texts in the order the boxes were shown.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TBox& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  // After a failed step the form must give all five fields and Upload back to the user. Checking
  // them together catches any one left disabled.
  bool InputsEnabled() const {
    return form_->HostEdit->Enabled() && form_->UserEdit->Enabled() && form_->PassEdit->Enabled() &&
           form_->LocalEdit->Enabled() && form_->RemoteEdit->Enabled() && form_->BitBtn1->Enabled();
  }

  std::string Status() const { return form_->StatusBar1->SimpleText(); }

  // Declared first, so the temporary store is built before anything else and outlives every other
  // member.
  corvane::test::TempRegistry store_;
  std::string folder_;
  std::unique_ptr<TForm1> form_;
  std::vector<TBox> boxes_;
  // Lives as long as the fixture, so every box in a test is answered and recorded, including boxes
  // raised while a form is being built. form_ is checked because a box can come while no form is
  // held.
  TDialogHookScope dialogs_{[this](TDialogRequest& request) {
    boxes_.push_back({request.Caption, request.Text, form_ ? Status() : "", programEnded});
    return IDOK;
  }};
};

// Each case gives the path, the expected directory and the expected name. A backslash counts as a
// separator. A root directory stays "/". A colon splits only when no slash follows it: "host:x.pl"
// gives "host", while "host:/x.pl" keeps "host:/".
TEST(RemotePath, SplitsIntoDirectoryAndName) {
  const std::vector<std::array<std::string, 3>> cases = {
      {"/cgi-bin/test.pl", "/cgi-bin", "test.pl"},
      {"/test.pl", "/", "test.pl"},
      {"test.pl", "", "test.pl"},
      {"\\x", "/", "x"},
      {"a/b/c.pl", "a/b", "c.pl"},
      {"a//c.pl", "a//", "c.pl"},  // a separator behind another stays
      {"/cgi-bin/", "/cgi-bin", ""},
      {"host:x.pl", "host", "x.pl"},
      {"host:/x.pl", "host:/", "x.pl"},
  };
  for (const auto& [path, directory, name] : cases) {
    // Starting both outputs at "?" proves that SplitRemotePath writes them even when the result is
    // empty.
    std::string gotDirectory = "?", gotName = "?";
    SplitRemotePath(path, gotDirectory, gotName);
    EXPECT_EQ(gotDirectory, directory) << path;
    EXPECT_EQ(gotName, name) << path;
  }
}

// The name after the last backslash, slash or drive colon is lower-cased and joined to the
// directory with one slash. A trailing slash is not doubled, an empty directory gives the bare
// name, and the blank in "Mail Form.pl" is kept.
TEST(RemotePath, ProposesTheLowerCasedLocalNameBelowTheRememberedDirectory) {
  const std::vector<std::array<std::string, 3>> cases = {
      {"/", "C:\\Web\\Test.PL", "/test.pl"},
      {"/cgi-bin", "C:\\Web\\Test.PL", "/cgi-bin/test.pl"},
      {"/cgi-bin/", "D:Run.CGI", "/cgi-bin/run.cgi"},
      {"", "/home/ann/Mail Form.pl", "mail form.pl"},
  };
  for (const auto& [directory, local, proposal] : cases) EXPECT_EQ(ProposeRemoteName(directory, local), proposal) << local;
}

// With an empty store the chmod default of 755 is on and Upload stays disabled because the fields
// are empty. Merely starting writes no key at all.
TEST_F(Uploader, StartsEmptyWithNothingStoredAndStoresNothing) {
  Start();
  for (TEdit* edit : {form_->HostEdit, form_->UserEdit, form_->PassEdit, form_->LocalEdit, form_->RemoteEdit})
    EXPECT_EQ(edit->Text(), "") << edit->Name();
  EXPECT_EQ(form_->ChmodEdit->Text(), "755");
  EXPECT_TRUE(form_->CheckBox1->Checked());
  EXPECT_TRUE(form_->ChmodEdit->Enabled());
  EXPECT_TRUE(form_->Label1->Enabled());
  EXPECT_FALSE(form_->BitBtn1->Enabled());
  EXPECT_EQ(form_->Caption(), "Upload A Script To FTP");
  EXPECT_EQ(form_->ClientWidth(), 304);
  EXPECT_EQ(form_->ClientHeight(), 207);
  EXPECT_FALSE(KeyExists(UploaderKey));
}

TEST_F(Uploader, TheShownWindowKeepsItsPlaceAndGoesAwayCleanly) {
  Start();
  // The window is shown and posted events are pumped, so the close below saves a real position.
  form_->Show();
  corvane::test::PumpPosted();
  form_->StatusBar1->SetSimpleText("shown");
  form_->Close();
  EXPECT_TRUE(programEnded);
  // Closing writes the window position under its own subkey, and the program counts as ended.
  EXPECT_NE(RegReadString(std::string(UploaderKey) + "\\Window Position", "NormPos", ""), "");
  form_.reset();  // every control's window goes with the form's, none twice
}

TEST_F(Uploader, EveryCaptionFitsItsControl) {
  Start({"/home/ann/cgi-bin/test.pl"});
  form_->Show();
  corvane::test::PumpPosted();
  EXPECT_EQ(corvane::test::TextsThatDoNotFit(WidgetOf(form_.get())), std::vector<std::string>{});
  // The longest of the window's own status texts, a dotted address of the most digits included.
  for (const char* status : {"Upload succesful. Trying to chmod...", "Chmod is not suppoted by the server",
                             "Connecting to 255.255.255.255..."}) {
    form_->StatusBar1->SetSimpleText(status);
    EXPECT_EQ(corvane::test::PanelTextsThatDoNotFit(form_->StatusBar1), std::vector<std::string>{});
  }
}

TEST_F(Uploader, ShowsTheStoredSettingsAndTheCommandLineJoined) {
  RegWriteString(UploaderKey, "Host", "ftp.example.org");
  RegWriteString(UploaderKey, "User", "ann");
  RegWriteString(UploaderKey, "Chmod", "700");
  RegWriteBool(UploaderKey, "AllowChmod", false);
  // Stored settings come in, and the two arguments are joined with one blank. AllowChmod false
  // disables the mode field and its label.
  Start({"C:\\My", "Scripts\\a.pl"});
  EXPECT_EQ(form_->LocalEdit->Text(), "C:\\My Scripts\\a.pl");
  EXPECT_EQ(form_->HostEdit->Text(), "ftp.example.org");
  EXPECT_EQ(form_->UserEdit->Text(), "ann");
  EXPECT_EQ(form_->ChmodEdit->Text(), "700");
  EXPECT_FALSE(form_->CheckBox1->Checked());
  EXPECT_FALSE(form_->ChmodEdit->Enabled());
  EXPECT_FALSE(form_->Label1->Enabled());
  EXPECT_EQ(form_->PassEdit->Text(), "");  // the password is never stored
}

// Blanks and tabs count as empty. Each field is emptied in turn and refilled, so Upload depends on
// every field and not only on the last one changed.
TEST_F(Uploader, UploadIsEnabledOnlyWithAllFiveFieldsFilled) {
  Start();
  Fill("h", "u", "p", "l", "r");
  EXPECT_TRUE(form_->BitBtn1->Enabled());
  for (TEdit* edit : {form_->HostEdit, form_->UserEdit, form_->PassEdit, form_->LocalEdit, form_->RemoteEdit}) {
    for (const char* empty : {"", "   ", "\t "}) {
      edit->SetText(empty);
      EXPECT_FALSE(form_->BitBtn1->Enabled()) << edit->Name() << " '" << empty << "'";
    }
    edit->SetText("x");
    EXPECT_TRUE(form_->BitBtn1->Enabled()) << edit->Name();
  }
}

TEST_F(Uploader, EnteringTheRemoteFieldProposesANameOnlyWhenItIsEmpty) {
  Start({"C:\\Web\\Test.PL"});
  // Called directly. With no RemoteDir stored, the proposal falls under "/".
  form_->RemoteEditEnter(form_->RemoteEdit);
  EXPECT_EQ(form_->RemoteEdit->Text(), "/test.pl");

  // Written after Start, yet used below. The remembered directory is read each time the field is
  // entered, not once at start.
  RegWriteString(UploaderKey, "RemoteDir", "/cgi-bin");
  form_->RemoteEdit->SetText("  ");
  form_->RemoteEditEnter(form_->RemoteEdit);
  EXPECT_EQ(form_->RemoteEdit->Text(), "/cgi-bin/test.pl");

  form_->RemoteEdit->SetText("/kept.pl");
  form_->RemoteEditEnter(form_->RemoteEdit);
  EXPECT_EQ(form_->RemoteEdit->Text(), "/kept.pl");

  // A blank Local File gives nothing to propose, so the field stays empty.
  form_->RemoteEdit->SetText("");
  form_->LocalEdit->SetText(" ");
  form_->RemoteEditEnter(form_->RemoteEdit);
  EXPECT_EQ(form_->RemoteEdit->Text(), "");
}

// Each toggle writes AllowChmod at once. The defaults passed to RegReadBool are the opposite of
// the expected values, so a missing value fails.
TEST_F(Uploader, TheChmodBoxIsRememberedAndEnablesTheModeField) {
  Start();
  form_->CheckBox1->SetChecked(false);
  EXPECT_FALSE(RegReadBool(UploaderKey, "AllowChmod", true));
  EXPECT_FALSE(form_->ChmodEdit->Enabled());
  EXPECT_FALSE(form_->Label1->Enabled());
  form_->CheckBox1->SetChecked(true);
  EXPECT_TRUE(RegReadBool(UploaderKey, "AllowChmod", false));
  EXPECT_TRUE(form_->ChmodEdit->Enabled());
}

// The host is stored trimmed and only while none is stored. The second Close on the same form
// leaves "first.example.org" in place.
TEST_F(Uploader, ClosingStoresTheHostOnlyWhenNoneIsStored) {
  Start();
  form_->HostEdit->SetText("  first.example.org ");
  form_->Close();
  EXPECT_EQ(RegReadString(UploaderKey, "Host", ""), "first.example.org");
  EXPECT_TRUE(programEnded);
  form_->HostEdit->SetText("second.example.org");
  form_->Close();
  EXPECT_EQ(RegReadString(UploaderKey, "Host", ""), "first.example.org");
}

// A status text that contains the trimmed password ("pw42") is dropped, and the previous text
// stays. An empty password skips the check; otherwise every text would contain it.
TEST_F(Uploader, ProgressTextsHoldingThePasswordAreDropped) {
  Start();
  form_->Ftp1Status(form_->Ftp1, "230 Login successful.");
  form_->PassEdit->SetText(" pw42 ");
  form_->Ftp1Status(form_->Ftp1, "331 pw42 is your password?");
  EXPECT_EQ(Status(), "230 Login successful.");
  form_->Ftp1Status(form_->Ftp1, "250 CWD done.");
  EXPECT_EQ(Status(), "250 CWD done.");
  form_->PassEdit->SetText("  ");  // an empty password hides nothing
  form_->Ftp1Status(form_->Ftp1, "257 \"/\" is the current directory.");
  EXPECT_EQ(Status(), "257 \"/\" is the current directory.");
}

// Each failed operation writes its own status. handled stays false, so the component still reports
// the error itself.
TEST_F(Uploader, FailuresNameTheirOperation) {
  Start();
  const std::vector<std::pair<TCmdType, std::string>> cases = {
      {cmdChangeDir, "ChangeDir failed!"}, {cmdUpload, "Upload failed!"}, {cmdDoCommand, "DoCommand failed!"},
      {cmdCurrentDir, "Accessing the CurrentDir property failed!"}, {cmdDownRestore, "DownloadRestore failed!"}};
  for (const auto& [type, status] : cases) {
    bool handled = false;
    form_->Ftp1Failure(handled, type);
    EXPECT_EQ(Status(), status);
    EXPECT_FALSE(handled);
  }
}

// The expected text is built from the form's own build date, so it holds whatever day the build
// ran.
TEST_F(Uploader, TheAboutBoxShowsTheBuildDate) {
  Start();
  form_->About1->Click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "FTP Script Uploader\nVersion 1.0 (build " + DateToStr(form_->LCDate1->LCDate) +
                                ")\n\nPart of Ombrix Tarnwick");
}

// ---------------------------------------------------------------------------------------------------
// The whole road against a real server

TEST_F(Uploader, UploadsIntoTheRemoteDirectoryAndSetsTheMode) {
  // The remote name is given with blanks around it. The upload changes to the trimmed directory,
  // stores by the full path and then sends SITE chmod with the bare name and the mode from the
  // field. Success shows one box, ends the program and remembers the directory, host and user.
  TFtpTestServer server;
  Start();
  form_->ChmodEdit->SetText("644");
  UploadTo(server, " /cgi-bin/x.pl ");

  const std::string stored = server.HomePath() + "/cgi-bin/x.pl";
  EXPECT_TRUE(ReadFile(stored) == ScriptBytes());
  // The mode is checked on the server's copy, masked to the permission bits.
  EXPECT_EQ(std::filesystem::status(stored).permissions() & std::filesystem::perms::all,
            static_cast<std::filesystem::perms>(0644));
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD", "TYPE", "PORT", "STOR",
                                                      "SITE chmod 644 x.pl"}));
  EXPECT_EQ(server.Commands()[2], "CWD /cgi-bin");
  EXPECT_EQ(server.Commands()[5], "STOR /cgi-bin/x.pl");
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file was succesfully uploaded!"});
  EXPECT_TRUE(programEnded);
  EXPECT_EQ(RegReadString(UploaderKey, "RemoteDir", ""), "/cgi-bin");
  EXPECT_EQ(RegReadString(UploaderKey, "Host", ""), "127.0.0.1");
  EXPECT_EQ(RegReadString(UploaderKey, "User", ""), server.User);
}

// The file the command line names in one argument is the file uploaded, whatever its name holds.
TEST_F(Uploader, UploadsTheFileItsOneArgumentNamesExactly) {
  // A new form for each name, started with that name as its only argument. programEnded is cleared
  // before each press, and the numbered remote names (1.pl, 2.pl, ...) keep each upload in its own
  // file.
  TFtpTestServer server;
  corvane::test::WriteHostileScripts(folder_);
  int n = 0;
  for (const auto& hostile : corvane::test::HostileNames()) {
    SCOPED_TRACE(hostile.what);
    const std::string file = folder_ + "/" + hostile.name;
    Start({file});
    EXPECT_TRUE(form_->LocalEdit->Text() == file);
    const std::string remote = "/cgi-bin/" + std::to_string(++n) + ".pl";
    form_->HostEdit->SetText("127.0.0.1");
    form_->UserEdit->SetText(server.User);
    form_->PassEdit->SetText(server.Password);
    form_->RemoteEdit->SetText(remote);
    form_->Ftp1->Port = server.Port();
    programEnded = false;
    Press(form_->BitBtn1);
    EXPECT_TRUE(programEnded);
    EXPECT_TRUE(ReadFile(server.HomePath() + remote) == corvane::test::ScriptFor(hostile));
  }
}

// Local File and Remote File hold names: a Cyrillic path from the command line shows as it reads, a name
// typed into Remote File reaches the server as the same characters, and the upload finds the file.
TEST_F(Uploader, TheFileFieldsShowAndSendNamesAsTheyRead) {
  TFtpTestServer server;
  // A Cyrillic folder and file name, written as UTF-8 bytes.
  std::filesystem::create_directory(folder_ + "/Документы");
  const std::string local = folder_ + "/Документы/Отчёт.PL";
  std::ofstream(local, std::ios::binary) << ScriptBytes();
  RegWriteString(UploaderKey, "RemoteDir", "/cgi-bin");
  Start({local});
  form_->Show();
  auto* localField = static_cast<QLineEdit*>(WidgetOf(form_->LocalEdit));
  EXPECT_EQ(localField->text().toStdString(), local);
  EXPECT_EQ(form_->LocalEdit->Text(), local);
  // The proposal lower-cases ".PL" but leaves the Cyrillic letters as they are.
  form_->RemoteEditEnter(form_->RemoteEdit);
  EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(form_->RemoteEdit))->text().toStdString(), "/cgi-bin/Отчёт.pl");
  form_->RemoteEdit->Clear();
  // Typed as real key events, so the text passes through the widget's input before reaching the
  // form and the STOR command unchanged.
  corvane::test::TypeText(WidgetOf(form_->RemoteEdit), QString::fromStdString("/cgi-bin/отчёт.pl"));
  EXPECT_EQ(form_->RemoteEdit->Text(), "/cgi-bin/отчёт.pl");

  form_->HostEdit->SetText("127.0.0.1");
  form_->UserEdit->SetText(server.User);
  form_->PassEdit->SetText(server.Password);
  form_->Ftp1->Port = server.Port();
  Press(form_->BitBtn1);
  EXPECT_TRUE(ReadFile(server.HomePath() + "/cgi-bin/отчёт.pl") == ScriptBytes());
  EXPECT_EQ(server.Commands()[5], "STOR /cgi-bin/отчёт.pl");
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file was succesfully uploaded!"});
}

// An account named in Cyrillic, typed into User ID and Password: the log-in goes in UTF-8, as the names
// after it do, so the server knows the account; the stored user reads back as typed.
TEST_F(Uploader, ACyrillicAccountLogsInInUtf8) {
  // The account has a Cyrillic user name and a password holding a blank and Ё.
  TFtpTestServer server("normal", 502, "CWD", {}, "загрузчик", "пароль Ё");
  Start();
  form_->Show();
  Fill("127.0.0.1", "", "", Script(), "/cgi-bin/отчёт.pl");
  // Each field gets focus and receives typed keys, so the name arrives through the widget as a
  // user's would.
  for (auto [field, text] : {std::pair{form_->UserEdit, server.User}, std::pair{form_->PassEdit, server.Password}}) {
    field->SetFocus();
    corvane::test::TypeText(WidgetOf(field), QString::fromStdString(text));
  }
  form_->Ftp1->Port = server.Port();
  Press(form_->BitBtn1);
  EXPECT_TRUE(ReadFile(server.HomePath() + "/cgi-bin/отчёт.pl") == ScriptBytes());
  ASSERT_GE(server.Commands().size(), 2u);
  EXPECT_EQ(server.Commands()[0], "USER загрузчик");
  EXPECT_EQ(server.Commands()[1], "PASS пароль Ё");
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file was succesfully uploaded!"});
  // The stored user equals the field's text. AnsiToUtf8 turns that text into the exact UTF-8 name
  // the server knows.
  EXPECT_EQ(RegReadString(UploaderKey, "User", ""), form_->UserEdit->Text());
  EXPECT_EQ(AnsiToUtf8(form_->UserEdit->Text()), server.User);
}

// Typed into a field, Enter presses Upload and Esc presses Cancel, as a dialog's keys do.
TEST_F(Uploader, EnterInAFieldUploadsAndEscInAFieldCancels) {
  // Return in the Password field acts as Upload.
  TFtpTestServer server;
  Start();
  form_->Show();
  Fill("127.0.0.1", server.User, server.Password, Script(), "/x.pl");
  form_->Ftp1->Port = server.Port();
  form_->PassEdit->SetFocus();
  QTest::keyClick(WidgetOf(form_->PassEdit), Qt::Key_Return);
  EXPECT_TRUE(ReadFile(server.HomePath() + "/x.pl") == ScriptBytes());
  EXPECT_TRUE(programEnded);

  // A new form. Esc in Host ends the program without any upload, and the window is hidden.
  Start();
  form_->Show();
  form_->HostEdit->SetFocus();
  QTest::keyClicks(WidgetOf(form_->HostEdit), "ftp.example.org");
  programEnded = false;
  QTest::keyClick(WidgetOf(form_->HostEdit), Qt::Key_Escape);
  EXPECT_TRUE(programEnded);
  EXPECT_FALSE(form_->Visible());
}

// With the box unchecked the command list ends at STOR. When the box appears, the status still
// shows the text set right after the upload.
TEST_F(Uploader, WithTheBoxUncheckedNoChmodIsSent) {
  TFtpTestServer server;
  Start();
  form_->CheckBox1->SetChecked(false);
  UploadTo(server, "/x.pl");
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD", "TYPE", "PORT", "STOR"}));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "The file was succesfully uploaded!");
  EXPECT_EQ(boxes_[0].status, "Upload succesful. Trying to chmod...");
  EXPECT_TRUE(programEnded);
  EXPECT_TRUE(ReadFile(server.HomePath() + "/x.pl") == ScriptBytes());
}

// Each refusal code turns AllowChmod off in the store while this form's box stays checked. The
// file is already stored, and the window stays open. The store is switched back at the end of each
// pass, so the next Start begins checked.
TEST_F(Uploader, AChmodTheServerDoesNotSupportIsNotOfferedAgain) {
  for (const int code : {500, 501, 502}) {
    SCOPED_TRACE(code);
    boxes_.clear();
    TFtpTestServer server("refuse-chmod", code);
    Start();
    UploadTo(server, "/cgi-bin/x.pl");
    EXPECT_FALSE(RegReadBool(UploaderKey, "AllowChmod", true));
    EXPECT_TRUE(form_->CheckBox1->Checked());  // until the next start
    EXPECT_EQ(Status(), "DoCommand failed!");
    ASSERT_EQ(boxes_.size(), 1u);  // the server's reply in the error box
    EXPECT_NE(boxes_[0].text.find(std::to_string(code)), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(boxes_[0].status, "DoCommand failed!");
    EXPECT_TRUE(InputsEnabled());
    EXPECT_FALSE(programEnded);
    EXPECT_TRUE(ReadFile(server.HomePath() + "/cgi-bin/x.pl") == ScriptBytes());
    RegWriteBool(UploaderKey, "AllowChmod", true);
  }
}

// Each case ends with two boxes: the form's own message, then the component's error under the
// program's title. Neither may contain the password, and the window stays usable.
TEST_F(Uploader, FailedLoginsLetTheUserTryAgain) {
  TFtpTestServer server;
  TFtpTestServer silent("silent");
  TFtpTestServer account("ask-account");
  struct TCase {
    const char* name;
    std::string host;
    int port;
    std::string password;
    std::string box;
  };
  const std::vector<TCase> cases = {
      {"wrong password", "127.0.0.1", server.Port(), "wrong", "Connection failed!"},
      {"unknown host", "no-such-host.invalid", server.Port(), server.Password, "Invalid host!"},
      {"never answers", "127.0.0.1", silent.Port(), server.Password, "Connection failed!"},
      {"account required", "127.0.0.1", account.Port(), server.Password, "Authentication failed!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    Start();
    Fill(c.host, server.User, c.password, Script(), "/cgi-bin/x.pl");
    form_->Ftp1->Port = c.port;
    // Short only where the silence is meant: a slow reply on a loaded machine is no silence.
    form_->Ftp1->TimeOut = c.port == silent.Port() ? 700 : 30000;
    Press(form_->BitBtn1);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, c.box);
    EXPECT_EQ(boxes_[1].caption, "Upload A Script To FTP");  // then the component's error
    EXPECT_EQ(boxes_[1].text.find(c.password), std::string::npos);
    EXPECT_TRUE(InputsEnabled());
    EXPECT_FALSE(programEnded);
  }
}

// The 550 reply reaches the box. Nothing after CWD is sent.
TEST_F(Uploader, AMissingRemoteDirectoryStopsTheRoad) {
  TFtpTestServer server;
  Start();
  UploadTo(server, "/missing/x.pl");
  EXPECT_EQ(Status(), "ChangeDir failed!");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("550"), std::string::npos) << boxes_[0].text;
  EXPECT_TRUE(InputsEnabled());
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD"}));
  EXPECT_FALSE(programEnded);
}

// A server that refuses the directory, the upload or the chmod once, quoting the password in its reply: the
// error box and the status show the reply with the password masked, the failure is the program's result
// until the user presses Upload again, and that second try goes through.
TEST_F(Uploader, ARefusedStepShowsTheReplyMaskedAndCanBeTriedAgain) {
  for (const std::string refused : {"CWD", "STOR", "SITE"}) {
    SCOPED_TRACE(refused);
    boxes_.clear();
    programEnded = false;
    TFtpTestServer server("quote-password-once", 502, refused);
    Start();
    UploadTo(server, "/cgi-bin/x.pl");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("550 No such place for tester with password ******."), std::string::npos)
        << boxes_[0].text;
    EXPECT_EQ(boxes_[0].text.find(server.Password), std::string::npos) << boxes_[0].text;
    EXPECT_EQ(Status().find(server.Password), std::string::npos) << Status();
    EXPECT_TRUE(InputsEnabled());
    EXPECT_FALSE(programEnded);
    EXPECT_EQ(Application->ExitCode, 1);

    Press(form_->BitBtn1);
    EXPECT_EQ(Texts().back(), "The file was succesfully uploaded!");
    EXPECT_TRUE(programEnded);
    EXPECT_EQ(Application->ExitCode, 0);
    EXPECT_TRUE(ReadFile(server.HomePath() + "/cgi-bin/x.pl") == ScriptBytes());
    EXPECT_EQ(server.Verbs().back(), "SITE chmod 755 x.pl");
  }
}

// "x.pl" splits into an empty directory, so CWD is sent with no argument and an empty RemoteDir is
// stored. The "?" default proves a value was written.
TEST_F(Uploader, ARemoteNameWithoutDirectoryChangesToAnEmptyOne) {
  TFtpTestServer server;
  Start();
  UploadTo(server, "x.pl");
  EXPECT_EQ(server.Commands()[2], "CWD ");  // with nothing behind it
  EXPECT_EQ(RegReadString(UploaderKey, "RemoteDir", "?"), "");
  EXPECT_TRUE(programEnded);
  EXPECT_TRUE(ReadFile(server.HomePath() + "/x.pl") == ScriptBytes());
}

// CWD succeeded before the local file turned out to be unreadable. The box names the file, and no
// TYPE, PORT or STOR follows.
TEST_F(Uploader, ALocalFileThatCannotBeReadStopsTheRoadAfterTheDirectory) {
  TFtpTestServer server;
  Start();
  Fill("127.0.0.1", server.User, server.Password, folder_ + "/absent.pl", "/cgi-bin/x.pl");
  form_->Ftp1->Port = server.Port();
  Press(form_->BitBtn1);
  EXPECT_EQ(Status(), "Change dir succesful");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("absent.pl"), std::string::npos) << boxes_[0].text;
  EXPECT_TRUE(InputsEnabled());
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD"}));
}

// Called directly, the connection-required handler runs the whole upload with the filled fields.
TEST_F(Uploader, AnOperationWithoutConnectionStartsTheWholeRoad) {
  TFtpTestServer server;
  Start();
  Fill("127.0.0.1", server.User, server.Password, Script(), "/cgi-bin/x.pl");
  form_->Ftp1->Port = server.Port();
  bool handled = false;
  form_->Ftp1ConnectionRequired(handled);
  EXPECT_EQ(Texts(), std::vector<std::string>{"The file was succesfully uploaded!"});
  EXPECT_TRUE(programEnded);
}

// The program still ends, with exit code 1. The box came before the end (afterTheEnd false), so
// the user saw why.
TEST_F(Uploader, TheServerHangingUpMidUploadShowsWhyBeforeTheWindowCloses) {
  TFtpTestServer server("drop-transfer");
  Start();
  UploadTo(server, "/x.pl");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("closed the connection"), std::string::npos) << boxes_[0].text;
  EXPECT_FALSE(boxes_[0].afterTheEnd);
  EXPECT_TRUE(programEnded);
  EXPECT_EQ(Application->ExitCode, 1);
  EXPECT_EQ(server.Verbs(), (std::vector<std::string>{"USER", "PASS", "CWD", "TYPE", "PORT", "STOR"}));
}

TEST_F(Uploader, APasswordInsideOtherTextsDoesNotMaskThem) {
  Start();
  Fill("127.0.0.1", "tester", "127", Script(), "/x.pl");
  form_->Ftp1->Port = 1;  // nobody listens there
  Press(form_->BitBtn1);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].text, "Connection failed!");
  EXPECT_NE(boxes_[1].text.find("Cannot connect to 127.0.0.1"), std::string::npos) << boxes_[1].text;
  EXPECT_EQ(boxes_[1].text.find('*'), std::string::npos) << boxes_[1].text;
}

// 64 MiB keeps the transfer running when the queued click or close arrives. Either way the program
// ends with no box, and no chmod follows STOR.
TEST_F(Uploader, CancelOrClosingDuringTheTransferEndsItSilently) {
  TFtpTestServer server;
  const std::string big = folder_ + "/big.pl";
  std::ofstream(big, std::ios::binary) << std::string(64 * 1024 * 1024, 'x');
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "the window's close box");
    programEnded = false;
    Start();
    // Set before the press, so the hook is in place when the upload begins.
    form_->Ftp1->OnTransactionStart = [this, cancel](TObject*) {
      // Arrives from the event loop while the upload waits, as the user's click would.
      QTimer::singleShot(0, [this, cancel] {
        if (cancel)
          Press(form_->BitBtn2);
        else
          form_->Close();
      });
    };
    Fill("127.0.0.1", server.User, server.Password, big, "/big.pl");
    form_->Ftp1->Port = server.Port();
    Press(form_->BitBtn1);
    EXPECT_TRUE(programEnded);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(server.Verbs().back(), "STOR");  // no chmod: the road ended there
  }
}

// A 60-second time-out with a silent server. The timer fires after 200 ms while UploadTo is still
// waiting in the event loop.
TEST_F(Uploader, CancelWhileTheServerKeepsSilentClosesAtOnce) {
  TFtpTestServer silent("silent");
  Start();
  form_->Ftp1->TimeOut = 60000;
  QTimer::singleShot(200, [this] { Press(form_->BitBtn2); });
  UploadTo(silent, "/x.pl");
  // The cancel ended the wait: a time-out would have shown its error and left the window open.
  EXPECT_TRUE(programEnded);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
