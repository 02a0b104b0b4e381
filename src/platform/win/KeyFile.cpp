/*
 * Holds a key file as a list of lines and edits it in place. Lines gives a section's range, Find
 * looks up an entry within it, and Get and Set build on both. The free functions split list values
 * and Exec command lines, undo value escapes, and locate the user's and the system's data folders.
 */
#include "win/KeyFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "vcl/SysUtils.h"

TKeyFile::TKeyFile(const std::string& text) {
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    // Splits on '\n' only, so a '\r' stays in its line. A final newline adds no empty line:
    // "a\nb\n" gives a and b, and Text returns the same string.
    lines_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string TKeyFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

std::optional<std::string> TKeyFile::Get(const std::string& section, const std::string& key) const {
  // The text after the first '=', with leading blanks removed and escapes left as written.
  if (const auto line = Find(section, key)) return TrimLeft(lines_[*line].substr(lines_[*line].find('=') + 1));
  return std::nullopt;
}

void TKeyFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  if (const auto found = Find(section, key)) {
    lines_[*found] = line;
    return;
  }
  const auto [first, last] = Lines(section);
  if (!first) {
    // A new section is parted from the text before it by one blank line, unless the last line is
    // already blank.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  std::size_t at = last;
  while (at > *first && Trim(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
}

// The lines between the section's header and the next header; no first line without the section.
std::pair<std::optional<std::size_t>, std::size_t> TKeyFile::Lines(const std::string& section) const {
  const auto header = std::find_if(lines_.begin(), lines_.end(),
                                   [&](const std::string& line) { return Trim(line) == "[" + section + "]"; });
  // The header must match exactly after trimming, letter case included, and the first match wins;
  // any later line starting with '[' ends the section.
  if (header == lines_.end()) return {std::nullopt, lines_.size()};
  const auto next = std::find_if(header + 1, lines_.end(),
                                 [](const std::string& line) { return Trim(line).rfind('[', 0) == 0; });
  return {static_cast<std::size_t>(header + 1 - lines_.begin()), static_cast<std::size_t>(next - lines_.begin())};
}

std::optional<std::size_t> TKeyFile::Find(const std::string& section, const std::string& key) const {
  const auto [first, last] = Lines(section);
  // Without the section the loop starts at last and finds nothing; '#' comment lines never match.
  for (std::size_t i = first.value_or(last); i < last; ++i) {
    const std::string& line = lines_[i];
    const auto equals = line.find('=');
    if (equals != std::string::npos && Trim(line).rfind('#', 0) != 0 && Trim(line.substr(0, equals)) == key)
      return i;
  }
  return std::nullopt;
}

std::vector<std::string> ListOf(const std::string& value) {
  std::vector<std::string> items;
  std::string::size_type start = 0;
  while (start < value.size()) {
    const auto end = std::min(value.find(';', start), value.size());
    // Empty items are skipped: "a;;b;" gives a and b.
    if (end > start) items.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::string UnescapedValue(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': text += ' '; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      default: text += value[i];
    }
  }
  return text;
}

std::vector<std::string> ExecWords(const std::string& exec) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        word += c == '\\' && i + 1 < exec.size() ? exec[++i] : c;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else {
      inWord = true;
      // A quote opens quoting even inside a word: "my prog" %f gives my prog and %f, and "" gives
      // an empty word.
      if (c == '"')
        quoted = true;
      else
        word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string UserFolder(const char* variable, const char* belowHome) {
  // Only an absolute value counts; otherwise HOME=/home/u with .config gives /home/u/.config.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/" + belowHome;
}

std::vector<std::string> SystemDataFolders() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  std::vector<std::string> folders;
  std::string listed = value && *value ? value : "/usr/local/share:/usr/share";
  std::string::size_type start = 0;
  while (start <= listed.size()) {
    const auto end = std::min(listed.find(':', start), listed.size());
    // Empty and relative entries are skipped, and an unset or empty XDG_DATA_DIRS gives the two
    // standard folders.
    if (end > start && listed[start] == '/') folders.push_back(listed.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as the empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
