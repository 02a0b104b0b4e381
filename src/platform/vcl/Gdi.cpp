/*
 * Implements Win32-style device contexts and font handles on Qt. The free functions at the end
 * turn an HDC back into a TDeviceContext, then either change its TDCState (font, colours, pen,
 * clip, saved copies) or call its virtual drawing primitives. TRecordingDC logs each call as a
 * TDCRecord, TPainterDC draws through a QPainter handed in by SetPainterOf, and TImageDC owns both
 * an image and the painter on it. Font handles stay in a process-wide table until DeleteObject,
 * and a context with no selected font uses a static system font. Text arrives as code-page bytes
 * with one advance per character, and the painter draws it through a glyph table that each font
 * caches and rebuilds when the code page changes.
 */
#include "vcl/Gdi.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "vcl/CodePage.h"
#include "vcl/Controls.h"

// The glyph of each byte of the code page in one font, looked up once: a paint then draws a run of
// text as one glyph run instead of shaping it character by character.
class TGlyphTable {
 public:
  static constexpr quint32 kNoGlyph = 0;  // the byte draws nothing or needs a fallback font
  // Maps every byte 0..255 to Unicode through the current code page and looks it up in the raw
  // font. The code page is captured so that Glyphs() can tell when the table is out of date.
  explicit TGlyphTable(const QFont& font) : raw_(QRawFont::fromFont(font)), codePage_(GetACP()) {
    for (int byte = 0; byte < 256; ++byte) {
      const auto ch = static_cast<char16_t>(AnsiCharToUnicode(static_cast<unsigned char>(byte)));
      // Control characters, space, and every byte of a font with no raw form stay kNoGlyph.
      // DrawGlyphs then draws the printable ones through QPainter::drawText and skips the rest.
      if (ch <= u' ' || !raw_.isValid()) continue;
      const QList<quint32> found = raw_.glyphIndexesForString(QString(QChar(ch)));
      // Only a character that maps to exactly one glyph is kept. Anything else is left to the
      // per-character path in DrawGlyphs.
      if (found.size() == 1) glyphs_[static_cast<size_t>(byte)] = found.front();
    }
  }
  const QRawFont& RawFont() const { return raw_; }
  quint32 GlyphOf(unsigned char byte) const { return glyphs_[byte]; }
  TAnsiCodePage CodePage() const { return codePage_; }

 private:
  QRawFont raw_;
  TAnsiCodePage codePage_;
  // Zero-initialised, so any byte not filled in by the constructor reads as kNoGlyph.
  std::array<quint32, 256> glyphs_{};
};

// A font handle: the record it was made from and the system font that record resolves to.
struct HFONT__ {
  LOGFONTA LogFont;
  QFont Font;
  QFontMetrics Metrics;
  HFONT__(const LOGFONTA& lf, const QFont& font) : LogFont(lf), Font(font), Metrics(font) {}
  // Made when the font first draws on a painter, and again after the code page changed.
  const TGlyphTable& Glyphs() const {
    // The table is mutable so that a const font can cache it. Switching the code page between
    // paints makes the next call build a fresh one.
    if (!glyphs_ || glyphs_->CodePage() != GetACP()) glyphs_.emplace(Font);
    return *glyphs_;
  }

 private:
  mutable std::optional<TGlyphTable> glyphs_;
};

