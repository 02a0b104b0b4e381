// The command executor: every built-in command, with the undo record each change writes.
#include <algorithm>
#include <cstring>

#include "editctl/qzCustomEdit.h"
#include "editctl/qzSupportProcs.h"
#include "editctl/qzUndoList.h"
#include "highlight/qzHighlighter.h"
#include "vcl/SysUtils.h"
#include "vcl/WinUser.h"

namespace {

// Written into an undo record as the deleted text whenever two lines are joined. It also separates
// the rows of a column block.
const char* const kLineBreak = "\r\n";
// Pairs stand side by side, the opener at an even index and its partner right after it.
// GotoMatchingBracket derives the partner and the direction from that parity.
const char* const kBrackets = "()[]{}";

// Only the space counts as blank here, so a tab character is treated like any other text by the
// smart-tab scan and by unindenting.
bool IsBlank(char c) { return c == ' '; }

// The commands a read-only editor ignores.
bool ChangesText(TqzEditorCommand Command) {
  // Lists the editing commands, including undo, redo, cut and paste. ecCopy, every motion command
  // and the marker commands are absent, so a read-only editor still runs them.
  switch (Command) {
    case ecDeleteLastChar:
    case ecDeleteChar:
    case ecDeleteWord:
    case ecDeleteLastWord:
    case ecDeleteBOL:
    case ecDeleteEOL:
    case ecDeleteLine:
    case ecClearAll:
    case ecLineBreak:
    case ecInsertLine:
    case ecChar:
    case ecImeStr:
    case ecUndo:
    case ecRedo:
    case ecCut:
    case ecPaste:
    case ecBlockIndent:
    case ecBlockUnindent:
    case ecTab: return true;
    default: return false;
  }
}

// A character that types itself; control characters (DEL among them) type nothing.
bool IsTypedChar(char C) { return static_cast<unsigned char>(C) >= 32 && C != 127; }

}  // namespace

// ---- Frame

void TqzCustomEdit::ExecuteCommand(TqzEditorCommand Command, char AChar, void* Data) {
  // The process-command hook sees every command, ecNone and user codes included, before those are
  // filtered out on the next line.
  DoOnProcessCommand(Command, AChar, Data);
  // Codes from ecUserFirst on are left entirely to the hook: no update bracket is opened and
  // OnCommandDone does not fire.
  if (Command == ecNone || Command >= ecUserFirst) return;
  bool done = true;
  BeginUpdate();
  {
    // The inner block limits the guard's lifetime so that it ends before OnCommandDone fires.
    const TUpdateGuard release(this);
    done = RunCommand(Command, AChar, Data);
  }
  // done is false only when RunCommand returned early; the delete-char commands do so after
  // removing a selection.
  if (done) Fire(OnCommandDone, this);
}

// False when the command left early, which skips OnCommandDone.
bool TqzCustomEdit::RunCommand(TqzEditorCommand Command, char AChar, void* Data) {
  // These two ranges rely on the enum layout, with the motions and their selecting twins each
  // contiguous. They are tested before the read-only check, so a read-only editor still moves and
  // selects.
  if ((Command >= ecLeft && Command <= ecGotoXY) || (Command >= ecSelLeft && Command <= ecSelGotoXY))
    return RunMotion(Command, Data);
  // The refusal still returns true, so OnCommandDone fires for a refused command just as for a
  // performed one.
  if (ChangesText(Command) && ReadOnly()) {
    // A control character would have typed nothing anyway, so only the others are refused aloud.
    if (Command != ecChar || IsTypedChar(AChar)) RefusedAsReadOnly();
    return true;
  }
  // The marker ranges are not in ChangesText, so setting and jumping to markers also works when
  // the editor is read-only.
  if ((Command >= ecGotoMarker0 && Command <= ecGotoMarker9) || (Command >= ecSetMarker0 && Command <= ecSetMarker9)) {
    RunMarkerCommand(Command);
    return true;
  }
  switch (Command) {
    case ecSelectAll: SelectAll(); break;
    // Both delete-char branches return false when they removed a selection instead of a character.
    case ecDeleteLastChar: return RunDeleteLastChar();
    case ecDeleteChar: return RunDeleteChar();
    case ecDeleteWord:
    case ecDeleteLastWord: RunDeleteWord(Command == ecDeleteWord); break;
    case ecDeleteBOL: RunDeleteBOL(); break;
    case ecDeleteEOL: RunDeleteEOL(); break;
    case ecDeleteLine: RunDeleteLine(); break;
    case ecClearAll: ClearAll(); break;
    case ecLineBreak:
    case ecInsertLine: RunLineBreak(Command == ecInsertLine); break;
    case ecChar:
      // A control character passes through here as a no-op that still counts as done.
      if (IsTypedChar(AChar)) RunTyping(std::string(1, AChar));
      break;
    case ecImeStr:
      // Data is read as a NUL-terminated byte string; a null pointer is ignored.
      if (Data) RunTyping(static_cast<const char*>(Data));
      break;
    case ecUndo: Undo(); break;
    case ecRedo: Redo(); break;
    case ecCut: CutToClipboard(); break;
    case ecCopy: CopyToClipboard(); break;
    case ecPaste: PasteFromClipboard(); break;
    case ecScrollUp:
    case ecScrollDown:
    case ecScrollLeft:
    case ecScrollRight: RunScroll(Command); break;
    case ecInsertMode: SetInsertMode(true); break;
    case ecOverwriteMode: SetInsertMode(false); break;
    case ecToggleMode: SetInsertMode(!InsertMode()); break;
    case ecBlockIndent: DoBlockIndent(); break;
    case ecBlockUnindent: DoBlockUnindent(); break;
    case ecTab: DoTabKey(); break;
    case ecNormalSelect: SetSelectionMode(smNormal); break;
    case ecColumnSelect: SetSelectionMode(smColumn); break;
    case ecLineSelect: SetSelectionMode(smLine); break;
    case ecMatchBracket: GotoMatchingBracket(); break;
    // The bookmark keys reach the marks, which come with their own unit; ecShiftTab and the codes
    // without a branch do nothing.
    default: break;
  }
  return true;
}

