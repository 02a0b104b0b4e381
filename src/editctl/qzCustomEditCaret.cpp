// The editor's notion of position: caret, selection in three modes, the insertion primitive under every
// text change at the selection, first visible line and column, pixel mapping, scroll bars, wheel, caret
// shape and focus.
#include <algorithm>
#include <cmath>

#include "editctl/qzCustomEdit.h"
#include "editctl/qzUndoList.h"
#include "highlight/qzHighlighter.h"
#include "vcl/Caret.h"
#include "vcl/SysUtils.h"
#include "win/CharType.h"
#include "win/HintWindow.h"
#include "win/ScrollBars.h"

namespace {

// Keeps the caret in 0-based fields while selection ends, top line and left column are 1-based,
// and clamps every position to the text and, unless past-end-of-line scrolling is on, to the line
// length. All text changes at the selection pass through one primitive: it deletes by the current
// selection mode, inserts by a mode the caller chooses, shifts line marks and re-clamps the caret.
// Caret moves scroll the view through the top line and left column setters, which keep scroll
// bars, pixel mapping and the system caret in step. Scroll, wheel and focus messages reach these
// paths through one dispatcher.
constexpr int kVerticalScrollLimit = 32767;
constexpr int kScrollHintMaxWidth = 200;
// Filled with the 1-based top line by ShowTopLineHint.
const char* const kTopLineHint = "Top Line: %d";

// Equal points are not before each other, so BlockBegin and BlockEnd keep the stored order on a
// tie.
bool Before(TPoint a, TPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

// A text cut at CR LF, a lone CR or a lone LF; n breaks give n + 1 segments.
std::vector<std::string> SplitAtBreaks(std::string_view text) {
  std::vector<std::string> segments;
  // Only LF is counted, so the reserve is a capacity hint; text broken by lone CRs just makes the
  // vector grow past it.
  segments.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    segments.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return segments;
    // A CR LF pair is skipped as one break; so "a\r\nb\rc" yields a, b, c, and a trailing break
    // leaves an empty last segment.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

// Only pads with spaces, never shortens; a longer text comes back unchanged.
std::string PadRight(std::string text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
  return text;
}

// Holds a string list's update bracket for a scope, also when it ends by an exception.
class TLinesUpdateGuard {
 public:
  explicit TLinesUpdateGuard(TStrings* lines) : lines_(lines) { lines_->BeginUpdate(); }
  ~TLinesUpdateGuard() { lines_->EndUpdate(); }
  TLinesUpdateGuard(const TLinesUpdateGuard&) = delete;
  TLinesUpdateGuard& operator=(const TLinesUpdateGuard&) = delete;

 private:
  TStrings* lines_;
};

// The process's one scroll hint, made on first use. It lives to the process's end: destroyed among the
// statics at exit, its window would go after the windowing system it belongs to.
THintWindow& ScrollHint() {
  // The local static is initialised once, thread-safe by the language rules, and the heap object
  // is never deleted.
  static THintWindow& hint = *new THintWindow;
  return hint;
}

// Word-class of a character by its system character type, as double-click selection groups them.
int CharClass(unsigned char c) {
  const WORD type = GetCharType3(c);
  // A type that is exactly symbol gets a class of its own, which SelectWordAt takes to mean
  // "select nothing".
  if (type == C3_SYMBOL) return 9;
  // Halfwidth characters get classes 1 to 3 and the rest 4 to 8; class 0 collects whatever no test
  // matches, so such characters group with each other.
  if (type & C3_HALFWIDTH) {
    const WORD rest = type & ~C3_HALFWIDTH;
    if (rest == 0 || rest == C3_ALPHA) return 1;
    if (type & (C3_SYMBOL | C3_LEXICAL)) return 2;
    if (type & C3_KATAKANA) return 3;
    return 0;
  }
  if (type == C3_FULLWIDTH || type == (C3_FULLWIDTH | C3_ALPHA)) return 4;
  if (type & (C3_SYMBOL | C3_LEXICAL)) return 5;
  if (type & C3_KATAKANA) return 6;
  if (type & C3_HIRAGANA) return 7;
  if (type & C3_IDEOGRAPH) return 8;
  return 0;
}

}  // namespace

// ---- Caret

std::string TqzCustomEdit::LineRef(int Index) const {
  // Returns a copy; any index outside the text, -1 included, gives an empty string.
  return Index >= 0 && Index < LineCount() ? std::string(Lines()->GetRef(Index)) : std::string();
}

int TqzCustomEdit::LineLength(int Index) const {
  return Index >= 0 && Index < LineCount() ? static_cast<int>(Lines()->GetRef(Index).size()) : 0;
}

// Both setters take 1-based values and keep the other coordinate as it is.
void TqzCustomEdit::SetCaretX(int Value) { SetCaretXY(TPoint{Value, CaretY()}); }
void TqzCustomEdit::SetCaretY(int Value) { SetCaretXY(TPoint{CaretX(), Value}); }

void TqzCustomEdit::SetCaretXY(TPoint Value) {
  const bool pastEol = options_.Contains(qzeoScrollPastEol);
  // The 1-based value becomes a 0-based field; a line past the end lands on the last line, and an
  // empty text gives -1, handled below.
  int y = std::min(Value.y, LineCount()) - 1;
  int x = Value.x - 1;
  // With past-end-of-line scrolling the column may reach maxColumn_; otherwise it stops just after
  // the last character, so x 9 on a 5-character line becomes field 5, column 6.
  int limit = maxColumn_;
  if (y < 0) {
    y = 0;
    if (!pastEol) limit = 0;
  } else if (!pastEol) {
    limit = LineLength(y);
  }
  x = std::max(std::min(x, limit), 0);
  // An unchanged position raises no events and does not scroll.
  if (x == caretX_ && y == caretY_) return;
  BeginUpdate();
  {
    const TUpdateGuard release(this);
    if (x != caretX_) {
      caretX_ = x;
      StatusChanged(TqzStatusChanges{qzscCaretX});
    }
    if (y != caretY_) {
      caretY_ = y;
      StatusChanged(TqzStatusChanges{qzscCaretY});
    }
    EnsureCaretVisible();
    // Marks caret and scroll bars as pending, as UpdateCaret and UpdateScrollBars also do when
    // they run under the update lock.
    IncludeState(sfCaretChanged | sfScrollbarChanged);
  }
  // Raised after the update block's scope has closed.
  DoOnSelectionChange();
}

// Stores a caret position the caller has already clamped, raising what changed.
void TqzCustomEdit::InternalSetCaret(int X, int Y) {
  if (X != caretX_) {
    caretX_ = X;
    StatusChanged(TqzStatusChanges{qzscCaretX});
  }
  if (Y != caretY_) {
    caretY_ = Y;
    StatusChanged(TqzStatusChanges{qzscCaretY});
  }
  // Neither scrolls into view nor raises the selection change; callers such as SetSelTextPrimitive
  // follow with SetCaretXY and EnsureCaretVisible.
  IncludeState(sfCaretChanged);
}

void TqzCustomEdit::EnsureCaretVisible() {
  BeginUpdate();
  const TUpdateGuard release(this);
  // caretX_ is 0-based and leftChar_ 1-based. A caret one column past the last visible one still
  // counts as visible; beyond that the caret's column becomes the last visible: window 80, left 1,
  // caretX_ 81 gives left 3, showing 3 to 82.
  if (caretX_ < leftChar_ - 1)
    SetLeftColumn(caretX_ + 1);
  else if (caretX_ >= leftChar_ + charsInWindow_)
    SetLeftColumn(caretX_ - charsInWindow_ + 2);
  if (caretY_ < topLine_ - 1)
    SetTopLine(caretY_ + 1);
  else if (caretY_ > topLine_ + linesInWindow_ - 2)
    SetTopLine(caretY_ - linesInWindow_ + 2);
}

// ---- Selection

TPoint TqzCustomEdit::BlockBegin() const { return Before(blockEnd_, blockBegin_) ? blockEnd_ : blockBegin_; }
// blockBegin_ is the anchor and blockEnd_ the moving end; these two give them back in text order.
TPoint TqzCustomEdit::BlockEnd() const { return Before(blockEnd_, blockBegin_) ? blockBegin_ : blockEnd_; }

bool TqzCustomEdit::SelectionAvailable() const {
  // A column block of zero width is no selection however many lines it spans; in the other modes
  // two equal points are none.
  return blockBegin_.x != blockEnd_.x || (blockBegin_.y != blockEnd_.y && selectionMode_ != smColumn);
}

// Line clamps to at least 1 even on an empty text; only normal mode caps the column at line length
// + 1, while column and line blocks may reach maxColumn_.
TPoint TqzCustomEdit::ClampBlockPoint(TPoint P) const {
  P.x = std::clamp(P.x, 1, maxColumn_);
  P.y = std::clamp(P.y, 1, std::max(LineCount(), 1));
  if (selectionMode_ == smNormal) P.x = std::min(P.x, LineLength(P.y - 1) + 1);
  return P;
}

void TqzCustomEdit::SetBlockBegin(TPoint Value) {
  const TPoint p = ClampBlockPoint(Value);
  // The test reads the old ends, so a visible selection is repainted over every line between its
  // old ends and the new point.
  if (SelectionAvailable()) {
    const int first = std::min({blockBegin_.y, blockEnd_.y, p.y});
    const int last = std::max({blockBegin_.y, blockEnd_.y, p.y});
    blockBegin_ = blockEnd_ = p;
    InvalidateLines(first, last);
    StatusChanged(TqzStatusChanges{qzscSelection});
    return;
  }
  // Without a visible selection nothing needs repainting; status is raised only if an end moved.
  const bool moved = !(blockBegin_ == p) || !(blockEnd_ == p);
  blockBegin_ = blockEnd_ = p;
  if (moved) StatusChanged(TqzStatusChanges{qzscSelection});
}

void TqzCustomEdit::SetBlockEnd(TPoint Value) {
  if (options_.Contains(qzeoNoSelection)) return;
  const TPoint p = ClampBlockPoint(Value);
  if (p == blockEnd_) return;
  // A column block's width changes on every row when the end column moves, so all rows between old
  // and new ends are repainted.
  if (selectionMode_ == smColumn && p.x != blockEnd_.x) {
    const int first = std::min({blockBegin_.y, blockEnd_.y, p.y});
    const int last = std::max({blockBegin_.y, blockEnd_.y, p.y});
    blockEnd_ = p;
    InvalidateLines(first, last);
  } else {
    const int old = blockEnd_.y;
    blockEnd_ = p;
    // A zero-width column block draws nothing before or after, so it needs no repaint.
    if (selectionMode_ != smColumn || blockBegin_.x != blockEnd_.x) InvalidateLines(std::min(old, p.y), std::max(old, p.y));
  }
  StatusChanged(TqzStatusChanges{qzscSelection});
}

std::string TqzCustomEdit::GetSelText() const {
  std::string result;
  AppendSelText(result);
  return result;
}

void TqzCustomEdit::AppendSelText(std::string& Out) const {
  if (!SelectionAvailable()) return;
  const TPoint b = BlockBegin();
  const TPoint e = BlockEnd();
  switch (selectionMode_) {
    case smNormal: {
      if (b.y == e.y) {
        // Columns are 1-based: begin 3 and end 7 take 4 characters, columns 3 to 6.
        Out += Copy(LineRef(b.y - 1), b.x, e.x - b.x);
        return;
      }
      // Room for every line and its break; the last line's unused break leaves room for a NUL.
      std::size_t size = Out.size();
      for (int y = b.y; y <= e.y; ++y) size += static_cast<std::size_t>(LineLength(y - 1)) + 2;
      Out.reserve(size);
      // The count exceeds any rest of the line, so the copy runs to the line's end.
      Out += Copy(LineRef(b.y - 1), b.x, maxColumn_ + LineLength(b.y - 1));
      Out += "\r\n";
      for (int y = b.y + 1; y < e.y; ++y) {
        Out += Lines()->GetRef(y - 1);  // lines between the ends lie inside the text
        Out += "\r\n";
      }
      // Takes the end line up to, not including, column e.x.
      Out += Copy(LineRef(e.y - 1), 1, e.x - 1);
      return;
    }
    case smColumn: {
      const int left = std::min(b.x, e.x);
      const int right = std::max(b.x, e.x);
      for (int y = b.y; y <= e.y; ++y) {
        // Rows are padded to the block width, so a row shorter than the left column yields all
        // spaces and every row has the same length.
        Out += PadRight(Copy(LineRef(y - 1), left, right - left), static_cast<std::size_t>(right - left));
        if (y < e.y) Out += "\r\n";
      }
      return;
    }
    case smLine:
      for (int y = b.y; y <= e.y; ++y) {
        Out += LineRef(y - 1);
        if (y < LineCount()) Out += "\r\n";
      }
      return;
  }
}

// Deletion follows selectionMode_ while insertion follows Mode, so the two may differ. The lines'
// update bracket closes before the editor's, as destructors run in reverse order.
void TqzCustomEdit::SetSelTextPrimitive(TSelectionMode Mode, std::string_view Value, int* ColumnWidth) {
  BeginUpdate();
  const TUpdateGuard release(this);
  const TLinesUpdateGuard linesUpdate(Lines());
  if (SelectionAvailable()) DeleteSelection();
  if (!Value.empty()) InsertText(Mode, Value, ColumnWidth);
  if (LineCount() == 0) Lines()->Add("");
  if (caretY_ < 0) InternalSetCaret(caretX_, 0);
  // Re-clamps the caret against the changed text; if nothing moved it returns early without
  // scrolling, which is why EnsureCaretVisible follows.
  SetCaretXY(CaretXY());
  EnsureCaretVisible();
}

void TqzCustomEdit::DeleteSelection() {
  const TPoint b = BlockBegin();
  const TPoint e = BlockEnd();
  switch (selectionMode_) {
    case smNormal: {
      // From past the line end the text after the selection lands at the selection's column.
      std::string joined = PadRight(Copy(LineRef(b.y - 1), 1, b.x - 1), static_cast<std::size_t>(b.x - 1)) +
                           Copy(LineRef(e.y - 1), e.x, LineLength(e.y - 1));
      // Index b.y is the line after the begin line, so the deletion takes every line after it up
      // to and including the end line, whose rest is already in joined.
      Lines()->DeleteLines(b.y, e.y - b.y);
      // Trailing blanks of the joined line are dropped, the padding included.
      if (options_.Contains(qzeoScrollPastEol)) joined = TrimRight(joined);
      Lines()->Put(b.y - 1, joined);
      InternalSetCaret(b.x - 1, b.y - 1);
      // The lines between the two ends are gone; the end line's rest joins the begin line.
      MoveMarksOfRemovedLines(b.y + 1, e.y - 1, e.y - b.y);
      break;
    }
    case smColumn: {
      const int left = std::min(b.x, e.x);
      const int right = std::max(b.x, e.x);
      for (int y = b.y; y <= e.y; ++y) {
        std::string line = LineRef(y - 1);
        // Rows too short to reach the left column keep their text; erase stops at the row's end.
        if (static_cast<int>(line.size()) >= left) line.erase(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(right - left));
        Lines()->Put(y - 1, TrimRight(line));
      }
      // The caret goes to the row of the stored moving end, not to the lower row.
      InternalSetCaret(left - 1, blockEnd_.y - 1);
      break;
    }
    case smLine: {
      if (e.y >= LineCount()) {
        Lines()->Put(e.y - 1, "");
        Lines()->DeleteLines(b.y - 1, e.y - b.y);
      } else {
        Lines()->DeleteLines(b.y - 1, e.y - b.y + 1);
      }
      InternalSetCaret(0, b.y - 1);
      MoveMarksOfRemovedLines(b.y, e.y, e.y - b.y + 1);
      break;
    }
  }
}

int TqzCustomEdit::InsertText(TSelectionMode Mode, std::string_view Value, int* ColumnWidth) {
  // 1-based caret line before the insertion; marks on it or below move down by the lines added.
  // Column inserts report 0 and move no marks.
  const int oldCaretLine = caretY_ + 1;
  int inserted = 0;
  switch (Mode) {
    case smNormal: inserted = InsertNormal(Value); break;
    case smColumn: InsertColumn(SplitAtBreaks(Value), ColumnWidth); break;
    case smLine: inserted = InsertLines(SplitAtBreaks(Value)); break;
  }
  if (inserted > 0) MoveMarksFrom(oldCaretLine, inserted);
  return inserted;
}

// The lines between the first and the last break go into the line list at once, straight from the
// text: a paste of a whole file must not cost a string and a list insertion for each of its lines.
int TqzCustomEdit::InsertNormal(std::string_view Value) {
  const std::string line = LineRef(caretY_);
  // A caret past the line end pads the left part with spaces: caretX_ 6 on "abc" gives "abc   ".
  std::string left = PadRight(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(caretX_))),
                              static_cast<std::size_t>(caretX_));
  const std::string right = static_cast<int>(line.size()) > caretX_ ? line.substr(static_cast<std::size_t>(caretX_)) : std::string();
  const std::size_t firstBreak = Value.find_first_of("\r\n");
  if (firstBreak == std::string_view::npos) {
    Lines()->Put(caretY_, left.append(Value) + right);
    InternalSetCaret(caretX_ + static_cast<int>(Value.size()), caretY_);
    return 0;
  }
  // The middle starts after the first break, a CR LF pair counting as one.
  const std::size_t middleStart = firstBreak + (Value.compare(firstBreak, 2, "\r\n") == 0 ? 2 : 1);
  // The tail starts after the final CR or LF; text ending in a break leaves an empty tail.
  const std::size_t lastStart = Value.find_last_of("\r\n") + 1;
  Lines()->Put(caretY_, left.append(Value.substr(0, firstBreak)));
  // last is the tail line's offset from the caret line: 1 plus the lines InsertLines reports. For
  // "x\ny\nz" the middle is "y\n" and the tail "z".
  const int last = 1 + (lastStart > middleStart ? Lines()->InsertLines(caretY_ + 1, Value.substr(middleStart, lastStart - middleStart)) : 0);
  const std::string_view tail = Value.substr(lastStart);
  Lines()->Insert(caretY_ + last, std::string(tail) + right);
  InternalSetCaret(static_cast<int>(tail.size()), caretY_ + last);
  // Raised even when the column happens to stay the same.
  StatusChanged(TqzStatusChanges{qzscCaretX});
  return last;
}

