/*
 * Reads and writes typed registry values under the current-user or local-machine root, stores
 * fonts as a group of such values, and finds program paths through the registry, the program's
 * folder and the search path. Reads return a default when the key or value is missing and replace
 * a value of the wrong kind with that default; writes raise when the key cannot be opened. The
 * remaining functions are string helpers: trailing separators, escaping for a script string,
 * splitting at a delimiter, and form-style URL encoding and decoding.
 */
#include "support/RegTools.h"

#include <algorithm>
#include <memory>

#include "support/CKSLib.h"
#include "vcl/Application.h"
#include "vcl/Graphics.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "vcl/WinUser.h"
#include "vcl/Kernel.h"
#include "win/Shell.h"

namespace {

const char* const kPerlAppPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Perl.exe";
const char* const kDreamweaverAppPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Dreamweaver.exe";
const char* const kDefaultDreamweaver = "C:\\Program Files\\Macromedia\\Dreamweaver 2\\Dreamweaver.exe";
const char* const kUploader = "Uploader.exe";
// The largest font size in points that word processors offer. A stored size beyond it, or below one
// point, is no font a user chose, and would overflow the conversions to pixels.
constexpr int kLargestFontSize = 1638;

// A write lands or raises: a key that cannot be made is as much a failure as a value that cannot be.
template <class Write>
void WriteValue(HKEY root, const std::string& key, Write&& write) {
  TRegistry registry;
  registry.SetRootKey(root);
  if (!registry.OpenKey(key, true)) throw ERegistryException("Failed to create key " + key);
  write(registry);
}

// A value of another kind than the one read counts as missing, and the default takes its place with the
// right kind, so the same value does not stand in the way at every start; a store that refuses the
// write is no reason to fail the read.
template <class T, class Read, class Write>
T ReadValue(HKEY root, const std::string& key, const std::string& name, T fallback, Read&& read, Write&& write) {
  {
    TRegistry registry;
    registry.SetRootKey(root);
    // A missing key or value returns the fallback without writing anything; only a value that
    // exists but fails to read is replaced.
    if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return fallback;
    try {
      return read(registry);
    } catch (const ERegistryException&) {
    }
  }
  // The read-only registry closes with the block above before this write opens the key again.
  try {
    WriteValue(root, key, [&](TRegistry& r) { write(r, fallback); });
  } catch (const ERegistryException&) {
  }
  return fallback;
}

std::string AddTrailing(const std::string& path, char separator) {
  std::string result = Trim(path);
  // A blank path stays empty instead of becoming a lone separator. "C:\dir " becomes "C:\dir\",
  // and "C:" is left as it is.
  if (result.empty()) return result;
  const char last = result.back();
  if (last != '/' && last != ':' && last != '\\') result += separator;
  return result;
}

TFontPitch PitchOf(int value) {
  // A stored 1 or 2 selects variable or fixed pitch; any other number gives the default pitch.
  switch (value) {
    case 1:
      return fpVariable;
    case 2:
      return fpFixed;
    default:
      return fpDefault;
  }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Assumes IsHexDigit already held for c.
  return c - 'A' + 10;
}

}  // namespace

void RegWriteString(const std::string& Key, const std::string& Name, const std::string& Value) {
  WriteValue(HKEY_CURRENT_USER, Key, [&](TRegistry& r) { r.WriteString(Name, Value); });
}

void RegWriteStringLM(const std::string& Key, const std::string& Name, const std::string& Value) {
  WriteValue(HKEY_LOCAL_MACHINE, Key, [&](TRegistry& r) { r.WriteString(Name, Value); });
}

void RegWriteInteger(const std::string& Key, const std::string& Name, int Value) {
  WriteValue(HKEY_CURRENT_USER, Key, [&](TRegistry& r) { r.WriteInteger(Name, Value); });
}

void RegWriteBool(const std::string& Key, const std::string& Name, bool Value) {
  WriteValue(HKEY_CURRENT_USER, Key, [&](TRegistry& r) { r.WriteBool(Name, Value); });
}

