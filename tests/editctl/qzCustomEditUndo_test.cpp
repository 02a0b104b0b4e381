/*
 * Tests for the undo record list and for undo and redo in the editor. The first group drives
 * `TUndoList` directly: its size limit, last-in-first-out popping, locking and deleting. The
 * `Undo` fixture gives each test a fresh `TTestEdit` and checks that edits come back as they were,
 * through `Undo`/`Redo`, key presses and the command hooks. Many of these edits touch lines ending
 * in blanks, which the commands cut. The last test makes random edits from a seed read from the
 * environment, undoes them all, then redoes them all, and compares the lines with the start and
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EditText.h"
#include "TestEdit.h"
#include "common/UserInput.h"
#include "editctl/qzCustomEdit.h"
#include "editctl/qzUndoList.h"

namespace {

using Lines = std::vector<std::string>;

// ---- The list itself

TEST(UndoList, KeepsTheNewestRecordsUpToItsLimit) {
  // With no owner the list starts at a limit of 10, so of eleven adds the oldest, "1", is dropped.
  TUndoList list(nullptr);
  for (int i = 1; i <= 11; ++i) list.AddChange(ukInsert, TPoint{i, 1}, TPoint{i, 1}, std::to_string(i), smNormal);
  EXPECT_EQ(list.ItemCount(), 10);

  TPoint start, end;
  TSelectionMode mode = smLine;
  std::string text;
  // `PopItem` hands back the newest record first, so "11" comes out before any older one.
  EXPECT_EQ(list.PopItem(start, end, mode, text), ukInsert);
  EXPECT_EQ(text, "11");

  // After the pop, records 2 to 10 remain; a limit of 3 keeps 8, 9 and 10, so the next pop gives
  // "10".
  list.SetMaxUndo(3);  // lowering keeps the newest
  EXPECT_EQ(list.ItemCount(), 3);
  list.PopItem(start, end, mode, text);
  EXPECT_EQ(text, "10");

  // Even at limit 0 the list holds one record, the latest, as the count of 1 and the `ukLineBreak`
  // peek show.
  list.SetMaxUndo(0);  // each change drops the one before
  list.AddChange(ukDelete, {}, {}, "a", smNormal);
  list.AddChange(ukLineBreak, {}, {}, "b", smColumn);
  EXPECT_EQ(list.ItemCount(), 1);
  EXPECT_EQ(list.PeekKind(), ukLineBreak);

  list.Clear();
  // `start` and `text` are preset so the check below can tell that popping an empty list leaves
  // its out-parameters untouched.
  start = TPoint{7, 7};
  text = "kept";
  EXPECT_EQ(list.PopItem(start, end, mode, text), ukNone);
  EXPECT_EQ(start, (TPoint{7, 7}));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(list.PeekKind(), ukNone);
}

TEST(UndoList, OneUnlockEndsAnyNumberOfLocks) {
  TUndoList list(nullptr);
  list.Lock();
  list.Lock();
  // Two `Lock` calls, so this add is ignored; the single `Unlock` below is enough to let the next
  // add through.
  list.AddChange(ukInsert, {}, {}, "", smNormal);
  EXPECT_EQ(list.ItemCount(), 0);
  list.Unlock();
  list.AddChange(ukInsert, {}, {}, "", smNormal);
  EXPECT_EQ(list.ItemCount(), 1);
  list.Delete(5);  // out of range: nothing
  // Index 0 is the only record here, so the list ends empty.
  list.Delete(0);
  EXPECT_EQ(list.ItemCount(), 0);
}

// ---- Undo and redo in the editor

class Undo : public testing::Test {
 protected:
  void SetUp() override {
    // The application must exist before the editor widget is built, and each test gets an editor
    // of its own.
    corvane::test::EnsureApplication();
    edit = std::make_unique<TTestEdit>();
  }

  void Type(const std::string& text) {
    // Each character goes through `ExecuteCommand` as `ecChar`, so each makes its own undo record,
    // which the counts in the tests rely on.
    for (char c : text) edit->ExecuteCommand(ecChar, c, nullptr);
  }

  std::unique_ptr<TTestEdit> edit;
};

TEST_F(Undo, ElevenChangesWithTheDefaultLimit) {
  ASSERT_EQ(edit->MaxUndo(), 10);
  Type("abcdefghijk");
  // Only ten records survive the eleven characters, so the last of these `Undo` calls finds the
  // list empty.
  for (int i = 0; i < 11; ++i) edit->Undo();
  EXPECT_EQ(LinesOf(*edit), Lines{"a"});  // the first change fell off the list
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(Undo, MaxUndoSetsBothListsAndIgnoresNegatives) {
  edit->SetMaxUndo(0);
  Type("abc");
  // With limit 0 only the record for "c" survives, so one `Undo` removes just that character.
  EXPECT_EQ(edit->UndoList()->ItemCount(), 1);
  edit->Undo();
  EXPECT_EQ(LinesOf(*edit), Lines{"ab"});
  // `SetMaxUndo` on the editor also sets the redo list's limit.
  EXPECT_EQ(edit->RedoList()->MaxUndo(), 0);
  // A negative limit is ignored and the limit stays at 0.
  edit->SetMaxUndo(-5);
  EXPECT_EQ(edit->MaxUndo(), 0);
}

TEST_F(Undo, TypingOverASelectionIsOneStepBothWays) {
  SetLines(*edit, {"abcde"});
  // Columns 2 to 5 select "bcd", which the typed "x" replaces, giving "axe".
  edit->SetCaretXY(TPoint{2, 1});
  edit->SetBlockBegin(TPoint{2, 1});
  edit->SetBlockEnd(TPoint{5, 1});
  Type("x");
  ASSERT_EQ(LinesOf(*edit), Lines{"axe"});
  edit->Undo();
  EXPECT_EQ(LinesOf(*edit), Lines{"abcde"});
  EXPECT_EQ(edit->SelText(), "bcd");
  // Deleting the selection and inserting "x" form one record, so a single `Undo` empties the list
  // and also brings the selection back.
  EXPECT_FALSE(edit->CanUndo());
  edit->Redo();
  EXPECT_EQ(LinesOf(*edit), Lines{"axe"});
  EXPECT_FALSE(edit->CanRedo());
}

// Blanks at the end of a line come back with the text that followed them (keys as a user presses them).
TEST_F(Undo, ADeletionAcrossLinesComesBackBlanksIncluded) {
  edit->SetText("foo   \r\nbar");
  // The caret sits after "foo"; `Shift+Down` and two `Shift+Left` extend the block to column 2 of
  // "bar", covering the blanks, the line break and "b".
  edit->SetCaretXY(TPoint{4, 1});
  corvane::test::Keys(*edit, "Shift+Down");
  corvane::test::Keys(*edit, "Shift+Left");
  corvane::test::Keys(*edit, "Shift+Left");
  ASSERT_EQ(edit->BlockEnd(), (TPoint{2, 2}));
  corvane::test::Press(*edit, Qt::Key_Delete);
  // `Text()` ends with a line break after the last line.
  EXPECT_EQ(edit->Text(), "fooar\r\n");
  corvane::test::Keys(*edit, "Ctrl+Z");
  EXPECT_EQ(edit->Text(), "foo   \r\nbar\r\n");
  corvane::test::Keys(*edit, "Ctrl+Shift+Z");
  EXPECT_EQ(edit->Text(), "fooar\r\n");
}

// A loaded line may end in blanks; the commands cut them from a line they change. Ctrl+Z gives the
// line back as it was loaded, Ctrl+Shift+Z the line as the command left it.
TEST_F(Undo, LinesEndingInBlanksComeBackWholeAfterEachCommand) {
  // `keys` are pressed in order; `caret` sets both the caret and the selection anchor; `after` is
  // the expected result.
  struct Case {
    const char* keys;
    TPoint caret;
    Lines after;
  };
  const Lines loaded{"ab  cd  ", "  ef   ", "gh "};
  const std::vector<Case> cases{
      {"X", {2, 1}, {"axb  cd", "  ef   ", "gh "}},
      {"Backspace", {3, 1}, {"a  cd", "  ef   ", "gh "}},
      {"Delete", {1, 2}, {"ab  cd  ", " ef", "gh "}},
      {"Backspace", {1, 2}, {"ab  cd    ef", "gh "}},
      {"Delete", {9, 1}, {"ab  cd    ef", "gh "}},
      {"Return", {5, 1}, {"ab", "cd  ", "  ef   ", "gh "}},
      {"Tab", {3, 2}, {"ab  cd  ", "    ef", "gh "}},
      {"Shift+Down,Delete", {4, 1}, {"ab f", "gh "}},
  };
  for (const Case& c : cases) {
    SetLines(*edit, loaded);
    // Clearing the history means `Ctrl+Z` below undoes only this case's keys.
    edit->ClearUndo();
    edit->SetCaretXY(c.caret);
    // Anchoring the block at the caret clears any selection left by the previous case, so
    // `Shift+Down` selects from here.
    edit->SetBlockBegin(c.caret);
    corvane::test::Keys(*edit, c.keys);
    ASSERT_EQ(LinesOf(*edit), c.after) << c.keys;
    corvane::test::Keys(*edit, "Ctrl+Z");
    EXPECT_EQ(LinesOf(*edit), loaded) << c.keys;
    corvane::test::Keys(*edit, "Ctrl+Shift+Z");
    EXPECT_EQ(LinesOf(*edit), c.after) << c.keys;
  }
}

// Undo and redo are the user's one command each: the records they replay never reach the command hooks,
// so a handler that refuses a command (here every line break once the first is made) cannot cost a redo
// its record. Both ends of a break are tried: amid a line and beyond its end.
TEST_F(Undo, ReplayedLineBreaksNeverReachTheCommandHooks) {
  struct Case {
    TPoint caret;
    Lines broken;
  };
  // Column 7 lies beyond the end of "abcd", so the break leaves "abcd" whole and opens an empty
  // line.
  const std::vector<Case> cases{
      {{3, 1}, {"ab", "cd", "ef"}},
      {{7, 1}, {"abcd", "", "ef"}},
  };
  std::vector<TqzEditorCommand> seen;
  int done = 0;
  bool refuseBreaks = false;
  // Every command reaching the hook is recorded, and once `refuseBreaks` is set any `ecLineBreak`
  // is turned into `ecNone`.
  edit->OnProcessCommand = [&](TObject*, TqzEditorCommand& command, char&, void*) {
    seen.push_back(command);
    if (refuseBreaks && command == ecLineBreak) command = ecNone;
  };
  edit->OnCommandDone = [&](TObject*) { ++done; };
  for (const Case& c : cases) {
    SetLines(*edit, {"abcd", "ef"});
    edit->ClearUndo();
    edit->SetCaretXY(c.caret);
    seen.clear();
    done = 0;
    refuseBreaks = false;

    corvane::test::Press(*edit, Qt::Key_Return);
    ASSERT_EQ(LinesOf(*edit), c.broken) << c.caret.x;
    // From here on a replayed break that went through the hooks would be refused, and the redo
    // check below would fail.
    refuseBreaks = true;
    corvane::test::Keys(*edit, "Ctrl+Z");
    EXPECT_EQ(LinesOf(*edit), (Lines{"abcd", "ef"})) << c.caret.x;
    corvane::test::Keys(*edit, "Ctrl+Shift+Z");
    EXPECT_EQ(LinesOf(*edit), c.broken) << c.caret.x;
    corvane::test::Keys(*edit, "Ctrl+Z");
    EXPECT_EQ(LinesOf(*edit), (Lines{"abcd", "ef"})) << c.caret.x;

    // Only the user's four commands reach the hooks, and each is reported done once.
    EXPECT_EQ(seen, (std::vector<TqzEditorCommand>{ecLineBreak, ecUndo, ecRedo, ecUndo})) << c.caret.x;
    EXPECT_EQ(done, 4) << c.caret.x;
  }
}

TEST_F(Undo, DeletedLastLineComesBack) {
  SetLines(*edit, {"a", "b"});
  edit->SetCaretXY(TPoint{1, 2});
  // The deleted line is the last one, so no line break follows it.
  edit->ExecuteCommand(ecDeleteLine, 0, nullptr);
  ASSERT_EQ(LinesOf(*edit), Lines{"a"});
  edit->Undo();
  EXPECT_EQ(LinesOf(*edit), (Lines{"a", "b"}));
  edit->Redo();
  EXPECT_EQ(LinesOf(*edit), Lines{"a"});
}

TEST_F(Undo, OverwrittenCharactersComeBackAndGoAgain) {
  SetLines(*edit, {"abc"});
  // In overwrite mode the "x" replaces "c", and "y" and "z" extend the line past its end.
  edit->SetInsertMode(false);
  edit->SetCaretXY(TPoint{3, 1});
  Type("xyz");
  ASSERT_EQ(LinesOf(*edit), Lines{"abxyz"});
  // Each character is its own record, so three `Undo` calls are needed.
  for (int i = 0; i < 3; ++i) edit->Undo();
  EXPECT_EQ(LinesOf(*edit), Lines{"abc"});
  for (int i = 0; i < 3; ++i) edit->Redo();
  EXPECT_EQ(LinesOf(*edit), Lines{"abxyz"});
}

// A change made after an undo starts a new history: Redo must not replay records that no longer fit
// the text, and says so by being disabled.
TEST_F(Undo, ANewEditEmptiesTheRedoList) {
  struct Case {
    const char* text;
    int column;
    const char* deleteKey;
    const char* typed;
    const char* after;
  };
  // `deleteKey` is undone before `typed` is entered at the start of the line, so `after` is the
  // typed text followed by the whole original.
  const std::vector<Case> cases{
      {"one two three", 8, "Ctrl+Backspace", "my ", "my one two three"},
      {"one two", 1, "Ctrl+T", "zz", "zzone two"},
  };
  for (const Case& c : cases) {
    edit->SetText(c.text);
    edit->ClearUndo();
    edit->SetCaretXY(TPoint{c.column, 1});
    corvane::test::Keys(*edit, c.deleteKey);
    corvane::test::Keys(*edit, "Ctrl+Z");
    ASSERT_EQ(LinesOf(*edit), Lines{c.text}) << c.deleteKey;
    ASSERT_TRUE(edit->CanRedo()) << c.deleteKey;
    corvane::test::Keys(*edit, "Home");
    corvane::test::Type(*edit, c.typed);
    // Typing after an undo empties the redo list, so the `Ctrl+Shift+Z` below leaves the line
    // unchanged.
    EXPECT_FALSE(edit->CanRedo()) << c.deleteKey;
    corvane::test::Keys(*edit, "Ctrl+Shift+Z");
    EXPECT_EQ(LinesOf(*edit), Lines{c.after}) << c.deleteKey;
  }
}

TEST_F(Undo, EveryReversalMarksTheTextModified) {
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  Type("a");
  EXPECT_EQ(changes, 1);
  // Clearing `Modified` before each reversal shows that `Undo` and `Redo` set it again, raising
  // `OnChange` to 2 and then 3.
  edit->SetModified(false);
  edit->Undo();
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(changes, 2);
  edit->SetModified(false);
  edit->Redo();
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(changes, 3);
}

// ---- Property: undoing everything gives the start back, redoing everything the end

unsigned SeedFromEnvironment() {
  const char* seed = std::getenv("CORVANE_UNDO_SEED");
  // The seed is parsed in base 10. Each run adds its index to it, so a failing run can be repeated
  // with the printed seed and one run.
  return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261210u;
}

int IntFromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  // `atoi` gives 0 for text that is not a number, which means zero runs or steps.
  return value ? std::atoi(value) : fallback;
}

// Applies random edits to one editor from a seeded generator and logs each edit, so a failure
// message shows what led to it.
class RandomEditing {
 public:
  RandomEditing(TTestEdit& edit, unsigned seed) : edit_(edit), random_(seed) {}

  // Lines of words, brackets and blanks; many end in blanks, as lines of a loaded file may, which the
  // commands cut when they change such a line.
  Lines RandomText() {
    // Makes one to ten lines. Each starts with 0, 2 or 4 blanks and holds up to 14 characters from
    // an alphabet that includes blanks.
    Lines lines(static_cast<std::size_t>(Pick(1, 10)));
    for (std::string& line : lines) {
      line = std::string(static_cast<std::size_t>(Pick(0, 2) * 2), ' ');
      const int length = Pick(0, 14);
      for (int i = 0; i < length; ++i) line += Char("abcxyz  (){}.");
    }
    return lines;
  }

  void Step() {
    const int lines = edit_.LineCount();
    // There are twenty outcomes: 0 to 15 are listed below, and 16 to 19 fall to `default`, so one
    // step in five sets a selection.
    switch (Pick(0, 19)) {
      case 0:
      case 1:
        Do(ecChar, Char("ab ({)}x"));
        break;
      case 2: Do(ecDeleteLastChar); break;
      case 3: Do(ecDeleteChar); break;
      case 4: Do(ecLineBreak); break;
      case 5: Do(ecInsertLine); break;
      case 6: Do(ecTab); break;
      case 7: Do(ecBlockIndent); break;
      case 8: Do(ecBlockUnindent); break;
      case 9: Do(Pick(0, 1) ? ecDeleteWord : ecDeleteLastWord); break;
      case 10: Do(Pick(0, 1) ? ecDeleteBOL : ecDeleteEOL); break;
      case 11: Do(ecDeleteLine); break;
      case 12: {
        std::string text;
        // Builds up to six pieces, each a line break with a chance of 1 in 5, otherwise a single
        // character.
        for (int i = Pick(0, 6); i > 0; --i) text += Pick(0, 4) == 0 ? std::string("\r\n") : std::string(1, Char("abc(x"));
        log_ << "SelText \"" << text << "\"; ";
        edit_.SetSelText(text);
        break;
      }
      case 13: Do(ecToggleMode); break;
      case 14:
      case 15: {
        // `x` may lie past the end of its line; `y` stays within the line count taken before the
        // switch.
        const TPoint to{Pick(1, 18), Pick(1, lines)};
        log_ << "caret " << to.x << "," << to.y << "; ";
        edit_.SetCaretXY(to);
        // Anchoring the block at the caret leaves no selection.
        edit_.SetBlockBegin(edit_.CaretXY());
        break;
      }
      default: {
        const auto mode = static_cast<TSelectionMode>(Pick(0, 2));
        const TPoint from{Pick(1, 16), Pick(1, lines)};
        const TPoint to{Pick(1, 16), Pick(1, lines)};
        log_ << "select " << mode << " " << from.x << "," << from.y << "-" << to.x << "," << to.y << "; ";
        edit_.SetSelectionMode(mode);
        // The caret is put at the selection's end before the block bounds are set.
        edit_.SetCaretXY(to);
        edit_.SetBlockBegin(from);
        edit_.SetBlockEnd(to);
        break;
      }
    }
  }

  std::string Log() const { return log_.str(); }

 private:
  // Both bounds are inclusive.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  char Char(const char* alphabet) {
    const std::string chars(alphabet);
    // A character listed twice is twice as likely to be picked, for example the blank in "abcxyz
    // (){}.".
    return chars[static_cast<std::size_t>(Pick(0, static_cast<int>(chars.size()) - 1))];
  }
  void Do(TqzEditorCommand command, char c = 0) {
    // The character is quoted only when it is not 0.
    log_ << EditorCommandToText(command) << (c ? std::string(" '") + c + "'" : std::string()) << "; ";
    edit_.ExecuteCommand(command, c, nullptr);
  }

  TTestEdit& edit_;
  std::mt19937 random_;
  std::ostringstream log_;
};

TEST_F(Undo, UndoingEverythingRestoresTheStartAndRedoingTheEnd) {
  const unsigned seed = SeedFromEnvironment();
  const int runs = IntFromEnvironment("CORVANE_UNDO_RUNS", 150);
  const int steps = IntFromEnvironment("CORVANE_UNDO_STEPS", 40);
  for (int run = 0; run < runs; ++run) {
    // A fresh editor for each run keeps one run's history out of the next.
    edit = std::make_unique<TTestEdit>();
    // The high limit keeps every record of the run, so undoing all of them must reach `start`.
    edit->SetMaxUndo(100000);
    RandomEditing editing(*edit, seed + static_cast<unsigned>(run));
    const Lines start = editing.RandomText();
    SetLines(*edit, start);
    for (int step = 0; step < steps; ++step) editing.Step();
    const Lines end = LinesOf(*edit);

    while (edit->CanUndo()) edit->Undo();
    // The message gives the run's seed and its logged steps.
    ASSERT_EQ(LinesOf(*edit), start) << "seed " << seed + run << ": " << editing.Log();
    while (edit->CanRedo()) edit->Redo();
    ASSERT_EQ(LinesOf(*edit), end) << "seed " << seed + run << ": " << editing.Log();
  }
}

}  // namespace
