#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/MainWindow.h"
#include "common/TestFiles.h"
#include "editaddons/qzCompletionProposal.h"
#include "vcl/DateTimes.h"
#include "win/Shell.h"

using namespace Corvane;

namespace {

using Unit1Help = corvane::test::MainWindowTest;

// Every page a Help item opens is made by the build among the programs' files, and the item hands
// that page's path to the shell.
TEST_F(Unit1Help, EveryHelpItemOpensItsPageBesideTheProgram) {
  TForm1* form = Start();
  std::vector<TShellRequest> started;
  TShellHookScope hook([&](const TShellRequest& request) {
    started.push_back(request);
    return 33;
  });
  std::vector<std::pair<TMenuItem*, TMenuItem*>> items;
  for (int i = 0; i < form->PerlHelp1->Count(); ++i) items.emplace_back(form->PerlHelp1, form->PerlHelp1->Items(i));
  items.emplace_back(form->Help1, form->PerlLinks1);
  items.emplace_back(form->Help1, form->HotKeys1);
  ASSERT_EQ(items.size(), 28u);
  for (auto [menu, item] : items) {
    SCOPED_TRACE(item->Caption());
    started.clear();
    ASSERT_TRUE(Choose(menu, item));
    ASSERT_EQ(started.size(), 1u);
    const std::string page = ExtractFileName(started[0].File);
    const std::filesystem::path built = corvane::test::BuildDataFolder() / "help" / page;
    EXPECT_EQ(started[0].File, built.string());
    EXPECT_TRUE(std::filesystem::is_regular_file(built)) << page;
  }
  started.clear();
  ASSERT_TRUE(Choose(form->PerlHelp1, form->PerlHelp1->Items(2)));
  EXPECT_EQ(ExtractFileName(started.at(0).File), "perlhelpperlsyn.html");
  Press(Qt::Key_F1);
  EXPECT_EQ(ExtractFileName(started.at(1).File), "links.htm");
  for (TMenuItem* item : {form->Faq1, form->Homepage1, form->EmailSupport1}) ASSERT_TRUE(Choose(form->Help1, item));
  ASSERT_EQ(started.size(), 5u);
  EXPECT_EQ(started[2].File.rfind("https://", 0), 0u);
  EXPECT_EQ(started[3].File.rfind("https://", 0), 0u);
  EXPECT_EQ(started[4].File.rfind("mailto:", 0), 0u);
}

// Without a program to open it, a Help item says so instead of doing nothing.
TEST_F(Unit1Help, AnItemNoProgramOpensSaysSo) {
  TForm1* form = Start();
  TShellHookScope hook([](const TShellRequest&) { return SE_ERR_NOASSOC; });
  std::vector<TDialogRequest> asked;
  TDialogHookScope dialogs([&](TDialogRequest& r) {
    asked.push_back(r);
    return IDOK;
  });
  for (TMenuItem* item : {form->HotKeys1, form->Homepage1, form->EmailSupport1}) {
    SCOPED_TRACE(item->Caption());
    asked.clear();
    ASSERT_TRUE(Choose(form->Help1, item));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Caption, "Help");
    EXPECT_NE(asked[0].Text.find("no program on this system opens it"), std::string::npos) << asked[0].Text;
  }
}

// The page's rows as keys and command, the text read as the browser shows it.
std::multimap<std::string, std::string> PageRows(const std::filesystem::path& page) {
  std::ifstream in(page);
  std::stringstream html;
  html << in.rdbuf();
  const auto plain = [](std::string text) {
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
        text.replace(at, std::string(entity).size(), c);
    return text;
  };
  std::multimap<std::string, std::string> rows;
  const std::regex row("<tr><td>(.*?)</td><td>(.*?)</td></tr>");
  const std::string text = html.str();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
    rows.emplace(plain((*it)[1]), plain((*it)[2]));
  return rows;
}

bool HasRow(const std::multimap<std::string, std::string>& rows, const std::string& keys, const std::string& command) {
  const auto [first, last] = rows.equal_range(keys);
  for (auto it = first; it != last; ++it)
    if (it->second.find(command) != std::string::npos) return true;
  return false;
}

void ExpectMenuRows(const TMenuItem* item, const std::multimap<std::string, std::string>& rows) {
  for (int i = 0; i < item->Count(); ++i) {
    const TMenuItem* child = item->Items(i);
    if (child->ShortCut() != 0) {
      EXPECT_TRUE(HasRow(rows, ShortCutToText(child->ShortCut()), StripHotkey(child->Caption()))) << child->Caption();
    }
    ExpectMenuRows(child, rows);
  }
}

