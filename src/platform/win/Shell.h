#pragma once
// Starting programs and opening documents and links, as the shell does: a program file is
// started directly, anything else (a document, a folder, a URL, a mail link) goes to the
// desktop's handler for it.
#include <functional>
#include <string>
#include <vector>

#include "vcl/Types.h"

// Above 32 on success, else an error number (2 file not found, 31 no handler).
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_NOASSOC = 31;

// What a program is started with: each item reaches it as one argument holding exactly its bytes.
using TShellArguments = std::vector<std::string>;

// `verb` and `showCmd` are accepted for the shape of the call; every verb opens. A program is started
// with `arguments` (documents take none).
int ShellExecute(HWND owner, const std::string& verb, const std::string& file, const TShellArguments& arguments,
                 const std::string& directory, int showCmd);

// The program a name stands for (the file itself, its name without ".exe", or a program on PATH);
// empty when there is none.
std::string FindProgram(const std::string& file);

// The command that starts the desktop's plain-text editor on `file` (none: the editor alone), program
// first: the program the desktop opens plain text with, when that is not this program, else a text
// editor the desktop has installed. Empty when there is neither.
TShellArguments DesktopTextEditor(const std::string& file);

// What a program asked the shell to do.
struct TShellRequest {
  std::string File;
  TShellArguments Arguments;
  std::string Directory;
  int ShowCmd = 0;
};
// While a hook is set, ShellExecute hands every request to it instead of the desktop and returns
// what it answers; an empty hook brings the desktop back. Returns the hook it replaces.
using TShellHook = std::function<int(const TShellRequest& Request)>;
TShellHook SetShellHook(TShellHook Hook);

// A hook for the scope of a test.
class TShellHookScope {
 public:
  explicit TShellHookScope(TShellHook Hook) : previous_(SetShellHook(std::move(Hook))) {}
  ~TShellHookScope() { SetShellHook(std::move(previous_)); }
  TShellHookScope(const TShellHookScope&) = delete;
  TShellHookScope& operator=(const TShellHookScope&) = delete;

 private:
  TShellHook previous_;
};