// ---- Motion

bool TqzCustomEdit::RunMotion(TqzEditorCommand Command, void* Data) {
  // A selecting command is its motion plus the ecSelection offset, so subtracting that offset
  // yields the plain motion (ecSelLeft minus ecSelection gives ecLeft).
  const bool select = Command >= ecSelection;
  const TqzEditorCommand motion = select ? static_cast<TqzEditorCommand>(Command - ecSelection) : Command;
  const TPoint caret = CaretXY();
  // With the half-page option a 25-line window pages by 12 lines, since the shift rounds down.
  const int page = options_.Contains(qzeoHalfPageScroll) ? linesInWindow_ >> 1 : linesInWindow_;
  // Every target-based motion passes the caret as it was before the move, so the selection can be
  // extended from there.
  auto moveTo = [&](TPoint to) { MoveCaretAndSelection(caret, to, select); };
  switch (motion) {
    case ecLeft: MoveCaretHorz(-1, select); break;
    case ecRight: MoveCaretHorz(1, select); break;
    case ecPageLeft: MoveCaretHorz(-charsInWindow_, select); break;
    case ecPageRight: MoveCaretHorz(charsInWindow_, select); break;
    case ecUp: MoveCaretVert(-1, select); break;
    case ecDown: MoveCaretVert(1, select); break;
    case ecPageUp: MoveCaretVert(-page, select); break;
    case ecPageDown: MoveCaretVert(page, select); break;
    case ecWordLeft: moveTo(GetPrevWordStart()); break;
    case ecWordRight: moveTo(GetNextWordStart()); break;
    case ecLineStart: moveTo(TPoint{1, caret.y}); break;
    // caretY_ is the zero-based row, so this is one column past the last character of the caret's
    // line.
    case ecLineEnd: moveTo(TPoint{LineLength(caretY_) + 1, caret.y}); break;
    case ecPageTop: moveTo(TPoint{caret.x, topLine_}); break;
    case ecPageBottom: moveTo(TPoint{caret.x, topLine_ + linesInWindow_ - 1}); break;
    case ecEditorTop: moveTo(TPoint{1, 1}); break;
    case ecEditorBottom:
      // An empty text has no last line; the target then becomes row 0.
      moveTo(LineCount() > 0 ? TPoint{LineLength(LineCount() - 1) + 1, LineCount()} : TPoint{1, 0});
      break;
    case ecGotoXY:
      // Data must point to a TPoint holding the target; a null pointer leaves the caret where it
      // is.
      if (Data) moveTo(*static_cast<const TPoint*>(Data));
      break;
    default: break;
  }
  const bool horizontal = motion == ecLeft || motion == ecRight || motion == ecPageLeft || motion == ecPageRight ||
                          motion == ecWordLeft || motion == ecWordRight || motion == ecLineStart || motion == ecLineEnd;
  // Only vertical, page, goto and top/bottom motions call Update here; purely horizontal motions
  // do not.
  if (!horizontal) Update();
  return true;
}

// Identifier characters are the highlighter's, else every non-blank one; separators are the rest but NUL.
void TqzCustomEdit::WordCharSets(TqzCharSet& Ident, TqzCharSet& Separators) const {
  Ident.reset();
  if (highLighter_) {
    TqzIdentChars chars;
    highLighter_->GetIdentifierChars(chars);
    // Starting at 1 leaves NUL out of the identifier set whatever the highlighter reports.
    for (std::size_t c = 1; c < 256; ++c) Ident.set(c, chars.test(c));
  } else {
    // Without a highlighter every byte from 33 up is an identifier character, so blanks and
    // control characters are the only separators.
    for (std::size_t c = 33; c < 256; ++c) Ident.set(c);
  }
  Separators = ~Ident;
  // Removing NUL from the complement means neither set contains it.
  Separators.reset(0);
}

