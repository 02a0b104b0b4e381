#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

#include <functional>

#include "common/TestApp.h"
#include "qt/QtSide.h"
#include "vcl/Canvas.h"
#include "vcl/Gdi.h"
#include "vcl/ImgList.h"

namespace {

const char* const kTwoByTwo[] = {"2 2 2 1", "  c None", "r c #FF0000", "r ", " r"};

TEST(ImgListTest, ImagesTakeTheListsSizeAndListenersHearEveryChange) {
  corvane::test::EnsureApplication();
  TImageList list(nullptr);
  int changes = 0;
  const TNotifyEvent listener([&](TObject*) { ++changes; });
  list.RegisterChanges(listener);
  EXPECT_EQ(list.AddXpm(kTwoByTwo), 0);
  EXPECT_EQ(list.AddXpm(kTwoByTwo), 1);
  EXPECT_EQ(list.AddFromFile("/nonexistent.png"), -1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(ImagePixmap(list, 1).size(), QSize(16, 16));
  EXPECT_TRUE(ImagePixmap(list, 2).isNull());
  EXPECT_TRUE(ImageIcon(list, -1).isNull());
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  list.SetSize(24, 24);  // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(changes, 4);
  list.UnRegisterChanges(listener);
  list.AddXpm(kTwoByTwo);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(ImagePixmap(list, 0).size(), QSize(24, 24));
}

// A canvas draws an image of the list as it is now: the list keeps each image ready for drawing
// between paints, and that copy goes with the image when it is deleted or the list is cleared.
TEST(ImgListTest, ACanvasDrawsTheImageTheListHoldsNow) {
  corvane::test::EnsureApplication();
  const char* const red[] = {"1 1 1 1", "r c #FF0000", "r"};
  const char* const blue[] = {"1 1 1 1", "b c #0000FF", "b"};
  const char* const green[] = {"1 1 1 1", "g c #00FF00", "g"};
  TImageList list(nullptr);
  list.SetSize(4, 4);
  list.AddXpm(red);
  list.AddXpm(blue);
  const auto drawn = [&](int index) {
    TImageDC image(4, 4, 0xFFFFFF);
    TCanvas canvas;
    canvas.SetHandle(image.Handle());
    canvas.Draw(0, 0, list, index);
    return image.Pixel(2, 2);
  };
  EXPECT_EQ(drawn(0), 0x0000FFu);  // COLORREF: red in the low byte
  EXPECT_EQ(drawn(1), 0xFF0000u);
  EXPECT_EQ(drawn(2), 0xFFFFFFu) << "no image there: nothing drawn";

  struct Step {
    const char* what;
    std::function<void()> change;
    COLORREF first;
  };
  const Step steps[] = {
      {"the first image deleted", [&] { list.Delete(0); }, 0xFF0000u},
      {"the list cleared and filled anew", [&] { list.Clear(); list.AddXpm(green); }, 0x00FF00u},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(drawn(0), step.first) << step.what;
  }
}

}  // namespace
