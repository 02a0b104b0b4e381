/*
 * Tests the HTML exporter at three levels: single tokens through Markup and EncodeHtmlEntities,
 * whole pages from a TqzCustomEdit through ExportLines, and the clipboard's "HTML Format" through
 * CopyToClipboard. Fixtures declare the highlighter before the editor, so the editor is destroyed
 * first while the highlighter it points to still exists. Tests that swap in a local Perl
 * highlighter put the fixture's one back before returning. Outputs are compared as exact strings,
 * and the golden tests compare whole pages with files read from the folder named by
 * CORVANE_TEST_DATA.
 */
#include "editaddons/qzHtmlExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/BrowserText.h"
#include "common/TestApp.h"
#include "editctl/qzCustomEdit.h"
#include "highlight/ZuzUderUze.h"
#include "highlight/qzGeneralSyn.h"
#include "vcl/Application.h"
#include "vcl/Clipbrd.h"
#include "vcl/CodePage.h"

namespace {

// The token markup alone: an exporter that never ran an export.
std::string Markup(TqzHtmlExport& exporter, const std::string& text, TqzHighLightAttributes* attribute, bool encode,
                   bool isSpace) {
  // Clear comes first because the exporter is reused across cases; without it each result would
  // also hold every earlier token.
  exporter.Clear();
  exporter.ExportToken(text, attribute, encode, isSpace);
  return exporter.Output();
}

// The expected strings show the token rules: colours equal to the exporter's defaults (black text,
// white background) add no tag, and a colour value's low byte is the first hex pair, so 0x102030
// is written as #302010.
TEST(HtmlExportToken, WrapsTheTextInTheTagsItsAttributeNeeds) {
  TqzHtmlExport exporter(nullptr);
  TqzHighLightAttributes plain("Plain");
  plain.SetForeground(clBlack);
  plain.SetBackground(clWhite);
  TqzHighLightAttributes red("Red");
  red.SetForeground(clRed);
  red.SetBackground(clWhite);
  TqzHighLightAttributes styled("Styled");
  styled.SetForeground(clBlack);
  styled.SetStyle({fsStrikeOut, fsBold, fsUnderline, fsItalic});
  TqzHighLightAttributes shaded("Shaded");
  shaded.SetForeground(clBlack);
  shaded.SetBackground(0x102030);
  // With UseBackground on, its lack of colours shows as white on white in the last case.
  TqzHighLightAttributes uncoloured("None");  // no colours of its own

  struct TokenCase {
    bool UseBackground;
    std::string Text;
    TqzHighLightAttributes* Attribute;
    bool Encode;
    bool IsSpace;
    std::string Expected;
  };
  // The first two cases pass no attribute and an empty text: the token then stands for the line
  // break.
  const std::vector<TokenCase> cases = {
      {false, "", nullptr, false, false, "\r\n"},
      {true, "", nullptr, true, true, "\r\n"},
      {false, "x", &plain, false, false, "x"},
      {false, "x", &red, false, false, "<font color=\"#FF0000\">x</font>"},
      {false, "  ", &red, false, true, "  "},  // blanks never get a font tag
      {false, "a<b", &plain, true, false, "a&lt;b"},
      {false, "a<b", &plain, false, false, "a&lt;b"},  // encoded even when the highlighter does not ask
      {false, "s", &styled, false, false, "<b><i><u><strike>s</strike></u></i></b>"},
      {false, "x", &shaded, false, false, "x"},  // without UseBackground no span at all
      {true, "x", &shaded, false, false, "<span style=\"background-color: #302010\">x</span>"},
      {true, "x", &plain, false, false, "x"},
      {true, "x", &uncoloured, false, false,
       "<span style=\"background-color: #FFFFFF\"><font color=\"#FFFFFF\">x</font></span>"},
  };
  for (const TokenCase& c : cases) {
    // UseBackground is set per case on the same exporter, so every case states it rather than
    // inheriting the previous one.
    exporter.UseBackground = c.UseBackground;
    EXPECT_EQ(Markup(exporter, c.Text, c.Attribute, c.Encode, c.IsSpace), c.Expected) << c.Text;
  }
}

// The markup characters become entities, and every byte past ASCII the reference to the character it
// is in the code page: the page is ASCII, whatever character set a browser takes it for.
TEST(HtmlExportToken, WritesEveryCharacterAsTheOneItIsInTheCodePage) {
  // The numeric references are what the code page maps each byte to; the output holds only ASCII.
  struct Case {
    TAnsiCodePage codePage;
    std::string text;
    std::string encoded;
  };
  // Bytes below 0x80 other than the four markup characters pass through unchanged, the apostrophe,
  // tab, DEL and 0x01 included.
  const Case cases[] = {
      {TAnsiCodePage::cp1251, "\"&<>", "&quot;&amp;&lt;&gt;"},
      {TAnsiCodePage::cp1251, "\xC0\xCF\xFF\xA8\xB8", "&#1040;&#1055;&#1103;&#1025;&#1105;"},  // А П я Ё ё
      {TAnsiCodePage::cp1251, "\xA9\x88\xB9", "&#169;&#8364;&#8470;"},                          // © € №
      {TAnsiCodePage::cp1251, "\x98", "&#65533;"},  // the one byte with no character
      {TAnsiCodePage::cp1252, "caf\xE9 \x80", "caf&#233; &#8364;"},
      {TAnsiCodePage::koi8r, "\xE1\xC1", "&#1040;&#1072;"},
      {TAnsiCodePage::cp1251, "'x'\t\x7F\x01", "'x'\t\x7F\x01"},
  };
  // The process-wide code page is saved and restored so later tests run under the one they started
  // with; EXPECT failures do not stop the loop, so the restore always runs.
  const TAnsiCodePage saved = GetACP();
  for (const Case& c : cases) {
    SetACP(c.codePage);
    EXPECT_EQ(EncodeHtmlEntities(c.text), c.encoded) << CodePageName(c.codePage);
  }
  SetACP(saved);
}

// The desktop's window colour (what clWindow stands for) set to a known value while it lives.
class TWindowColour {
 public:
  // The saved palette is taken in the member initialiser, which runs before the body, so the
  // QApplication has to be ensured inside ApplicationPalette rather than in the constructor.
  explicit TWindowColour(const QColor& colour) : saved_(ApplicationPalette()) {
    QPalette changed(saved_);
    changed.setColor(QPalette::Base, colour);
    QApplication::setPalette(changed);
  }
  ~TWindowColour() { QApplication::setPalette(saved_); }
  // Copying is deleted so the saved palette is put back by one destructor only.
  TWindowColour(const TWindowColour&) = delete;
  TWindowColour& operator=(const TWindowColour&) = delete;