namespace {

// COLORREF keeps red in the low byte, so 0x0000FF becomes QColor(255, 0, 0).
QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

int PixelSizeFor(const LOGFONTA& lf, const QFont& font) {
  // A negative height is the character height itself: -13 gives 13 px. A zero height falls back to
  // 13 px.
  if (lf.lfHeight < 0) return -lf.lfHeight;
  if (lf.lfHeight == 0) return 13;
  // A positive height is the whole cell: scale the character height down to fit it.
  QFont probe(font);
  probe.setPixelSize(lf.lfHeight);
  const int cell = QFontMetrics(probe).height();
  // Example: lfHeight 16 with a measured cell of 19 gives MulDiv(16, 16, 19), which is 256/19,
  // about 13 px. A zero cell keeps the height unchanged, and the result is never below 1.
  return std::max(1, cell > 0 ? MulDiv(lf.lfHeight, lf.lfHeight, cell) : lf.lfHeight);
}

QFont ResolveFont(const LOGFONTA& lf) {
  QFont font;
  // The face name need not be zero-terminated, so its length is bounded by LF_FACESIZE.
  const std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (!face.empty()) font.setFamily(InstalledFamily(face));
  // Only the low two bits of lfPitchAndFamily carry the pitch.
  if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  // A weight of 0 means FW_NORMAL. Other weights are clamped to 100..900 before the cast.
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // With kerning off, a string's width stays the sum of its per-character advances, which is how
  // ExtTextOutA places characters.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  // This comes last because PixelSizeFor measures a copy of the font with its family, weight and
  // style already set.
  font.setPixelSize(PixelSizeFor(lf, font));
  return font;
}

// Handles stay owned here until DeleteObject; what is never deleted goes with the process.
std::unordered_map<HFONT, std::unique_ptr<HFONT__>>& FontTable() {
  static std::unordered_map<HFONT, std::unique_ptr<HFONT__>> table;
  return table;
}

HFONT__& SystemFont() {
  // Not in FontTable, so DeleteObject on it returns 0 and it lives as long as the process.
  static HFONT__ font = [] {
    LOGFONTA lf;
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    return HFONT__(lf, ResolveFont(lf));
  }();
  return font;
}

const HFONT__& SelectedFont(const TDCState& state) { return state.Font ? *state.Font : SystemFont(); }

TScreenDC& ScreenDC() {
  // A single shared context: every GetDC returns it and ReleaseDC leaves it alone.
  static TScreenDC dc;
  return dc;
}

TDeviceContext* DC(HDC dc) { return TDeviceContext::FromHandle(dc); }

}  // namespace

void TGdiFontDeleter::operator()(HFONT font) const { DeleteObject(font); }

// ---------------------------------------------------------------------------------------------------
// TDeviceContext

TDeviceContext::TDeviceContext(TRect clip) { state_.Clip = clip; }

// Valid only for handles made by Handle(), since every HDC__ here is a TDeviceContext.
TDeviceContext* TDeviceContext::FromHandle(HDC dc) { return static_cast<TDeviceContext*>(dc); }

int TDeviceContext::SaveState() {
  saved_.push_back(state_);
  // Returns the new depth, with 1 for the first save. That number is the level RestoreState takes.
  return static_cast<int>(saved_.size());
}

bool TDeviceContext::RestoreState(int level) {
  const int count = static_cast<int>(saved_.size());
  // A negative level counts back from the latest save: with three saves, -1 means 3 and -3 means
  // 1.
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return false;
  // Restoring level 2 of three saves takes saved_[1] and drops it and the save after it. An
  // out-of-range level returns false and leaves the state unchanged.
  state_ = saved_[static_cast<size_t>(level - 1)];
  saved_.resize(static_cast<size_t>(level - 1));
  return true;
}

void TDeviceContext::IntersectClip(const TRect& rect) {
  TRect out;
  IntersectRect(out, state_.Clip, rect);
  // The clip only shrinks here; a wider one comes back through RestoreState.
  state_.Clip = out;
}

TEXTMETRICA TDeviceContext::TextMetrics() const {
  const HFONT__& font = SelectedFont(state_);
  const QFontMetrics& fm = font.Metrics;
  TEXTMETRICA tm;
  tm.tmHeight = fm.height();
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  // The leading is the cell height minus the pixel size ResolveFont set as the character height,
  // clamped at 0.
  tm.tmInternalLeading = std::max(0, fm.height() - font.Font.pixelSize());
  tm.tmExternalLeading = fm.leading();
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = font.LogFont.lfWeight == 0 ? FW_NORMAL : font.LogFont.lfWeight;
  tm.tmItalic = font.LogFont.lfItalic;
  tm.tmUnderlined = font.LogFont.lfUnderline;
  tm.tmStruckOut = font.LogFont.lfStrikeOut;
  // QFontInfo reports the font actually matched, so a fixed-pitch request that resolved to a
  // proportional family reports variable pitch.
  tm.tmPitchAndFamily = QFontInfo(font.Font).fixedPitch() ? 0 : TMPF_FIXED_PITCH;
  tm.tmCharSet = font.LogFont.lfCharSet;
  return tm;
}

