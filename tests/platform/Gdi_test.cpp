/*
 * Tests the Win32-style drawing layer through its C calls and through TCanvas. TRecordingDC keeps
 * one record per drawing call and a stack of saved states. TImageDC draws into pixels that Pixel
 * reads back as COLORREF. Font handles are made by MakeFont and selected into either kind of DC,
 * and the text they draw depends on the code page set by SetACP.
 */
#include "vcl/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/TestApp.h"
#include "vcl/Canvas.h"
#include "vcl/CodePage.h"

namespace {

class Gdi : public testing::Test {
 protected:
  void SetUp() override { corvane::test::EnsureApplication(); }

  // Height -13 asks for a character height of 13. The face is copied to at most LF_FACESIZE - 1
  // bytes, and TFontHandle takes over the returned handle.
  static TFontHandle MakeFont(const char* face, LONG weight = FW_NORMAL) {
    LOGFONTA lf;
    lf.lfHeight = -13;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return TFontHandle(CreateFontIndirectA(&lf));
  }
};

// Trace of the save stack: color 1 is saved as level first, color 2 is saved, 3 is set.
// RestoreDC(-1) pops back to 2. After 4 is set and saved, restoring first drops both newer levels
// and leaves 1 with an empty stack.
TEST_F(Gdi, RestoreDCReturnsToTheSavedState) {
  TRecordingDC dc;
  HDC h = dc.Handle();
  SetTextColor(h, 1);
  const int first = SaveDC(h);
  SetTextColor(h, 2);
  SaveDC(h);
  SetTextColor(h, 3);
  EXPECT_TRUE(RestoreDC(h, -1));
  EXPECT_EQ(dc.State().TextColor, 2u);
  SetTextColor(h, 4);
  SaveDC(h);
  EXPECT_TRUE(RestoreDC(h, first)) << "restoring an older level drops the newer ones";
  EXPECT_EQ(dc.State().TextColor, 1u);
  EXPECT_FALSE(RestoreDC(h, -1)) << "nothing is saved any more";
  EXPECT_FALSE(RestoreDC(h, 7));
}

// A fixed font has equal average and maximum widths. TMPF_FIXED_PITCH is clear for a fixed font
// and set for a proportional one, the reverse of what its name suggests.
TEST_F(Gdi, FixedAndProportionalFontsDifferInTheirMetrics) {
  struct {
    const char* face;
    bool fixed;
  } const cases[] = {{"DejaVu Sans Mono", true}, {"DejaVu Sans", false}};
  HDC dc = GetDC(nullptr);
  for (const auto& c : cases) {
    TFontHandle font = MakeFont(c.face);
    HFONT old = SelectObject(dc, font.get());
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmAveCharWidth == tm.tmMaxCharWidth, c.fixed) << c.face;
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.face;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    ABC abc;
    ASSERT_TRUE(GetCharABCWidthsA(dc, 'M', 'M', &abc));
    // The A, B and C widths of a glyph together make its advance, as the device context measures
    // it.
    EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, TDeviceContext::FromHandle(dc)->CharAdvance('M'));
    // 0x8201 is past the single-byte range, so the call fails rather than returning widths.
    EXPECT_FALSE(GetCharABCWidthsA(dc, 0x8201, 0x8201, &abc)) << "no double-byte characters in this code page";
    SelectObject(dc, old);
  }
  ReleaseDC(nullptr, dc);
}

// A default LOGFONTA still yields a font. After the first delete the handle is dead, so a second
// delete and GetObjectA both fail.
TEST_F(Gdi, AFontHandleIsDeletedOnce) {
  const LOGFONTA empty;
  HFONT font = CreateFontIndirectA(&empty);
  LOGFONTA lf;
  EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), 0);
}

// The image is 60x20 green and the rectangle 20 wide. Four Ms at 10 px steps would reach x = 40,
// so the last two must be clipped away. ETO_OPAQUE fills the rectangle in the blue-red background
// color first.
TEST_F(Gdi, ExtTextOutFillsAndClipsToItsRectangle) {
  TImageDC image(60, 20, 0x00FF00);
  HDC dc = image.Handle();
  TFontHandle font = MakeFont("DejaVu Sans Mono", FW_BOLD);
  SelectObject(dc, font.get());
  SetBkColor(dc, 0xFF0000);
  SetTextColor(dc, 0x000000);
  const int dx[] = {10, 10, 10, 10};
  const TRect rect{0, 0, 20, 20};
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, "MMMM", 4, dx);
  EXPECT_EQ(image.Pixel(0, 0), 0xFF0000u) << "the rectangle is filled";
  bool inked = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) inked = inked || image.Pixel(x, y) == 0x000000u;
  EXPECT_TRUE(inked) << "the glyphs inside the rectangle are drawn";
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 60; ++x) ASSERT_EQ(image.Pixel(x, y), 0x00FF00u) << "drawn outside the clip at " << x << "," << y;
}

