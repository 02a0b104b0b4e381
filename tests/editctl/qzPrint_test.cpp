// Printing the editor's text to PDF files through the layer's printer, read back with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandOutput.h"
#include "common/MissingTool.h"
#include "common/TestApp.h"
#include "common/TestFiles.h"
#include "editctl/TestEdit.h"
#include "editctl/qzPrint.h"
#include "highlight/ZuzUderUze.h"
#include "qt/QtSide.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"

namespace {

using corvane::test::CommandOutput;

// -layout keeps columns where they stand on the page; page 0 reads all pages, and a positive page
// passes it as both first and last; "-" sends the text to standard output.
std::string PdfText(const std::string& file, int page = 0) {
  const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return CommandOutput("pdftotext -layout" + pages + " '" + file + "' -");
}

int PdfPages(const std::string& file) {
  // A run that prints no "Pages:" line, such as one on a missing file, yields 0.
  const std::string info = CommandOutput("pdfinfo '" + file + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// Only text ended by '\n' becomes a line; anything after the last '\n' is not returned.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

// The PDF's printed lines, trimmed, without the blank ones and the page-number footer.
std::vector<std::string> TextLines(const std::string& file) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(PdfText(file)))
    if (!Trim(line).empty() && line.find("Page") == std::string::npos) lines.push_back(Trim(line));
  return lines;
}

// One recorded status event; the defaulted == lets whole event lists be compared with EXPECT_EQ.
struct TStatusRecord {
  TqzPrintStatus Status;
  int Page;
  bool operator==(const TStatusRecord&) const = default;
};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = corvane::test::MakeTempDir("print");
    pdf_ = dir_ + "/out.pdf";
    Printer()->SetOutputFileName(pdf_);
    // Zero page margins on the printer, so the printable area starts at the paper's edge unless a
    // test sets margins of its own.
    QtPrinterOf(*Printer())->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    edit_.Font()->SetName("Courier New");
    edit_.Font()->SetSize(10);
    // Records every event and asks for an abort only on the one event equal to abortAt_.
    edit_.OnPrintStatus = TPrintStatusEvent([this](TObject*, TqzPrintStatus status, int page, bool& abort) {
      events_.push_back({status, page});
      abort = abortAt_ == TStatusRecord{status, page};
    });
    // The alignment is stored as the line's object; $title$ expands to options_.Title.
    header_.AddObject("File: $title$", PrintAlignmentObject(taLeftJustify));
    footer_.AddObject("Page $pagenum$", PrintAlignmentObject(taRightJustify));
    options_.Title = "t.pl";
    options_.Header = &header_;
    options_.Footer = &footer_;
    options_.MarginUnits = muMillimeters;
    // In millimetres, as Left 15, Top 8, Right 5, Bottom 5; the page-break test below uses the 8
    // and the 5.
    options_.Margins = TRect{15, 8, 5, 5};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void SetLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(1000 + i).substr(1) + "\n";
    edit_.SetText(text);
  }

  // Members are built in declaration order, so this one makes the application exist before edit_
  // and the lists are constructed.
  struct TApplicationFirst {
    TApplicationFirst() { corvane::test::EnsureApplication(); }
  } application_;
  std::string dir_;
  std::string pdf_;
  TTestEdit edit_;
  TStringList header_;
  TStringList footer_;
  TqzPrintOptions options_;
  std::vector<TStatusRecord> events_;
  // The default never matches, since the tests expect prsEnd to come with page 0, so nothing
  // aborts unless a test sets another value.
  TStatusRecord abortAt_{prsEnd, -1};
};

