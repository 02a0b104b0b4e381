#pragma once
// The desktop's key files (desktop entries, the MIME applications list) and the folders it keeps them
// in (freedesktop.org).
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A key file's lines, changed a key at a time so that everything else in it stays as it was.
class TKeyFile {
 public:
  explicit TKeyFile(const std::string& text);
  std::string Text() const;
  // The value as the file has it, escapes and all.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  // Replaces the key's line, else adds one after the section's last key, else adds the section.
  void Set(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::pair<std::optional<std::size_t>, std::size_t> Lines(const std::string& section) const;
  std::optional<std::size_t> Find(const std::string& section, const std::string& key) const;

  std::vector<std::string> lines_;
};

// The items of a list value ("a;b;"), empty items left out.
std::vector<std::string> ListOf(const std::string& value);
// A string value as it reads: "\s", "\n", "\t", "\r" and "\\" unescaped.
std::string UnescapedValue(const std::string& value);
// The words of a desktop entry's Exec value (already unescaped as a string value): blanks separate,
// double quotes group, and inside them a backslash makes the next character literal.
std::vector<std::string> ExecWords(const std::string& exec);
// A folder of the user's that the variable names when it holds an absolute path, else the one below home.
std::string UserFolder(const char* variable, const char* belowHome);
// The desktop's shared data folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share).
std::vector<std::string> SystemDataFolders();
// A file's whole content; empty when it cannot be read.
std::string ReadWholeFile(const std::string& file);