 private:
  static QPalette ApplicationPalette() {
    corvane::test::EnsureApplication();
    return QApplication::palette();
  }
  const QPalette saved_;
};

TEST(HtmlExportColours, SystemColoursResolveAndResetTheOtherColour) {
  EXPECT_EQ(HtmlColorText(clRed), "\"#FF0000\"");
  // Worked example: 0x123456 has red 0x56, green 0x34, blue 0x12, hence #563412.
  EXPECT_EQ(HtmlColorText(0x123456), "\"#563412\"");
  {
    const TWindowColour desktop(QColor(0x10, 0x20, 0x30));
    // The system colour is resolved against the palette at the moment of the call, which
    // TWindowColour has just set.
    EXPECT_EQ(HtmlColorText(clWindow), "\"#102030\"");
  }

  TqzHtmlExport exporter(nullptr);
  EXPECT_EQ(exporter.BackGround(), clWhite);
  EXPECT_EQ(exporter.PlainText(), clBlack);
  exporter.SetPlainText(clNavy);
  // The assertions require each pair of calls, the second naming a system colour, to leave both
  // colours at their defaults of white background and black text.
  exporter.SetBackGround(clWindow);
  EXPECT_EQ(exporter.BackGround(), clWhite);
  EXPECT_EQ(exporter.PlainText(), clBlack);
  exporter.SetBackGround(clYellow);
  exporter.SetPlainText(clWindowText);
  EXPECT_EQ(exporter.BackGround(), clWhite);
  EXPECT_EQ(exporter.PlainText(), clBlack);
}

class HtmlExport : public testing::Test {
 protected:
  void SetUp() override {
    corvane::test::EnsureApplication();
    edit = std::make_unique<TqzCustomEdit>(nullptr);
    // The editor gets its window handle before text and highlighter are set on it.
    edit->HandleNeeded();
    edit->SetHighLighter(&highlighter);
    edit->SetText("a<b\r\n");
    // Plain attributes, so the token output is the text alone.
    for (int i = 0; i < highlighter.GetAttributeCount(); ++i) {
      highlighter.GetAttribute(i)->SetForeground(clBlack);
      highlighter.GetAttribute(i)->SetStyle({});
    }
  }
  std::string FontFace() const { return edit->Font()->Name(); }

