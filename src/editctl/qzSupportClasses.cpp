/*
 * Keeps editor option objects (selection colors, gutter, bookmark options) that report each
 * effective change through OnChange or Changed, plus a bitmap strip of small glyphs shared by
 * every TqzInternalImage. Setters compare before storing, so writing the same value again raises
 * no event, while Assign copies every field and notifies once. The gutter's displayed digit count,
 * FAutoSizeDigitCount, is refreshed by UpdateGutterDigits and then drives both GutterPixelWidth
 * and FormatLineNumber. The first live image instance loads the strip and the last one releases
 * it.
 */
#include "editctl/qzSupportClasses.h"

#include <algorithm>

#include "vcl/Gdi.h"
#include "vcl/WinUser.h"

// ---------------------------------------------------------------------------------------------------
// TqzSelectedColor

void TqzSelectedColor::Assign(TPersistent* Source) {
  // Only another selected-color object is copied field by field; anything else goes to the base
  // Assign. OnChange fires even when both colors were already equal.
  if (auto* other = dynamic_cast<TqzSelectedColor*>(Source)) {
    FBG = other->FBG;
    FFG = other->FFG;
    Fire(OnChange, this);
    return;
  }
  TPersistent::Assign(Source);
}

void TqzSelectedColor::SetBackground(TColor Value) {
  if (Value == FBG) return;
  FBG = Value;
  Fire(OnChange, this);
}

void TqzSelectedColor::SetForeground(TColor Value) {
  if (Value == FFG) return;
  FFG = Value;
  Fire(OnChange, this);
}

// ---------------------------------------------------------------------------------------------------
// TqzGutter

template <class T>
void TqzGutter::Store(T& Field, T Value) {
  // Shared by the plain setters, so the event fires only when the stored value actually changes.
  if (Field == Value) return;
  Field = Value;
  Fire(OnChange, this);
}

void TqzGutter::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TqzGutter*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  // All thirteen fields are copied directly rather than through the setters, so their clamping is
  // not reapplied, and OnChange fires once at the end whatever changed.
  FAutoSize = other->FAutoSize;
  FColor = other->FColor;
  FCursor = other->FCursor;
  FDigitCount = other->FDigitCount;
  FAutoSizeDigitCount = other->FAutoSizeDigitCount;
  FLeadingZeros = other->FLeadingZeros;
  FLeftOffset = other->FLeftOffset;
  FRightOffset = other->FRightOffset;
  FShowLineNumbers = other->FShowLineNumbers;
  FUseFontStyle = other->FUseFontStyle;
  FVisible = other->FVisible;
  FWidth = other->FWidth;
  FZeroStart = other->FZeroStart;
  Fire(OnChange, this);
}

void TqzGutter::SetAutoSize(bool Value) { Store(FAutoSize, Value); }
void TqzGutter::SetColor(TColor Value) { Store(FColor, Value); }
void TqzGutter::SetCursor(int Value) { Store(FCursor, Value); }
void TqzGutter::SetLeadingZeros(bool Value) { Store(FLeadingZeros, Value); }
// Negative offsets are stored as 0.
void TqzGutter::SetLeftOffset(int Value) { Store(FLeftOffset, std::max(Value, 0)); }
void TqzGutter::SetRightOffset(int Value) { Store(FRightOffset, std::max(Value, 0)); }
void TqzGutter::SetShowLineNumbers(bool Value) { Store(FShowLineNumbers, Value); }
void TqzGutter::SetUseFontStyle(bool Value) { Store(FUseFontStyle, Value); }
void TqzGutter::SetVisible(bool Value) { Store(FVisible, Value); }
void TqzGutter::SetWidth(int Value) { Store(FWidth, std::max(Value, 0)); }
void TqzGutter::SetZeroStart(bool Value) { Store(FZeroStart, Value); }

void TqzGutter::SetDigitCount(int Value) {
  // The count is held to 2..12, so 20 becomes 12 and 0 becomes 2. It also resets the auto-size
  // count, which UpdateGutterDigits may raise again.
  Value = std::clamp(Value, 2, 12);
  if (Value == FDigitCount) return;
  FDigitCount = Value;
  FAutoSizeDigitCount = Value;
  Fire(OnChange, this);
}

int TqzGutter::GutterPixelWidth(int CharWidth) const {
  if (!FVisible) return 0;
  // With line numbers the width follows the digit count: offsets 2 and 3, CharWidth 8 and four
  // digits give 2 + 3 + 32 + 2 = 39 pixels. Without them the fixed FWidth is used.
  if (FShowLineNumbers) return FLeftOffset + FRightOffset + CharWidth * FAutoSizeDigitCount + 2;
  return FWidth;
}