TEST(PrintPlaceholders, ExpandsNamesLeftToRight) {
  // Page number 7, the title, a date and a time, the values the cases below expect to see
  // substituted.
  const TqzPrintPlaceholders values{7, "Script.pl", "10.12.2026", "14:05"};
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"Page $pagenum$ of $title$", "Page 7 of Script.pl"},
      {"$ date $", "10.12.2026"},
      {"$DATETIME$|$TimeDate$", "10.12.2026 14:05|14:05 10.12.2026"},
      {"$time$", "14:05"},
      {"cost: $$5", "cost: $5"},
      {"$unknown name$!", "UNKNOWN NAME!"},
      {"left $ open to the end", "left OPEN TO THE END"},
      {"no placeholders", "no placeholders"},
      {"$", ""},
  };
  // Names ignore case and surrounding spaces, "$$" yields one "$", an unknown name or an unclosed
  // "$" turns its text to upper case, and a lone "$" yields nothing.
  for (const auto& c : cases) EXPECT_EQ(ExpandPrintPlaceholders(c.line, values), c.expected) << c.line;
}

TEST_F(PrintTest, HeaderAndFooterOnEveryPageWithTheirNumbers) {
  // Two hundred lines need at least three pages with these margins.
  SetLines(200);
  edit_.PrintText(nullptr, options_);
  const int pages = PdfPages(pdf_);
  ASSERT_GE(pages, 3);
  for (int page = 1; page <= pages; ++page) {
    const std::string text = PdfText(pdf_, page);
    EXPECT_NE(text.find("File: t.pl"), std::string::npos) << page;
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << page;
  }
  // One prsBegin with page 0, one prsNewPage per page numbered from 1, and one prsEnd with page 0.
  std::vector<TStatusRecord> expected{{prsBegin, 0}};
  for (int page = 1; page <= pages; ++page) expected.push_back({prsNewPage, page});
  expected.push_back({prsEnd, 0});
  EXPECT_EQ(events_, expected);
}

// The rule: after a line printed at y, a new page starts when y + 2 line heights + the footer's lines
// pass the bottom margin.
TEST_F(PrintTest, PageBreaksWhereTheLinesNoLongerFitAboveTheFooter) {
  SetLines(200);
  int dpi = 0, offsetY = 0;
  // Replaces the recording handler; at prsBegin the printer canvas is open, so its resolution and
  // unprintable offset can be read.
  edit_.OnPrintStatus = TPrintStatusEvent([&](TObject*, TqzPrintStatus status, int, bool&) {
    if (status != prsBegin) return;
    dpi = GetDeviceCaps(Printer()->Canvas()->Handle(), LOGPIXELSY);
    offsetY = GetDeviceCaps(Printer()->Canvas()->Handle(), PHYSICALOFFSETY);
  });
  edit_.PrintText(nullptr, options_);
  ASSERT_GT(dpi, 0);

  TFont font;
  // The font is measured at the printer's resolution, so the line height is the one the printer
  // uses.
  font.PixelsPerInch = dpi;
  font.Assign(edit_.Font());
  const LOGFONTA lf = LogFontOf(font);
  TFontHandle handle(CreateFontIndirectA(&lf));
  HDC dc = GetDC(nullptr);
  SelectObject(dc, handle.get());
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  const int lh = tm.tmHeight + tm.tmExternalLeading + edit_.ExtraLineSpacing();
  // Converts 8 mm to device pixels, less the unprintable offset and not below 0; at 1000 dpi, 8
  // becomes 8, then 8 × 10000 / 254 = 315 pixels.
  const int top = std::max(0, MulDiv(MulDiv(8, dpi, 1000), 10000, 254) - offsetY);
  const int bottom = Printer()->PageHeight() - std::max(0, MulDiv(MulDiv(5, dpi, 1000), 10000, 254) - offsetY);
  int perPage = 0;
  // Text starts one header line below the top margin; each line that passes the rule counts on
  // this page.
  for (int y = top + lh; y + 3 * lh <= bottom; y += lh) ++perPage;  // one header line, one footer line
  ++perPage;  // the line whose test fails is printed before the break

  // Rounding up, so a part-filled last page counts.
  const int pages = (200 + perPage - 1) / perPage;
  ASSERT_EQ(PdfPages(pdf_), pages);
  for (int page = 1; page <= pages; ++page) {
    const std::string text = PdfText(pdf_, page);
    const int first = (page - 1) * perPage + 1;
    const int last = std::min(200, page * perPage);
    EXPECT_NE(text.find("line " + std::to_string(1000 + first).substr(1)), std::string::npos) << page;
    EXPECT_NE(text.find("line " + std::to_string(1000 + last).substr(1)), std::string::npos) << page;
    if (last < 200) {
      // The line after the page's last must appear on a later page.
      EXPECT_EQ(text.find("line " + std::to_string(1001 + last).substr(1)), std::string::npos) << page;
    }
  }
}

