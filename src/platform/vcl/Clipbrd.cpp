/*
 * Puts the process's clipboard on Qt's system clipboard and numbers named formats as the header
 * describes. Registered names live in one process-wide list, and the number of a name is 0xC000
 * plus its index there. Each named format travels under a MIME type built from its name. Formats
 * set on a TClipboard wait in pending_ while it is open, with Open and Close counted so that they
 * can nest. At the last Close after a set or a clear, they go to the system clipboard inside one
 * TClipboardData, which converts a format only when a reader asks for it. Reads return this
 * program's own data unchanged while the system clipboard still holds it, and otherwise convert
 * another program's text or raw MIME bytes.
 */
#include "vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "qt/QtConvert.h"
#include "vcl/SysUtils.h"

namespace {

constexpr UINT FirstNamedFormat = 0xC000;

std::vector<std::string>& FormatNames() {
  // A function-local static, so the list exists on the first call. It only grows, so a number once
  // handed out keeps its name for the life of the process.
  static std::vector<std::string> names;
  return names;
}

QString MimeTypeOf(UINT Format) {
  // For example, a format registered as "HTML Format" travels as
  // application/x-qt-windows-mime;value="HTML Format". Text formats never come here: they travel
  // as text/plain.
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"")
      .arg(QString::fromStdString(GetClipboardFormatName(Format)));
}

bool IsTextFormat(UINT Format) { return Format == CF_TEXT || Format == CF_UNICODETEXT; }

// A format is known if it is a text format or a number RegisterClipboardFormat handed out. Setting
// any other format throws, and reading one gives nothing.
bool IsKnownFormat(UINT Format) { return IsTextFormat(Format) || !GetClipboardFormatName(Format).empty(); }

// The whole view when there is no NUL, since find gives npos and substr stops at the end.
std::string_view UpToNul(std::string_view data) { return data.substr(0, data.find('\0')); }

// The HTML part of the "HTML Format" data, between the offsets its description gives (the whole
// data when it has none), for programs that paste text/html.
std::string HtmlOfHtmlFormat(const std::string& data) {
  // Reads the decimal number after "key:". For example, "StartHTML:0000000105" gives 105. The
  // result is npos when the key is absent, and 0 when no digits follow the colon.
  auto offset = [&data](const std::string& key) -> size_t {
    const size_t at = data.find(key + ":");
    return at == std::string::npos ? std::string::npos : std::strtoul(data.c_str() + at + key.size() + 1, nullptr, 10);
  };
  const std::string text(UpToNul(data));
  const size_t start = offset("StartHTML");
  const size_t end = offset("EndHTML");
  // Falls back to the whole text when an offset is missing, when the offsets are reversed, or when
  // the end lies past the NUL-cut text. For example, StartHTML 105 and EndHTML 300 on a 400-byte
  // text give the 195 bytes from 105.
  if (start == std::string::npos || end == std::string::npos || start > end || end > text.size()) return text;
  return text.substr(start, end - start);
}

bool IsHtmlFormat(UINT Format) { return SameText(GetClipboardFormatName(Format), "HTML Format"); }

// What this program hands to the system clipboard: the formats as they were set, each turned into
// what a reader asks for only when it asks, as a whole text can be large and most are never read by
// another program.
class TClipboardData : public QMimeData {
 public:
  struct TFormat {
    UINT Format;
    std::shared_ptr<const std::string> Buffer;
    size_t Offset;
    // Offset was clamped to the buffer's size when the format was set, so substr never throws. The
    // view is valid only while Buffer lives.
    std::string_view Data() const { return std::string_view(*Buffer).substr(Offset); }
  };
  explicit TClipboardData(std::vector<TFormat> formats) : formats_(std::move(formats)) {}

  // The bytes set under Format, or nullptr.
  const TFormat* Find(UINT Format) const {
    // At most one entry matches, because SetFormatData drops an earlier entry for the same number.
    for (const TFormat& f : formats_)
      if (f.Format == Format) return &f;
    return nullptr;
  }