TPoint TqzCustomEdit::GetNextWordStart() {
  int x = CaretX();
  int y = CaretY();
  // A caret outside the text lines is returned unchanged.
  if (y < 1 || y > LineCount()) return TPoint{x, y};
  TqzCharSet ident;
  TqzCharSet separators;
  WordCharSets(ident, separators);
  const std::string& line = LineRef(y - 1);
  const int length = static_cast<int>(line.size());
  // x is the one-based column. Scans treat 0 as "none found". Example: in "foo bar" with the caret
  // at column 2, the first scan stops at the blank (4) and the second at 'b' (5). When the caret
  // stands on the last character or beyond it, the branch below moves to the next line.
  if (x < length) {
    if (ident.test(static_cast<unsigned char>(line[static_cast<std::size_t>(x - 1)])))
      x = ScanForCharInSet(line, x, separators);
    if (x > 0) x = ScanForCharInSet(line, x, ident);
    // No further word on the line: the line end, not its start.
    if (x == 0) x = length + 1;
  } else if (y < LineCount()) {
    ++y;
    // On the next line the target is its first identifier character; a line with none yields
    // column 1.
    x = std::max(1, ScanForCharInSet(LineRef(y - 1), 1, ident));
  }
  return TPoint{x, y};
}

TPoint TqzCustomEdit::GetPrevWordStart() {
  int x = CaretX();
  int y = CaretY();
  if (y < 1 || y > LineCount()) return TPoint{x, y};
  TqzCharSet ident;
  TqzCharSet separators;
  WordCharSets(ident, separators);
  const std::string& line = LineRef(y - 1);
  // The end of the line above, one past its last character. It is used only when y > 1, so the max
  // merely keeps row 1 in range.
  const TPoint previousLineEnd{y > 1 ? LineLength(y - 2) + 1 : 1, std::max(y - 1, 1)};
  // A caret past the line's end counts as standing just after the last character.
  x = std::min(x, static_cast<int>(line.size()) + 1);
  if (x <= 1) return y > 1 ? previousLineEnd : TPoint{1, y};
  // Index x - 2 is the character left of the caret. When it is a separator, the scan skips back
  // over the separators first. A result of 0 means the line has no word before the caret.
  if (separators.test(static_cast<unsigned char>(line[static_cast<std::size_t>(x - 2)])))
    x = ScanBackForCharInSet(line, x - 1, ident);
  // Example: in "foo bar" with the caret at column 8, the character before is 'r', so the back
  // scan finds the blank at 4 and the word starts at 5.
  if (x > 0) return TPoint{ScanBackForCharInSet(line, x - 1, separators) + 1, y};
  return y > 1 ? previousLineEnd : TPoint{1, y};
}

// ---- Deletion

// The undo record of a selection about to be deleted: the stored ends, the mode and the text.
void TqzCustomEdit::RecordSelectionDeletion(TUndoKind Kind) {
  // The raw stored ends are recorded, so the begin may lie after the end when the selection was
  // made backwards.
  undoList_->AddChange(Kind, blockBegin_, blockEnd_, GetSelText(), selectionMode_);
}

// Returns whether a selection existed and was removed, its deletion recorded first.
bool TqzCustomEdit::DeleteRecordedSelection(TUndoKind Kind) {
  if (!SelectionAvailable()) return false;
  RecordSelectionDeletion(Kind);
  SetSelTextPrimitive(selectionMode_, "");
  return true;
}