// Every other index, including PHYSICALOFFSETX and PHYSICALOFFSETY, gives 0.
int TDeviceContext::DeviceCaps(int index) const { return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0; }

bool TDeviceContext::CharABCWidths(UINT first, UINT last, ABC* widths) const {
  // widths must hold last - first + 1 entries.
  if (first > last || last > 255 || !widths) return false;  // single-byte code pages only
  const QFontMetrics& fm = SelectedFont(state_).Metrics;
  for (UINT code = first; code <= last; ++code) {
    const auto ch = static_cast<char16_t>(AnsiCharToUnicode(static_cast<unsigned char>(code)));
    // Stops at the first character the font lacks and returns false, keeping the entries already
    // written.
    if (!fm.inFontUcs4(ch)) return false;
    ABC& abc = widths[code - first];
    abc.abcA = fm.leftBearing(QChar(ch));
    abc.abcC = fm.rightBearing(QChar(ch));
    // Example: advance 8, A 1, C 1 gives B 6. A negative result is clamped to 0.
    abc.abcB = static_cast<UINT>(std::max(0, fm.horizontalAdvance(QChar(ch)) - abc.abcA - abc.abcC));
  }
  return true;
}

int TDeviceContext::CharAdvance(unsigned char byte) const {
  // Uses the selected font's advance for the byte's Unicode character, without CharExtra.
  return SelectedFont(state_).Metrics.horizontalAdvance(QChar(static_cast<char16_t>(AnsiCharToUnicode(byte))));
}

// ---------------------------------------------------------------------------------------------------
// TRecordingDC

namespace {
// Captures the colours and the selected font's description at the moment of the call, so tests
// compare records without live fonts.
TDCRecord RecordOf(const TDeviceContext& dc, TDCRecord::TKind kind) {
  TDCRecord r;
  r.Kind = kind;
  const TDCState& s = dc.State();
  r.TextColor = s.TextColor;
  r.BkColor = s.BkColor;
  const LOGFONTA& lf = SelectedFont(s).LogFont;
  r.FaceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  r.Height = lf.lfHeight;
  // A weight of 600 is recorded as not bold.
  r.Bold = lf.lfWeight >= FW_BOLD;
  r.Italic = lf.lfItalic != 0;
  r.Underline = lf.lfUnderline != 0;
  r.StrikeOut = lf.lfStrikeOut != 0;
  return r;
}
}  // namespace

void TDeviceContext::DrawChars(int x, int y, UINT options, const TRect* rect, std::u32string_view text,
                               const std::vector<int>& advances) {
  // Each character with no code-page byte becomes '?', so U"a€" on a code page without € draws
  // "a?".
  std::string bytes(text.size(), '?');
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = '?';
    if (UnicodeToAnsiChar(text[i], byte)) bytes[i] = static_cast<char>(byte);
  }
  DrawText(x, y, options, rect, bytes, advances);
}

void TRecordingDC::DrawText(int x, int y, UINT options, const TRect* rect, std::string_view text,
                            const std::vector<int>& advances) {
  TDCRecord r = RecordOf(*this, TDCRecord::rkText);
  r.X = x;
  r.Y = y;
  r.Options = options;
  // Without a rectangle, Rect keeps its default value.
  if (rect) r.Rect = *rect;
  r.Text.assign(text);
  r.Advances = advances;
  records_.push_back(std::move(r));
}

void TRecordingDC::Fill(const TRect& rect, COLORREF color) {
  TDCRecord r = RecordOf(*this, TDCRecord::rkFill);
  r.Rect = rect;
  // Overwrites the background colour copied by RecordOf.
  r.BkColor = color;
  records_.push_back(std::move(r));
}

