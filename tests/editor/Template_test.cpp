/*
 * Tests the file template dialog opened from FileTemplate1, and the Load button it shares with the
 * Print Function dialog. OK stores the memo with CRLF line ends, and a new file then starts with
 * it. Default and Use current only fill the memo, and nothing is written until OK. Load reads a
 * file chosen through a dialog hook or typed into the real file dialog, and a cancelled choice
 * leaves the memo alone. The three other ways of ending the dialog write nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QMessageBox>
#include <QPlainTextEdit>

#include "common/EditorWindow.h"
#include "common/FileDialogInput.h"
#include "common/TestFiles.h"
#include "editor/Template.h"
#include "editor/Unit4.h"
#include "qt/QtSide.h"

using namespace Corvane;

namespace fs = std::filesystem;

namespace {

using corvane::test::Click;
using corvane::test::Retype;

class TemplateTest : public corvane::test::EditorWindowTest {
 protected:
  // Binds the base helper to the FileTemplate1 menu item.
  void WithDialog(const std::function<void(TTempltForm&)>& steps) {
    EditorWindowTest::WithDialog<TTempltForm>(form_->FileTemplate1, steps);
  }
};

TEST_F(TemplateTest, OkStoresTheEditedTemplateAndANewFileStartsWithIt) {
  WithDialog([](TTempltForm& d) {
    EXPECT_EQ(d.TemplateMemo->Text(), kDefaultFileTemplate);
    // The typed "\n" is stored as "\r\n", as the next check shows.
    Retype(d.TemplateMemo, "#!/usr/bin/perl -w\nuse strict;");
    Click(d.OkButton);
  });
  EXPECT_EQ(Stored("FileTemplate"), "#!/usr/bin/perl -w\r\nuse strict;");
  WithDialog([](TTempltForm& d) {
    EXPECT_EQ(d.TemplateMemo->Text(), "#!/usr/bin/perl -w\r\nuse strict;");
    Click(d.CancelButton);
  });
  // A new file begins with the stored template, so its second line is "use strict;".
  form_->New1Click(nullptr);
  EXPECT_EQ(form_->Editor->Lines()->Get(1), "use strict;");
}

TEST_F(TemplateTest, DefaultAndUseCurrentFillTheMemoAndOkStoresExactlyThat) {
  RegWriteString(kSettingsKey, "FileTemplate", "mine");
  WithDialog([](TTempltForm& d) {
    // Default fills only the memo. The setting still holds "mine" until OK writes the default.
    Click(d.DefaultButton);
    EXPECT_EQ(Stored("FileTemplate"), "mine");
    Click(d.OkButton);
  });
  EXPECT_EQ(Stored("FileTemplate"), kDefaultFileTemplate);

  // Use current copies the editor's text, CRLF included, into the memo.
  form_->Editor->SetText("line one\r\nline two");
  WithDialog([](TTempltForm& d) {
    Click(d.UseCurrentButton);
    EXPECT_EQ(d.TemplateMemo->Text(), "line one\r\nline two");
    Click(d.OkButton);
  });
  EXPECT_EQ(Stored("FileTemplate"), "line one\r\nline two");
}

TEST_F(TemplateTest, LoadReplacesTheMemoWithTheChosenFileAndCancellingChangesNothing) {
  const std::string file = dir_ + "/scripts/start.pl";
  corvane::test::WriteFile(file, "#!perl\nprint 1;\n");
  // The answers are used in order: the first Load gets the file, and the second gets "", which the
  // hook turns into IDCANCEL. Each call also checks the filter.
  std::vector<std::string> answers = {file, ""};
  TDialogHookScope hook([&](TDialogRequest& request) {
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    EXPECT_EQ(request.Filter, "Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi|All files|*.*");
    if (answer.empty()) return IDCANCEL;
    request.Value = answer;
    return IDOK;
  });
  WithDialog([](TTempltForm& d) {
    Click(d.LoadButton);
    // The file's "\n" shows as "\r\n", and its final newline is not in the memo.
    EXPECT_EQ(d.TemplateMemo->Text(), "#!perl\r\nprint 1;");
    Click(d.LoadButton);
    EXPECT_EQ(d.TemplateMemo->Text(), "#!perl\r\nprint 1;");
    Click(d.CancelButton);
  });
}

// Load... of the File Template and of Print Function reads a file as File > Open does: UTF-8 (with or
// without its mark) as its characters, other bytes through the code page; what the code page lacks reads
// as "?" and a box says so. The file is chosen by typing its name into the real dialog.
TEST_F(TemplateTest, LoadInBothDialogsReadsAFileAsOpenDoes) {
  // One file to load: its raw bytes, the memo text expected after Load, and whether a box about
  // lacking characters is expected.
  struct File {
    const char* name;
    std::string bytes;
    const char* shown;  // in the memo
    bool lacking;       // a box tells of characters the code page lacks
  };
  // The cases cover UTF-8 without and with its byte-order mark, a file in the code page's own
  // bytes, and UTF-8 with characters the code page lacks. In the last case each lacking character
  // reads as "?".
  const File files[] = {
      {"utf8.pl", "print \"Привет, Ёж\";\n", "print \"Привет, Ёж\";", false},
      {"mark.pl", "\xEF\xBB\xBFprint \"Привет\";\n", "print \"Привет\";", false},
      {"cp1251.pl", "print \"\xCF\xF0\xE8\xE2\xE5\xF2\";\n", "print \"Привет\";", false},
      {"wide.pl", "# ok\nprint \"Привет 中文\";\n", "# ok\nprint \"Привет ??\";", true},
  };
  // Arms the typed answer for the next file dialog. For a lacking file it also arms a handler that
  // records the box's text and presses Return. It then clicks Load, compares the memo, and cancels
  // so that nothing is stored.
  const auto loadInto = [&](TWinControl* memo, TButton* load, TButton* cancel, const File& f) {
    bool shown = false;
    corvane::test::TypeIntoNextFileDialog(f.name, shown);
    std::string box;
    if (f.lacking)
      corvane::test::WhenModalWidgetShown([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                                          [&box](QWidget* w) {
                                            box = static_cast<QMessageBox*>(w)->text().toStdString();
                                            QTest::keyClick(w, Qt::Key_Return);
                                          });
    Click(load);
    EXPECT_TRUE(shown);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(WidgetOf(memo))->toPlainText().toStdString(), f.shown);
    const std::string told = "Line 2 of \"wide.pl\" holds characters that the editor's code page (Windows-1251) "
                             "cannot show; they read as \"?\" here.";
    EXPECT_EQ(box, f.lacking ? told : "");
    Click(cancel);
  };
  // The dialogs start in the current folder: the files' own here.
  const fs::path before = fs::current_path();
  // The file dialog starts in the current folder, so typing the bare file name finds it there.
  fs::current_path(dir_ + "/scripts");
  // Its destructor puts the earlier folder back however the test body ends.
  struct Back {
    fs::path folder;
    ~Back() { fs::current_path(folder); }
  } back{before};
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    corvane::test::WriteFile(dir_ + "/scripts/" + f.name, f.bytes);
    // Each file is loaded into both dialogs, the template memo and the Print Function memo.
    WithDialog([&](TTempltForm& d) { loadInto(d.TemplateMemo, d.LoadButton, d.CancelButton, f); });
    EditorWindowTest::WithDialog<TForm4>(
        form_->PrintFunction1, [&](TForm4& d) { loadInto(d.Memo1, d.LoadButton, d.CancelButton, f); });
  }
}

TEST_F(TemplateTest, CancelTheCloseBoxAndEscStoreNothing) {
  const std::vector<std::pair<const char*, std::function<void(TTempltForm&)>>> endings = {
      {"Cancel", [](TTempltForm& d) { Click(d.CancelButton); }},
      {"close box", [](TTempltForm& d) { WidgetOf(&d)->close(); }},
      {"Esc", [](TTempltForm& d) { QTest::keyClick(WidgetOf(&d), Qt::Key_Escape); }},
  };
  for (const auto& [name, end] : endings) {
    WithDialog([&](TTempltForm& d) {
      Retype(d.TemplateMemo, "changed");
      end(d);
    });
    // For all three endings, the template setting stays unwritten.
    EXPECT_EQ(Stored("FileTemplate"), "<none>") << name;
  }
}

}  // namespace