  // Both text formats announce a single text/plain entry. An "HTML Format" entry announces its own
  // MIME type and also text/html.
  QStringList formats() const override {
    QStringList types;
    for (const TFormat& f : formats_) {
      const QString type = IsTextFormat(f.Format) ? QStringLiteral("text/plain") : MimeTypeOf(f.Format);
      if (!types.contains(type)) types << type;
      if (IsHtmlFormat(f.Format)) types << QStringLiteral("text/html");
    }
    return types;
  }
  // Rebuilds the whole list on each call.
  bool hasFormat(const QString& type) const override { return formats().contains(type); }

 protected:
  // For text/plain, Unicode text wins over CF_TEXT whatever order they were set in. Text formats
  // are never served as raw bytes under a MIME type.
  QVariant retrieveData(const QString& type, QMetaType /*preferred*/) const override {
    // The text's own characters where they were given.
    if (const TFormat* unicode = Find(CF_UNICODETEXT); unicode && type == QStringLiteral("text/plain"))
      return QString::fromUtf8(UpToNul(unicode->Data())).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Entries are tried in the order they were set, and the first match answers.
    for (const TFormat& f : formats_) {
      const std::string_view data = f.Data();
      // Other programs on this desktop end lines with LF.
      if (f.Format == CF_TEXT && type == QStringLiteral("text/plain"))
        return ToQString(UpToNul(data)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      if (IsHtmlFormat(f.Format) && type == QStringLiteral("text/html")) return ToQString(HtmlOfHtmlFormat(std::string(data)));
      if (!IsTextFormat(f.Format) && type == MimeTypeOf(f.Format))
        return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
    }
    // An empty QVariant tells Qt that this data has nothing of that type.
    return {};
  }

 private:
  std::vector<TFormat> formats_;
};

QClipboard* SystemClipboard() {
  // Throws EInvalidOperation when there is no application object, before
  // QGuiApplication::clipboard could be asked for one.
  if (!QGuiApplication::instance()) throw EInvalidOperation("The clipboard needs the application object");
  return QGuiApplication::clipboard();
}

}  // namespace

UINT RegisterClipboardFormat(const std::string& Name) {
  if (Name.empty()) return 0;
  std::vector<std::string>& names = FormatNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], Name)) return FirstNamedFormat + static_cast<UINT>(i);
  names.push_back(Name);
  return FirstNamedFormat + static_cast<UINT>(names.size() - 1);
}

std::string GetClipboardFormatName(UINT Format) {
  const std::vector<std::string>& names = FormatNames();
  // After the first test, Format is at least 0xC000, so the unsigned subtraction cannot wrap.
  if (Format < FirstNamedFormat || Format - FirstNamedFormat >= names.size()) return {};
  return names[Format - FirstNamedFormat];
}

void TClipboard::Open() {
  // Only the outermost Open starts afresh. Nested Opens only count.
  if (openCount_++ == 0) {
    pending_.clear();
    replace_ = false;
  }
}

void TClipboard::Close() {
  // A Close without an Open is ignored.
  if (openCount_ == 0) return;
  // An Open and Close pair with nothing set or cleared in between leaves the system clipboard
  // untouched.
  if (--openCount_ == 0 && replace_) HandOver();
}

// With pending_ emptied and replace_ set, the last Close hands over an empty TClipboardData, which
// empties the system clipboard. Outside an Open, the Close below does this at once.
void TClipboard::Clear() {
  Open();
  pending_.clear();
  replace_ = true;
  Close();
}

void TClipboard::SetFormatData(UINT Format, std::string Data) {
  SetFormatData(Format, std::make_shared<const std::string>(std::move(Data)), 0);
}

void TClipboard::SetFormatData(UINT Format, std::shared_ptr<const std::string> Buffer, size_t Offset) {
  // Throws before Open, so the open count stays as it was.
  if (!IsKnownFormat(Format)) throw EInvalidOperation(::Format("Unknown clipboard format %u", Format));
  Open();
  // Setting a format again replaces its earlier bytes instead of adding a second entry.
  std::erase_if(pending_, [Format](const TPendingFormat& p) { return p.Format == Format; });
  // An Offset past the buffer's end gives empty data.
  const size_t offset = std::min(Offset, Buffer->size());
  pending_.push_back({Format, std::move(Buffer), offset});
  replace_ = true;
  Close();
}