void TqzCustomEdit::InsertColumn(const std::vector<std::string>& Segments, int* ColumnWidth) {
  const int column = caretX_ + 1;
  int y = caretY_;
  for (std::size_t i = 0; i < Segments.size(); ++i) {
    const std::string& segment = Segments[i];
    // An empty segment places nothing, so its line is not filled up to the column either.
    if (y >= LineCount()) {
      Lines()->Add(segment.empty() ? segment : std::string(static_cast<std::size_t>(column - 1), ' ') + segment);
    } else if (!segment.empty()) {
      std::string line = PadRight(LineRef(y), static_cast<std::size_t>(column - 1));
      line.insert(static_cast<std::size_t>(column - 1), segment);
      Lines()->Put(y, line);
    }
    // After the loop this holds the last segment's width.
    if (ColumnWidth) *ColumnWidth = static_cast<int>(segment.size());
    // y advances only between segments, so it ends on the last segment's line.
    if (i + 1 < Segments.size()) ++y;
  }
  // SplitAtBreaks always yields at least one segment, so back() has an element.
  InternalSetCaret(caretX_ + static_cast<int>(Segments.back().size()), y);
}

int TqzCustomEdit::InsertLines(const std::vector<std::string>& Segments) {
  int y = caretY_;
  int inserted = 0;
  // All segments but the last become whole lines before the caret line, pushing it down.
  for (std::size_t i = 0; i + 1 < Segments.size(); ++i) {
    Lines()->Insert(y++, Segments[i]);
    ++inserted;
  }
  const std::string& last = Segments.back();
  // The last segment is prefixed to the old caret line: "a\r\nb\r\n" inserts lines a and b and
  // prefixes an empty segment, leaving the caret at column 0 two lines lower.
  if (y < LineCount())
    Lines()->Put(y, last + LineRef(y));
  else
    Lines()->Add(last);
  InternalSetCaret(static_cast<int>(last.size()), y);
  StatusChanged(TqzStatusChanges{qzscCaretX});
  return inserted;
}