TEST_F(PrintTest, ColumnSelectionPrintsEachLinesColumnsAtTheLeftMargin) {
  edit_.SetText("abcdefgh\nijklmnop\nqrstuvwx\n");
  edit_.SetSelectionMode(smColumn);
  edit_.SetBlock(TPoint{3, 1}, TPoint{6, 3});
  options_.SelectedOnly = true;
  header_.Clear();
  header_.AddObject("HEAD", PrintAlignmentObject(taLeftJustify));
  edit_.PrintText(nullptr, options_);
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(PdfText(pdf_)))
    if (!Trim(line).empty() && line.find("Page") == std::string::npos) lines.push_back(line);
  // The header and the three column pieces, nothing else.
  ASSERT_EQ(lines.size(), 4u);
  const size_t left = lines[0].find("HEAD");
  // Each piece starts where the header starts, at the left margin, not at its own column.
  EXPECT_EQ(lines[1].find("cde"), left);
  EXPECT_EQ(lines[2].find("klm"), left);
  EXPECT_EQ(lines[3].find("stu"), left);
  EXPECT_EQ(Trim(lines[1]), "cde");
}

// Each mode's selection prints exactly its characters: a line the selection does not reach stays off
// the page, also when the selection ends at the start of it.
TEST_F(PrintTest, SelectionPrintsOnlyTheSelectedCharactersInEachMode) {
  const struct {
    const char* name;
    TSelectionMode mode;
    TPoint begin, end;
    std::vector<std::string> expected;
  } cases[] = {
      {"stream ending at the start of a line", smNormal, {1, 2}, {1, 3}, {"bravo"}},
      {"stream over lines ending at the start of one", smNormal, {3, 1}, {1, 4}, {"pha", "bravo", "charlie"}},
      {"stream inside a line", smNormal, {2, 2}, {5, 2}, {"rav"}},
      {"stream over lines", smNormal, {3, 1}, {3, 3}, {"pha", "bravo", "ch"}},
      {"lines", smLine, {3, 2}, {2, 3}, {"bravo", "charlie"}},
      {"column block", smColumn, {2, 1}, {4, 3}, {"lp", "ra", "ha"}},
      {"column block drawn leftwards", smColumn, {4, 1}, {2, 3}, {"lp", "ra", "ha"}},
      {"column block drawn leftwards to column 1", smColumn, {3, 1}, {1, 2}, {"al", "br"}},
  };
  // Every case prints the same text, changing only the mode and block.
  edit_.SetText("alpha\nbravo\ncharlie\ndelta\n");
  header_.Clear();
  options_.SelectedOnly = true;
  for (const auto& c : cases) {
    edit_.SetSelectionMode(c.mode);
    // "column block drawn leftwards to column 1" runs from column 3 back to column 1 over two
    // lines, giving "al" and "br".
    edit_.SetBlock(c.begin, c.end);
    edit_.PrintText(nullptr, options_);
    EXPECT_EQ(TextLines(pdf_), c.expected) << c.name;
  }
}

// A print range starts at its first column on its first line and ends at its last column on its last.
TEST_F(PrintTest, PrintRangePrintsItsLinesFromItsFirstToItsLastColumn) {
  edit_.SetText("alpha\nbravo\ncharlie\ndelta\necho\n");
  header_.Clear();
  options_.PrintRange = TRect{2, 2, 3, 4};
  edit_.PrintText(nullptr, options_);
  EXPECT_EQ(TextLines(pdf_), (std::vector<std::string>{"ravo", "charlie", "del"}));
}