  // Declaration order matters: members are destroyed in reverse, so edit goes before the
  // highlighter and exporter it may still refer to.
  TqzGeneralSyn highlighter{nullptr};
  TqzHtmlExport exporter{nullptr};
  std::unique_ptr<TqzCustomEdit> edit;
};

TEST_F(HtmlExport, FileDocumentAndFragment) {
  exporter.SetTitle("T");
  exporter.Generator = "G";
  exporter.SetPlainText(clNavy);
  exporter.SetBackGround(clYellow);
  // Attributes are given the same navy as the plain text, so no font tags appear and the tokens
  // stay "a&lt;b\r\n".
  for (int i = 0; i < highlighter.GetAttributeCount(); ++i) highlighter.GetAttribute(i)->SetForeground(clNavy);
  exporter.ExportLines(1, 1, &highlighter, edit.get());
  const std::string tokens = "a&lt;b\r\n";
  EXPECT_EQ(exporter.GetData(),
            "<html>\r\n<head>\r\n<title>T</title>\r\n<meta name=\"Generator\" content=\"G\">\r\n</head>\r\n\r\n"
            "<body text=\"#000080\" bgcolor=\"#FFFF00\">\r\n<code><pre>\r\n<font size=2 face=\"" +
                FontFace() + "\">" + tokens + "</font>\r\n</pre></code>\r\n</body>\r\n</html>");

  exporter.CreateHTMLFragment = true;
  exporter.FontSize = fs07;
  exporter.ExportLines(2, 1, &highlighter, edit.get());  // no lines: header and footer only
  EXPECT_EQ(exporter.GetData(), "<code><pre>\r\n<font size=6 face=\"" + FontFace() + "\"></font>\r\n</pre></code>\r\n");
}

// The text a browser shows for the token output: tags dropped, the exporter's entities decoded.
std::string ShownText(const std::string& html) {
  // Only these four entities are decoded, so ShownText suits pages whose text is plain ASCII;
  // numeric references are left as they are.
  const std::pair<const char*, char> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
  std::string shown;
  for (size_t i = 0; i < html.size();) {
    // A tag is skipped whole, from "<" to the next ">".
    if (html[i] == '<') {
      i = html.find('>', i) + 1;
      continue;
    }
    bool decoded = false;
    for (const auto& [entity, byte] : entities)
      if (html.compare(i, std::strlen(entity), entity) == 0) {
        shown += byte;
        i += std::strlen(entity);
        decoded = true;
        break;
      }
    if (!decoded) shown += html[i++];
  }
  return shown;
}

// Each line is a Perl line whose tokens contain markup characters or NUL bytes; the string
// literals built with the s suffix keep their embedded NULs.
TEST_F(HtmlExport, EveryTokenAndEveryByteOfAPerlLineComesBack) {
  TZuzUderUze perl(nullptr);
  edit->SetHighLighter(&perl);
  using namespace std::string_literals;
  const std::string lines[] = {
      R"(print $<, $>, $&, $", "<b>";)",  // variables whose names are markup characters
      "my $a = \"x\0<y\"; # z\0\0w"s,  // NUL bytes inside a line
      "\0"s,
  };
  for (const std::string& line : lines) {
    edit->SetText(line);
    exporter.CreateHTMLFragment = true;
    exporter.ExportLines(1, 1, &perl, edit.get());
    const std::string data = exporter.GetData();
    const std::string head = "face=\"" + FontFace() + "\">";
    // The token part starts right after the wrapper's font tag, whose face attribute holds the
    // editor's font name.
    const size_t begin = data.find(head) + head.size();
    // rfind finds the wrapper's closing tag, not a closing font tag of a coloured token inside.
    const size_t end = data.rfind("</font>\r\n</pre>");
    ASSERT_NE(end, std::string::npos);
    // The exported line ends with a line break, hence line plus "\r\n".
    EXPECT_EQ(ShownText(data.substr(begin, end - begin)), line + "\r\n") << data;
  }
  // The local perl is destroyed before the fixture's editor, so the editor must stop pointing at
  // it first.
  edit->SetHighLighter(&highlighter);
}