bool TqzCustomEdit::RunDeleteLastChar() {
  // When a selection is removed instead of a character, the result false keeps OnCommandDone from
  // firing.
  if (DeleteRecordedSelection(ukDelete)) return false;
  const std::string line = LineText();
  const int length = static_cast<int>(line.size());
  // With the caret in virtual space past the line's end, nothing is deleted. The caret only steps
  // left, and the record holds no text.
  if (CaretX() > length + 1) {
    undoList_->AddChange(ukDelete, CaretXY(), CaretXY(), "", smNormal);
    SetCaretX(CaretX() - 1);
    return true;
  }
  // Backspace at column 1 joins the line to the one above; on the first line nothing happens.
  if (CaretX() == 1) {
    if (caretY_ == 0) return true;
    // Removing the row shifts every mark below it up by one line.
    Lines()->Delete(caretY_);
    MoveMarksFrom(caretY_ + 1, -1);
    const std::string previous = LineRef(caretY_ - 1);
    // The caret moves up before the joined text is stored, so that caretY_ then indexes the line
    // above.
    SetCaretXY(TPoint{static_cast<int>(previous.size()) + 1, CaretY() - 1});
    Lines()->Put(caretY_, TrimRight(previous + line));
    undoList_->AddChange(ukDelete, CaretXY(), CaretXY(), kLineBreak, smNormal);
    return true;
  }
  const int indent = LeftSpaces(line);
  // caretX_ is zero-based, so this tests the character left of the caret. When that is a blank and
  // the caret sits right after the indentation, backspace unindents. Example: a line indented 6
  // under a line indented 2 loses 4 blanks, and the caret goes from column 7 to 3. With no
  // shallower line above, the whole indentation goes.
  if (static_cast<unsigned char>(line[static_cast<std::size_t>(caretX_ - 1)]) <= 32 && caretX_ == indent) {
    int target = 0;
    for (int y = caretY_ - 1; y >= 0; --y) {
      const int above = LeftSpaces(LineRef(y));
      if (above < indent) {
        target = above;
        break;
      }
    }
    const int count = indent - target;
    const std::string removed = line.substr(0, static_cast<std::size_t>(count));
    Lines()->Put(caretY_, TrimRight(line.substr(static_cast<std::size_t>(count))));
    InternalSetCaret(caretX_ - count, caretY_);
    EnsureCaretVisible();  // the caret was stored directly, past the scrolling that SetCaretXY does
    undoList_->AddChange(ukDelete, CaretXY(), CaretXY(), removed, smNormal);
    return true;
  }
  // The ordinary case removes the one character left of the caret. The record is written at the
  // caret's new column.
  const std::string removed(1, line[static_cast<std::size_t>(caretX_ - 1)]);
  SetCaretX(CaretX() - 1);
  std::string rest = line;
  rest.erase(static_cast<std::size_t>(caretX_), 1);
  Lines()->Put(caretY_, TrimRight(rest));
  undoList_->AddChange(ukDelete, CaretXY(), CaretXY(), removed, smNormal);
  return true;
}

bool TqzCustomEdit::RunDeleteChar() {
  if (DeleteRecordedSelection(ukDeleteCommand)) return false;
  const std::string line = LineText();
  const int length = static_cast<int>(line.size());
  // The caret stands on a character (zero-based index caretX_), which is removed. Trailing blanks
  // are trimmed from the result.
  if (CaretX() <= length) {
    std::string rest = line;
    const std::string removed(1, rest[static_cast<std::size_t>(caretX_)]);
    rest.erase(static_cast<std::size_t>(caretX_), 1);
    undoList_->AddChange(ukDeleteCommand, CaretXY(), CaretXY(), removed, smNormal);
    Lines()->Put(caretY_, TrimRight(rest));
  } else if (CaretY() < LineCount()) {
    // Past the end, the next line is pulled up with blanks filling the gap. Example: for "ab" with
    // the caret at column 5, two blanks are inserted, so the joined text starts at column 5.
    const std::string joined = line + std::string(static_cast<std::size_t>(caretX_ - length), ' ') + LineRef(caretY_ + 1);
    Lines()->Put(caretY_, TrimRight(joined));
    undoList_->AddChange(ukDeleteCommand, CaretXY(), CaretXY(), kLineBreak, smNormal);
    Lines()->Delete(caretY_ + 1);
    // Marks below the removed row move up one line.
    MoveMarksFrom(CaretY() + 1, -1);
  }
  return true;
}

// Deletes From..To as a stream whatever the selection mode is.
void TqzCustomEdit::DeleteSelectionKeepingMode(TPoint From, TPoint To) {
  // For this scope the mode is smNormal, so the range is removed as a stream even while column or
  // line mode is active.
  const TRestore<TSelectionMode> normal(selectionMode_, smNormal);
  SetBlockBegin(From);
  SetBlockEnd(To);
  SetSelTextPrimitive(smNormal, "");
}

void TqzCustomEdit::RunDeleteWord(bool Forward) {
  const TPoint caret = CaretXY();
  const TPoint word = Forward ? GetNextWordStart() : GetPrevWordStart();
  // When there is no word boundary to move to, nothing is deleted or recorded.
  if (word == caret) return;
  {
    const TRestore<TSelectionMode> normal(selectionMode_, smNormal);
    SetBlockBegin(Forward ? caret : word);
    SetBlockEnd(Forward ? word : caret);
    // The record spans what is deleted: from past a line end the deletion starts at that end.
    undoList_->AddChange(ukDeleteCommand, BlockBegin(), Forward ? caret : BlockEnd(), GetSelText(), smNormal);
    SetSelTextPrimitive(smNormal, "");
  }
  SetCaretXY(CaretXY());
}

void TqzCustomEdit::RunDeleteBOL() {
  const TPoint lineStart{1, CaretY()};
  // Copy takes the first caretX_ characters, the text left of the caret. For a caret at column 5
  // that is four characters. The record's positions use column 0.
  undoList_->AddChange(ukDelete, TPoint{0, CaretY()}, TPoint{0, CaretY()}, Copy(LineText(), 1, caretX_), smNormal);
  DeleteSelectionKeepingMode(lineStart, CaretXY());
  SetCaretXY(lineStart);
}