std::string RegReadString(const std::string& Key, const std::string& Name, const std::string& Default) {
  return ReadValue(
      HKEY_CURRENT_USER, Key, Name, Default, [&](TRegistry& r) { return r.ReadString(Name); },
      [&](TRegistry& r, const std::string& value) { r.WriteString(Name, value); });
}

std::string RegReadStringLM(const std::string& Key, const std::string& Name, const std::string& Default) {
  return ReadValue(
      HKEY_LOCAL_MACHINE, Key, Name, Default, [&](TRegistry& r) { return r.ReadString(Name); },
      [&](TRegistry& r, const std::string& value) { r.WriteString(Name, value); });
}

int RegReadInteger(const std::string& Key, const std::string& Name, int Default) {
  return ReadValue(
      HKEY_CURRENT_USER, Key, Name, Default, [&](TRegistry& r) { return r.ReadInteger(Name); },
      [&](TRegistry& r, int value) { r.WriteInteger(Name, value); });
}

bool RegReadBool(const std::string& Key, const std::string& Name, bool Default) {
  return ReadValue(
      HKEY_CURRENT_USER, Key, Name, Default, [&](TRegistry& r) { return r.ReadBool(Name); },
      [&](TRegistry& r, bool value) { r.WriteBool(Name, value); });
}

