/*
 * Prints the editor's text on the printer. PrintText fixes the options, date and time, starts the
 * document, and hands a TPrintJob the lines and columns that SpanToPrint picked. The job measures
 * one fixed cell per character and saves the canvas colors and style. It then prints line after
 * line, plain or token by token through the highlighter. When a page fills it prints the footer,
 * starts a new page and prints its header. Header and footer lines expand $-placeholders and read
 * their alignment from the object stored with each line.
 */
#include "qzPrint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "qzCustomEdit.h"
#include "highlight/qzHighlighter.h"
#include "vcl/CodePage.h"
#include "vcl/DateTimes.h"
#include "vcl/Gdi.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"

// A name runs from one '$' to the next, or to the line's end when no '$' closes it, and is trimmed
// and upper-cased. An unknown name is printed as that upper-cased word, so "$foo$" gives "FOO",
// while "Page $pagenum$" on page 3 gives "Page 3".
std::string ExpandPrintPlaceholders(const std::string& Line, const TqzPrintPlaceholders& Values) {
  std::string out;
  size_t i = 0;
  while (i < Line.size()) {
    if (Line[i] != '$') {
      out += Line[i++];
      continue;
    }
    const size_t close = Line.find('$', i + 1);
    const size_t end = close == std::string::npos ? Line.size() : close;
    const std::string name = UpperCase(Trim(Line.substr(i + 1, end - i - 1)));
    // Two adjacent dollars enclose no name and print as one '$'.
    const bool doubled = close == i + 1;
    i = close == std::string::npos ? Line.size() : close + 1;
    if (doubled)
      out += '$';
    else if (name == "PAGENUM")
      out += IntToStr(Values.PageNumber);
    else if (name == "TITLE")
      out += Values.Title;
    else if (name == "TIME")
      out += Values.Time;
    else if (name == "DATE")
      out += Values.Date;
    else if (name == "DATETIME")
      out += Values.Date + " " + Values.Time;
    else if (name == "TIMEDATE")
      out += Values.Time + " " + Values.Date;
    else
      out += name;
  }
  return out;
}

// The alignment travels in the object slot of a string list entry, so header and footer lists need
// no separate field; PrintAlignmentOf reads it back.
TObject* PrintAlignmentObject(TAlignment Alignment) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Alignment));
}

TAlignment PrintAlignmentOf(TObject* Object) {
  const auto value = reinterpret_cast<std::intptr_t>(Object);
  // Any other value, null included, reads as left aligned.
  return value == taRightJustify ? taRightJustify : value == taCenter ? taCenter : taLeftJustify;
}

