// The editor driven by the mouse, the clipboard, dropped files and the input method, through real Qt
// events sent to its window.
#include <QClipboard>
#include <QGuiApplication>
#include <QFont>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditText.h"
#include "TestEdit.h"
#include "common/DragInput.h"
#include "editctl/qzCustomEdit.h"
#include "qt/QtSide.h"
#include "vcl/Clipbrd.h"
#include "vcl/CodePage.h"

namespace {

using corvane::test::DoubleClickLeft;
using corvane::test::DragTo;
using corvane::test::PressLeft;
using corvane::test::ReleaseLeft;
using Lines = std::vector<std::string>;

// Each test starts from a fresh editor holding four known lines in code page 1251, with the system
// clipboard emptied, so clipboard contents never carry from one test to the next.
class Mouse : public testing::Test {
 protected:
  void SetUp() override {
    corvane::test::EnsureApplication();
    // Bytes expected in the editor's lines below, such as those of pasted or committed text from
    // other scripts, are in this code page.
    SetACP(TAnsiCodePage::cp1251);
    edit = std::make_unique<TTestEdit>();
    // Without qzeoScrollPastEol a click past a line's end puts the caret just after its last
    // character. The "click past the line end" case relies on this: column 40 of "iota" becomes
    // column 5.
    edit->SetOptions(QZ_DEFAULT_OPTIONS - TqzEditorOptions{qzeoScrollPastEol});
    SetLines(*edit, {"alpha beta gamma", "delta epsilon", "zeta eta theta", "iota"});
    QGuiApplication::clipboard()->clear();
  }

  QWidget* Window() const { return WidgetOf(edit.get()); }
  // A client point inside the cell left of which the caret stands at (column, line).
  QPoint At(int column, int line) const {
    const TPoint p = edit->RowColumnToPixels(TPoint{column, line});
    // RowColumnToPixels gives the client point of the caret position's left edge. One pixel right
    // and half a line down lands inside the cell that follows it, so a click there maps back to
    // the same (column, line).
    return QPoint(p.x + 1, p.y + edit->LineHeight() / 2);
  }
  // Press, one move and release at the end point; when both points are equal this is a plain
  // click.
  void Drag(TPoint from, TPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    PressLeft(Window(), At(from.x, from.y), modifiers);
    DragTo(Window(), At(to.x, to.y), modifiers);
    ReleaseLeft(Window(), At(to.x, to.y), modifiers);
  }
  // Drags the selection from a point on it to a drop point, well past both drag thresholds.
  void DragSelection(TPoint from, TPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    PressLeft(Window(), At(from.x, from.y), modifiers);
    const QPoint start = At(from.x, from.y);
    DragTo(Window(), start + QPoint(0, 30), modifiers);
    DragTo(Window(), start + QPoint(0, 60), modifiers);
    DragTo(Window(), At(to.x, to.y), modifiers);
    ReleaseLeft(Window(), At(to.x, to.y), modifiers);
  }
  // Sets the block ends directly, without moving the caret or using the mouse.
  void Select(TPoint begin, TPoint end) {
    edit->SetBlockBegin(begin);
    edit->SetBlockEnd(end);
  }
  // Undoes until nothing is left and counts the steps, so afterwards the text is back at its state
  // before the first recorded change, which tests compare with the lines they saved.
  int UndoSteps() {
    int steps = 0;
    for (; edit->CanUndo(); ++steps) edit->Undo();
    return steps;
  }