// The pen width is not recorded.
void TRecordingDC::Line(TPoint from, TPoint to, COLORREF color, int) {
  TDCRecord r = RecordOf(*this, TDCRecord::rkLine);
  r.Rect = TRect{from.x, from.y, to.x, to.y};
  r.BkColor = color;
  records_.push_back(std::move(r));
}

void TRecordingDC::DrawImage(const TRect& destRect, const TImageDC&, const TRect& sourceRect) {
  TDCRecord r = RecordOf(*this, TDCRecord::rkImage);
  r.Rect = destRect;
  // Only the source rectangle's top-left corner is kept. The source image itself is not recorded.
  r.X = sourceRect.Left;
  r.Y = sourceRect.Top;
  records_.push_back(std::move(r));
}

// ---------------------------------------------------------------------------------------------------
// TPainterDC

TPainterDC::TPainterDC(TRect clip) : TDeviceContext(clip) {}

// A null painter makes every TPainterDC drawing call return at once.
void SetPainterOf(TPainterDC& Context, QPainter* Painter) { Context.painter_ = Painter; }

void TPainterDC::ClipTo(const TRect* extra) {
  TRect clip = ClipBox();
  if (extra) IntersectRect(clip, clip, *extra);
  // Replaces any clip on the painter, so callers save the painter first and restore it afterwards.
  painter_->setClipRect(ToQRect(clip));
}

// Saves the painter's state (the caller restores it), clips and fills the background as the options and
// the background mode ask; the font to draw in.
const HFONT__& TPainterDC::BeginText(int x, int y, UINT options, const TRect* rect, size_t length,
                                     const std::vector<int>& advances) {
  const TDCState& s = State();
  const HFONT__& font = SelectedFont(s);
  painter_->save();
  // With ETO_CLIPPED and a rectangle, drawing is limited to the context clip intersected with that
  // rectangle.
  ClipTo((options & ETO_CLIPPED) && rect ? rect : nullptr);
  int width = 0;
  // The text width is the sum of the first length advances, for example {7, 7, 5} gives 19. It
  // sizes only the opaque background box.
  for (size_t i = 0; i < length && i < advances.size(); ++i) width += advances[i];
  // Runs after clipping, so the fill is clipped too. ETO_OPAQUE fills the whole rectangle.
  // Otherwise OPAQUE mode fills one cell-high box under the text, and TRANSPARENT fills nothing.
  if ((options & ETO_OPAQUE) && rect)
    painter_->fillRect(ToQRect(*rect), ToQColor(s.BkColor));
  else if (s.BkMode == OPAQUE && length > 0)
    painter_->fillRect(QRect(x, y, width, font.Metrics.height()), ToQColor(s.BkColor));
  return font;
}

void TPainterDC::DrawText(int x, int y, UINT options, const TRect* rect, std::string_view text,
                          const std::vector<int>& advances) {
  if (!painter_) return;
  const HFONT__& font = BeginText(x, y, options, rect, text.size(), advances);
  // y is the top of the cell, so the baseline lies one ascent below it.
  if (!text.empty()) DrawGlyphs(font, x, y + font.Metrics.ascent(), text, advances);
  // Pairs with the save in BeginText.
  painter_->restore();
}

// Characters of their own (a read-only text's, beyond the code page) are rare and drawn one by one, each
// through the font's fallbacks where the font lacks it.
void TPainterDC::DrawChars(int x, int y, UINT options, const TRect* rect, std::u32string_view text,
                           const std::vector<int>& advances) {
  if (!painter_) return;
  const HFONT__& font = BeginText(x, y, options, rect, text.size(), advances);
  painter_->setFont(font.Font);
  painter_->setPen(ToQColor(State().TextColor));
  const int baseline = y + font.Metrics.ascent();
  int cx = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    // Characters at or below space draw nothing but still advance.
    if (ch > U' ') painter_->drawText(QPoint(cx, baseline), QString::fromUcs4(&ch, 1));
    // A character with no advance entry adds 0, so any beyond the array pile up at the last
    // position.
    cx += i < advances.size() ? advances[i] : 0;
  }
  painter_->restore();
}

