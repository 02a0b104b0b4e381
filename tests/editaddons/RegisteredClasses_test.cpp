// This program names no highlighter or exporter class: what the class lists hold here is what those
// units registered as they started, which they must do in every program that links their library,
// whether the program uses the class or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandOutput.h"
#include "common/MissingTool.h"
#include "common/TestPrograms.h"
#include "highlight/qzHighlighter.h"

namespace {

TEST(RegisteredClasses, TheHighlighterListHoldsEveryHighlighterOfTheLibrary) {
  std::vector<std::string> languages;
  for (int i = 0; i < HighlighterList().Count(); ++i) {
    const std::unique_ptr<TqzCustomHighLighter> highlighter(HighlighterList().Items(i)(nullptr));
    languages.push_back(highlighter->GetLanguageName());
  }
  std::ranges::sort(languages);
  EXPECT_EQ(languages, (std::vector<std::string>{"General", "Perl"}));
}

// Nothing enumerates the exporter list, so the programs are looked into: a unit whose code a program
// holds has registered its class there as the program started.
TEST(RegisteredClasses, ProgramsHoldEveryUnitThatRegistersAClass) {
  if (corvane::test::CommandOutput("command -v nm").empty()) SKIP_WITHOUT_TOOL("nm (binutils)");
  struct Case {
    std::string program;
    std::string constructor;
  };
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string shipped = corvane::test::ShippedProgram("Corvane").toStdString();
  const std::vector<Case> cases{
      {self, "TqzHtmlExport::TqzHtmlExport(TComponent*)"},
      {shipped, "TqzHtmlExport::TqzHtmlExport(TComponent*)"},
      {shipped, "TqzGeneralSyn::TqzGeneralSyn(TComponent*)"},
      {shipped, "TZuzUderUze::TZuzUderUze(TComponent*)"},
  };
  for (const Case& c : cases) {
    const std::string symbols = corvane::test::CommandOutput("nm -C --defined-only '" + c.program + "'");
    EXPECT_NE(symbols.find(c.constructor), std::string::npos) << c.program << " lacks " << c.constructor;
  }
}

}  // namespace