  std::unique_ptr<TTestEdit> edit;
};

TEST_F(Mouse, ClicksAndDragsPlaceTheCaretAndSelect) {
  struct Case {
    const char* name;
    TSelectionMode mode;
    TPoint press;
    TPoint release;
    Qt::KeyboardModifiers modifiers;
    TPoint caret;
    std::string selected;
  };
  const Case cases[] = {
      {"click", smNormal, {3, 2}, {3, 2}, Qt::NoModifier, {3, 2}, ""},
      {"click past the line end", smNormal, {40, 4}, {40, 4}, Qt::NoModifier, {5, 4}, ""},
      {"drag forward", smNormal, {7, 1}, {6, 2}, Qt::NoModifier, {6, 2}, "beta gamma\r\ndelta"},
      {"drag backward", smNormal, {6, 2}, {7, 1}, Qt::NoModifier, {7, 1}, "beta gamma\r\ndelta"},
      {"drag in columns", smColumn, {2, 1}, {5, 3}, Qt::NoModifier, {5, 3}, "lph\r\nelt\r\neta"},
      {"drag by lines", smLine, {3, 2}, {2, 3}, Qt::NoModifier, {2, 3}, "delta epsilon\r\nzeta eta theta\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->SetSelectionMode(c.mode);
    // Caret and block begin go back to the top-left so each row starts with no selection left by
    // the one before.
    edit->SetCaretXY(TPoint{1, 1});
    edit->SetBlockBegin(TPoint{1, 1});
    Drag(c.press, c.release, c.modifiers);
    EXPECT_EQ(edit->CaretXY(), c.caret);
    EXPECT_EQ(edit->SelText(), c.selected);
  }
}

TEST_F(Mouse, ShiftClickExtendsTheSelectionFromItsBegin) {
  Drag({7, 1}, {7, 1});
  // With Shift held the click keeps the block begin set by the first click at {7,1} and moves only
  // the end, giving the same text as the drag-forward case.
  Drag({6, 2}, {6, 2}, Qt::ShiftModifier);
  EXPECT_EQ(edit->SelText(), "beta gamma\r\ndelta");
}

TEST_F(Mouse, DoubleClickSelectsTheWordUnderIt) {
  DoubleClickLeft(Window(), At(8, 1));
  EXPECT_EQ(edit->SelText(), "beta");
  // On a blank between words there is no word to take.
  DoubleClickLeft(Window(), At(6, 2));
  EXPECT_FALSE(edit->SelectionAvailable());
  EXPECT_EQ(edit->CaretXY(), (TPoint{6, 2}));
}

TEST_F(Mouse, AClickOnTheSelectionCollapsesItWhereReleased) {
  Select({1, 1}, {12, 1});
  Drag({3, 1}, {3, 1});
  EXPECT_FALSE(edit->SelectionAvailable());
  EXPECT_EQ(edit->CaretXY(), (TPoint{3, 1}));
}

TEST_F(Mouse, DraggingTheSelectionMovesItOrWithCtrlCopiesIt_OneUndoEach) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    TPoint drop;
    Lines after;
    // "beta" unless a row says otherwise; grabbed at a point inside.
    TSelectionMode mode = smNormal;
    TPoint begin{7, 1};
    TPoint end{11, 1};
    TPoint grab{8, 1};
  };
  const Case cases[] = {
      {"move down", Qt::NoModifier, {1, 3}, {"alpha  gamma", "delta epsilon", "betazeta eta theta", "iota"}},
      {"move along its own line", Qt::NoModifier, {17, 1}, {"alpha  gammabeta", "delta epsilon", "zeta eta theta", "iota"}},
      {"move left along its own line", Qt::NoModifier, {3, 1}, {"albetapha  gamma", "delta epsilon", "zeta eta theta", "iota"}},
      {"copy", Qt::ControlModifier, {1, 4}, {"alpha beta gamma", "delta epsilon", "zeta eta theta", "betaiota"}},
      // Dropped right of the block on its last line: the drop point moves left with the text there.
      {"move a column block", Qt::NoModifier, {12, 2}, {"aa beta gamma", "da epsillphon", "zeta etaelt theta", "iota"},
       smColumn, {2, 1}, {5, 2}, {3, 1}},
  };
  const Lines before = LinesOf(*edit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the undo list first makes UndoSteps count only the drag's own steps.
    edit->ClearUndo();
    edit->SetSelectionMode(c.mode);
    Select(c.begin, c.end);
    DragSelection(c.grab, c.drop, c.modifiers);
    EXPECT_EQ(LinesOf(*edit), c.after);
    // A move both deletes and inserts, yet it must undo as a single step, and that step must
    // restore the four lines exactly.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LinesOf(*edit), before);
  }
}