void TqzCustomEdit::RunDeleteEOL() {
  const TPoint caret = CaretXY();
  undoList_->AddChange(ukDeleteCommand, caret, caret, Copy(LineText(), CaretX(), LineLength(caretY_)), smNormal);
  DeleteSelectionKeepingMode(caret, TPoint{LineLength(caretY_) + 1, CaretY()});
  SetCaretXY(caret);
}

void TqzCustomEdit::RunDeleteLine() {
  // A text that is a single empty line has nothing to delete.
  if (LineCount() == 1 && LineRef(0).empty()) return;
  SetBlockBegin(CaretXY());
  const TPoint lineStart{1, CaretY()};
  // The last remaining line is emptied rather than removed, so the text keeps at least one line.
  if (LineCount() == 1) {
    undoList_->AddChange(ukDeleteCommand, lineStart, CaretXY(), LineText(), smNormal);
    Lines()->Put(0, "");
  } else {
    // The record includes the line break, so undo restores the line as a whole row.
    undoList_->AddChange(ukDeleteCommand, lineStart, CaretXY(), LineText() + kLineBreak, smNormal);
    Lines()->Delete(caretY_);
    MoveMarksOfRemovedLines(CaretY(), CaretY(), 1);
  }
  SetCaretXY(lineStart);
}

// No undo record is written here.
void TqzCustomEdit::ClearAll() { Lines()->Clear(); }

// ---- Line break

void TqzCustomEdit::RunLineBreak(bool InsertLineOnly) {
  // Typing Enter over a selection first removes it under its own record. The caret then stands
  // where the selection began.
  DeleteRecordedSelection(ukDelete);
  const bool pastEol = options_.Contains(qzeoScrollPastEol);
  const std::string line = LineText();
  const int length = static_cast<int>(line.size());
  const TPoint caret = CaretXY();
  if (length > 0 && caret.x <= length) {
    const int indent = LeftSpaces(line);
    // Splitting a line: the tail moves down with the line's indentation in front. Example: in "
    // foo bar" with the caret at column 6, the line keeps "  foo" and the new line is "   bar"
    // (two blanks plus " bar"), with the caret at column 3.
    if (caret.x > 1 && caretX_ > indent) {
      const std::string rest = line.substr(static_cast<std::size_t>(caretX_));
      Lines()->Put(caretY_, TrimRight(line.substr(0, static_cast<std::size_t>(caretX_))));
      undoList_->AddChange(ukLineBreak, caret, caret, rest, smNormal);
      Lines()->Insert(caretY_ + 1, std::string(static_cast<std::size_t>(indent), ' ') + rest);
      if (!InsertLineOnly) SetCaretXY(TPoint{indent + 1, caret.y + 1});
    } else {
      // At the line start or inside its indentation the whole line moves down. The record's start is
      // the caret itself, so that undoing joins the line back here and not into the line above.
      Lines()->Put(caretY_, "");
      Lines()->Insert(caretY_ + 1, line);
      undoList_->AddChange(ukLineBreak, caret, caret, line, smNormal);
      if (!InsertLineOnly) SetCaretXY(TPoint{caret.x, caret.y + 1});
    }
  } else if (length > 0) {
    const int indent = LeftSpaces(line);
    undoList_->AddChange(ukLineBreak, caret, caret, "", smNormal);
    if (!InsertLineOnly) SetCaretX(indent + 1);
    if (InsertLineOnly || pastEol) Lines()->Insert(caretY_ + 1, "");
    if (!InsertLineOnly) {
      InternalSetCaret(caretX_, caretY_ + 1);
      EnsureCaretVisible();  // stored directly: the new line may lie below the window
      if (!pastEol) {
        Lines()->Insert(caretY_, options_.Contains(qzeoAutoIndent) ? std::string(static_cast<std::size_t>(indent), ' ') : "");
        SetCaretX(indent + 1);
      }
    }
  } else {
    // On an empty line the indentation comes from the nearest non-empty line above; it is used
    // only with qzeoScrollPastEol.
    int indent = 0;
    for (int y = caretY_ - 1; y >= 0; --y) {
      if (!LineRef(y).empty()) {
        indent = LeftSpaces(LineRef(y));
        break;
      }
    }
    undoList_->AddChange(ukLineBreak, caret, caret, "", smNormal);
    if (!InsertLineOnly) SetCaretX(pastEol ? indent + 1 : 1);
    // Inserting before the current empty row has the same effect as adding one after it; the caret
    // then steps down a row.
    Lines()->Insert(caretY_, "");
    if (!InsertLineOnly) SetCaretXY(TPoint{CaretX(), CaretY() + 1});
  }
  // Marks from the caret's line down shift by one line to follow the inserted row.
  MoveMarksFrom(CaretY(), 1);
}