TEST_F(PrintTest, SelectedOnlyWithoutSelectionPrintsNothingAndFiresNoEvent) {
  SetLines(3);
  options_.SelectedOnly = true;
  // Without a selection the print returns before prsBegin, opens no job and writes no file.
  edit_.PrintText(nullptr, options_);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintTest, AbortAtBeginGivesNoPageAndOneEnd) {
  SetLines(3);
  corvane::test::WriteFile(pdf_, "an earlier file");
  // Aborting at prsBegin still sends prsEnd, starts no page and leaves the earlier file as it was.
  abortAt_ = {prsBegin, 0};
  edit_.PrintText(nullptr, options_);
  EXPECT_EQ(events_, (std::vector<TStatusRecord>{{prsBegin, 0}, {prsEnd, 0}}));
  EXPECT_EQ(corvane::test::ReadFile(pdf_), "an earlier file");  // an aborted job writes no file
  EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrintTest, AbortAtPageTwoStartsNoFurtherPage) {
  SetLines(200);
  // Aborting at page 2 stops before page 3, leaves the page count at 2 and writes no file.
  abortAt_ = {prsNewPage, 2};
  edit_.PrintText(nullptr, options_);
  EXPECT_EQ(events_, (std::vector<TStatusRecord>{{prsBegin, 0}, {prsNewPage, 1}, {prsNewPage, 2}, {prsEnd, 0}}));
  EXPECT_EQ(Printer()->PageNumber(), 2);
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_TRUE(Printer()->Aborted());
}

// A PDF printed over an existing file is saved as any file is: the file keeps its owner and mode, and a
// link that another user planted in a sticky folder open to everyone is not followed.
TEST_F(PrintTest, APdfOverAnExistingFileKeepsItsOwnerAndRefusesAPlantedLink) {
  // Giving a file another owner needs root, so other users skip this test.
  if (::geteuid() != 0) SKIP_WITHOUT_ROOT("files of another owner, which only root can make");
  constexpr uid_t kNobody = 65534;
  SetLines(3);
  corvane::test::WriteFile(pdf_, "an earlier file");
  // The existing PDF belongs to another user and has mode 0640; printing over it must keep both.
  ASSERT_EQ(::chown(pdf_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(pdf_.c_str(), 0640), 0);
  edit_.PrintText(nullptr, options_);
  EXPECT_EQ(TextLines(pdf_).front(), "File: t.pl");
  struct stat info {};
  ASSERT_EQ(::stat(pdf_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  const std::string shared = dir_ + "/shared";
  std::filesystem::create_directories(shared);
  // Mode 01777 makes the folder writable by everyone with the sticky bit set.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string victim = dir_ + "/victim.rc";
  corvane::test::WriteFile(victim, "the user's settings");
  const std::string link = shared + "/report.pdf";
  std::filesystem::create_symlink(victim, link);
  // The link is owned by that other user, not by the one printing.
  ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
  Printer()->SetOutputFileName(link);
  // Printing to the link must raise EPrinter naming the refusal and leave the file behind the link
  // unchanged.
  try {
    edit_.PrintText(nullptr, options_);
    ADD_FAILURE() << "the planted link was followed";
  } catch (const EPrinter& e) {
    EXPECT_NE(e.Message.find("it is not followed"), std::string::npos) << e.Message;
  }
  EXPECT_TRUE(corvane::test::ReadFile(victim) == "the user's settings") << "the file behind the link was written";
  EXPECT_FALSE(Printer()->Printing());
}

// On a printer whose printable area starts 10 mm into the paper, margins of 0 print at that edge, and
// margins in millimetres count from the paper's edge.
TEST_F(PrintTest, MarginsCountFromThePaperEdgeAndStayAtLeastZero) {
  // Printer margins of 10 mm put the printable area 10 mm into the paper.
  QtPrinterOf(*Printer())->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  edit_.SetText("body\n");
  header_.Clear();
  header_.AddObject("HEAD", PrintAlignmentObject(taLeftJustify));
  footer_.Clear();
  const struct {
    TqzMarginUnits units;
    int left;
    double expectedPoints;
  } cases[] = {{muPixels, 0, 10 / 25.4 * 72}, {muMillimeters, 5, 10 / 25.4 * 72}, {muMillimeters, 30, 30 / 25.4 * 72},
               {muThousandthsOfInches, 1000, 72}};
  for (const auto& c : cases) {
    options_.MarginUnits = c.units;
    options_.Margins = TRect{c.left, 0, 0, 0};
    edit_.PrintText(nullptr, options_);
    // -bbox lists each word with its box in points; the xMin before ">HEAD<" belongs to that word.
    const std::string boxes = CommandOutput("pdftotext -bbox '" + pdf_ + "' -");
    const size_t word = boxes.find(">HEAD<");
    ASSERT_NE(word, std::string::npos) << boxes;
    const size_t at = boxes.rfind("xMin=\"", word);
    EXPECT_NEAR(std::stod(boxes.substr(at + 6)), c.expectedPoints, 2.0) << c.units << " " << c.left;
  }
}

class PrintHighlightTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Keywords print bold and red, so both the font list and the page's pixels can show the
    // highlighting.
    perl_.KeyAttri()->SetStyle(TFontStyles{fsBold});
    perl_.KeyAttri()->SetForeground(clRed);
    edit_.SetHighLighter(&perl_);
    edit_.SetText(std::string(20, '\n') + "print $x;\n");
    header_.Clear();
    footer_.Clear();
    options_.Highlight = true;
  }
  // Pixels of the first page, in the printer's colours, at 50 dots per inch.
  QImage Picture() {
    // Renders page 1 to a PNG in the test folder and returns the first PNG found there, or a null
    // image if none.
    CommandOutput("pdftoppm -r 50 -png -f 1 -l 1 '" + pdf_ + "' '" + dir_ + "/page'");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().extension() == ".png") return QImage(QString::fromStdString(entry.path().string()));
    return QImage();
  }
  // Counts every pixel of the image for which match returns true.
  static int PixelsWhere(const QImage& image, bool (*match)(const QColor&)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += match(image.pixelColor(x, y));
    return count;
  }
  static int RedPixels(const QImage& image) {
    // Strongly red: red above 150, green and blue below 100.
    return PixelsWhere(image, [](const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; });
  }
  static int DarkPixels(const QImage& image) {
    // Dark: all three channels below 100.
    return PixelsWhere(image, [](const QColor& c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; });
  }
  // What a check for something absent looks into: a printed page that holds the text.
  void ExpectPrintedText() {
    ASSERT_TRUE(std::filesystem::exists(pdf_));
    EXPECT_GE(PdfPages(pdf_), 1);
    EXPECT_NE(PdfText(pdf_).find("print $x;"), std::string::npos);
  }
  TZuzUderUze perl_{nullptr};
};