void TClipboard::HandOver() {
  std::vector<TClipboardData::TFormat> formats;
  // The buffers move out of pending_, so the data handed over becomes their only holder here.
  for (TPendingFormat& p : pending_) formats.push_back({p.Format, std::move(p.Buffer), p.Offset});
  pending_.clear();
  SystemClipboard()->setMimeData(new TClipboardData(std::move(formats)));  // the clipboard takes the data
}

std::string TClipboard::GetFormatData(UINT Format) const {
  const TBytes bytes = GetFormatBytes(Format);  // holds the buffer its view looks into
  // Text formats stop at their first NUL. Other formats keep every byte, NULs included.
  return std::string(IsTextFormat(Format) ? UpToNul(bytes.Data) : bytes.Data);
}

std::string TClipboard::AsText(TUnmappedChars& Unmapped) const {
  // Unmapped is counted only when another program's text is converted. This program's own data
  // comes back as it was set, and Unmapped is left alone.
  const TBytes bytes = Bytes(CF_TEXT, &Unmapped);
  return std::string(UpToNul(bytes.Data));
}

TClipboard::TBytes TClipboard::GetFormatBytes(UINT Format) const { return Bytes(Format, nullptr); }

TClipboard::TBytes TClipboard::Bytes(UINT Format, TUnmappedChars* Unmapped) const {
  if (!IsKnownFormat(Format)) return {};
  const QMimeData* mime = SystemClipboard()->mimeData();
  if (!mime) return {};
  // What this program put there comes back as it was set.
  if (const auto* own = dynamic_cast<const TClipboardData*>(mime)) {
    const TClipboardData::TFormat* data = own->Find(Format);
    if (!data) return {};
    // The buffer is shared with the clipboard data, so no bytes are copied.
    return TBytes{data->Buffer, data->Data()};
  }
  std::shared_ptr<const std::string> buffer;
  if (Format == CF_TEXT) {
    // FromQString converts Qt's text into the code page and counts the characters it lacks in
    // Unmapped, when Unmapped is given.
    buffer = std::make_shared<const std::string>(mime->hasText() ? FromQString(mime->text(), Unmapped) : std::string());
  } else if (Format == CF_UNICODETEXT) {
    // Qt's toStdString gives UTF-8.
    buffer = std::make_shared<const std::string>(mime->hasText() ? mime->text().toStdString() : std::string());
  } else {
    // The raw bytes under the format's MIME type, or an empty buffer when another program offers
    // none.
    const QByteArray bytes = mime->data(MimeTypeOf(Format));
    buffer = std::make_shared<const std::string>(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  // The view covers the whole new buffer, and TBytes keeps that buffer alive.
  return TBytes{buffer, *buffer};
}

bool TClipboard::HasFormat(UINT Format) const {
  if (!IsKnownFormat(Format)) return false;
  const QMimeData* mime = SystemClipboard()->mimeData();
  if (!mime) return false;
  // Answers the same way as Bytes does, so HasFormat is true just where a read would find this
  // program's data.
  if (const auto* own = dynamic_cast<const TClipboardData*>(mime)) return own->Find(Format) != nullptr;
  return IsTextFormat(Format) ? mime->hasText() : mime->hasFormat(MimeTypeOf(Format));
}

void TClipboard::RegisterChanges(const TNotifyEvent& Listener) {
  if (!watching_) {
    // Connected only once, however many listeners register. The clipboard object is the context of
    // the connection, so the connection ends when the clipboard object goes.
    QObject::connect(SystemClipboard(), &QClipboard::dataChanged, SystemClipboard(), [this] { Changed(); });
    watching_ = true;
  }
  // A listener equal to one already registered is not added twice.
  if (std::find(listeners_.begin(), listeners_.end(), Listener) == listeners_.end()) listeners_.push_back(Listener);
}

void TClipboard::UnRegisterChanges(const TNotifyEvent& Listener) {
  // Removes every entry equal to Listener. An unknown listener leaves the list unchanged.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), Listener), listeners_.end());
}

void TClipboard::Changed() {
  // A listener may leave or join while it is told.
  const std::vector<TNotifyEvent> listeners = listeners_;
  // Each listener gets nullptr as its sender.
  for (const TNotifyEvent& listener : listeners) listener(nullptr);
}

TClipboard* Clipboard() {
  // A function-local static, so every caller gets the same object.
  static TClipboard clipboard;
  return &clipboard;
}