void TqzCustomEdit::InsertColumnText(TPoint From, TPoint To, const std::string& Value) {
  // Caret and both ends start at From; the block is then widened to To and replaced with Value as
  // column text.
  SetCaretXY(From);
  SetBlockBegin(From);
  SetBlockEnd(To);
  SetSelectionMode(smColumn);
  SetSelTextPrimitive(smColumn, Value);
  StatusChanged(TqzStatusChanges{qzscSelection});
}

void TqzCustomEdit::SelectAll() {
  // Assigns the ends directly, bypassing the clamps and the no-selection option.
  blockBegin_ = TPoint{1, 1};
  // The end sits just after the last character of the last line.
  blockEnd_ = TPoint{LineLength(LineCount() - 1) + 1, LineCount()};
  SetCaretXY(blockEnd_);
  InvalidateLines(-1, -1);
  StatusChanged(TqzStatusChanges{qzscSelection});
}

std::string TqzCustomEdit::LineText() const { return LineRef(caretY_); }

void TqzCustomEdit::SetLineText(const std::string& Value) {
  // Ignored when the caret line lies outside the text.
  if (caretY_ >= 0 && caretY_ < LineCount()) Lines()->Put(caretY_, Value);
}

bool TqzCustomEdit::IsPointInSelection(TPoint Value) const {
  const TPoint b = BlockBegin();
  const TPoint e = BlockEnd();
  // The end point is exclusive: a normal block from (3,2) to (5,4) contains (4,4) but not (5,4).
  if (Value.y < b.y || Value.y > e.y || (b.y == e.y && b.x == e.x)) return false;
  switch (selectionMode_) {
    case smLine: return true;
    case smColumn: return Value.x >= std::min(b.x, e.x) && Value.x < std::max(b.x, e.x);
    case smNormal:
      if (Value.y == b.y && Value.x < b.x) return false;
      if (Value.y == e.y) return Value.x < e.x;
      return true;
  }
  return false;
}

