/*
 * Tests the dialog layer from the caller's side. Most tests install a TDialogHookScope whose
 * callback receives each TDialogRequest, may write an answer into its Value and returns a button
 * ID, so no window appears. The layout and replace-dialog tests instead show real widgets. They
 * act on them through WhenModalWidgetShown, whose callback runs while the modal dialog is up, or
 * through ButtonNamed, which finds visible buttons among the top-level widgets.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "common/ModalForms.h"
#include "common/TestApp.h"
#include "qt/QtSide.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

class DialogsTest : public ::testing::Test {
 protected:
  // Runs before every test, because the dialogs and QApplication::font below need the application
  // object.
  void SetUp() override { corvane::test::EnsureApplication(); }
};

TEST_F(DialogsTest, MessageDialogsAreBoxesWithTheirTypesCaptionAndButtons) {
  // Each row pairs a message type and button set with the caption and flag word the hook must see,
  // e.g. mtWarning with {mbYes, mbNo} becomes "Warning" and MB_YESNO | MB_ICONWARNING.
  const struct {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const char* caption;
    UINT flags;
  } cases[] = {
      {mtConfirmation, mbYesNoCancel, "Confirm", MB_YESNOCANCEL | MB_ICONQUESTION},
      {mtError, TMsgDlgButtons{mbOK}, "Error", MB_OK | MB_ICONERROR},
      {mtWarning, TMsgDlgButtons{mbYes, mbNo}, "Warning", MB_YESNO | MB_ICONWARNING},
      {mtInformation, mbOKCancel, "Information", MB_OKCANCEL | MB_ICONINFORMATION},
  };
  for (const auto& c : cases) {
    TDialogRequest seen;
    // The hook is scoped to one iteration. It copies the request and always answers IDNO, and
    // every row, even the OK-only error box, expects mrNo back.
    TDialogHookScope hook([&](TDialogRequest& r) {
      seen = r;
      return IDNO;
    });
    EXPECT_EQ(MessageDlg("Save changes?", c.type, c.buttons, 0), mrNo);
    EXPECT_EQ(seen.Kind, dkMessageBox);
    EXPECT_EQ(seen.Caption, c.caption);
    EXPECT_EQ(seen.Text, "Save changes?");
    EXPECT_EQ(seen.Flags, c.flags);
  }
}

// The real box and prompt show their whole title and are of fixed size, so not maximizable; also once
// the box has settled after showing (a box lays itself out again then). The title bar needs at least the
// title in bold and room for the window's icon and three buttons, each as wide as a line of it is high.
TEST_F(DialogsTest, BoxesAndPromptsAreAsWideAsTheirTitleAndOfFixedSize) {
  // The title is longer than the message text, so only the title can account for the width checked
  // below.
  const std::string title = "Upload A Script To FTP, with a caption longer than its text";
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int titleBar = metrics.horizontalAdvance(QString::fromStdString(title)) + 4 * metrics.height();
  const struct {
    const char* kind;
    std::function<void()> open;
  } cases[] = {
      {"box", [&] { ShowMessageBox("Done.", title, MB_OK); }},
      {"box with buttons", [&] { ShowMessageBox("Go on?", title, MB_YESNOCANCEL | MB_ICONQUESTION); }},
      {"prompt", [&] {
         std::string value;
         InputQuery(title, "Line:", value);
       }},
  };
  for (const auto& c : cases) {
    bool shown = false;
    // The predicate accepts any modal widget. c.open() blocks until the dialog closes, so the
    // checks must run in this callback, and the Escape click is what ends the modal loop and lets
    // open() return.
    corvane::test::WhenModalWidgetShown([](QWidget*) { return true; }, [&](QWidget* w) {
      shown = true;
      // Lets the posted relayout after showing happen first, so the width measured is the settled
      // one.
      corvane::test::PumpPosted();
      EXPECT_GE(w->width(), titleBar) << c.kind;
      // A window whose minimum and maximum sizes are equal cannot be resized or maximized.
      EXPECT_EQ(w->minimumSize(), w->maximumSize()) << c.kind;
      QTest::keyClick(w, Qt::Key_Escape);
    });
    c.open();
    // Without this, a callback that never fired would leave the size checks silently unrun.
    EXPECT_TRUE(shown) << c.kind;
  }
}

TEST_F(DialogsTest, PromptsAndFileDialogsTakeTheAnswerOnlyOnOk) {
  int button = IDCANCEL;
  TDialogHookScope hook([&](TDialogRequest& r) {
    // The hook writes a value even when it cancels, so the first half proves that callers discard
    // r.Value unless the answer is IDOK.
    r.Value = r.Kind == dkInputQuery ? "/usr/bin/perl" : "/tmp/chosen.pl";
    return button;
  });
  std::string value = "C:\\Perl\\bin\\perl.exe";
  EXPECT_FALSE(InputQuery("Edit Perl Path", "New Perl path:", value));
  EXPECT_EQ(value, "C:\\Perl\\bin\\perl.exe");
  TSaveDialog dialog(nullptr);
  dialog.FileName = "old.pl";
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "old.pl");

  button = IDOK;
  EXPECT_TRUE(InputQuery("Edit Perl Path", "New Perl path:", value));
  EXPECT_EQ(value, "/usr/bin/perl");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/tmp/chosen.pl");
  EXPECT_EQ(dialog.Files()->Count(), 1);
}

TEST_F(DialogsTest, UnhandledExceptionsReachTheUserAsABoxEndingInAPeriod) {
  std::vector<std::string> shown;
  TDialogHookScope hook([&](TDialogRequest& r) {
    shown.push_back(r.Text);
    return IDOK;
  });
  // Expected: the file error gains a final period, EAbort shows no box at all, and "boom." keeps
  // its single period rather than getting a second one.
  CallHandler(nullptr, [] { throw EFOpenError("Cannot open file \"x\". No such file or directory"); });
  CallHandler(nullptr, [] { throw EAbort("silent"); });
  CallHandler(nullptr, [] { throw std::runtime_error("boom."); });
  EXPECT_EQ(shown, (std::vector<std::string>{"Cannot open file \"x\". No such file or directory.", "boom."}));
}

TEST_F(DialogsTest, FontsTravelThroughTheHookAsNameHeightAndStyles) {
  // The dialog text is name, height and style letters. "A, B,12,US" shows that the name is
  // everything before the last two fields, even with commas in it. An unknown letter, an empty
  // height or a missing field makes the parse fail.
  const struct {
    const char* text;
    bool ok;
    const char* name;
    int height;
    TFontStyles style;
  } cases[] = {
      {"Courier New,-13,", true, "Courier New", -13, {}},
      {"Courier New,-13,BI", true, "Courier New", -13, {fsBold, fsItalic}},
      {"A, B,12,US", true, "A, B", 12, {fsUnderline, fsStrikeOut}},
      {"Courier New,-13,X", false, "", 0, {}},
      {"Courier New,,B", false, "", 0, {}},
      {"-13,B", false, "", 0, {}},
  };
  for (const auto& c : cases) {
    TFont font;
    EXPECT_EQ(FontFromDialogText(c.text, font), c.ok) << c.text;
    // Font fields are checked only for accepted text, and those cases also round-trip back to
    // exactly the same string.
    if (!c.ok) continue;
    EXPECT_EQ(font.Name(), c.name);
    EXPECT_EQ(font.Height(), c.height);
    EXPECT_EQ(font.Style(), c.style);
    EXPECT_EQ(FontToDialogText(font), c.text);
  }
  // The dialog hands its font to the hook as that text (a plain font ends in an empty style field)
  // and parses the answer back into its font on IDOK.
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName("Courier New");
  dialog.Font()->SetHeight(-13);
  std::string shown;
  TDialogHookScope hook([&](TDialogRequest& r) {
    shown = r.Value;
    r.Value = "Monospace,-16,B";
    return IDOK;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, "Courier New,-13,");
  EXPECT_EQ(dialog.Font()->Name(), "Monospace");
  EXPECT_EQ(dialog.Font()->Height(), -16);
  EXPECT_TRUE(dialog.Font()->Style().Contains(fsBold));
}

// Returns the first visible push button whose text matches exactly, "&" mnemonics included, or
// nullptr. The visibility test skips buttons of hidden windows.
QPushButton* ButtonNamed(const char* caption) {
  for (QWidget* w : QApplication::topLevelWidgets())
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->isVisible() && b->text() == caption) return b;
  return nullptr;
}

// The replace dialog is modeless: Execute returns at once and leaves it showing. Each button click
// puts its own flag into Options before raising the event, while frMatchCase set here stays on
// throughout.
TEST_F(DialogsTest, ReplaceDialogReportsEachButtonWithItsOptions) {
  TReplaceDialog dialog(nullptr);
  dialog.FindText = "foo";
  dialog.ReplaceText = "bar";
  dialog.Options = {TFindOption::frDown, TFindOption::frMatchCase};
  std::vector<std::string> events;
  // Builds one handler per event name. what is captured by value because this outer lambda has
  // returned long before a click runs the handler.
  auto record = [&](const char* what) {
    return [&, what](TObject*) {
      std::string e = what;
      if (dialog.Options.Contains(TFindOption::frFindNext)) e += " next";
      if (dialog.Options.Contains(TFindOption::frReplace)) e += " one";
      if (dialog.Options.Contains(TFindOption::frReplaceAll)) e += " all";
      if (dialog.Options.Contains(TFindOption::frMatchCase)) e += " case";
      events.push_back(e + " " + dialog.FindText + ">" + dialog.ReplaceText);
    };
  };
  dialog.OnFind = record("find");
  dialog.OnReplace = record("replace");
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(dialog.Showing());
  for (const char* caption : {"&Find Next", "&Replace", "Replace &All"}) {
    QPushButton* button = ButtonNamed(caption);
    ASSERT_NE(button, nullptr) << caption;
    button->click();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"find next case foo>bar", "replace one case foo>bar",
                                              "replace all case foo>bar"}));
  dialog.CloseDialog();
  EXPECT_FALSE(dialog.Showing());
}

TEST_F(DialogsTest, AFindDialogBelongsToTheWindowOfTheFormThatOwnsIt) {
  TForm owner(nullptr);
  owner.AfterConstruction();
  owner.Show();
  TForm other(nullptr);  // shown later, so the owner is not simply the active window
  other.AfterConstruction();
  other.Show();
  auto* dialog = new TReplaceDialog(&owner);  // the form frees it
  ASSERT_TRUE(dialog->Execute());
  // The button's top-level window is the dialog itself.
  QWidget* shown = ButtonNamed("Replace &All")->window();
  ASSERT_NE(shown->windowHandle(), nullptr);
  // The transient parent must be the owner's window even though the other form was shown last.
  EXPECT_EQ(shown->windowHandle()->transientParent(), WidgetOf(&owner)->windowHandle());
  dialog->CloseDialog();
}

}  // namespace