// ---- Typing

// The insertion point of the text that replaces the selection: where its deletion leaves the caret
// (a line-mode insertion starts at column 1 of its line).
TPoint TqzCustomEdit::InsertionPoint() const {
  if (selectionMode_ == smLine) return TPoint{1, SelectionAvailable() ? BlockBegin().y : CaretY()};
  if (!SelectionAvailable()) return CaretXY();
  if (selectionMode_ == smColumn) return TPoint{std::min(blockBegin_.x, blockEnd_.x), blockEnd_.y};
  return BlockBegin();
}

// The mode an insertion is undone in: text put in by lines may share its last line with old text, so
// it is taken out as a stream from its start to where the caret ended.
TSelectionMode TqzCustomEdit::InsertRecordMode() const { return selectionMode_ == smLine ? smNormal : selectionMode_; }

void TqzCustomEdit::RunTyping(const std::string& Text) {
  if (Text.empty()) return;
  // Typing over a selection writes two records: the deletion, then an insertion from the insertion
  // point to the caret.
  if (SelectionAvailable()) {
    RecordSelectionDeletion(ukReplaceDelete);
    const TPoint start = InsertionPoint();
    SetSelTextPrimitive(selectionMode_, Text);
    undoList_->AddChange(ukInsert, start, CaretXY(), "", smNormal);
  } else {
    // For the rest of this branch the options include qzeoScrollPastEol, and they are restored
    // afterwards. This lets the caret be placed beyond the text it pads.
    const TRestore<TqzEditorOptions> pastEol(options_, options_ + TqzEditorOptions{qzeoScrollPastEol});
    const TPoint start = CaretXY();
    const std::string original = LineText();
    std::string line = original;
    // The line is padded so that text typed in virtual space lands at the caret. Example: for "ab"
    // with the caret at column 6, three blanks are appended and the text goes in at index 5.
    if (static_cast<int>(line.size()) < caretX_) line.append(static_cast<std::size_t>(caretX_) - line.size(), ' ');
    const auto at = static_cast<std::size_t>(caretX_);
    const int length = static_cast<int>(Text.size());
    if (InsertMode()) {
      line.insert(at, Text);
      SetCaretX(CaretX() + length);
      Lines()->Put(caretY_, TrimRight(line));
      undoList_->AddChange(ukInsert, start, CaretXY(), "", smNormal);
    } else {
      // Only the line's own bytes were replaced; blanks that merely filled up to the caret were not.
      const std::string replaced = Copy(original, CaretX(), length);
      // Only the characters that exist after the caret are overwritten, and the rest of Text is
      // appended. Example: "abcd" with the caret at column 3 and "XYZ" replaces two characters,
      // giving "abXYZ".
      line.replace(at, std::min(Text.size(), line.size() - at), Text);
      Lines()->Put(caretY_, TrimRight(line));
      undoList_->AddChange(ukInsert, start, TPoint{start.x + length, start.y}, replaced, smNormal);
      SetCaretX(CaretX() + length);
    }
  }
  // When the caret reaches the window's right edge, the view jumps by up to 25 columns. In an
  // 80-column window starting at column 1, it starts at column 26 afterwards.
  if (CaretX() >= leftChar_ + charsInWindow_) SetLeftColumn(leftChar_ + std::min(25, charsInWindow_ - 1));
}

bool TqzCustomEdit::RefusedAsReadOnly() const {
  // An editable editor returns false and makes no sound.
  if (!ReadOnly()) return false;
  // Told as a character the code page refuses is told.
  MessageBeep(0);
  return true;
}

void TqzCustomEdit::SetSelText(const std::string& Value) {
  // With nothing selected, an empty value changes nothing and writes no record.
  if (!SelectionAvailable() && Value.empty()) return;
  BeginUpdate();
  const TUpdateGuard release(this);
  if (SelectionAvailable()) RecordSelectionDeletion(ukReplaceDelete);
  const TPoint start = InsertionPoint();
  if (selectionMode_ == smColumn) {
    const std::string block = EvenColumnBlock(Value);
    SetSelTextPrimitive(smColumn, "");
    AppendLinesUpTo(start.y + static_cast<int>(std::count(block.begin(), block.end(), '\n')));
    PlaceCaret(start);
    SetSelTextPrimitive(smColumn, block);
  } else {
    SetSelTextPrimitive(selectionMode_, Value);
  }
  // A single insertion record covers the whole replacement, from the insertion point to where the
  // caret ended.
  undoList_->AddChange(ukInsert, start, CaretXY(), "", InsertRecordMode());
}