void TqzCustomEdit::SelectWordAt(TPoint Value) {
  const TPoint p{std::clamp(Value.x, 1, maxColumn_), std::clamp(Value.y, 1, std::max(LineCount(), 1))};
  const std::string& line = LineRef(p.y - 1);
  // A click at or past this column lands after the line end and selects nothing.
  const int length = static_cast<int>(line.size()) + 1;  // with the NUL that ends the line
  if (p.x >= length) {
    SetCaretXY(TPoint{length, p.y});
    return;
  }
  int start = p.x;
  int end = p.x;
  // With a highlighter, end moves right over identifier characters and start left, so a click on a
  // non-identifier character just after a word still selects that word.
  if (highLighter_) {
    TqzIdentChars word;
    highLighter_->GetIdentifierChars(word);
    auto inWord = [&](int column) { return word.test(static_cast<unsigned char>(line[static_cast<std::size_t>(column - 1)])); };
    while (end < length && inWord(end)) ++end;
    while (start > 1 && inWord(start - 1)) --start;
  } else {
    // Without one, both ends extend over characters of the clicked character's class.
    auto classAt = [&](int column) { return CharClass(static_cast<unsigned char>(line[static_cast<std::size_t>(column - 1)])); };
    const int cls = classAt(p.x);
    if (cls == 9) return;
    while (end < length && classAt(end) == cls) ++end;
    while (start > 1 && classAt(start - 1) == cls) --start;
  }
  blockBegin_ = TPoint{start, p.y};
  // The block spans columns start to end - 1 and the caret goes to its end.
  blockEnd_ = TPoint{end, p.y};
  SetCaretXY(blockEnd_);
  InvalidateLine(p.y);
  StatusChanged(TqzStatusChanges{qzscSelection});
}

