/*
 * Converts file names between the file system's bytes and displayable text by way of a QString,
 * recovers names that were stored as code-page text, and builds file URLs by percent-encoding a
 * path byte by byte.
 */
#include "vcl/FileNames.h"

#include "qt/QtConvert.h"
#include "vcl/SysUtils.h"

namespace {

bool Exists(const std::string& name) { return FileExists(name) || DirectoryExists(name); }

}  // namespace

std::string FileNameToText(const std::string& name) { return FromQString(FileNameToQString(name)); }

std::string StoredFileName(const std::string& stored) {
  if (stored.empty() || Exists(stored)) return stored;
  std::string name = FileNameFromQString(ToQString(stored));
  return Exists(name) ? name : stored;
}

std::string FileUrl(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : path) {
    if (c <= ' ' || c >= 0x7f || c == '%' || c == '#' || c == '?' || c == '"') {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    } else {
      url += static_cast<char>(c);
    }
  }
  return url;
}