// A column block running past the last line needs lines to land on; they are added as a change of
// their own, so that undoing the block does not leave them behind.
void TqzCustomEdit::AppendLinesUpTo(int Line) {
  const int missing = Line - LineCount();
  if (missing <= 0) return;
  // LineCount() - 1 is the zero-based last row, so this position is just past the text's final
  // character.
  const TPoint textEnd{LineLength(LineCount() - 1) + 1, LineCount()};
  PlaceCaret(textEnd);
  std::string breaks;
  for (int i = 0; i < missing; ++i) breaks += kLineBreak;
  SetSelTextPrimitive(smNormal, breaks);
  undoList_->AddChange(ukInsert, textEnd, CaretXY(), "", smNormal);
}

// A column block is a rectangle: shorter rows are filled with blanks to the widest one, so that the
// block taken out again is the block put in.
std::string TqzCustomEdit::EvenColumnBlock(const std::string& Value) {
  // The first row exists from the start, so an empty value yields one empty row.
  std::vector<std::string> rows(1);
  for (std::size_t i = 0; i < Value.size(); ++i) {
    // A CRLF pair splits once; a lone CR or LF also splits. Example: "ab\r\nc" gives rows "ab" and
    // "c", emitted as "ab\r\nc " with the width 2.
    if (Value[i] == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n') ++i;
    if (Value[i] == '\r' || Value[i] == '\n')
      rows.emplace_back();
    else
      rows.back() += Value[i];
  }
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  std::string block;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    block += rows[i] + std::string(width - rows[i].size(), ' ');
    if (i + 1 < rows.size()) block += kLineBreak;
  }
  return block;
}

// ---- Tab and blocks

void TqzCustomEdit::DoTabKey() {
  int width = 0;
  if (options_.Contains(qzeoSmartTabs) && caretY_ > 0) {
    for (int y = caretY_ - 1; y >= 0; --y) {
      const std::string& above = LineRef(y);
      // Smart tabs use the nearest line above that has a character at the caret's column. Shorter
      // lines are skipped.
      if (static_cast<int>(above.size()) < CaretX()) continue;
      std::size_t i = static_cast<std::size_t>(caretX_);
      while (i < above.size() && !IsBlank(above[i])) ++i;
      while (i < above.size() && IsBlank(above[i])) ++i;
      // The tab reaches the next word start on that line, or its end. Example: above "int  value"
      // with the caret at column 1, the width is 5.
      width = static_cast<int>(i) - caretX_;
      break;
    }
  }
  // A tab width of 0 has no tab stops: the tab then inserts nothing.
  if (width == 0 && tabWidth_ > 0) width = tabWidth_ - (caretX_ % tabWidth_);
  const bool selected = SelectionAvailable();
  if (selected) RecordSelectionDeletion(ukDelete);
  const TPoint start = InsertionPoint();
  // The line length before insertion lets the check below tell whether trimming also removed
  // blanks the line already had.
  const int ownLength = LineLength(caretY_);
  SetSelTextPrimitive(selectionMode_, std::string(static_cast<std::size_t>(width), ' '));
  // Without room past the line end the caret stands on the blanks, so they stay.
  if (options_.Contains(qzeoScrollPastEol)) Lines()->Put(caretY_, TrimRight(LineText()));
  // Blanks left at the line's end go again and leave nothing to undo, unless the line's own blanks
  // went with them.
  if (LineLength(caretY_) >= start.x || (!selected && LineLength(caretY_) < ownLength))
    undoList_->AddChange(ukInsert, start, CaretXY(), "", InsertRecordMode());
}

void TqzCustomEdit::DoBlockIndent() {
  if (!SelectionAvailable()) return;
  const TPoint b = BlockBegin();
  const TPoint e = BlockEnd();
  // A selection ending at column 1 does not include that line.
  const int last = e.x == 1 ? e.y - 1 : e.y;
  const TPoint caret = CaretXY();
  const TSelectionMode mode = selectionMode_;
  const std::string indent(static_cast<std::size_t>(tabWidth_), ' ');
  std::string text;
  // One indent per line, rows separated by line breaks, so the text is inserted as a column at
  // column 1 of each selected line.
  for (int y = b.y; y <= last; ++y) text += y < last ? indent + kLineBreak : indent;
  struct TFinish {
    TqzCustomEdit* edit;
    TSelectionMode mode;
    TPoint b, e, caret;
    // The destructor runs when the method leaves, even on an exception. It restores the mode and
    // shifts both ends right by the tab width, leaving an end at column 1 in place. Example: with
    // width 2, the block (5,3)-(1,6) becomes (7,3)-(1,6). The caret returns to its old position.
    ~TFinish() {
      edit->SetSelectionMode(mode);
      edit->SetBlockBegin(TPoint{b.x + edit->tabWidth_, b.y});
      edit->SetBlockEnd(TPoint{e.x == 1 ? 1 : e.x + edit->tabWidth_, e.y});
      edit->SetCaretXY(caret);
    }
  } finish{this, mode, b, e, caret};
  InsertColumnText(TPoint{1, b.y}, TPoint{1, b.y}, text);
  // The record keeps the block's ends from before indenting and is always column mode.
  undoList_->AddChange(ukIndent, b, e, "", smColumn);
}