int TqzCustomEdit::LeftSpaces(const std::string& Line) const {
  // Counts leading characters with codes 1 to 32, tabs and spaces among them, only when auto
  // indent is on.
  if (!options_.Contains(qzeoAutoIndent)) return 0;
  int count = 0;
  while (count < static_cast<int>(Line.size())) {
    const auto c = static_cast<unsigned char>(Line[static_cast<std::size_t>(count)]);
    if (c < 1 || c > 32) break;
    ++count;
  }
  return count;
}

// ---- Caret motion of the commands

void TqzCustomEdit::MoveCaretAndSelection(TPoint From, TPoint To, bool WithSelection) {
  if (WithSelection) {
    // The anchor is placed only when no selection exists yet, so repeated moves keep the first
    // anchor; without selection the block collapses at the target.
    if (!SelectionAvailable()) SetBlockBegin(From);
    SetBlockEnd(To);
  } else {
    SetBlockBegin(To);
  }
  SetCaretXY(To);
}

void TqzCustomEdit::MoveCaretHorz(int DX, bool WithSelection) {
  const TPoint from = CaretXY();
  TPoint to = from;
  const bool pastEol = options_.Contains(qzeoScrollPastEol);
  const int length = LineLength(caretY_);
  // Only single steps wrap, and only without past-end-of-line scrolling: left from column 1 goes
  // to the end of the previous line, right past the end to column 1 of the next.
  if (!pastEol && DX == -1 && to.x == 1 && to.y > 1) {
    to = TPoint{LineLength(caretY_ - 1) + 1, to.y - 1};
  } else if (!pastEol && DX == 1 && to.x > length && to.y < LineCount()) {
    to = TPoint{1, to.y + 1};
  } else {
    to.x = std::max(1, to.x + DX);
    // With past-end-of-line scrolling the column is left for SetCaretXY to cap at maxColumn_.
    if (!pastEol && DX > 0) to.x = std::min(to.x, length + 1);
  }
  MoveCaretAndSelection(from, to, WithSelection);
}

