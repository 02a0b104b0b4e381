/*
 * Tests the common controls built on Qt widgets. Each test creates its controls with the fixture's
 * component as owner. It drives them both through their own methods and through the Qt widget
 * underneath, which WidgetOf reaches. Page controls, status bars, tool bars and hot-key fields are
 * checked for their layout arithmetic and for which events they report. Paint checks also cover
 * which part of a widget repaints; for those, the widget is shown and settled first, and an event
 * filter records the rectangle of each paint.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QToolButton>

#include "common/TestApp.h"
#include "common/UserInput.h"
#include "qt/QtSide.h"
#include "vcl/Application.h"
#include "vcl/ComCtrls.h"

namespace {

class ComCtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override { corvane::test::EnsureApplication(); }
  TComponent owner{nullptr};
};

TEST_F(ComCtrlsTest, PageControlShowsOnlyTheActivePageAndReportsOnlyTheUsersChoice) {
  auto* pages = new TPageControl(&owner);
  pages->SetBounds(0, 0, 300, 200);
  auto* edit = new TTabSheet(&owner);
  edit->SetCaption("Edit");
  edit->SetPageControl(pages);
  auto* run = new TTabSheet(&owner);
  run->SetCaption("Run");
  run->SetPageControl(pages);
  std::vector<int> changes;
  bool allow = true;
  // OnChanging decides through ok whether a switch goes ahead; allow lets the test refuse the
  // second click on a tab.
  pages->OnChanging = [&](TObject*, bool& ok) { ok = allow; };
  pages->OnChange = [&](TObject*) { changes.push_back(pages->ActivePageIndex()); };

  EXPECT_EQ(pages->ActivePage(), edit);  // the first page becomes active
  // A switch made by code raises no OnChange; only a switch coming from the tab bar does.
  pages->SetActivePage(run);
  EXPECT_TRUE(run->Visible());
  EXPECT_FALSE(edit->Visible());
  EXPECT_TRUE(changes.empty());

  auto* tabs = WidgetOf(pages)->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
  tabs->setCurrentIndex(0);  // as a click on the tab does
  EXPECT_EQ(changes, std::vector<int>{0});
  allow = false;
  // This switch is refused: the page stays, the tab bar goes back to index 0, and OnChange is not
  // called.
  tabs->setCurrentIndex(1);
  EXPECT_EQ(pages->ActivePage(), edit);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(changes, std::vector<int>{0});

  // Pages fill the area under the tabs.
  EXPECT_GT(edit->Top(), 0);
  EXPECT_LT(edit->Top() + edit->Height(), 200);
  // Deleting a sheet takes the page out of the control and its tab out of the bar.
  delete run;
  EXPECT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(tabs->count(), 1);
}

TEST_F(ComCtrlsTest, StatusBarPanelsSitSideBySideAndSimpleModeTakesTheWholeBar) {
  auto* bar = new TStatusBar(&owner);
  bar->SetBounds(0, 0, 300, 19);
  // Panels follow one another with a 2-pixel gap: 0 + 65 + 2 = 67 and 67 + 70 + 2 = 139. The third
  // panel ends at 139 + 70 = 209. Index -1 asks for the whole bar, 300 wide.
  for (int width : {65, 70, 70}) bar->Panels()->Add()->SetWidth(width);
  EXPECT_EQ(bar->PanelRect(0).Left, 0);
  EXPECT_EQ(bar->PanelRect(1).Left, 67);
  EXPECT_EQ(bar->PanelRect(2).Left, 139);
  EXPECT_EQ(bar->PanelRect(2).Right, 209);
  EXPECT_EQ(bar->PanelRect(-1).Width(), 300);
  // With the bar narrowed to 150, the third panel's right edge is cut from 209 down to the bar's
  // width.
  bar->SetWidth(150);
  EXPECT_EQ(bar->PanelRect(2).Right, 150);  // cut at the edge
  bar->Panels()->Items(1)->SetText("Modified");
  EXPECT_EQ(bar->Panels()->Items(1)->Text(), "Modified");
}

// Keeps the rectangle of each paint a widget gets.
class PaintedRects : public QObject {
 public:
  explicit PaintedRects(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<QRect> rects;

 protected:
  // Returns false, so the paint still reaches the widget after its rectangle is kept.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

// The caret's position changes the first panel's text at every keystroke: that panel repaints, not the
// whole bar. In simple mode, where the panels are hidden, the simple text repaints the bar.
TEST_F(ComCtrlsTest, ANewPanelTextRepaintsThatPanelAlone) {
  auto* bar = new TStatusBar(&owner);
  bar->SetBounds(0, 0, 600, 19);
  for (int width : {65, 70, 70}) bar->Panels()->Add()->SetWidth(width);
  WidgetOf(bar)->show();
  corvane::test::Settle();
  // Recording begins only after Settle, so the paints from showing the bar are not in the list.
  PaintedRects painted(WidgetOf(bar));
  corvane::test::EventCounter paints(WidgetOf(bar), QEvent::Paint);
  const auto qRect = [](const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); };

  for (int panel : {0, 2}) {
    painted.rects.clear();
    bar->Panels()->Items(panel)->SetText("  12:  40");
    // Once the paint has come, exactly one rectangle must have been painted: the one of the panel
    // whose text changed. This holds for the first panel and for the last alike.
    ASSERT_TRUE(paints.WaitFor(1));
    EXPECT_EQ(painted.rects, std::vector<QRect>{qRect(bar->PanelRect(panel))}) << "panel " << panel;
  }

  // Switching to simple mode repaints the bar. That paint is waited for and then cleared, so only
  // the paint caused by the simple text is checked.
  bar->SetSimplePanel(true);
  ASSERT_TRUE(paints.WaitFor(1));
  painted.rects.clear();
  bar->SetSimpleText("Saved");
  ASSERT_TRUE(paints.WaitFor(1));
  EXPECT_EQ(painted.rects, std::vector<QRect>{WidgetOf(bar)->rect()});
}

TEST_F(ComCtrlsTest, ToolBarLaysButtonsOutInOrderAndCheckButtonsToggle) {
  auto* bar = new TToolBar(&owner);
  bar->SetButtonSize(25, 25);
  bar->SetBounds(0, 0, 400, 29);
  std::vector<TToolButton*> buttons;
  for (TToolButtonStyle style : {tbsButton, tbsSeparator, tbsCheck}) {
    auto* b = new TToolButton(&owner);
    b->SetStyle(style);
    b->SetParent(bar);
    buttons.push_back(b);
  }
  // Buttons are 25 wide, starting at 1. The separator starts at 1 + 25 = 26 and the check button
  // at 34, so the separator takes 26 to 34, that is 8 pixels.
  EXPECT_EQ(buttons[0]->Left(), 1);
  EXPECT_EQ(buttons[1]->Left(), 26);
  EXPECT_EQ(buttons[2]->Left(), 34);
  EXPECT_EQ(buttons[2]->Width(), 25);
  int clicks = 0;
  buttons[2]->OnClick = [&](TObject*) { ++clicks; };
  auto* tool = qobject_cast<QToolButton*>(WidgetOf(buttons[2]));
  ASSERT_NE(tool, nullptr);
  tool->click();
  EXPECT_TRUE(buttons[2]->Down());
  EXPECT_EQ(clicks, 1);
  // A hidden button gives up its place, so the separator moves to the start at 1.
  buttons[0]->Hide();
  EXPECT_EQ(buttons[1]->Left(), 1);

  // Pointing at a button shows its long hint on the status line, its short one as the tooltip.
  buttons[2]->SetHint("Run|Run the script");
  EXPECT_EQ(tool->toolTip(), "Run");
  // The hint is set before SetParent, yet once the button is placed its tooltip must still show
  // the part before the bar.
  auto* early = new TToolButton(&owner);  // a hint given before the button has its window
  early->SetHint("Save|Save the script");
  early->SetParent(bar);
  EXPECT_EQ(WidgetOf(early)->toolTip(), "Save");
  QEvent enter(QEvent::Enter);
  // Entering the button puts the part of the hint after the bar into the application hint; leaving
  // empties it again.
  QApplication::sendEvent(tool, &enter);
  EXPECT_EQ(Application->Hint(), "Run the script");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tool, &leave);
  EXPECT_EQ(Application->Hint(), "");
}

TEST_F(ComCtrlsTest, HotKeyFieldTakesKeysWithAModifierAndClearsOnBackspace) {
  auto* field = new THotKey(&owner);
  int changes = 0;
  field->OnChange = [&](TObject*) { ++changes; };
  const struct {
    WORD key;
    TShiftState shift;
    THKModifiers substitute;
    TShortCut result;
  } cases[] = {
      {'5', {ssCtrl}, {THKModifier::hkAlt}, ShortCut('5', {ssCtrl})},
      {'A', {}, {THKModifier::hkAlt}, ShortCut('A', {ssAlt})},             // no modifier: Alt is put in
      {'B', {ssShift}, {THKModifier::hkCtrl}, ShortCut('B', {ssCtrl})},    // Shift alone is not enough
      {'C', {ssShift, ssCtrl}, {THKModifier::hkAlt}, ShortCut('C', {ssShift, ssCtrl})},
      {'D', {}, {}, ShortCut('C', {ssShift, ssCtrl})},                     // refused: nothing to put in
      {VK_CONTROL, {ssCtrl}, {THKModifier::hkAlt}, ShortCut('C', {ssShift, ssCtrl})},
      {VK_BACK, {}, {THKModifier::hkAlt}, 0},
  };
  // Modifiers gives what is put in when a key comes with no modifier or with Shift alone. A
  // refused key keeps the earlier shortcut. The four accepted keys and the clear by Backspace make
  // 5 changes; the refused D and the bare Control key add none.
  for (const auto& c : cases) {
    field->Modifiers = c.substitute;
    field->PressKey(c.key, c.shift);
    EXPECT_EQ(field->HotKey(), c.result) << c.key;
  }
  EXPECT_EQ(changes, 5);
  field->SetHotKey(ShortCut('9', {ssCtrl}));
  auto* edit = static_cast<QLineEdit*>(WidgetOf(field));
  EXPECT_EQ(edit->text(), "Ctrl+9");
  // A key click on the line edit itself sets both the shortcut and the text the edit shows.
  QTest::keyClick(edit, Qt::Key_F7, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(field->HotKey(), ShortCut(VkF(7), {ssShift, ssCtrl}));
  EXPECT_EQ(edit->text(), "Shift+Ctrl+F7");
}

}  // namespace