// Each character at its own cell: the glyphs the font has go out as one run; a character it lacks is
// drawn through the font's fallbacks, alone.
void TPainterDC::DrawGlyphs(const HFONT__& font, int x, int baseline, std::string_view text,
                            const std::vector<int>& advances) {
  const TGlyphTable& table = font.Glyphs();
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(text.size()));
  positions.reserve(static_cast<qsizetype>(text.size()));
  // Set before the loop because both the single-character fallback and the glyph run use this pen.
  painter_->setPen(ToQColor(State().TextColor));
  int cx = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (const quint32 glyph = table.GlyphOf(byte); glyph != TGlyphTable::kNoGlyph) {
      glyphs.push_back(glyph);
      positions.push_back(QPointF(cx, baseline));
    } else if (const auto ch = static_cast<char16_t>(AnsiCharToUnicode(byte)); ch > u' ') {
      painter_->setFont(font.Font);
      // Drawn immediately, so these characters appear before the run that is drawn after the loop.
      painter_->drawText(QPoint(cx, baseline), QString(QChar(ch)));
    }
    cx += i < advances.size() ? advances[i] : 0;
  }
  if (glyphs.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(table.RawFont());
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  run.setUnderline(font.Font.underline());
  run.setStrikeOut(font.Font.strikeOut());
  // The positions are absolute, so the run is drawn at the origin. The raw font carries no
  // underline or strike-out, which is why those flags are copied from the QFont.
  painter_->drawGlyphRun(QPointF(0, 0), run);
}

void TPainterDC::Fill(const TRect& rect, COLORREF color) {
  // An empty rectangle draws nothing.
  if (!painter_ || rect.IsEmpty()) return;
  painter_->save();
  ClipTo(nullptr);
  painter_->fillRect(ToQRect(rect), ToQColor(color));
  painter_->restore();
}

void TPainterDC::Line(TPoint from, TPoint to, COLORREF color, int width) {
  if (!painter_) return;
  // Like GDI, the end point itself is not drawn; straight lines are filled pixel-exact.
  if (from.x == to.x)
    Fill(TRect{from.x - width / 2, std::min(from.y, to.y), from.x - width / 2 + width, std::max(from.y, to.y)}, color);
  else if (from.y == to.y)
    Fill(TRect{std::min(from.x, to.x), from.y - width / 2, std::max(from.x, to.x), from.y - width / 2 + width}, color);
  else {
    painter_->save();
    ClipTo(nullptr);
    painter_->setPen(QPen(ToQColor(color), width));
    painter_->drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    painter_->restore();
  }
}

// QPainter scales the source rectangle to fit the destination rectangle.
void TPainterDC::DrawImage(const TRect& destRect, const TImageDC& source, const TRect& sourceRect) {
  if (!painter_) return;
  painter_->save();
  ClipTo(nullptr);
  painter_->drawImage(ToQRect(destRect), ImageOf(source), ToQRect(sourceRect));
  painter_->restore();
}

// ---------------------------------------------------------------------------------------------------
// TImageDC

struct TImageDC::TImpl {
  QImage image;
  QPainter painter;
};

namespace {
QImage FilledImage(int width, int height, COLORREF background) {
  // At least 1x1, so a zero or negative size still gives a valid image. RGB32 has no alpha.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(ToQColor(background));
  return image;
}
}  // namespace

TImageDC::TImageDC(int width, int height, COLORREF background) : TImageDC(FilledImage(width, height, background)) {}

// An unreadable file gives a null QImage, and with it an empty context.
TImageDC::TImageDC(const std::string& fileName) : TImageDC(QImage(FileNameToQString(fileName))) {}

// grab() renders the widget through its own paint event into a pixmap.
TImageDC::TImageDC(TWinControl& control) : TImageDC(WidgetOf(&control)->grab().toImage()) {}