void TqzCustomEdit::MoveCaretVert(int DY, bool WithSelection) {
  const TPoint from = CaretXY();
  TPoint to = from;
  to.y += DY;
  // The column is kept; SetCaretXY then clamps it to the new line's length unless past-end
  // scrolling is on.
  if (DY > 0) to.y = std::min(to.y, LineCount());
  if (DY < 0) to.y = std::max(to.y, 1);
  MoveCaretAndSelection(from, to, WithSelection);
}

// ---- First visible line and column, pixel mapping

void TqzCustomEdit::SetTopLine(int Value) {
  // The last line may become the top line; distance is positive when the view moves up.
  const int line = std::clamp(Value, 1, std::max(LineCount(), 1));
  if (line == topLine_) return;
  const int distance = topLine_ - line;
  topLine_ = line;
  UpdateScrollBars();
  // A shift smaller than the window scrolls the pixels already drawn: top 10 to 13 scrolls by -3
  // line heights; larger jumps repaint everything.
  if (std::abs(distance) < linesInWindow_)
    ScrollWindow(this, 0, distance * lineHeight_);
  else
    Invalidate();
  StatusChanged(TqzStatusChanges{qzscTopLine});
}

void TqzCustomEdit::SetLeftColumn(int Value) {
  // The left column stops where maxColumn_ becomes the last visible column.
  const int column = std::clamp(Value, 1, std::max(1, maxColumn_ - charsInWindow_ + 1));
  if (column == leftChar_) return;
  leftChar_ = column;
  // Pixel x of column 1: gutter 30, char width 8, left 3 gives 16, so column 3 starts at 32, two
  // pixels past the gutter.
  textOffsetX_ = gutterWidth_ - (column - 1) * charWidth_ + 2;
  UpdateScrollBars();
  InvalidateLines(-1, -1);
  StatusChanged(TqzStatusChanges{qzscLeftColumn});
}

TPoint TqzCustomEdit::RowColumnToPixels(TPoint RowColumn) const {
  return TPoint{(RowColumn.x - 1) * charWidth_ + textOffsetX_, (RowColumn.y - topLine_) * lineHeight_ + 1};
}

TPoint TqzCustomEdit::PixelsToRowColumn(TPoint Pixels) {
  if (charWidth_ <= 0 || lineHeight_ <= 0) return CaretXY();
  // Rounds to the nearest column boundary: left 1, width 8, gutter 30, x 35 gives 1.375, column 1,
  // while x 37 gives 1.625, column 2.
  const double f = static_cast<double>(leftChar_ * charWidth_ + Pixels.x - gutterWidth_ - 2) / charWidth_;
  mbcsStepAside_ = false;
  return TPoint{static_cast<int>(std::round(f)), topLine_ + Pixels.y / lineHeight_};
}

int TqzCustomEdit::CaretXPix() const { return RowColumnToPixels(CaretXY()).x; }
int TqzCustomEdit::CaretYPix() const { return RowColumnToPixels(CaretXY()).y; }

// ---- Scroll bars

int TqzCustomEdit::ClientWidth() const { return Width() - ScrollBarsExtent(this).cx; }
int TqzCustomEdit::ClientHeight() const { return Height() - ScrollBarsExtent(this).cy; }