void TqzCustomEdit::DoBlockUnindent() {
  if (!SelectionAvailable()) return;
  const TPoint b = BlockBegin();
  const TPoint e = BlockEnd();
  const int last = e.x == 1 ? e.y - 1 : e.y;
  const TPoint caret = CaretXY();
  std::vector<int> removed;
  std::string text;
  int firstCut = 0;
  int lastCut = 0;
  for (int y = b.y; y <= last; ++y) {
    const std::string& line = LineRef(y - 1);
    int m = 0;
    while (m < tabWidth_ && m < static_cast<int>(line.size()) && IsBlank(line[static_cast<std::size_t>(m)])) ++m;
    // removed keeps each line's count. text keeps the same blanks row by row, as the undo record's
    // content. Example: with width 4, "      a" and "  b" give 4 and 2.
    removed.push_back(m);
    text += std::string(static_cast<std::size_t>(m), ' ');
    if (y < last) text += kLineBreak;
    if (m > 0) {
      if (firstCut == 0) firstCut = m;
      lastCut = m;
    }
  }
  // The lines change, and a record is written, only when at least one line lost blanks.
  if (lastCut > 0) {
    InternalSetCaret(caretX_, b.y - 1);
    for (int y = b.y; y <= last; ++y) {
      const int m = removed[static_cast<std::size_t>(y - b.y)];
      if (m > 0) Lines()->Put(y - 1, LineRef(y - 1).substr(static_cast<std::size_t>(m)));
    }
    undoList_->AddChange(ukUnindent, b, e, text, smColumn);
  }
  // The block's start shifts by the first nonzero cut and its end by the last. When nothing was
  // cut, both stay where they were.
  SetBlockBegin(TPoint{b.x - firstCut, b.y});
  SetBlockEnd(TPoint{e.x - lastCut, e.y});
  SetCaretXY(caret);
}

// ---- Brackets

void TqzCustomEdit::GotoMatchingBracket() {
  const std::string& line = LineRef(caretY_);
  if (caretX_ >= static_cast<int>(line.size())) return;
  // The caret's character is looked up in the bracket table. A NUL would match the table's
  // terminator, which the next line rules out.
  const char* found = std::strchr(kBrackets, line[static_cast<std::size_t>(caretX_)]);
  if (!found || *found == '\0') return;
  const int index = static_cast<int>(found - kBrackets);
  const bool opener = index % 2 == 0;
  const char self = kBrackets[index];
  const char partner = kBrackets[opener ? index + 1 : index - 1];
  // level counts nesting. Example: in "(a(b))" from the first '(', the inner '(' raises it to 2
  // and the two ')' bring it to 0 at index 5, so the caret goes to column 6.
  int level = 1;
  int y = caretY_;
  int x = caretX_;
  while (true) {
    // The search crosses line boundaries. Brackets anywhere in the text count, whatever the
    // highlighter makes of them.
    const std::string& text = LineRef(y);
    x += opener ? 1 : -1;
    while (x >= 0 && x < static_cast<int>(text.size())) {
      const char c = text[static_cast<std::size_t>(x)];
      if (c == self) ++level;
      if (c == partner && --level == 0) {
        SetCaretXY(TPoint{x + 1, y + 1});
        return;
      }
      x += opener ? 1 : -1;
    }
    y += opener ? 1 : -1;
    // Running off either end of the text leaves the caret unmoved.
    if (y < 0 || y >= LineCount()) return;
    // Each new line is entered just outside its first or last character, so the step at the loop's
    // top lands on that character.
    x = opener ? -1 : static_cast<int>(LineRef(y).size());
  }
}

// ---- Scrolling

void TqzCustomEdit::RunScroll(TqzEditorCommand Command) {
  switch (Command) {
    case ecScrollUp:
      SetTopLine(topLine_ - 1);
      // The caret is kept inside the window. After scrolling up it is pulled onto the last visible
      // line if it fell below.
      if (CaretY() > topLine_ + linesInWindow_ - 1) SetCaretY(topLine_ + linesInWindow_ - 1);
      break;
    case ecScrollDown:
      SetTopLine(topLine_ + 1);
      if (CaretY() < topLine_) SetCaretY(topLine_);
      break;
    case ecScrollLeft:
      SetLeftColumn(leftChar_ - 1);
      // Horizontally the same applies: the caret is clamped to the window's new column range.
      if (CaretX() > leftChar_ + charsInWindow_) SetCaretX(leftChar_ + charsInWindow_);
      break;
    case ecScrollRight:
      SetLeftColumn(leftChar_ + 1);
      if (CaretX() < leftChar_) SetCaretX(leftChar_);
      break;
    default: break;
  }
  Update();
}