// A font keeps what it looked up for drawing; a byte stands for another letter in another code page,
// and the same font handle then draws that letter, as a handle made afresh does.
TEST_F(Gdi, AFontDrawsEachByteAsTheLetterOfTheCodePageInForce) {
  const TAnsiCodePage saved = GetACP();
  // Draws the three bytes at fixed 10 px steps into a fresh 40x20 image and returns every pixel
  // row by row, so two drawings compare as whole images.
  const auto drawn = [](HFONT font, const char* text) {
    TImageDC image(40, 20);
    SelectObject(image.Handle(), font);
    const int dx[] = {10, 10, 10};
    ExtTextOutA(image.Handle(), 2, 2, 0, nullptr, text, 3, dx);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) pixels.push_back(image.Pixel(x, y));
    return pixels;
  };
  const char* const text = "\xC1\xD6\xE0";  // Windows-1251: "БЦа"; KOI8-R: "ажю"
  TFontHandle font = MakeFont("DejaVu Sans Mono");
  SetACP(TAnsiCodePage::cp1251);
  const std::vector<COLORREF> before = drawn(font.get(), text);
  SetACP(TAnsiCodePage::koi8r);
  const std::vector<COLORREF> after = drawn(font.get(), text);
  const std::vector<COLORREF> fresh = drawn(MakeFont("DejaVu Sans Mono").get(), text);
  SetACP(saved);
  // The same handle must pick up the new code page and match a font made after the switch.
  EXPECT_NE(after, before);
  EXPECT_EQ(after, fresh);
}

// Only ExtTextOutA, LineTo and FillSolidRect add records, hence 3. The selects, color settings,
// SetPen and MoveToEx only change the state copied into later records.
TEST_F(Gdi, RecordingKeepsEveryCallWithItsState) {
  TRecordingDC dc;
  HDC h = dc.Handle();
  TFontHandle font = MakeFont("DejaVu Sans Mono", FW_BOLD);
  SelectObject(h, font.get());
  SetTextColor(h, 0x112233);
  SetBkColor(h, 0x445566);
  const TRect rect{1, 2, 3, 4};
  ExtTextOutA(h, 5, 6, ETO_OPAQUE, &rect, "ab", 2, nullptr);
  SetPen(h, 0x778899, 1);
  MoveToEx(h, 1, 1, nullptr);
  LineTo(h, 1, 9);
  FillSolidRect(h, TRect{0, 0, 2, 2}, 0xABCDEF);
  ASSERT_EQ(dc.Records().size(), 3u);
  const TDCRecord& text = dc.Records()[0];
  EXPECT_EQ(text.Kind, TDCRecord::rkText);
  EXPECT_EQ(text.Text, "ab");
  EXPECT_EQ(text.X, 5);
  EXPECT_EQ(text.Rect, rect);
  EXPECT_EQ(text.TextColor, 0x112233u);
  EXPECT_EQ(text.BkColor, 0x445566u);
  EXPECT_EQ(text.FaceName, "DejaVu Sans Mono");
  EXPECT_TRUE(text.Bold);
  // One advance per character even though dx was nullptr.
  EXPECT_EQ(text.Advances.size(), 2u);
  EXPECT_EQ(dc.Records()[1].Kind, TDCRecord::rkLine);
  EXPECT_EQ(dc.Records()[1].Rect, (TRect{1, 1, 1, 9}));
  // A line record keeps its end points in Rect and the pen color in BkColor.
  EXPECT_EQ(dc.Records()[1].BkColor, 0x778899u);
  EXPECT_EQ(dc.Records()[2].Kind, TDCRecord::rkFill);
  EXPECT_EQ(dc.Records()[2].BkColor, 0xABCDEFu);
}

// FillRect and CopyRect exclude the right and bottom edges, e.g. 0..10 covers pixel 9 but not 10.
// LineTo leaves its end point undrawn but moves PenPos there. With no handle, drawing changes
// nothing.
TEST_F(Gdi, CanvasDrawsWithItsPenBrushAndFont) {
  TImageDC image(40, 40, 0xFFFFFF);
  TCanvas canvas;
  canvas.SetHandle(image.Handle());
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(TRect{0, 0, 10, 10});
  EXPECT_EQ(image.Pixel(9, 9), static_cast<COLORREF>(clRed));
  EXPECT_EQ(image.Pixel(10, 10), 0xFFFFFFu);

  canvas.Pen()->SetColor(clBlue);
  canvas.MoveTo(20, 0);
  canvas.LineTo(20, 5);
  EXPECT_EQ(image.Pixel(20, 4), static_cast<COLORREF>(clBlue));
  EXPECT_EQ(image.Pixel(20, 5), 0xFFFFFFu) << "the end point is not drawn";
  EXPECT_EQ(canvas.PenPos(), (TPoint{20, 5}));

  TImageDC strip(10, 10, static_cast<COLORREF>(clLime));
  canvas.CopyRect(TRect{30, 30, 35, 35}, strip, TRect{0, 0, 5, 5});
  EXPECT_EQ(image.Pixel(32, 32), static_cast<COLORREF>(clLime));
  EXPECT_EQ(image.Pixel(36, 36), 0xFFFFFFu);

  canvas.Font()->SetName("DejaVu Sans Mono");
  EXPECT_GT(canvas.TextWidth("MM"), canvas.TextWidth("M"));
  EXPECT_GT(canvas.TextHeight("M"), 0);
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 40, 40}));
  canvas.SetHandle(nullptr);
  canvas.FillRect(TRect{0, 0, 40, 40});  // unbound: draws nothing
  EXPECT_EQ(image.Pixel(39, 0), 0xFFFFFFu);
}

}  // namespace