TEST_F(Mouse, DroppingTheSelectionIntoItselfChangesNothing) {
  Select({1, 1}, {12, 1});
  // The drop point {6,1} lies inside the selection {1,1}-{12,1}, so there is neither a change nor
  // an undo step.
  DragSelection({2, 1}, {6, 1});
  EXPECT_EQ(LinesOf(*edit), (Lines{"alpha beta gamma", "delta epsilon", "zeta eta theta", "iota"}));
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(Mouse, AReadOnlyEditorTakesNoDrop) {
  edit->SetReadOnly(true);
  Select({7, 1}, {11, 1});
  DragSelection({8, 1}, {1, 3});
  EXPECT_EQ(edit->Lines()->Get(0), "alpha beta gamma");
}

TEST_F(Mouse, HoldingTheButtonBelowTheWindowScrollsAPageFarOutAndALineNearBy) {
  std::vector<std::string> many;
  for (int i = 1; i <= 400; ++i) many.push_back("line " + std::to_string(i));
  SetLines(*edit, many);
  // page is the number of whole lines the window shows; below is a y coordinate at the window's
  // bottom edge.
  const int page = edit->LinesInWindow();
  const int below = edit->ClientHeight();

  PressLeft(Window(), At(1, 2));
  // Fifty pixels below the window counts as far out, so the very first step scrolls a whole page
  // at once.
  DragTo(Window(), QPoint(40, below + 50));
  EXPECT_EQ(edit->TopLine(), 1 + page);
  // Steps follow without pause while the pointer stays far out.
  EXPECT_TRUE(corvane::test::PumpUntil([&] { return edit->TopLine() >= 1 + 3 * page; }));
  ReleaseLeft(Window(), QPoint(40, below + 50));
  EXPECT_EQ(edit->BlockBegin(), (TPoint{1, 2}));
  // The selection end follows the pointer to the last line visible in the window, however many
  // steps were taken.
  EXPECT_EQ(edit->BlockEnd().y, edit->TopLine() + page - 1);

  edit->SetTopLine(1);
  edit->SetBlockBegin(TPoint{1, 1});
  PressLeft(Window(), At(1, 2));
  DragTo(Window(), QPoint(40, below + 5));
  EXPECT_EQ(edit->TopLine(), 2);
  EXPECT_TRUE(corvane::test::PumpUntil([&] { return edit->TopLine() == 3; }));
  ReleaseLeft(Window(), QPoint(40, below + 5));
}

// ---- Clipboard

TEST_F(Mouse, ACopiedColumnBlockPastesAsAColumnBelowWhichTheCaretWaits) {
  edit->SetSelectionMode(smColumn);
  Select({1, 1}, {3, 2});
  QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
  edit->SetSelectionMode(smNormal);
  edit->SetCaretXY(TPoint{5, 2});
  edit->SetBlockBegin(edit->CaretXY());
  QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LinesOf(*edit), (Lines{"alpha beta gamma", "deltala epsilon", "zetade eta theta", "iota"}));
  EXPECT_EQ(edit->CaretXY(), (TPoint{5, 4}));
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(edit->Lines()->Get(1), "delta epsilon");
}

// Copied in this program the block keeps its line ends as they were; each of CR LF, LF and a lone CR
// ends one line, and the text's last line joins what stood right of the caret.
TEST_F(Mouse, PastedLinesGoInAtTheCaretAndOneUndoAndRedoRoundTripThem) {
  struct Case {
    std::string text;
    Lines expected;
    TPoint caret;
  };
  // Worked example for the first row: the caret at {4,2} splits "delta epsilon" into "del" and "ta
  // epsilon". "X" joins "del", "Y" is a line of its own and "Z" goes in front of "ta epsilon",
  // leaving the caret after "Z" at {2,4}. A text ending in a line break leaves the caret at column
  // 1 of the line after it.
  const std::vector<Case> cases{
      {"X\r\nY\r\nZ", {"alpha beta gamma", "delX", "Y", "Zta epsilon", "zeta eta theta", "iota"}, {2, 4}},
      {"X\nY\n", {"alpha beta gamma", "delX", "Y", "ta epsilon", "zeta eta theta", "iota"}, {1, 4}},
      {"X\rY\r\rZ", {"alpha beta gamma", "delX", "Y", "", "Zta epsilon", "zeta eta theta", "iota"}, {2, 5}},
      {"\r\n", {"alpha beta gamma", "del", "ta epsilon", "zeta eta theta", "iota"}, {1, 3}},
      {"X  \n\r\n  Y\n\rZ", {"alpha beta gamma", "delX  ", "", "  Y", "", "Zta epsilon", "zeta eta theta", "iota"}, {2, 6}},
  };
  const Lines before = LinesOf(*edit);
  for (const Case& c : cases) {
    SetLines(*edit, before);
    // The text is written under the editor's own block format, so the paste takes the path for
    // blocks copied in this program rather than the one for plain text.
    Clipboard()->SetFormatData(RegisterClipboardFormat("qzEdit Control Block Type"), std::string(1, '\0') + c.text + '\0');
    edit->SetCaretXY(TPoint{4, 2});
    edit->SetBlockBegin(edit->CaretXY());
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(LinesOf(*edit), c.expected) << c.text;
    EXPECT_EQ(edit->CaretXY(), c.caret) << c.text;
    edit->Undo();
    EXPECT_EQ(LinesOf(*edit), before) << c.text;
    // One undo takes the whole paste back and leaves no other step behind.
    EXPECT_FALSE(edit->CanUndo()) << c.text;
    edit->Redo();
    EXPECT_EQ(LinesOf(*edit), c.expected) << c.text;
  }
}