// A page names no character set, so a browser takes it for whatever it assumes; a Russian comment and
// string read back as they are in the editor all the same.
TEST_F(HtmlExport, RussianTextReadsBackWhateverCharacterSetABrowserAssumes) {
  TZuzUderUze perl(nullptr);
  edit->SetHighLighter(&perl);
  edit->SetText("# \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\nprint \"\xB8\xE6 \xB9 \x88\";");
  // Both lines go out as full pages with no charset declared; every kAssumedCharsets entry must
  // decode them to the same text because only ASCII and numeric references are written.
  exporter.ExportLines(1, 2, &perl, edit.get());
  for (const auto charset : corvane::test::kAssumedCharsets) {
    const std::string shown = corvane::test::BrowserText(exporter.GetData(), charset);
    EXPECT_NE(shown.find("# Привет, мир!\nprint \"ёж № €\";"), std::string::npos) << shown;
  }
  edit->SetHighLighter(&highlighter);
}

// Title and Generator are encoded like text, so a value containing "</title>" or quotes stays
// inside its element or attribute.
TEST_F(HtmlExport, TitleAndGeneratorCannotBreakTheHead) {
  exporter.SetTitle("a</title>");
  exporter.Generator = "\"x\"";
  exporter.ExportLines(1, 1, &highlighter, edit.get());
  EXPECT_NE(exporter.GetData().find("<title>a&lt;/title&gt;</title>"), std::string::npos);
  EXPECT_NE(exporter.GetData().find("content=\"&quot;x&quot;\""), std::string::npos);
}

TEST_F(HtmlExport, UseBackgroundTakesTheEditorsColour) {
  const TWindowColour desktop(QColor(0x10, 0x20, 0x30));
  exporter.UseBackground = true;
  // clWindow resolves to the colour TWindowColour set, so the page shows #102030 while the
  // exporter keeps clWindow itself.
  edit->SetColor(clWindow);
  exporter.ExportLines(1, 1, &highlighter, edit.get());
  EXPECT_EQ(exporter.BackGround(), clWindow);  // kept as the system colour
  EXPECT_NE(exporter.GetData().find("bgcolor=\"#102030\""), std::string::npos) << exporter.GetData();
}

// The description block's offsets, read back from the clipboard data.
struct ClipboardOffsets {
  size_t StartHtml, EndHtml, StartFragment, EndFragment;
};

// Each offset is read as the ten characters after "Name:"; a missing name yields npos.
ClipboardOffsets ReadOffsets(const std::string& data) {
  const auto number = [&data](const std::string& name) {
    const size_t at = data.find(name + ":");
    return at == std::string::npos ? std::string::npos : std::stoul(data.substr(at + name.size() + 1, 10));
  };
  return {number("StartHTML"), number("EndHTML"), number("StartFragment"), number("EndFragment")};
}

// Both the full page and the fragment form are checked, each read from the "HTML Format" data.
TEST_F(HtmlExport, ClipboardFormOffsetsPointAtItsParts) {
  edit->SetText("x<y\r\nz");
  for (bool fragment : {false, true}) {
    exporter.CreateHTMLFragment = fragment;
    edit->SelectAll();
    exporter.CopyToClipboard(edit.get(), &highlighter);
    const UINT format = RegisterClipboardFormat("HTML Format");
    ASSERT_TRUE(Clipboard()->HasFormat(format));
    const std::string data = Clipboard()->GetFormatData(format);
    ASSERT_FALSE(data.empty());
    // The clipboard data ends in a NUL, which is cut off before the offsets are compared with the
    // length.
    ASSERT_EQ(data.back(), '\0');
    const std::string html = data.substr(0, data.size() - 1);
    const ClipboardOffsets at = ReadOffsets(html);
    // Tokens "x&lt;y\r\nz" are 9 bytes, so in the fragment form EndFragment is 158 and EndHTML
    // 176.
    const std::string tokens = "x&lt;y\r\nz";
    const size_t size = tokens.size();
    EXPECT_EQ(html.substr(0, 13), "Version:0.9\r\n");
    // 105 is the length of the description block beginning "Version:0.9\r\n", so the page begins
    // right after it.
    EXPECT_EQ(at.StartHtml, 105u);
    // Worked numbers: in the fragment form the page opens with the 20-byte StartFragment marker,
    // 105 + 20 = 125; fragment length is 11 + 9 + 13 = 33, giving EndFragment 158, and the 18-byte
    // end marker gives EndHTML 176.
    EXPECT_EQ(at.StartFragment, fragment ? 125u : 152u);
    EXPECT_EQ(at.EndFragment, size + (fragment ? 149u : 176u));
    EXPECT_EQ(at.EndHtml, size + (fragment ? 167u : 210u));
    // EndHTML must equal the data length without the NUL: the page ends at the last byte.
    EXPECT_EQ(at.EndHtml, html.size());
    EXPECT_EQ(html.substr(at.StartFragment - 20, 20), "<!--StartFragment-->");
    EXPECT_EQ(html.substr(at.StartFragment, at.EndFragment - at.StartFragment),
              "<code><pre>" + tokens + "</pre></code>");
    EXPECT_EQ(html.substr(at.EndFragment, 18), "<!--EndFragment-->");
    EXPECT_EQ(html.substr(at.StartHtml, fragment ? 6 : 8), fragment ? "<!--St" : "<html>\r\n");
    // After the copy the exporter's own output is expected to be empty.
    EXPECT_EQ(exporter.Output(), "");
  }
}