void TqzCustomEdit::UpdateScrollBars(bool Force) {
  // Without a window or under the update lock, the refresh is recorded as pending unless forced.
  if (!HandleAllocated() || (updateLock_ > 0 && !Force)) {
    IncludeState(sfScrollbarChanged);
    return;
  }
  ExcludeState(sfScrollbarChanged);
  if (scrollBars_ == ssNone) return;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) {
    info.nMin = 1;
    info.nMax = maxColumn_;
    info.nPage = static_cast<UINT>(std::max(charsInWindow_, 0));
    info.nPos = leftChar_;
    SetScrollInfo(this, SB_HORZ, info, true);
  }
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) {
    const int n = VerticalScrollExtent();
    // Thumb positions come in the 16 bits of the scroll message, so larger ranges are scaled:
    // 100000 lines with 40 visible give a page of 13 and top 25000 a position of 8192.
    if (n > kVerticalScrollLimit) {
      info.nMin = 0;
      info.nMax = kVerticalScrollLimit;
      info.nPage = static_cast<UINT>(std::max(MulDiv(kVerticalScrollLimit, linesInWindow_, n), 0));
      info.nPos = MulDiv(kVerticalScrollLimit, topLine_, n);
    } else {
      info.nMin = 1;
      info.nMax = std::max(1, n);
      info.nPage = static_cast<UINT>(std::max(linesInWindow_, 0));
      info.nPos = topLine_;
    }
    SetScrollInfo(this, SB_VERT, info, true);
  }
}

// Lets the last line scroll to the top: 100 lines and a 30-line window give 129.
int TqzCustomEdit::VerticalScrollExtent() const { return LineCount() + linesInWindow_ - 1; }

void TqzCustomEdit::WMHScroll(TMessage& Message) {
  // Stays set until the scroll bar reports the end of scrolling.
  scrolling_ = true;
  const WORD code = LOWORD(Message.WParam);
  const int position = HIWORD(Message.WParam);
  switch (code) {
    case SB_LINELEFT: SetLeftColumn(leftChar_ - 1); break;
    case SB_LINERIGHT: SetLeftColumn(leftChar_ + 1); break;
    case SB_PAGELEFT: SetLeftColumn(leftChar_ - charsInWindow_); break;
    case SB_PAGERIGHT: SetLeftColumn(leftChar_ + charsInWindow_); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetLeftColumn(position); break;
    case SB_LEFT: SetLeftColumn(1); break;
    // SetLeftColumn clamps maxColumn_ to the largest left column.
    case SB_RIGHT: SetLeftColumn(maxColumn_); break;
    case SB_ENDSCROLL: scrolling_ = false; break;
    default: break;
  }
  Message.Result = 0;
}

void TqzCustomEdit::WMVScroll(TMessage& Message) {
  scrolling_ = true;
  const WORD code = LOWORD(Message.WParam);
  const int position = HIWORD(Message.WParam);
  switch (code) {
    case SB_LINEUP: SetTopLine(topLine_ - 1); break;
    case SB_LINEDOWN: SetTopLine(topLine_ + 1); break;
    case SB_PAGEUP: SetTopLine(topLine_ - linesInWindow_); break;
    case SB_PAGEDOWN: SetTopLine(topLine_ + linesInWindow_); break;
    case SB_TOP: SetTopLine(1); break;
    case SB_BOTTOM: SetTopLine(LineCount()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const int n = VerticalScrollExtent();
      SetTopLine(n > kVerticalScrollLimit ? MulDiv(n, position, kVerticalScrollLimit) : position);
      if (options_.Contains(qzeoShowScrollHint)) ShowTopLineHint();
      break;
    }
    case SB_ENDSCROLL:
      scrolling_ = false;
      // Drops the hint window's handle once dragging ends.
      ScrollHint().ReleaseHandle();
      break;
    default: break;
  }
  Message.Result = 0;
  // Repaints at once instead of waiting for the next paint message.
  Update();
}

void TqzCustomEdit::ShowTopLineHint() {
  THintWindow& hint = ScrollHint();
  const std::string text = Format(kTopLineHint, topLine_);
  TRect r = hint.CalcHintRect(kScrollHintMaxWidth, text);
  // Sits 4 pixels left of the client's right edge and 10 below its top, in screen coordinates.
  const TPoint at = ClientToScreen(TPoint{ClientWidth() - r.Width() - 4, 10});
  r = Bounds(at.x, at.y, r.Width(), r.Height());
  hint.ActivateHint(r, text);
}

const THintWindow& TqzCustomEdit::ScrollHintWindow() { return ScrollHint(); }