namespace {

// The lines and columns to print; columns are 1-based, 0 means "to the line's end" or "from its start".
struct TPrintSpan {
  int FirstLine = 1;
  int LastLine = 0;
  int FirstColumn = 0;
  int LastColumn = 0;
  bool ColumnMode = false;  // the columns apply to every line, not only to the first and last
};

TPrintSpan SpanToPrint(const TqzCustomEdit& Edit, const TqzPrintOptions& Options) {
  TPrintSpan span;
  if (Options.SelectedOnly) {
    const TPoint b = Edit.BlockBegin();
    const TPoint e = Edit.BlockEnd();
    span.FirstLine = b.y;
    span.LastLine = e.y;
    if (Edit.SelectionMode() == smColumn) {
      // A block drawn leftwards ends left of where it begins; its columns are the same either way.
      span.FirstColumn = std::min(b.x, e.x);
      // The block's right edge is exclusive, while LastColumn names the last column printed.
      span.LastColumn = std::max(b.x, e.x) - 1;
      span.ColumnMode = true;
    } else if (Edit.SelectionMode() == smNormal) {
      span.FirstColumn = b.x;
      span.LastColumn = e.x - 1;
      // Ending at the start of a line selects none of it: 0 would read as "to its end" and print it.
      if (span.LastColumn == 0 && e.y > b.y) --span.LastLine;
    }
  } else if (const TRect& r = Options.PrintRange; r.Right > r.Left && r.Bottom > r.Top) {
    // The range's Top and Bottom are lines, and its Left and Right are columns that cut only the
    // first and last line.
    span = TPrintSpan{r.Top, r.Bottom, r.Left, r.Right, false};
  } else {
    span.LastLine = Edit.LineCount();
  }
  return span;
}

// A margin in printer pixels from a value in the options' units; d is the printer's dots per inch.
int MarginPixels(int Value, TqzMarginUnits Units, int d) {
  // For example, 1000 thousandths of an inch at 300 dpi give 300 pixels. Units the switch does not
  // name are taken as pixels already.
  switch (Units) {
    case muThousandthsOfInches:
      return MulDiv(Value, d, 1000);
    case muMillimeters:
      return MulDiv(MulDiv(Value, d, 1000), 10000, 254);
    default:
      return Value;
  }
}

TRect MarginsInPixels(const TqzPrintOptions& Options, HDC dc) {
  const int dx = GetDeviceCaps(dc, LOGPIXELSX);
  const int dy = GetDeviceCaps(dc, LOGPIXELSY);
  const int ox = GetDeviceCaps(dc, PHYSICALOFFSETX);
  const int oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
  const TRect& m = Options.Margins;
  const TqzMarginUnits u = Options.MarginUnits;
  // Printer coordinates start at the printable area, so each margin loses the physical offset of
  // the unprintable edge. It is clamped at 0 when the margin is narrower than that edge.
  return TRect{std::max(0, MarginPixels(m.Left, u, dx) - ox), std::max(0, MarginPixels(m.Top, u, dy) - oy),
               std::max(0, MarginPixels(m.Right, u, dx) - ox), std::max(0, MarginPixels(m.Bottom, u, dy) - oy)};
}

// Holds references to the editor, options and printer, so it lives only within the PrintText call
// that built it.
class TPrintJob {
 public:
  TPrintJob(TqzCustomEdit& Edit, const TqzPrintOptions& Options, TPrinter& APrinter, std::string Date,
            std::string Time)
      : edit_(Edit), options_(Options), printer_(APrinter), canvas_(*APrinter.Canvas()),
        values_{0, Options.Title, std::move(Date), std::move(Time)} {}

  // False when the status handler aborted the job.
  bool PrintPages(const TPrintSpan& Span);

 private:
  void MeasureCells();
  bool StartPage();
  void PrintLine(int Index, const TPrintSpan& Span);
  void PrintHighlightedLine(const std::string& Line, std::u32string_view Chars, int Index, int First, int Last,
                            int Origin);
  void PrintPiece(int X, std::u32string_view Text);
  void PrintBlock(TStrings* Lines, int Top);
  void PrintFooter();
  void RestoreCanvas();
  int FooterCount() const { return options_.Footer ? options_.Footer->Count() : 0; }