// The page the build made names every key of a window with the default settings: each menu item's
// short-cut (the quick inserts' too) and each binding of the editor's key table, so it cannot fall
// behind the program.
TEST_F(Unit1Help, TheHotKeysPageNamesEveryKeyOfTheWindow) {
  TForm1* form = Start();
  const auto rows = PageRows(corvane::test::BuildDataFolder() / "help" / "hotkeys.htm");
  ExpectMenuRows(form->MainMenu1->Items(), rows);
  EXPECT_TRUE(HasRow(rows, "Ctrl+3", "<html><head><title></title>"));
  TqzKeyStrokes* keys = form->Editor->Keystrokes();
  ASSERT_GT(keys->Count(), 0);
  for (int i = 0; i < keys->Count(); ++i) {
    const TqzKeyStroke* stroke = keys->Items(i);
    std::string text = ShortCutToText(stroke->GetShortCut());
    if (stroke->GetShortCut2() != 0) text += ", " + ShortCutToText(stroke->GetShortCut2());
    EXPECT_TRUE(HasRow(rows, text, "")) << text;
  }
  EXPECT_TRUE(HasRow(rows, ShortCutToText(form->Compl->ShortCut), ""));
  // A key the menus take before the editor says so.
  EXPECT_TRUE(HasRow(rows, "Ctrl+Z", "Edit > Undo"));
  EXPECT_TRUE(HasRow(rows, "Ctrl+N", "File > New"));
}

// The Perl help pages the build made, by file name.
std::map<std::string, std::string> PerlHelpPages() {
  std::map<std::string, std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(corvane::test::BuildDataFolder() / "help")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("perlhelp", 0) == 0 && entry.path().extension() == ".html")
      pages[name] = corvane::test::ReadFile(entry.path());
  }
  return pages;
}

// The targets of a page's links ("" for an anchor without one).
std::vector<std::string> LinkTargets(const std::string& html) {
  std::vector<std::string> targets;
  for (size_t at = html.find("<a"); at != std::string::npos; at = html.find("<a", at + 2)) {
    if (at + 2 >= html.size() || (html[at + 2] != '>' && html[at + 2] != ' ')) continue;  // <abbr>, <address>
    const size_t end = html.find('>', at);
    const std::string tag = html.substr(at, end - at);
    const size_t href = tag.find("href=\"");
    targets.push_back(href == std::string::npos ? "" : tag.substr(href + 6, tag.find('"', href + 6) - href - 6));
  }
  return targets;
}

// A reference to a Perl page that is made links to that page, at the section it names; any other
// reference is plain text: no link of the pages leads nowhere.
TEST(PerlHelpPages, ReferencesLinkToMadePagesAndOthersArePlainText) {
  const auto pages = PerlHelpPages();
  ASSERT_TRUE(pages.count("perlhelpperlfunc.html"));
  ASSERT_NE(pages.at("perlhelpperlfunc.html").find("Perl Functions by Category"), std::string::npos);
  const struct {
    const char* page;
    const char* holds;
  } cases[] = {
      {"perlhelpperlbot.html", "<a href=\"perlhelpperlootut.html\">perlootut</a>"},
      {"perlhelpperlbot.html", "<a href=\"perlhelpperlobj.html\">perlobj</a>"},
      {"perlhelpperlfunc.html", "<a href=\"perlhelpperlipc.html#SysV-IPC\">&quot;SysV IPC&quot; in perlipc</a>"},
      // pod2html names the item "open FILEHANDLE,MODE,EXPR"; a reference to "open" leads to the first one.
      {"perlhelpperldata.html", "<a href=\"perlhelpperlfunc.html#open-FILEHANDLE-MODE-EXPR\">&quot;open&quot; in perlfunc</a>"},
      {"perlhelpperlfunc.html", "(see perlport)"},                       // a page that is not made
      {"perlhelpperlfunc.html", "<code>$AUTOFLUSH</code> in English)"},  // a module
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(pages.count(c.page)) << c.page;
    EXPECT_NE(pages.at(c.page).find(c.holds), std::string::npos) << c.page << ": " << c.holds;
  }

  for (const auto& [name, html] : pages) {
    SCOPED_TRACE(name);
    for (const std::string& target : LinkTargets(html)) {
      ASSERT_FALSE(target.empty()) << "a link without a target";
      const bool outside = target.rfind("https://", 0) == 0 || target.rfind("http://", 0) == 0 || target.rfind("mailto:", 0) == 0;
      if (outside) continue;
      const size_t hash = target.find('#');
      const std::string file = hash == 0 ? name : target.substr(0, hash);
      ASSERT_TRUE(pages.count(file)) << target;
      if (hash != std::string::npos) {
        EXPECT_NE(pages.at(file).find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos) << target;
      }
    }
  }
}

TEST(Unit1HelpMail, TheSubjectNamesProductVersionAndBuildPercentEncoded) {
  const TDateTime date = EncodeDate(2026, 12, 10);
  const std::string link = SupportMailLink(date);
  std::string expectedDate;
  for (char c : DateToStr(date))
    expectedDate += c == '/' ? std::string("%2F") : c == ' ' ? std::string("%20") : std::string(1, c);
  EXPECT_EQ(link.substr(link.find('?')), "?subject=Ombrix%20Tarnwick%202.1%20%28build%20" + expectedDate + "%29");
}

}  // namespace