void TqzGutter::UpdateGutterDigits(int LineCount) {
  // Unless the gutter auto-sizes visible line numbers, the displayed count falls back to the
  // configured one, without firing OnChange.
  if (!(FVisible && FAutoSize && FShowLineNumbers)) {
    FAutoSizeDigitCount = FDigitCount;
    return;
  }
  // Digits come from the largest label shown. 1000 lines need four, but with FZeroStart the last
  // label is 999, so three. FDigitCount stays the minimum.
  const int digits = std::max(static_cast<int>(IntToStr(FZeroStart ? LineCount - 1 : LineCount).size()), FDigitCount);
  if (digits == FAutoSizeDigitCount) return;
  FAutoSizeDigitCount = digits;
  Fire(OnChange, this);
}

std::string TqzGutter::FormatLineNumber(int Line) const {
  std::string number = IntToStr(FZeroStart ? Line - 1 : Line);
  const size_t width = static_cast<size_t>(FAutoSizeDigitCount);
  if (number.size() < width) number.insert(0, width - number.size(), FLeadingZeros ? '0' : ' ');
  return number;
}

// ---------------------------------------------------------------------------------------------------

void TqzBookMarkOpt::SetBookmarkImages(TImageList* Value) {
  if (FBookmarkImages == Value) return;
  FBookmarkImages = Value;
  // Registers the owner for free notification so it learns when the image list is destroyed. With
  // no owner nothing is registered.
  if (FBookmarkImages && FOwner) FBookmarkImages->FreeNotification(FOwner);
  Changed();
}

void TqzBookMarkOpt::SetEnableKeys(bool Value) {
  if (FEnableKeys == Value) return;
  FEnableKeys = Value;
  Changed();
}

void TqzBookMarkOpt::SetGlyphsVisible(bool Value) {
  if (FGlyphsVisible == Value) return;
  FGlyphsVisible = Value;
  Changed();
}

void TqzBookMarkOpt::SetLeftMargin(int Value) {
  if (FLeftMargin == Value) return;
  FLeftMargin = Value;
  Changed();
}

void TqzBookMarkOpt::SetXoffset(int Value) {
  if (FXoffset == Value) return;
  FXoffset = Value;
  Changed();
}

// ---------------------------------------------------------------------------------------------------

namespace {

// One strip per process; main thread only, so unlocked.
struct TInternalImageStrip {
  // Null whenever no instance is alive.
  std::unique_ptr<TImageDC> Bitmap;
  int Instances = 0;
  int Width = 0;
  int Height = 0;
  int Count = 0;
};

TInternalImageStrip& Strip() {
  static TInternalImageStrip strip;
  return strip;
}

}  // namespace

TqzInternalImage::TqzInternalImage(const std::string& ResourceName, int Count) {
  TInternalImageStrip& strip = Strip();
  // Only the first live instance loads the bitmap. Later ones share it, and their ResourceName and
  // Count are not used.
  if (strip.Instances == 0) {
    strip.Bitmap = std::make_unique<TImageDC>(ResourceFilePath("bitmaps/" + ResourceName + ".xpm"));
    strip.Count = std::max(Count, 0);
    // Each image is the strip width divided by Count, rounded to nearest: 110 pixels over 10
    // images gives (110 + 5) / 10 = 11. A Count of 0 gives width 0, which DrawInternalImage treats
    // as nothing to draw.
    strip.Width = strip.Count > 0 ? (strip.Bitmap->Width() + strip.Count / 2) / strip.Count : 0;
    strip.Height = strip.Bitmap->Height();
  }
  ++strip.Instances;
}

TqzInternalImage::~TqzInternalImage() {
  TInternalImageStrip& strip = Strip();
  // The last instance frees the bitmap. The size fields keep their values until the next first
  // instance reloads.
  if (--strip.Instances == 0) strip.Bitmap.reset();
}

int TqzInternalImage::ImageWidth() const { return Strip().Width; }
int TqzInternalImage::ImageHeight() const { return Strip().Height; }
int TqzInternalImage::ImageCount() const { return Strip().Count; }

void TqzInternalImage::DrawInternalImage(TCanvas* ACanvas, int Number, int LineHeight, int Y, int X) const {
  const TInternalImageStrip& strip = Strip();
  // Out-of-range image numbers and an empty strip draw nothing.
  if (Number < 0 || Number >= strip.Count || strip.Width == 0) return;
  const int left = Number * strip.Width;
  // A line shorter than the image gets the centered slice of it: image height 16 and LineHeight 10
  // copy rows 3 to 13.
  if (LineHeight < strip.Height) {
    const int top = (strip.Height - LineHeight) / 2;
    ACanvas->CopyRect(TRect{X, Y, X + strip.Width, Y + LineHeight}, *strip.Bitmap,
                      TRect{left, top, left + strip.Width, top + LineHeight});
  } else {
    // Otherwise the whole image is centered: LineHeight 20 and height 16 draw it 2 pixels below Y.
    const int y = Y + (LineHeight - strip.Height) / 2;
    ACanvas->CopyRect(TRect{X, y, X + strip.Width, y + strip.Height}, *strip.Bitmap,
                      TRect{left, 0, left + strip.Width, strip.Height});
  }
}