TImageDC::TImageDC(const QImage& image) : TPainterDC(TRect{}), impl_(std::make_unique<TImpl>()) {
  // The painter stays unset, so every draw is skipped, and Width and Height report 0.
  if (image.isNull()) return;  // an empty picture: it draws nothing and nothing draws on it
  impl_->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                         : image.convertToFormat(QImage::Format_RGB32);
  // The clip starts as the whole image. Before this line it was an empty rectangle.
  State().Clip = TRect{0, 0, impl_->image.width(), impl_->image.height()};
  // The image lives inside impl_ on the heap, so its address stays valid when the context moves
  // and the painter can move along with it.
  impl_->painter.begin(&impl_->image);
  SetPainterOf(*this, &impl_->painter);
}

// The image and its painter go to the new context; the old one draws nothing any more.
TImageDC::TImageDC(TImageDC&& other) noexcept : TPainterDC(std::move(other)), impl_(std::move(other.impl_)) {
  // The base-class move copied painter_, so the old context's pointer is cleared here.
  SetPainterOf(other, nullptr);
}

TImageDC::~TImageDC() {
  // A moved-from context has no impl_, and an empty one never began its painter.
  if (impl_ && impl_->painter.isActive()) impl_->painter.end();
}

int TImageDC::Width() const { return impl_->image.isNull() ? 0 : impl_->image.width(); }
int TImageDC::Height() const { return impl_->image.isNull() ? 0 : impl_->image.height(); }

COLORREF TImageDC::Pixel(int x, int y) const {
  if (!impl_->image.valid(x, y)) return CLR_INVALID;
  const QRgb p = impl_->image.pixel(x, y);
  // Alpha is dropped, and the channels are packed as 0x00BBGGRR: red 255 gives 0x0000FF.
  return static_cast<COLORREF>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

bool TImageDC::SaveToFile(const std::string& fileName) const {
  // Always writes PNG, whatever the file's extension.
  return impl_->image.save(FileNameToQString(fileName), "PNG");
}

TImageDC ImageDCOf(const QImage& Image) { return TImageDC(Image); }
const QImage& ImageOf(const TImageDC& Context) { return Context.impl_->image; }

// ---------------------------------------------------------------------------------------------------
// Win32-shaped calls

QFont ResolvedFont(const LOGFONTA& logFont) { return ResolveFont(logFont); }

LOGFONTA LogFontOf(const TFont& font) {
  LOGFONTA lf;
  lf.lfHeight = font.Height();
  lf.lfWeight = font.Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Style().Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = font.Style().Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = font.Charset();
  // Any pitch other than fixed or variable maps to DEFAULT_PITCH.
  lf.lfPitchAndFamily = font.Pitch() == fpFixed ? FIXED_PITCH : font.Pitch() == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  // At most 31 characters are copied, so the last byte keeps the zero from the default
  // initialiser.
  std::strncpy(lf.lfFaceName, font.Name().c_str(), LF_FACESIZE - 1);
  return lf;
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  // Each call makes a new handle, even for an identical record.
  auto font = std::make_unique<HFONT__>(*logFont, ResolveFont(*logFont));
  HFONT handle = font.get();
  FontTable().emplace(handle, std::move(font));
  return handle;
}

// Returns 0 for a handle the table does not own, such as the system font.
BOOL DeleteObject(HFONT font) { return FontTable().erase(font) ? 1 : 0; }

int GetObjectA(HFONT font, int size, LOGFONTA* logFont) {
  if (!font || !FontTable().count(font)) return 0;
  // Returns the size needed even when the buffer is too small or missing, in which case nothing is
  // copied.
  if (logFont && size >= static_cast<int>(sizeof(LOGFONTA))) *logFont = font->LogFont;
  return sizeof(LOGFONTA);
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (!dc || !font) return nullptr;
  HFONT previous = DC(dc)->State().Font;
  DC(dc)->State().Font = font;
  // When nothing was selected before, returns the system font handle. Selecting it again later
  // draws the same as selecting nothing.
  return previous ? previous : &SystemFont();
}

HDC GetDC(HWND) { return ScreenDC().Handle(); }

int ReleaseDC(HWND, HDC dc) { return dc ? 1 : 0; }

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (!dc || !metrics) return 0;
  *metrics = DC(dc)->TextMetrics();
  return 1;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
  return dc && DC(dc)->CharABCWidths(first, last, widths) ? 1 : 0;
}