TEST_F(Mouse, ASelectionCopiedAndPastedOverItselfLeavesTheTextAsItWas) {
  edit->Lines()->Put(1, "delta epsilon  ");
  const Lines before = LinesOf(*edit);
  Select({3, 1}, {3, 4});
  QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
  // The paste replaces the selection with the same text, so the lines do not change and the caret
  // ends at the block's end.
  QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LinesOf(*edit), before);
  EXPECT_EQ(edit->CaretXY(), (TPoint{3, 4}));
  // With nothing selected now, the second paste inserts the copied text at {3,4}. "io" takes the
  // copied first line "pha beta gamma", and the copied last line "io" joins the "ta" that stood
  // right of the caret, making "iota" again.
  QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(LinesOf(*edit), (Lines{"alpha beta gamma", "delta epsilon  ", "zeta eta theta", "iopha beta gamma",
                                   "delta epsilon  ", "zeta eta theta", "iota"}));
  // Each of the two pastes is one undo step.
  EXPECT_EQ(UndoSteps(), 2);
  EXPECT_EQ(LinesOf(*edit), before);
}

TEST_F(Mouse, TextFromAnotherProgramPastesAsAStreamOverTheSelection) {
  // Text set through Qt carries none of the editor's block format, so it is taken as plain text
  // and converted to the code page set in SetUp.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Привет\nмир"));
  edit->SetSelectionMode(smColumn);
  Select({1, 1}, {6, 2});
  QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
  // The block's columns go, and the text goes in where the caret was, as one stream.
  EXPECT_EQ(LinesOf(*edit), (Lines{" beta gamma", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xEC\xE8\xF0 epsilon",
                                   "zeta eta theta", "iota"}));
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(edit->Lines()->Get(0), "alpha beta gamma");
}

TEST_F(Mouse, CopiedTextReachesOtherProgramsAsUnicode) {
  edit->Lines()->Put(3, "\xEA\xEE\xF2 cat");
  Select({1, 4}, {4, 4});
  edit->CopyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "кот");
  // After a copy, the clipboard's data counts as pasteable for the editor.
  EXPECT_TRUE(edit->CanPaste());
}

