/*
 * Runs an FTP session: connecting and logging in, single commands, and the upload of one file over
 * a passive or active data connection. Each public operation starts with BeginOperation and,
 * except Connect, with CheckConnected. Commands leave through SendCommand, and answers come back
 * through ReadReply, which drains a TFtpReplyParser fed by ReceiveIntoParser. Refusals go through
 * Fail, which fires OnFailure and raises unless a handler marks them handled. Once the password is
 * sent, every reply and quoted error line passes through Masked. A timeout, a parser failure or a
 * lost connection closes the control connection and clears loggedIn_.
 */
#include "inet/NMFTP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "vcl/FileNames.h"

namespace {

// Each read takes up to this many bytes of the file, and the chunk is sent in full, from offset to
// pending, before the next read.
constexpr std::size_t FileChunkSize = 256 * 1024;
// Progress goes to the status at most this often during an upload, and only when ReportLevel is
// above 0.
constexpr auto ProgressInterval = std::chrono::milliseconds(500);
// Stands for the password in the shown PASS command and in every reply and quoted line that
// contains it.
const char* const PasswordMask = "******";
// How much of a line an error quotes.
constexpr std::size_t QuotedLineLength = 80;

// The explicit length 3 keeps the NUL in the set, since a plain literal would end before it. Any
// CR, LF or NUL could split or end a command line on the wire.
bool HasLineBreak(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// The comparison ignores case, so "cwd docs" counts as cmdChangeDir.
bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Any 4xx or 5xx reply refuses. IsUnsupported picks out 500 to 502, for which Fail fires
// OnUnSupportedFunction before OnFailure.
bool IsRefusal(const TFtpReply& reply) { return reply.Code >= 400 && reply.Code < 600; }
bool IsUnsupported(const TFtpReply& reply) { return reply.Code >= 500 && reply.Code <= 502; }

sockaddr_in LocalAddress(int handle) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
  return address;
}

// "h1,h2,h3,h4,p1,p2" of an IPv4 address and port, both in network byte order as stored.
std::string PortArgument(const sockaddr_in& address) {
  const auto* ip = reinterpret_cast<const unsigned char*>(&address.sin_addr.s_addr);
  const auto* port = reinterpret_cast<const unsigned char*>(&address.sin_port);
  return Format("%u,%u,%u,%u,%u,%u", unsigned{ip[0]}, unsigned{ip[1]}, unsigned{ip[2]}, unsigned{ip[3]},
                unsigned{port[0]}, unsigned{port[1]});
}

// The port of a 227 reply "Entering Passive Mode (h1,h2,h3,h4,p1,p2)", or 0 when it names none.
// The address is not used: data goes to the host of the control connection, so a reply cannot
// point the upload at another machine.
int PassivePort(const TFtpReply& reply) {
  // substr(3) drops the reply code. Each digit in turn is tried as the start of six
  // comma-separated numbers, so the first run that parses wins. "227 Entering Passive Mode
  // (10,0,0,1,19,137)" gives port 19 * 256 + 137 = 5001.
  const std::string text = reply.Text().substr(3);
  for (std::size_t start = text.find_first_of("0123456789"); start != std::string::npos;
       start = text.find_first_of("0123456789", start + 1)) {
    unsigned values[6];
    int consumed = 0;
    if (std::sscanf(text.c_str() + start, "%u,%u,%u,%u,%u,%u%n", &values[0], &values[1], &values[2], &values[3],
                    &values[4], &values[5], &consumed) == 6 &&
        consumed > 0) {
      bool bytes = true;
      // All six values must fit a byte and port 0 is refused; otherwise the search goes on at the
      // next digit.
      for (unsigned value : values) bytes = bytes && value < 256;
      const int port = static_cast<int>(values[4] * 256 + values[5]);
      if (bytes && port > 0) return port;
    }
  }
  return 0;
}

}  // namespace

// 21 is the standard FTP control port.
TNMFTP::TNMFTP(TComponent* AOwner) : TPowersock(AOwner) { Port = 21; }

// Sorts a raw command by its prefix so that DoCommand reports the same command type as the
// dedicated methods. PWD matches only as the whole command.
TCmdType TNMFTP::CommandType(const std::string& CommandStr) {
  if (StartsWithText(CommandStr, "CWD ")) return cmdChangeDir;
  if (StartsWithText(CommandStr, "DELE ")) return cmdDelete;
  if (StartsWithText(CommandStr, "MKD ")) return cmdMakeDir;
  if (StartsWithText(CommandStr, "RMD ")) return cmdRemoveDir;
  if (SameText(CommandStr, "PWD")) return cmdCurrentDir;
  return cmdDoCommand;
}