TEST_F(PrintHighlightTest, KeywordsPrintBoldAndInTheirColour) {
  edit_.PrintText(nullptr, options_);
  // pdffonts lists the PDF's fonts; a bold face there shows the keyword's style reached the page.
  const std::string fonts = CommandOutput("pdffonts '" + pdf_ + "'");
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  EXPECT_GT(RedPixels(Picture()), 0);
  EXPECT_NE(PdfText(pdf_).find("print $x;"), std::string::npos);
}

TEST_F(PrintHighlightTest, MonochromeKeepsStylesWithoutColour) {
  // Monochrome keeps bold and drops colour, so the page has dark pixels and no red ones.
  options_.Monochrome = true;
  edit_.PrintText(nullptr, options_);
  ExpectPrintedText();
  EXPECT_NE(CommandOutput("pdffonts '" + pdf_ + "'").find("Bold"), std::string::npos);
  const QImage page = Picture();
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(DarkPixels(page), 0);
  EXPECT_EQ(RedPixels(page), 0);
}

TEST_F(PrintHighlightTest, WithoutHighlightingNoBoldFont) {
  options_.Highlight = false;
  edit_.PrintText(nullptr, options_);
  ExpectPrintedText();
  const std::string fonts = CommandOutput("pdffonts '" + pdf_ + "'");
  EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;  // the font list was read
  // Without highlighting no bold face is embedded.
  EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
}

}  // namespace