TEST_F(Mouse, CutTakesTheSelectionAwayInOneUndo) {
  Select({1, 1}, {7, 1});
  QTest::keyClick(Window(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit->Lines()->Get(0), "beta gamma");
  // The cut text also reaches the system clipboard as plain text.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha ");
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(edit->Lines()->Get(0), "alpha beta gamma");
}

TEST_F(Mouse, AnEmptyOrNonTextClipboardPastesNothing) {
  const Lines before = LinesOf(*edit);
  auto image = std::make_unique<QMimeData>();
  image->setData("image/png", QByteArray("\x89PNG", 4));
  // setMimeData gives the clipboard ownership of each object, hence the released pointer and the
  // bare new. One object is empty and the other holds only image data, so neither is pasteable.
  for (QMimeData* data : {new QMimeData, image.release()}) {
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(edit->CanPaste());
    Select({1, 1}, {6, 1});
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(LinesOf(*edit), before);
    // With nothing pasted, the selected text stays and no undo step is made.
    EXPECT_FALSE(edit->CanUndo());
  }
  // An empty text string, pasted through the method rather than the key, also leaves the lines as
  // they were.
  QGuiApplication::clipboard()->setText(QString());
  edit->PasteFromClipboard();
  EXPECT_EQ(LinesOf(*edit), before);
}

TEST_F(Mouse, ABlockWithoutDataCannotBePasted) {
  // The block format is present but holds no bytes at all; the paste then throws EqzEditError
  // instead of inserting nothing.
  Clipboard()->SetFormatData(RegisterClipboardFormat("qzEdit Control Block Type"), "");
  try {
    edit->PasteFromClipboard();
    ADD_FAILURE() << "no error";
  } catch (const EqzEditError& error) {
    EXPECT_STREQ(error.what(), "Clipboard paste operation failed.");
  }
}

// ---- Dropped files and the input method

TEST_F(Mouse, FilesDroppedFromTheDesktopReachTheHandlerWithTheirWholeNames) {
  // Dropped files reach OnDropFiles only while qzeoDropFiles is set. With it cleared the drop is
  // refused, and DropFileUrls reports false.
  edit->SetOption(qzeoDropFiles, true);
  std::vector<std::string> received;
  TPoint where;
  edit->OnDropFiles = [&](TObject*, int X, int Y, TStrings* Files) {
    for (int i = 0; i < Files->Count(); ++i) received.push_back(Files->Get(i));
    where = TPoint{X, Y};
  };
  // A name of more than 300 characters checks that names are passed on whole, not cut to a fixed
  // length.
  const std::string longName = "/tmp/" + std::string(300, 'n') + ".pl";
  EXPECT_TRUE(corvane::test::DropFileUrls(Window(), QPoint(50, 20), {"/tmp/a b.pl", longName}));
  EXPECT_EQ(received, (std::vector<std::string>{"/tmp/a b.pl", longName}));
  // X and Y given to the handler are the client point of the drop.
  EXPECT_EQ(where, (TPoint{50, 20}));

  edit->SetOption(qzeoDropFiles, false);
  EXPECT_FALSE(corvane::test::DropFileUrls(Window(), QPoint(50, 20), {"/tmp/c.pl"}));
}

TEST_F(Mouse, InputMethodTextReplacesTheSelectionInOneUndo) {
  Select({7, 1}, {11, 1});
  QInputMethodEvent preedit(QString::fromUtf8("м"), {});
  QCoreApplication::sendEvent(Window(), &preedit);
  // A preedit string only shows the composition; the lines do not change until the commit.
  EXPECT_EQ(edit->Lines()->Get(0), "alpha beta gamma");
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("мир€"));
  QCoreApplication::sendEvent(Window(), &commit);
  // The committed string is converted to bytes of the code page and replaces the selected "beta",
  // all as one undo step.
  EXPECT_EQ(edit->Lines()->Get(0), "alpha \xEC\xE8\xF0\x88 gamma");
  EXPECT_EQ(UndoSteps(), 1);
  EXPECT_EQ(edit->Lines()->Get(0), "alpha beta gamma");
}

// The input method asks which font to compose in; the editor answers with its own, as it is now.
TEST_F(Mouse, TheInputMethodComposesInTheEditorsFont) {
  struct Case {
    const char* name;
    int height;
  };
  // Each font Height here is negative, and the answer must carry its magnitude as the pixel size:
  // -19 gives 19 and -11 gives 11.
  for (const Case& c : {Case{"DejaVu Sans Mono", -19}, Case{"Liberation Mono", -11}}) {
    SCOPED_TRACE(c.name);
    edit->Font()->SetName(c.name);
    edit->Font()->SetHeight(c.height);
    // A new query follows each change of font, so the answer must reflect the font as set just
    // before it.
    QInputMethodQueryEvent query(Qt::ImFont);
    QCoreApplication::sendEvent(Window(), &query);
    const QFont font = query.value(Qt::ImFont).value<QFont>();
    EXPECT_EQ(font.family(), QString(c.name));
    EXPECT_EQ(font.pixelSize(), -c.height);
  }
}

}  // namespace