// ---------------------------------------------------------------------------------------------------
// Connecting and logging in

void TNMFTP::Connect() {
  // Any earlier connection is dropped first. The parser is replaced so bytes or a failure left
  // from that connection are not read as this one's replies, and the old secret stops masking.
  BeginOperation();
  control_.Close();
  loggedIn_ = false;
  parser_ = TFtpReplyParser();
  secretInReplies_.clear();
  try {
    // These checks run before anything is opened; a refusal fires OnConnectionFailed and still
    // reaches the caller.
    RefuseLineBreaks(Host, "host name");
    RefuseLineBreaks(UserID, "user ID");
    RefuseLineBreaks(Password, "password");
  } catch (const ESockError&) {
    Fire(OnConnectionFailed, this);
    throw;
  }
  std::uint32_t address = 0;
  // When ResolveHost returns false, Connect returns without OnConnect and stays logged out.
  if (!ResolveHost(address)) return;
  bool accountRequired = false;
  try {
    control_ = OpenConnection(address, HostPort());
    // peerAddress_ is in host byte order. It is the only host the data connection goes to in
    // passive mode and the only one accepted from in active mode.
    peerAddress_ = address;
    accountRequired = !LogIn();
  } catch (const ESockError&) {
    control_.Close();
    Fire(OnConnectionFailed, this);
    throw;
  }
  // Reply 332 asks for an account. The connection is closed, and a handler of
  // OnAuthenticationFailed that sets handled keeps the error from being raised.
  if (accountRequired) {
    control_.Close();
    bool handled = false;
    Fire(OnAuthenticationFailed, handled);
    if (!handled) RaiseError("The server asks for an account, which this program cannot give.");
    return;
  }
  // loggedIn_ is set only after the whole login succeeded.
  loggedIn_ = true;
  Fire(OnConnect, this);
}

