#include "win/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include <QDesktopServices>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "qt/QtConvert.h"
#include "vcl/FileNames.h"
#include "vcl/Kernel.h"
#include "vcl/SysUtils.h"
#include "win/KeyFile.h"

namespace {

bool IsLink(const std::string& file) {
  // Two letters at least before the colon: "C:" is a drive, not a scheme.
  static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]+:");
  return scheme.match(FileNameToQString(file)).hasMatch();
}

bool IsProgram(const std::string& path) { return FileExists(path) && ::access(path.c_str(), X_OK) == 0; }

TShellHook& Hook() {
  static TShellHook hook;
  return hook;
}

// Starts the program on its own (a session of its own, nobody's child to wait for): each argument
// reaches it exactly as given, never through text. False when it could not be started.
bool StartDetached(const std::string& program, const TShellArguments& arguments, const std::string& directory) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  // Only calls a forked child of a threaded program may make, from here to the exec.
  const pid_t middle = ::fork();
  if (middle == 0) {
    ::setsid();
    if (::fork() == 0) {
      ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);  // none of this program's descriptors goes along
      // What this program ignores or blocks for itself is the started program's own choice.
      for (const int signal : {SIGPIPE, SIGXFSZ}) ::signal(signal, SIG_DFL);
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (directory.empty() || ::chdir(directory.c_str()) == 0) ::execv(program.c_str(), argv.data());
      const int error = errno;
      [[maybe_unused]] const auto written = ::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  bool started = middle > 0;
  while (started && ::waitpid(middle, &status, 0) < 0)
    if (errno != EINTR) started = false;
  int error = 0;
  ssize_t got;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

// Desktop entries, as the desktop finds them: the user's applications folder first.
std::vector<std::string> ApplicationFolders() {
  std::vector<std::string> folders{UserFolder("XDG_DATA_HOME", ".local/share") + "/applications"};
  for (const std::string& data : SystemDataFolders()) folders.push_back(data + "/applications");
  return folders;
}

std::string EntryFile(const std::string& id) {
  for (const std::string& folder : ApplicationFolders())
    if (FileExists(folder + "/" + id)) return folder + "/" + id;
  return {};
}

// The user's chosen program for plain text, as the MIME applications lists name it.
std::vector<std::string> PlainTextDefaults() {
  std::vector<std::string> lists{UserFolder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list"};
  for (const std::string& folder : ApplicationFolders()) lists.push_back(folder + "/mimeapps.list");
  std::vector<std::string> ids;
  for (const std::string& list : lists)
    for (const std::string& id : ListOf(TKeyFile(ReadWholeFile(list)).Get("Default Applications", "text/plain").value_or("")))
      ids.push_back(id);
  return ids;
}

bool IsThisProgram(const std::string& program) {
  std::error_code error;
  return std::filesystem::equivalent(program, GetModuleFileName(), error);
}

// The command of a desktop entry that starts a program on the file, program first; empty when the
// entry starts no program of this desktop (hidden, in a terminal, missing) or starts this program.
TShellArguments EntryCommand(const std::string& entryFile, const std::string& file, bool mustEditText) {
  const TKeyFile entry(ReadWholeFile(entryFile));
  const auto value = [&](const char* key) { return UnescapedValue(entry.Get("Desktop Entry", key).value_or("")); };
  if (value("Type") != "Application" || value("Hidden") == "true" || value("Terminal") == "true") return {};
  if (mustEditText) {
    const std::vector<std::string> types = ListOf(value("MimeType")), categories = ListOf(value("Categories"));
    if (std::find(types.begin(), types.end(), "text/plain") == types.end() ||
        std::find(categories.begin(), categories.end(), "TextEditor") == categories.end())
      return {};
  }
  TShellArguments command;
  for (const std::string& word : ExecWords(value("Exec"))) {
    if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
      if (!file.empty()) command.push_back(file);
    } else if (word.size() == 2 && word[0] == '%') {
      // The entry's other field codes (icon, name, location) stand for nothing a text editor needs.
      if (word[1] == '%') command.push_back("%");
    } else {
      command.push_back(word);
    }
  }
  if (command.empty()) return {};
  command[0] = FindProgram(command[0]);
  if (command[0].empty() || IsThisProgram(command[0])) return {};
  return command;
}

}  // namespace

std::string FindProgram(const std::string& file) {
  for (const std::string& candidate : {file, ProgramFileName(file)})
    if (IsProgram(candidate)) return candidate;
  if (file.find('/') == std::string::npos) {
    const QString found = QStandardPaths::findExecutable(FileNameToQString(ProgramFileName(file)));
    if (!found.isEmpty()) return FileNameFromQString(found);
  }
  return {};
}

TShellArguments DesktopTextEditor(const std::string& file) {
  for (const std::string& id : PlainTextDefaults())
    if (const std::string entry = EntryFile(id); !entry.empty())
      if (TShellArguments command = EntryCommand(entry, file, false); !command.empty()) return command;
  // Else the first installed editor, in the order the desktop's folders and the entries' names give.
  for (const std::string& folder : ApplicationFolders()) {
    std::vector<std::string> entries;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
      if (item.path().extension() == ".desktop") entries.push_back(item.path().string());
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
      if (TShellArguments command = EntryCommand(entry, file, true); !command.empty()) return command;
  }
  return {};
}

TShellHook SetShellHook(TShellHook hook) { return std::exchange(Hook(), std::move(hook)); }

// Program, arguments, folder and addresses carry file names: they reach the process as the file
// system's bytes.
int ShellExecute(HWND, const std::string&, const std::string& file, const TShellArguments& arguments,
                 const std::string& directory, int showCmd) {
  if (Hook()) return Hook()(TShellRequest{file, arguments, directory, showCmd});
  if (file.empty()) return SE_ERR_FNF;
  if (IsLink(file)) return QDesktopServices::openUrl(QUrl(FileNameToQString(file))) ? 33 : SE_ERR_NOASSOC;
  if (const std::string program = FindProgram(file); !program.empty())
    return StartDetached(program, arguments, directory) ? 33 : SE_ERR_FNF;
  if (!FileExists(file) && !DirectoryExists(file)) return SE_ERR_FNF;
  // The document's URL carries its name's bytes, also those that are no UTF-8.
  const QUrl document = QUrl::fromEncoded(QByteArray::fromStdString(FileUrl(ExpandFileName(file))));
  return QDesktopServices::openUrl(document) ? 33 : SE_ERR_NOASSOC;
}
