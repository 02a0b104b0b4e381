#include "win/ScrollBars.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "common/TestApp.h"
#include "common/UserInput.h"
#include "qt/QtSide.h"
#include "vcl/Controls.h"

namespace {

class ScrollBars : public testing::Test {
 protected:
  void SetUp() override { corvane::test::EnsureApplication(); }
};

// The editor sets both bars after every keystroke. A bar whose range, page and position stay as they
// were paints nothing (a tall bar's groove is a large fill, which wakes the painting threads); one
// whose position moves paints.
TEST_F(ScrollBars, ABarPaintsOnlyWhenWhatItShowsChanged) {
  TWinControl control(nullptr);
  control.SetBounds(0, 0, 300, 600);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 1;
  info.nMax = 40000;
  info.nPage = 40;
  info.nPos = 1;
  SetScrollInfo(&control, SB_VERT, info, true);
  WidgetOf(&control)->show();
  corvane::test::Settle();
  QScrollBar* bar = nullptr;
  for (QScrollBar* child : WidgetOf(&control)->findChildren<QScrollBar*>())
    if (child->orientation() == Qt::Vertical) bar = child;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  corvane::test::EventCounter barPaints(bar, QEvent::Paint);
  corvane::test::EventCounter windowPaints(WidgetOf(&control), QEvent::Paint);

  SetScrollInfo(&control, SB_VERT, info, true);
  // A paint of the window away from the bar comes in the same round as a pending paint of the bar.
  control.InvalidateRect(TRect{0, 0, 20, 20});
  ASSERT_TRUE(windowPaints.WaitFor(1));
  EXPECT_EQ(barPaints.Count(), 0);

  info.nPos = 2;
  SetScrollInfo(&control, SB_VERT, info, true);
  EXPECT_TRUE(barPaints.WaitFor(1));
}

}  // namespace