TEST_F(HtmlExport, AFileExportAfterAClipboardCopyGetsTheFileForm) {
  edit->SelectAll();
  exporter.CopyToClipboard(edit.get(), &highlighter);
  exporter.ExportLines(1, 1, &highlighter, edit.get());
  // rfind with position 0 checks a prefix: the export after a copy must start with the full
  // document head, not the clipboard form.
  EXPECT_EQ(exporter.GetData().rfind("<html>\r\n<head>\r\n<title>", 0), 0u);
}

TEST_F(HtmlExport, SavesTheDocumentToAFile) {
  const std::string folder = corvane::test::MakeTempDir("corvane-html");
  const std::string file = folder + "/page.htm";
  exporter.ExportLines(1, 1, &highlighter, edit.get());
  exporter.SaveToFile(file);
  // Same size as GetData means the file holds the page byte for byte, with no added line ends or
  // encoding.
  EXPECT_EQ(std::filesystem::file_size(file), exporter.GetData().size());
  // A file in a folder that does not exist cannot be created, and SaveToFile reports that as
  // EFCreateError.
  EXPECT_THROW(exporter.SaveToFile(folder + "/missing/page.htm"), EFCreateError);
  std::filesystem::remove_all(folder);
}

// A Perl sample holding every kind of token, entity bytes, NUL bytes and blank lines, exported in the
// main window's colours and in others, against pages kept beside it: the whole output, byte for byte.
class HtmlExportGolden : public testing::Test {
 protected:
  static std::string DataFile(const std::string& name) {
    // The golden files live under the folder named by CORVANE_TEST_DATA, which has to be set for
    // these tests.
    return std::string(std::getenv("CORVANE_TEST_DATA")) + "/html-export/" + name;
  }
  static std::string ReadFile(const std::string& path) {
    // Binary mode keeps the "\r\n" line ends, so pages are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetUp() override {
    corvane::test::EnsureApplication();
    edit = std::make_unique<TqzCustomEdit>(nullptr);
    edit->HandleNeeded();
    // A fixed font name makes the face attribute in the kept pages independent of the desktop.
    edit->Font()->SetName("Courier New");
    edit->SetHighLighter(perl.get());
    TStringStream sample(ReadFile(DataFile("sample.pl")));
    edit->Lines()->LoadFromStream(&sample);
    exporter.SetTitle("sample.pl");
    exporter.Generator = "Ombrix Tarnwick";
  }
  // Where the page first differs from the kept one, with what follows there on both sides.
  static void ExpectPage(const std::string& page, const std::string& golden) {
    const std::string expected = ReadFile(DataFile(golden));
    ASSERT_FALSE(expected.empty()) << golden;
    // std::mismatch over both ranges stops at the first differing byte or at the end of the
    // shorter one.
    const auto diverge = std::mismatch(page.begin(), page.end(), expected.begin(), expected.end());
    const size_t at = static_cast<size_t>(diverge.first - page.begin());
    // Sizes are compared separately, since a page that is a prefix of the kept one differs only in
    // length.
    EXPECT_EQ(page.size(), expected.size()) << golden;
    // Eighty bytes from the first difference on both sides make the failure message show where the
    // pages part.
    EXPECT_EQ(page.substr(at, 80), expected.substr(at, 80)) << golden << " differs at byte " << at;
  }