bool TNMFTP::LogIn() {
  // ReadReply skips preliminary replies, so a 120 before the 220 greeting is only shown in the
  // status. Any other final code ends the login with the server's text.
  TFtpReply reply = ReadReply();
  if (reply.Code != 220) RaiseError(reply.Text());  // a refusal, or a greeting that is none
  SendCommand("USER " + UserID);
  reply = ReadReply();
  // 331 asks for the password. Any other reply to USER skips PASS and is judged as it stands, so
  // 230 logs in without a password and 332 asks for an account.
  if (reply.Code == 331) {
    SendCommand("PASS " + Password, "PASS " + std::string(PasswordMask));
    // A server knows the password from here on and may quote it in any later reply, not only in the one
    // to PASS: every server text of this connection is masked.
    secretInReplies_ = Password;
    reply = ReadReply();
  }
  if (reply.Code == 332) return false;
  // Both 230 and 202 count as logged in.
  if (reply.Code != 230 && reply.Code != 202) RaiseError(reply.Text());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Commands

void TNMFTP::ChangeDir(const std::string& DirName) {
  BeginOperation();
  if (!CheckConnected()) return;
  RefuseLineBreaks(DirName, "directory name");
  Transaction("CWD " + DirName, cmdChangeDir);
}

void TNMFTP::DoCommand(const std::string& CommandStr) {
  BeginOperation();
  if (!CheckConnected()) return;
  RefuseLineBreaks(CommandStr, "command");
  Transaction(CommandStr, CommandType(CommandStr));
}

// ReadReply has already skipped 1xx replies, so any 2xx or 3xx reply fires OnSuccess.
void TNMFTP::Transaction(const std::string& command, TCmdType type) {
  SendCommand(command);
  const TFtpReply reply = ReadReply();
  if (IsRefusal(reply)) return Fail(type, reply);
  Fire(OnSuccess, type);
}

// An OnFailure handler that sets handled suppresses the error; otherwise the server's text is
// raised.
void TNMFTP::Fail(TCmdType type, const TFtpReply& reply) {
  if (IsUnsupported(reply)) Fire(OnUnSupportedFunction, type);
  bool handled = false;
  Fire(OnFailure, handled, type);
  if (!handled) RaiseError(reply.Text());
}

// This returns false only when an OnConnectionRequired handler took care of the missing
// connection, and callers then return quietly.
bool TNMFTP::CheckConnected() {
  if (Connected()) return true;
  bool handled = false;
  Fire(OnConnectionRequired, handled);
  if (!handled) RaiseError("Not Connected");
  return false;
}

// The message goes to the status as well as into the error.
void TNMFTP::RefuseLineBreaks(const std::string& text, const std::string& what) {
  if (!HasLineBreak(text)) return;
  const std::string message = "The " + what + " contains a line break; nothing was sent.";
  ReportStatus(message);
  RaiseError(message);
}

// ---------------------------------------------------------------------------------------------------
// The control connection

void TNMFTP::SendCommand(const std::string& line, const std::string& shown) {
  // The status shows shown, while the wire gets line with CRLF appended.
  ReportStatus(shown);
  const std::string wire = line + "\r\n";
  SendAll(control_, wire.data(), wire.size());
}

TFtpReply TNMFTP::ReadReply(bool acceptPreliminary) { return ReadReplyUntil(Deadline(), acceptPreliminary); }

// Replies already parsed are taken before any wait, so several replies that arrived together need
// no further reads. Preliminary replies are shown in the status but skipped unless
// acceptPreliminary is set.
TFtpReply TNMFTP::ReadReplyUntil(TClock::time_point deadline, bool acceptPreliminary) {
  for (;;) {
    while (parser_.HasReply()) {
      const TFtpReply reply = Masked(parser_.TakeReply());
      ReportStatus(reply.Text());
      if (!reply.IsPreliminary() || acceptPreliminary) return reply;
    }
    // A parser failure counts only after every reply completed before it has been handed out, and
    // it ends the connection.
    if (parser_.Failed()) {
      control_.Close();
      loggedIn_ = false;
      std::string error = parser_.ErrorText();
      // The line is quoted short, masked first: a cut inside the secret would leave its start.
      if (!parser_.ErrorLine().empty()) error += ": " + Masked(parser_.ErrorLine()).substr(0, QuotedLineLength);
      RaiseError(error);
    }
    // The deadline is fixed per ReadReply call, so partial data that keeps arriving does not
    // extend it.
    if (!WaitFor(control_.Handle(), false, deadline)) {
      // The dialogue is out of step now: a late reply would be taken for the next one.
      control_.Close();
      loggedIn_ = false;
      RaiseSocketError(ETIMEDOUT, "No reply from the server");
    }
    ReceiveIntoParser();
  }
}

// For example, with the secret "abc" and the lines "230-xa" and "230 bc", the joined text
// "230-xa\n230 bc" matches across the break. Here breakAt skips "\n230 ", and the result is the
// single line "230-x******".
TFtpReply TNMFTP::Masked(const TFtpReply& reply) const {
  if (secretInReplies_.empty()) return reply;
  // The lines joined by line feeds, which no line holds: a break may fall between two characters of the
  // secret, and with it the reply code that begins the next line and the blanks that indent it (unless
  // the secret goes on with a blank of its own).
  std::string text;
  for (const std::string& line : reply.Lines) text += (text.empty() ? "" : "\n") + line;
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  const auto breakAt = [&](std::size_t at, char wanted) {
    // Where there is no line feed, breakAt returns 0 and the match goes on character by character.
    if (at >= text.size() || text[at] != '\n') return std::size_t{0};
    std::size_t length = 1;
    const std::string_view next = std::string_view(text).substr(at + 1, 4);
    if (next.size() == 4 && std::isdigit(static_cast<unsigned char>(next[0])) &&
        std::isdigit(static_cast<unsigned char>(next[1])) && std::isdigit(static_cast<unsigned char>(next[2])) &&
        (next[3] == '-' || next[3] == ' '))
      length += 4;
    if (!isBlank(wanted))
      while (at + length < text.size() && isBlank(text[at + length])) ++length;
    return length;
  };
  for (std::size_t start = 0; start < text.size(); ++start) {
    std::size_t at = start;
    std::size_t matched = 0;
    while (matched < secretInReplies_.size() && at < text.size()) {
      if (matched > 0) at += breakAt(at, secretInReplies_[matched]);
      if (at >= text.size() || text[at] != secretInReplies_[matched]) break;
      ++at;
      ++matched;
    }
    if (matched < secretInReplies_.size()) continue;
    // start jumps past the inserted mask so that the mask itself is not searched.
    text.replace(start, at - start, PasswordMask);
    start += std::strlen(PasswordMask) - 1;
  }
  TFtpReply masked;
  masked.Code = reply.Code;
  // The text is split back at the line feeds. A secret that spanned lines leaves one line fewer,
  // while the code stays the same.
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    masked.Lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return masked;
}

// Quoted error lines hold no line breaks, so only plain occurrences are replaced. Each search
// resumes after the mask just inserted.
std::string TNMFTP::Masked(std::string text) const {
  if (secretInReplies_.empty()) return text;
  for (std::size_t at = text.find(secretInReplies_); at != std::string::npos;
       at = text.find(secretInReplies_, at + std::strlen(PasswordMask)))
    text.replace(at, secretInReplies_.size(), PasswordMask);
  return text;
}

void TNMFTP::ReceiveIntoParser() {
  char buffer[4096];
  const ssize_t received = ::recv(control_.Handle(), buffer, sizeof buffer, 0);
  if (received > 0) return parser_.Feed(std::string_view(buffer, static_cast<std::size_t>(received)));
  // Transient errors return so the caller waits again. A closed connection (0) or any other error
  // loses the connection.
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  LoseControlConnection();
}

// OnDisconnect fires only when a login had completed, but the error is raised in every case.
void TNMFTP::LoseControlConnection() {
  control_.Close();
  const bool wasLoggedIn = std::exchange(loggedIn_, false);
  if (wasLoggedIn) Fire(OnDisconnect, this);
  RaiseError("The server closed the connection.");
}

// ---------------------------------------------------------------------------------------------------
// Uploading

void TNMFTP::Upload(const std::string& LocalFile, const std::string& RemoteFile) {
  BeginOperation();
  if (!CheckConnected()) return;
  RefuseLineBreaks(RemoteFile, "remote file name");
  // The local file is opened and checked before any command goes out, so a missing file leaves the
  // server untouched.
  TDescriptor file(::open(LocalFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) RaiseError("Cannot open the file " + FileNameToText(LocalFile) + " (" + std::strerror(errno) + ")");
  struct stat info {};
  if (::fstat(file.Handle(), &info) != 0 || !S_ISREG(info.st_mode))
    RaiseError("Cannot open the file " + FileNameToText(LocalFile) + " (it is not a regular file)");
  SendCommand("TYPE I");  // the file's bytes go as they are, line ends included
  TFtpReply reply = ReadReply();
  // For TYPE, PASV and PORT, any reply of 300 or above is a refusal.
  if (reply.Code >= 300) return Fail(cmdUpload, reply);

  TDescriptor listener;
  TDescriptor data;
  if (Passive) {
    SendCommand("PASV");
    reply = ReadReply();
    if (reply.Code >= 300) return Fail(cmdUpload, reply);
    const int port = PassivePort(reply);
    if (port == 0) RaiseError("The server named no data port: " + reply.Text());
    data = OpenConnection(peerAddress_, port);
  } else {
    // In active mode the server is told, through PORT, where to connect to us.
    listener = ListenForData();
    SendCommand("PORT " + PortArgument(LocalAddress(listener.Handle())));
    reply = ReadReply();
    if (reply.Code >= 300) return Fail(cmdUpload, reply);
  }
  SendCommand("STOR " + RemoteFile);
  // STOR must be answered with a preliminary reply before any data moves; a final reply here means
  // the server refused.
  reply = ReadReply(true);
  if (!reply.IsPreliminary()) return Fail(cmdUpload, reply);
  if (!Passive) data = AcceptData(listener);
  listener.Close();
  // AcceptData returns no connection only after Fail has dealt with the server's refusal.
  if (!data.Valid()) return;

  Fire(OnTransactionStart, this);
  // SendFile returns false after it has called Fail itself.
  if (!SendFile(file, std::move(data))) return;
  Fire(OnTransactionStop, this);
  reply = ReadReply();
  // A transfer the server reports as failed is not a success, whatever came before.
  if (reply.Code >= 300) return Fail(cmdUpload, reply);
  Fire(OnSuccess, cmdUpload);
}

TDescriptor TNMFTP::ListenForData() {
  // The socket is non-blocking so that accept can be waited on together with the control
  // connection.
  TDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listener.Valid()) RaiseSocketError(errno, "Cannot create the data socket");
  sockaddr_in address = LocalAddress(control_.Handle());  // the server reaches us where it is reached
  // Port 0 lets the system pick a free port, which LocalAddress then reads back for the PORT
  // command.
  address.sin_port = 0;
  if (::bind(listener.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.Handle(), 1) != 0)
    RaiseSocketError(errno, "Cannot open the data port");
  return listener;
}

TDescriptor TNMFTP::AcceptData(const TDescriptor& listener) {
  // One deadline covers the whole wait, so connections from other hosts do not extend it.
  const auto deadline = Deadline();
  for (;;) {
    TWaitItem items[2] = {{listener.Handle(), false, false}, {control_.Handle(), false, false}};
    if (!WaitForAny(items, 2, deadline)) RaiseSocketError(ETIMEDOUT, "The server opened no data connection");
    if (items[1].Ready) {
      // A final reply before the server connects means it gives up on the transfer.
      ReceiveIntoParser();
      // Bytes without a complete reply keep the wait going, and so does a further preliminary
      // reply.
      if (!parser_.HasReply() && !parser_.Failed()) continue;
      const TFtpReply reply = ReadReply(true);
      if (reply.IsPreliminary()) continue;
      Fail(cmdUpload, reply);
      return TDescriptor();
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    TDescriptor data(::accept4(listener.Handle(), reinterpret_cast<sockaddr*>(&peer), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!data.Valid()) {
      // Transient accept errors, and a connection aborted before it was accepted, are simply
      // retried.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
      RaiseSocketError(errno, "Cannot accept the data connection");
    }
    // Only the server may deliver into the transfer; anybody else is turned away.
    if (ntohl(peer.sin_addr.s_addr) == peerAddress_) return data;
  }
}

bool TNMFTP::SendFile(const TDescriptor& file, TDescriptor data) {
  TWaitScope scope(*this);
  std::vector<char> buffer(FileChunkSize);
  std::size_t pending = 0;
  std::size_t offset = 0;
  long long total = 0;
  auto lastProgress = TClock::now();
  // The deadline is renewed after every send that moves bytes, so it limits a stall, not the whole
  // transfer.
  auto deadline = Deadline();
  for (;;) {
    // Once the chunk is fully sent the next one is read, and a read of 0 ends the file.
    if (offset == pending) {
      const ssize_t got = ::read(file.Handle(), buffer.data(), buffer.size());
      if (got < 0) RaiseError(std::string("Cannot read the file (") + std::strerror(errno) + ")");
      if (got == 0) break;
      pending = static_cast<std::size_t>(got);
      offset = 0;
    }
    // MSG_NOSIGNAL makes a broken connection return an error instead of raising SIGPIPE.
    const ssize_t sent = ::send(data.Handle(), buffer.data() + offset, pending - offset, MSG_NOSIGNAL);
    if (sent > 0) {
      offset += static_cast<std::size_t>(sent);
      total += sent;
      deadline = Deadline();
      if (ReportLevel > 0 && TClock::now() - lastProgress >= ProgressInterval) {
        lastProgress = TClock::now();
        ReportStatus("Sent " + IntToStr(total) + " bytes");
      }
      KeepResponsive();
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      // The data connection broke: the server's reply (or its hanging up) tells why.
      const int error = errno;
      data.Close();
      const TFtpReply reply = ReadReply();
      // A reply below 300 explains nothing, so the socket error is raised. A refusal goes through
      // Fail.
      if (reply.Code < 300) RaiseSocketError(error, "The data connection broke");
      Fail(cmdUpload, reply);
      return false;
    }
    // The wait ends when the data socket can take more bytes or the server speaks on the control
    // connection.
    TWaitItem items[2] = {{data.Handle(), true, false}, {control_.Handle(), false, false}};
    if (!WaitForAny(items, 2, deadline)) RaiseSocketError(ETIMEDOUT, "The data transfer stalled");
    if (items[1].Ready) {
      // The server speaks in the middle of the transfer: it has given up on it.
      ReceiveIntoParser();
      // Partial control bytes do not stop the transfer; only a complete reply or a parser failure
      // does.
      if (parser_.HasReply() || parser_.Failed()) {
        data.Close();
        Fail(cmdUpload, ReadReply());
        return false;
      }
    }
  }
  // The final count is reported even when less time than ProgressInterval has passed.
  if (ReportLevel > 0) ReportStatus("Sent " + IntToStr(total) + " bytes");
  return true;
}