  TqzCustomEdit& edit_;
  const TqzPrintOptions& options_;
  TPrinter& printer_;
  TCanvas& canvas_;
  TqzPrintPlaceholders values_;
  TRect margins_;
  // The same advance is used for every character, and spacing_ hands it to ExtTextOutW so each
  // character takes one cell.
  int cellWidth_ = 0;
  int lineHeight_ = 0;
  // Top of the next body line; PrintBlock moves it and PrintFooter puts it back.
  int y_ = 0;
  std::vector<int> spacing_;
  TFontStyles savedStyle_;
  TColor savedFontColor_ = clBlack;
  TColor savedBrushColor_ = clWhite;
};

void TPrintJob::MeasureCells() {
  const TFontStyles style = canvas_.Font()->Style();
  // Tokens may print bold or italic, so the cell is measured in that style and the font's own
  // style is put back after.
  if (options_.Highlight) canvas_.Font()->SetStyle(TFontStyles{fsBold, fsItalic});
  TEXTMETRICA tm;
  GetTextMetricsA(canvas_.RequiredHandle(), &tm);
  canvas_.Font()->SetStyle(style);
  cellWidth_ = tm.tmAveCharWidth;
  lineHeight_ = tm.tmHeight + tm.tmExternalLeading + edit_.ExtraLineSpacing();
  // The cell array has MaxColumn entries, which caps how many characters one piece prints.
  spacing_.assign(static_cast<size_t>(edit_.MaxColumn()), cellWidth_);
}

// Characters, not the code page's bytes: a text that keeps its own characters prints them.
void TPrintJob::PrintPiece(int X, std::u32string_view Text) {
  // The clip band reaches only to the right margin, so longer text is cut there.
  const TRect band{0, y_, printer_.PageWidth() - margins_.Right, y_ + lineHeight_};
  const size_t count = std::min(Text.size(), spacing_.size());
  ExtTextOutW(canvas_.RequiredHandle(), X, y_, ETO_CLIPPED, &band, Text.substr(0, count), spacing_.data());
}

void TPrintJob::PrintBlock(TStrings* Lines, int Top) {
  if (!Lines) return;
  y_ = Top;
  const int right = printer_.PageWidth() - margins_.Right;
  for (int i = 0; i < Lines->Count(); ++i, y_ += lineHeight_) {
    const std::string text = ExpandPrintPlaceholders(Lines->Get(i), values_);
    const int width = canvas_.TextWidth(text);
    int x = margins_.Left;
    switch (PrintAlignmentOf(Lines->GetObject(i))) {
      case taRightJustify:
        x = right - width;
        break;
      case taCenter:
        // For example, with left 100, right 900 and width 200, the text starts at 100 + (800 -
        // 200) / 2 = 400.
        x = margins_.Left + (right - margins_.Left - width) / 2;
        break;
      default:
        break;
    }
    PrintPiece(x, AnsiToUnicode(text));
  }
}

void TPrintJob::PrintFooter() {
  const int y = y_;
  // The footer's last line ends at the bottom margin. y_ is saved and put back so the body
  // position is untouched.
  PrintBlock(options_.Footer, printer_.PageHeight() - margins_.Bottom - FooterCount() * lineHeight_);
  y_ = y;
}

void TPrintJob::RestoreCanvas() {
  canvas_.Font()->SetStyle(savedStyle_);
  canvas_.Font()->SetColor(savedFontColor_);
  canvas_.Brush()->SetColor(savedBrushColor_);
}

// Fires the page's status event and prints its header; false when the handler aborts.
bool TPrintJob::StartPage() {
  bool abort = false;
  edit_.DoOnPrintStatus(prsNewPage, values_.PageNumber, abort);
  if (abort) return false;
  PrintBlock(options_.Header, margins_.Top);
  return true;
}

// Token positions are 0-based, so one is added to compare them with the 1-based First and Last. A
// token wholly outside those columns is skipped. One that overlaps is cut to them.
void TPrintJob::PrintHighlightedLine(const std::string& Line, std::u32string_view Chars, int Index, int First, int Last,
                                     int Origin) {
  TqzCustomHighLighter& hl = *edit_.HighLighter();
  hl.SetLine(Line, Index);
  for (; !hl.GetEol(); hl.Next()) {
    std::string token;
    hl.GetTokenText(token);
    const int start = hl.GetTokenPos() + 1;  // the token's first column
    const int end = start + static_cast<int>(token.size()) - 1;
    if (end < First || start > Last) continue;
    const int from = std::max(start, First);
    const int to = std::min(end, Last);
    if (TqzHighLightAttributes* attr = hl.GetTokenAttribute()) {
      canvas_.Font()->SetStyle(attr->Style());
      if (!options_.Monochrome) {
        // clNone falls back to the saved font color; a background of clNone or of the editor's own
        // color keeps the saved brush, so plain text is not boxed. In monochrome only the style
        // changes.
        canvas_.Font()->SetColor(attr->Foreground() == clNone ? savedFontColor_ : attr->Foreground());
        const TColor back = attr->Background();
        canvas_.Brush()->SetColor(back == clNone || back == edit_.Color() ? savedBrushColor_ : back);
      }
    } else {
      // A token with no attributes prints in the saved style and colors.
      RestoreCanvas();
    }
    PrintPiece(Origin + (from - 1) * cellWidth_, Chars.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
  }
}

void TPrintJob::PrintLine(int Index, const TPrintSpan& Span) {
  const std::string& line = edit_.Lines()->Get(Index);
  const std::u32string chars = edit_.Lines()->LineChars(Index);  // one for each byte of the line
  const int length = static_cast<int>(line.size());
  const int lineNo = Index + 1;
  const bool firstLine = lineNo == Span.FirstLine;
  // The selection's columns cut only its first and last line, unless the block is in column mode.
  const int first = Span.FirstColumn > 0 && (firstLine || Span.ColumnMode) ? Span.FirstColumn : 1;
  const bool lastLine = lineNo == Span.LastLine;
  const int last = Span.LastColumn > 0 && (lastLine || Span.ColumnMode) ? std::min(length, Span.LastColumn) : length;
  // A line shorter than the first column prints nothing.
  const bool printed = length >= first;
  // In column mode, or from column 1, the first printed column lands at the margin. With margin
  // 100, cell 10 and first 5, origin is 60 and the piece starts at 60 + 40 = 100. On a stream
  // selection's first line, origin stays 100 and the text keeps its place at 140.
  const int origin = margins_.Left - (Span.ColumnMode || first == 1 ? (first - 1) * cellWidth_ : 0);
  if (options_.Highlight) {
    if (printed) {
      PrintHighlightedLine(line, chars, Index, first, last, origin);
    } else {  // scanned all the same, so the next line starts in the right state
      edit_.HighLighter()->SetLine(line, Index);
      edit_.HighLighter()->NextToEol();
    }
  } else if (printed && last >= first) {
    PrintPiece(origin + (first - 1) * cellWidth_, std::u32string_view(chars).substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
  }
}

bool TPrintJob::PrintPages(const TPrintSpan& Span) {
  margins_ = MarginsInPixels(options_, canvas_.Handle());
  MeasureCells();
  savedStyle_ = canvas_.Font()->Style();
  savedFontColor_ = canvas_.Font()->Color();
  savedBrushColor_ = canvas_.Brush()->Color();
  values_.PageNumber = 1;
  if (!StartPage()) return false;
  const int first = std::max(1, Span.FirstLine);
  const int last = std::min(Span.LastLine, edit_.LineCount());
  if (options_.Highlight && first <= last)
    edit_.HighLighter()->SetRange(edit_.LineStartRange(first - 1));
  const int pageBottom = printer_.PageHeight() - margins_.Bottom;
  for (int lineNo = first; lineNo <= last; ++lineNo) {
    PrintLine(lineNo - 1, Span);
    const int y = y_;
    y_ += lineHeight_;
    // A page with no line after it is not started: it would hold only the header and footer.
    if (lineNo == last || y + 2 * lineHeight_ + FooterCount() * lineHeight_ <= pageBottom) continue;
    // Put back the saved canvas so the footer does not take the last token's colors.
    if (options_.Highlight) RestoreCanvas();
    PrintFooter();
    printer_.NewPage();
    ++values_.PageNumber;
    if (!StartPage()) return false;
  }
  if (options_.Highlight) RestoreCanvas();
  PrintFooter();
  return true;
}

}  // namespace

void TqzCustomEdit::DoOnPrintStatus(TqzPrintStatus Status, int PageNumber, bool& Abort) {
  Fire(OnPrintStatus, this, Status, PageNumber, Abort);
}

void TqzCustomEdit::PrintText(TFont* AFont, const TqzPrintOptions& Options) {
  // With nothing selected, nothing starts: no document and no status events.
  if (Options.SelectedOnly && !SelectionAvailable()) return;
  TqzPrintOptions options = Options;
  options.Highlight = Options.Highlight && HighLighter() != nullptr;
  // The time is read once, so every page shows the same date and time.
  const TDateTime now = Now();
  TPrinter& printer = *Printer();
  TPrintJob job(*this, options, printer, DateToStr(now), TimeToStr(now));
  printer.Canvas()->Font()->Assign(AFont ? AFont : Font());
  printer.SetCopies(Options.Copies);
  printer.SetTitle(Options.Title);
  printer.BeginDoc();
  // A failure while printing drops the job, so the printer is free for the next one.
  struct TAbortOnUnwind {
    TPrinter& Printer;
    ~TAbortOnUnwind() {
      // The guard acts only while Printing() still reports true, so after EndDoc or Abort on the
      // normal path it does nothing.
      if (Printer.Printing()) Printer.Abort();
    }
  } guard{printer};
  bool abort = false;
  DoOnPrintStatus(prsBegin, 0, abort);
  if (!abort && job.PrintPages(SpanToPrint(*this, options)))
    printer.EndDoc();
  else
    printer.Abort();
  // The end event fires whether the job finished or aborted, and its abort flag is not read.
  bool ignored = false;
  DoOnPrintStatus(prsEnd, 0, ignored);
}