// Only the double-byte East Asian charsets report GCP_DBCS.
DWORD GetFontLanguageInfo(HDC dc) {
  if (!dc) return 0;
  switch (SelectedFont(DC(dc)->State()).LogFont.lfCharSet) {
    case SHIFTJIS_CHARSET:
    case HANGEUL_CHARSET:
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET: return GCP_DBCS;
    default: return 0;
  }
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const TRect* rect, const char* text, UINT count, const INT* dx) {
  if (!dc) return 0;
  TDeviceContext* d = DC(dc);
  // A null text is treated as empty, whatever the count.
  const std::string_view bytes(text ? text : "", text ? count : 0);
  std::vector<int> advances(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    advances[i] = dx ? dx[i] : d->CharAdvance(static_cast<unsigned char>(bytes[i])) + d->State().CharExtra;
  d->DrawText(x, y, options, rect, bytes, advances);
  return 1;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const TRect* rect, std::u32string_view text, const INT* dx) {
  if (!dc) return 0;
  TDeviceContext* d = DC(dc);
  std::vector<int> advances(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Advances are measured on the code-page byte, so a character the code page lacks advances
    // like '?'.
    unsigned char byte = '?';
    UnicodeToAnsiChar(text[i], byte);
    advances[i] = dx ? dx[i] : d->CharAdvance(byte) + d->State().CharExtra;
  }
  d->DrawChars(x, y, options, rect, text, advances);
  return 1;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
  // A negative count draws nothing.
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(std::max(0, count)), nullptr);
}

// A null dc asks the screen context.
int GetDeviceCaps(HDC dc, int index) { return (dc ? DC(dc) : &ScreenDC())->DeviceCaps(index); }

int SaveDC(HDC dc) { return dc ? DC(dc)->SaveState() : 0; }

BOOL RestoreDC(HDC dc, int savedDC) { return dc && DC(dc)->RestoreState(savedDC) ? 1 : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  // Returns the previous colour, so a caller can set it back afterwards.
  return std::exchange(DC(dc)->State().TextColor, color);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  return std::exchange(DC(dc)->State().BkColor, color);
}

int SetBkMode(HDC dc, int mode) { return dc ? std::exchange(DC(dc)->State().BkMode, mode) : 0; }

int SetTextCharacterExtra(HDC dc, int extra) { return dc ? std::exchange(DC(dc)->State().CharExtra, extra) : 0; }

int GetTextCharacterExtra(HDC dc) { return dc ? DC(dc)->State().CharExtra : 0; }

int GetClipBox(HDC dc, TRect* rect) {
  if (!dc || !rect) return 0;
  *rect = DC(dc)->ClipBox();
  // An empty clip yields 1, any other yields 2.
  return rect->IsEmpty() ? 1 : 2;  // NULLREGION or SIMPLEREGION
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!dc) return 0;
  DC(dc)->IntersectClip(TRect{left, top, right, bottom});
  return DC(dc)->ClipBox().IsEmpty() ? 1 : 2;
}

BOOL MoveToEx(HDC dc, int x, int y, TPoint* previous) {
  if (!dc) return 0;
  // Only moves the pen position; nothing is drawn.
  const TPoint old = std::exchange(DC(dc)->State().PenPos, TPoint{x, y});
  if (previous) *previous = old;
  return 1;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!dc) return 0;
  TDCState& s = DC(dc)->State();
  DC(dc)->Line(s.PenPos, TPoint{x, y}, s.PenColor, s.PenWidth);
  // The pen ends at the target point, so consecutive LineTo calls draw a connected path.
  s.PenPos = TPoint{x, y};
  return 1;
}

void SetPen(HDC dc, COLORREF color, int width) {
  if (!dc) return;
  DC(dc)->State().PenColor = color;
  // A width of 0 or less becomes 1.
  DC(dc)->State().PenWidth = std::max(1, width);
}

BOOL FillSolidRect(HDC dc, const TRect& rect, COLORREF color) {
  if (!dc) return 0;
  // Draws with the given colour only; the context's background colour is left unchanged.
  DC(dc)->Fill(rect, color);
  return 1;
}
