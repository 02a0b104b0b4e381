/*
 * Implements the run-time library's number, string and file-name routines over the C library and
 * POSIX calls. Text is handled as bytes, case is folded for ASCII letters only, and Pos and Copy
 * count from 1. TryStrToInt does all integer parsing; StrToInt turns its failure into
 * EConvertError and StrToIntDef into a fallback. The file-name routines split names at the last
 * PathDelim, and the file tests go through stat, so they follow links.
 */
#include "vcl/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "vcl/Events.h"

namespace vcl_detail {
// Each call bumps the atomic counter, so ids stay distinct across threads. The id's bytes go at
// the start of the array, 0xFF is set in the last byte, and the rest stays zero.
CodeBytes NextLambdaCode() {
  // A process-wide counter gives each lambda binding a code no member pointer can have (data stays null).
  static std::atomic<unsigned long long> counter{0};
  CodeBytes code{};
  const unsigned long long id = ++counter;
  code.back() = 0xFF;
  std::memcpy(code.data(), &id, sizeof(id));
  return code;
}
}  // namespace vcl_detail

void Abort() { throw EAbort("Operation aborted"); }

std::string IntToStr(long long value) { return std::to_string(value); }

// "%0*llX" pads with zeros to at least digits uppercase digits and never cuts a longer value:
// IntToHex(255, 4) gives "00FF".
std::string IntToHex(unsigned long long value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, value);
  return buffer;
}

// A leading '$' or "0x" selects hex, otherwise decimal, after blanks and control bytes are trimmed
// at both ends. value is written only on success: "$1F" gives 31.
bool TryStrToInt(const std::string& text, int& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* begin = t.c_str();
  char* end = nullptr;
  // errno is cleared so that only this strtoll's ERANGE fails the parse.
  errno = 0;
  long long parsed = 0;
  if (t[0] == '$') {
    parsed = std::strtoll(begin + 1, &end, 16);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    parsed = std::strtoll(begin + 2, &end, 16);
  } else {
    parsed = std::strtoll(begin, &end, 10);
  }
  // A long long overflow shows in errno; the INT_MIN..INT_MAX check narrows the range further, and
  // trailing characters fail it.
  if (errno != 0 || end == nullptr || *end != '\0' || end == begin || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

int StrToInt(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

int StrToIntDef(const std::string& text, int fallback) {
  int value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string LowerCase(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Bytes are compared as unsigned after lower-case ASCII is folded to upper. When one string is a
// prefix of the other, the shorter sorts first: "ab" against "ABc" gives -1.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStr(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// Every byte from 0 to 32 counts as blank, so NUL, tab, CR and LF are trimmed too.
static bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimLeft(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlankOrControl(text[i])) ++i;
  return text.substr(i);
}

std::string TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && IsBlankOrControl(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string StringOfChar(char c, int count) { return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string(); }

// The measuring pass uses a copy because vsnprintf consumes a va_list. The size passed is needed +
// 1 because vsnprintf also writes the NUL, which std::string keeps room for. A zero or negative
// length (an encoding error) gives "".
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

// An empty sub gives 0. Pos("lo", "hello") gives 4.
int Pos(const std::string& sub, const std::string& text) {
  if (sub.empty()) return 0;
  const size_t at = text.find(sub);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// An index below 1 counts as 1, and substr clamps the count: Copy("hello", 2, 10) gives "ello".
std::string Copy(const std::string& text, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<size_t>(index) > text.size()) return std::string();
  return text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

std::string ExtractFilePath(const std::string& fileName) {
  const size_t at = fileName.find_last_of(PathDelim);
  return at == std::string::npos ? std::string() : fileName.substr(0, at + 1);
}

// The root keeps its separator: "/a" gives "/", "a/b" gives "a".
std::string ExtractFileDir(const std::string& fileName) {
  const size_t at = fileName.find_last_of(PathDelim);
  if (at == std::string::npos) return std::string();
  return at == 0 ? std::string(1, PathDelim) : fileName.substr(0, at);
}

std::string ExtractFileName(const std::string& fileName) {
  const size_t at = fileName.find_last_of(PathDelim);
  return at == std::string::npos ? fileName : fileName.substr(at + 1);
}

// Searching for the last '/' or '.' keeps a dot in a folder name out: "a.d/file" gives "", and
// "x/.bashrc" gives ".bashrc".
std::string ExtractFileExt(const std::string& fileName) {
  const size_t at = fileName.find_last_of(std::string(1, PathDelim) + ".");
  if (at == std::string::npos || fileName[at] != '.') return std::string();
  return fileName.substr(at);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  const size_t at = fileName.find_last_of(std::string(1, PathDelim) + ".");
  if (at == std::string::npos || fileName[at] != '.') return fileName + extension;
  return fileName.substr(0, at) + extension;
}

// "." and ".." are kept as written; the name is only joined, not resolved.
std::string ExpandFileName(const std::string& fileName) {
  if (fileName.empty() || fileName[0] == PathDelim) return fileName;
  const std::string current = GetCurrentDir();
  // Without the current folder the name stands for no file, least of all one at the root.
  if (current.empty())
    throw EOSError("Cannot find the full name of \"" + fileName + "\". The current folder cannot be read: " +
                   std::strerror(errno));
  return IncludeTrailingPathDelimiter(current) + fileName;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && path.back() == PathDelim) return path;
  return path + PathDelim;
}

bool FileExists(const std::string& fileName) {
  struct stat info {};
  return !fileName.empty() && ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool NamesNoFile(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool SameFile(const std::string& fileName, const std::string& otherName) {
  struct stat one {};
  struct stat other {};
  // The device and inode pair identifies the file whatever the name.
  return ::stat(fileName.c_str(), &one) == 0 && ::stat(otherName.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

bool DeleteFile(const std::string& fileName) { return ::unlink(fileName.c_str()) == 0; }

// Trailing separators go, except a lone "/". Parents are made first, recursively: for "a/b/" the
// dir is "a/b" and the parent is "a". A failing mkdir still counts as success when the folder
// exists afterwards.
bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::string dir = path;
  while (dir.size() > 1 && dir.back() == PathDelim) dir.pop_back();
  if (DirectoryExists(dir)) return true;
  const std::string parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return ::mkdir(dir.c_str(), 0777) == 0 || DirectoryExists(dir);
}

std::string GetCurrentDir() {
  // The system makes room for the whole name, however deep the folder.
  const std::unique_ptr<char, decltype(&std::free)> current(::getcwd(nullptr, 0), &std::free);
  return current ? std::string(current.get()) : std::string();
}

// Reads the /proc/self/exe link; on failure the error_code is set and an empty name comes back.
std::string GetModuleFileName() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}