  // Declared before edit so the editor is destroyed while this highlighter still exists.
  std::unique_ptr<TZuzUderUze> perl{CreatePerlColorScheme(nullptr, TPerlColorScheme::StandardSyntax)};
  std::unique_ptr<TqzCustomEdit> edit;
  TqzHtmlExport exporter{nullptr};
};

TEST_F(HtmlExportGolden, MainWindowColoursGiveTheKeptDocument) {
  exporter.ExportLines(1, edit->LineCount(), perl.get(), edit.get());
  ExpectPage(exporter.GetData(), "standard.htm");
}

TEST_F(HtmlExportGolden, AStreamedExportWritesTheKeptDocument) {
  TStringStream stream;
  // The streamed export must write exactly what ExportLines gives through GetData.
  exporter.ExportLinesToStream(1, edit->LineCount(), perl.get(), edit.get(), stream);
  ExpectPage(stream.DataString(), "standard.htm");
}

TEST_F(HtmlExportGolden, ANewColourSchemeShowsInTheNextExport) {
  exporter.ExportLines(1, edit->LineCount(), perl.get(), edit.get());
  const std::string purple = "<font color=\"#800080\">";
  // The standard scheme has no purple tokens, so the later find proves the exporter took the new
  // scheme instead of colours from the first export.
  EXPECT_EQ(exporter.GetData().find(purple), std::string::npos);
  ApplyPerlColorScheme(perl.get(), TPerlColorScheme::VizuviZozaze);
  exporter.ExportLines(1, edit->LineCount(), perl.get(), edit.get());
  EXPECT_NE(exporter.GetData().find(purple + "&quot;caf&#1081;"), std::string::npos);
}

TEST_F(HtmlExportGolden, BackgroundsAndStylesGiveTheKeptFragment) {
  ApplyPerlColorScheme(perl.get(), TPerlColorScheme::VizuviZozaze);
  // Each of these changes exercises a different token path: a background span, combined styles, a
  // colourless number and background on blanks.
  perl->StringAttri()->SetBackground(0xE0FFE0);
  perl->SymbolAttri()->SetStyle({fsUnderline, fsStrikeOut});
  perl->NumberAttri()->SetForeground(clNone);
  perl->SpaceAttri()->SetBackground(0x202020);
  edit->SetColor(0xF0F0F0);
  exporter.UseBackground = true;
  exporter.CreateHTMLFragment = true;
  exporter.FontSize = fs05;
  exporter.ExportLines(1, edit->LineCount(), perl.get(), edit.get());
  ExpectPage(exporter.GetData(), "background-fragment.htm");
}

TEST_F(HtmlExportGolden, ASelectionGivesTheKeptClipboardData) {
  edit->SetBlockBegin(TPoint{3, 2});
  edit->SetBlockEnd(TPoint{5, 26});
  exporter.CopyToClipboard(edit.get(), perl.get());
  ExpectPage(Clipboard()->GetFormatData(RegisterClipboardFormat("HTML Format")), "clipboard.txt");
}

TEST(HtmlExportKind, NamesItsFormatAndSharesOneInstance) {
  corvane::test::EnsureApplication();
  TqzHtmlExport exporter(nullptr);
  EXPECT_EQ(exporter.GetFormatName(), "HTML");
  EXPECT_EQ(exporter.GetExporterName(), "HTML");
  EXPECT_EQ(exporter.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
  // The format id is expected to match one registered under a lowercase spelling of the name.
  EXPECT_EQ(exporter.GetClipboardFormat(), RegisterClipboardFormat("html format"));
  EXPECT_TRUE(IsExporterClassRegistered(&CreateExporterOf<TqzHtmlExport>));

  TqzHtmlExport* shared = exporter.GetSharedInstance();
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(shared, &exporter);
  EXPECT_EQ(shared->GetSharedInstance(), shared);
  // The shared instance is deleted through the raw pointer; after that GetSharedInstance is
  // expected to build a new one owned by Application.
  delete shared;  // freeing it clears the shared reference, so the next call makes a new one
  TqzHtmlExport* again = exporter.GetSharedInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Owner(), Application);
}

}  // namespace