void LoadFontFromRegistry(TFont* Font, const std::string& Key, const TFont* Defaults) {
  TFont read;
  // Whatever was read before a failure still reaches the target font.
  try {
    read.SetCharset(static_cast<TFontCharset>(RegReadInteger(Key, "CharSet", Defaults->Charset())));
    read.SetColor(RegReadInteger(Key, "Color", Defaults->Color()));
    // At 96 pixels per inch the limit is MulDiv(1638, 96, 72) = 2184, so a stored Height is
    // clamped to -2184..2184 and keeps its sign.
    const int largestHeight = MulDiv(kLargestFontSize, read.PixelsPerInch, 72);
    read.SetHeight(std::clamp(RegReadInteger(Key, "Height", Defaults->Height()), -largestHeight, largestHeight));
    read.SetName(RegReadString(Key, "Name", Defaults->Name()));
    read.SetPitch(PitchOf(RegReadInteger(Key, "Pitch", Defaults->Pitch())));
    read.SetSize(std::clamp(RegReadInteger(Key, "Size", Defaults->Size()), 1, kLargestFontSize));
    std::string style = RegReadString(Key, "Style", "----");
    // A short string is padded with dashes. Any character but '-' turns on the style for its
    // position, so "B-U" gives bold and underline.
    if (style.size() < 4) style += "----";
    const TFontStyle byPosition[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    TFontStyles styles;
    for (int i = 0; i < 4; ++i)
      if (style[static_cast<size_t>(i)] != '-') styles.Include(byPosition[i]);
    read.SetStyle(styles);
  } catch (...) {
    Font->Assign(&read);
    throw;
  }
  Font->Assign(&read);
}

void SaveFontToRegistry(const TFont* Font, const std::string& Key) {
  // Each value opens the key separately, so a failure partway leaves the earlier values written.
  RegWriteInteger(Key, "CharSet", Font->Charset());
  RegWriteInteger(Key, "Color", Font->Color());
  RegWriteInteger(Key, "Height", Font->Height());
  RegWriteString(Key, "Name", Font->Name());
  RegWriteInteger(Key, "Pitch", Font->Pitch());
  RegWriteInteger(Key, "Size", Font->Size());
  // One letter per style, in the fixed order bold, italic, underline, strikeout, which
  // LoadFontFromRegistry reads by position.
  std::string style = "----";
  if (Font->Style().Contains(fsBold)) style[0] = 'B';
  if (Font->Style().Contains(fsItalic)) style[1] = 'I';
  if (Font->Style().Contains(fsUnderline)) style[2] = 'U';
  if (Font->Style().Contains(fsStrikeOut)) style[3] = 'S';
  RegWriteString(Key, "Style", style);
}

std::string AddTrailingDelimiter(const std::string& Path) { return AddTrailing(Path, PathDelim); }

std::string AddTrailingSlash(const std::string& Path) { return AddTrailing(Path, '/'); }

std::string GetWindowsDir() { return GetWindowsDirectory(); }

std::string GetTempDirectory() { return GetTempPath(); }

bool ShellOpen(const std::string& FileName) {
  try {
    // Success means only that no std::exception escaped the call.
    ShellExecute(nullptr, "open", FileName, {}, "", SW_SHOWNORMAL);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string GetPerlPath(const std::string& FirstLine) {
  // The path stored as the key's default value wins over anything the script's first line names.
  const std::string stored = RegReadStringLM(kPerlAppPath, "", "");
  // The first two characters of the line are dropped, so "#!/bin/interp" yields "/bin/interp",
  // which is used only if that file exists.
  const std::string fromScript = FirstLine.size() > 2 ? FirstLine.substr(2) : std::string();
  if (!stored.empty()) return stored;
  if (!fromScript.empty() && FileExists(fromScript)) return fromScript;
  return DefaultPerlPath();
}

std::string DefaultPerlPath() {
  const std::string found = FindProgram("perl");
  // Without a match the bare program name is returned.
  return found.empty() ? "perl" : found;
}

std::string GetDreamweaverPath() { return RegReadStringLM(kDreamweaverAppPath, "", kDefaultDreamweaver); }

std::string GetUploaderPath() {
  // Looks beside the running module first, then in its FTP subfolder, and falls back to the bare
  // program name.
  const std::string program = ProgramFileName(kUploader);
  const std::string folder = AddTrailingDelimiter(ExtractFilePath(GetModuleFileName()));
  if (FileExists(folder + program)) return folder + program;
  const std::string ftpFolder = AddTrailingDelimiter(folder + "FTP");
  if (FileExists(ftpFolder + program)) return ftpFolder + program;
  return program;
}

std::string CommandLineFileName() {
  // A single argument is taken as it is; several are rejoined with single spaces. With no
  // arguments the result is empty.
  if (Application->ParamCount() == 1) return Application->ParamStr(1);
  std::string joined;
  for (int i = 1; i <= Application->ParamCount(); ++i) joined += " " + Application->ParamStr(i);
  return Trim(joined);
}

std::string EscapePerlString(const std::string& Text) {
  std::string result = Text;
  // The backslash first, so the backslashes put in later are not doubled.
  for (const char* special : {"\\", "@", "#", "$", "\"", "&", "%"})
    ReplaceAllText(result, special, std::string("\\") + special);
  // For example "a$b" becomes "a\$b" and "a\b" becomes "a\\b".
  return result;
}

std::string SplitAtDelimiter(const std::string& Text, const std::string& Delimiter, bool Before, bool TrimIt) {
  // An empty delimiter counts as not found. Without a match, Before gives the whole text untrimmed
  // and otherwise the result is empty. "key = v" split at "=" with trimming gives "key" before and
  // "v" after.
  const auto found = Delimiter.empty() ? std::string::npos : Text.find(Delimiter);
  if (found == std::string::npos) return Before ? Text : std::string();
  const std::string part = Before ? Text.substr(0, found) : Text.substr(found + Delimiter.size());
  return TrimIt ? Trim(part) : part;
}

std::string UrlEncodeText(const std::string& Text) {
  static const char kHex[] = "0123456789abcdef";
  std::string encoded;
  // Three characters per input byte is the longest possible output.
  encoded.reserve(Text.size() * 3);
  for (const char c : Text) {
    // Bytes other than space and ASCII letters and digits, including those above 127, become '%'
    // and two lowercase hex digits, so "a b&" encodes as "a+b%26".
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ')
      encoded += '+';
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      encoded += c;
    else
      encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
  }
  return encoded;
}

std::string UrlDecodeText(const std::string& Text) {
  std::string decoded;
  decoded.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '+') {
      decoded += ' ';
    } else if (c == '%') {
      // A '%' without two hex digits after it makes the whole input come back undecoded. "a%2Fb+c"
      // decodes to "a/b c".
      if (i + 2 >= Text.size() || !IsHexDigit(Text[i + 1]) || !IsHexDigit(Text[i + 2])) return Text;
      decoded += static_cast<char>(HexValue(Text[i + 1]) * 16 + HexValue(Text[i + 2]));
      i += 2;
    } else {
      decoded += c;
    }
  }
  return decoded;
}