void TqzCustomEdit::WMMouseWheel(TMessage& Message) {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  const WORD keys = LOWORD(Message.WParam);
  int linesPerNotch = 0;
  if (keys & MK_CONTROL) {
    linesPerNotch = options_.Contains(qzeoHalfPageScroll) ? linesInWindow_ / 2 : linesInWindow_;
  } else {
    linesPerNotch = GetWheelScrollLines();
    // -1 is the system's page-scroll setting; it and counts above the window both scroll one
    // window.
    if (linesPerNotch == -1 || linesPerNotch > linesInWindow_) linesPerNotch = linesInWindow_;
  }
  // Remainders of high-resolution wheels add up: two deltas of 60 make one notch, with 60 kept
  // after the first. A positive delta scrolls up.
  const int delta = static_cast<short>(HIWORD(Message.WParam)) + mouseWheelAccumulator_;
  mouseWheelAccumulator_ = delta % WHEEL_DELTA;
  SetTopLine(topLine_ - (delta / WHEEL_DELTA) * linesPerNotch);
  Message.Result = 0;
  Update();
}

// ---- Caret shape and focus

void TqzCustomEdit::InitializeCaret() {
  if (!HandleAllocated()) return;
  const TCaretType type = insertMode_ ? insertCaret_ : overwriteCaret_;
  // Start as a full cell; the shapes below trim it.
  int width = charWidth_;
  int height = lineHeight_ - 2;
  caretOffset_ = TPoint{0, 0};
  switch (type) {
    case ctVerticalLine:
      width = 2;
      // A 2-pixel line shifted one pixel left straddles the column boundary.
      caretOffset_ = TPoint{-1, 0};
      break;
    case ctHorizontalLine:
      height = 2;
      caretOffset_ = TPoint{0, lineHeight_ - 2};
      break;
    case ctHalfBlock:
      height = (lineHeight_ - 2) / 2;
      caretOffset_ = TPoint{0, height};
      break;
    case ctBlock: break;
  }
  CreateCaret(this, width, height);
  // A new system caret starts hidden, so the visible flag is cleared for UpdateCaret to show it.
  ExcludeState(sfCaretVisible);
  UpdateCaret();
}

void TqzCustomEdit::UpdateCaret() {
  // Deferred while locked or unfocused; the pending flag records it.
  if (updateLock_ > 0 || !Focused()) {
    IncludeState(sfCaretChanged);
    return;
  }
  ExcludeState(sfCaretChanged);
  const int x = CaretXPix() + caretOffset_.x;
  const int y = CaretYPix() + caretOffset_.y;
  // A caret over the gutter or outside the client area is hidden but still moved.
  const bool outside = x < gutterWidth_ || x >= ClientWidth() || y < 0 || y >= ClientHeight();
  if (outside) {
    if (HasState(sfCaretVisible)) {
      HideCaret(this);
      ExcludeState(sfCaretVisible);
    }
    SetCaretPos(x, y);
    return;
  }
  SetCaretPos(x, y);
  // The no-caret option keeps it hidden.
  if (!options_.Contains(qzeoNoCaret) && !HasState(sfCaretVisible)) {
    ShowCaret(this);
    IncludeState(sfCaretVisible);
  }
}

void TqzCustomEdit::WMSetFocus(TMessage& Message) {
  TCustomControl::WndProc(Message);
  // The system caret is created only while the control has focus.
  InitializeCaret();
  // With hideSelection_ the selection's look depends on focus, so it is repainted.
  if (hideSelection_ && SelectionAvailable()) Invalidate();
}

void TqzCustomEdit::WMKillFocus(TMessage& Message) {
  TCustomControl::WndProc(Message);
  HideCaret(this);
  ExcludeState(sfCaretVisible);
  // Destroyed on losing focus, since the system caret belongs to the thread, not to the control.
  DestroyCaret();
  if (hideSelection_ && SelectionAvailable()) Invalidate();
}

void TqzCustomEdit::WMGetDlgCode(TMessage& Message) {
  TCustomControl::WndProc(Message);
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // A held Ctrl leaves Tab to the dialog, so Ctrl+Tab still moves focus.
  if (wantTabs_ && GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
}

bool TqzCustomEdit::CaretMessage(TMessage& Message) {
  // Returns false for messages it does not handle, leaving them to the caller.
  switch (Message.Msg) {
    case WM_HSCROLL: WMHScroll(Message); return true;
    case WM_VSCROLL: WMVScroll(Message); return true;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); return true;
    case WM_SETFOCUS: WMSetFocus(Message); return true;
    case WM_KILLFOCUS: WMKillFocus(Message); return true;
    case WM_GETDLGCODE: WMGetDlgCode(Message); return true;
    default: return false;
  }
}

// ---- Marks that text changes move

void TqzCustomEdit::PlaceCaret(TPoint Value) {
  // Clamps to the text's lines and to maxColumn_, not to the line length, and neither scrolls nor
  // raises the selection change.
  InternalSetCaret(std::clamp(Value.x - 1, 0, maxColumn_), std::clamp(Value.y - 1, 0, std::max(LineCount() - 1, 0)));
}

void TqzCustomEdit::MoveMarksFrom(int First, int Delta) {
  for (int i = 0; i < markList_->Count(); ++i) {
    TMark* mark = markList_->Items(i);
    // First is 1-based, as InsertText passes caret line + 1; marks on it or later shift by Delta.
    if (mark->Line() >= First) mark->SetLine(mark->Line() + Delta);
  }
}
