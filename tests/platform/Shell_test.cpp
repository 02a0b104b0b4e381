/*
 * Checks the shell layer that turns Windows-style launching into desktop actions. Documents and
 * URLs go through QDesktopServices, which the fixture points at a UrlCatcher that only records
 * each URL. Programs run as real processes whose scripts write what they received to files the
 * test polls for. Names from HostileNames and non-ASCII names are pushed down both routes to check
 * they arrive byte for byte. Further tests check how the plain-text editor command is chosen from
 * a private set of desktop entries, how the program-name suffix is dropped, and which folders
 * stand in for the system folders.
 */
#include "win/Shell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/ArgvRecorder.h"
#include "common/DesktopFolders.h"
#include "common/HostileNames.h"
#include "common/TempRegistry.h"
#include "common/TestApp.h"
#include "common/TestFiles.h"
#include "support/RegTools.h"
#include "vcl/Kernel.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
using corvane::test::EnsureApplication;
using corvane::test::PumpUntil;

// Stands in for the desktop's handlers, so no browser or viewer starts.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Encoded URLs in the order they arrived; tests compare the whole vector, so both order and
  // count matter.
  std::vector<std::string> opened;
 public slots:
  // QDesktopServices calls this slot by the name "Open" given in SetUp, so the two must stay in
  // step.
  void Open(const QUrl& url) { opened.push_back(url.toEncoded().toStdString()); }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    // Registered before each test and removed in TearDown, so no URL reaches a real handler and no
    // handler points at a destroyed catcher.
    for (const char* scheme : {"http", "mailto", "file"}) QDesktopServices::setUrlHandler(scheme, &catcher_, "Open");
  }
  void TearDown() override {
    for (const char* scheme : {"http", "mailto", "file"}) QDesktopServices::unsetUrlHandler(scheme);
    fs::remove_all(folder_);
  }
  UrlCatcher catcher_;
  // Each fixture gets a fresh folder, which TearDown removes with everything written into it.
  std::string folder_ = corvane::test::MakeTempDir("corvane-shell");
};

TEST_F(ShellTest, DocumentsAndLinksGoToTheDesktopsHandler) {
  const std::string document = folder_ + "/page.htm";
  std::ofstream(document) << "<html></html>";
  EXPECT_GT(ShellExecute(nullptr, "open", document, {}, "", 1), 32);
  EXPECT_TRUE(ShellOpen("http://127.0.0.1/faq"));
  EXPECT_TRUE(ShellOpen("mailto:someone@example.org?subject=Ombrix%20Tarnwick"));
  EXPECT_EQ(catcher_.opened, (std::vector<std::string>{"file://" + document, "http://127.0.0.1/faq",
                                                       "mailto:someone@example.org?subject=Ombrix%20Tarnwick"}));
  // Both a missing document and an empty name give SE_ERR_FNF, and neither adds to the URLs
  // already checked.
  EXPECT_EQ(ShellExecute(nullptr, "open", folder_ + "/missing.htm", {}, "", 1), SE_ERR_FNF);
  EXPECT_EQ(ShellExecute(nullptr, "open", "", {}, "", 1), SE_ERR_FNF);
}

TEST_F(ShellTest, ProgramsAreStartedWithTheirParameters) {
  const std::string program = folder_ + "/Tool";
  // Renamed into place, so the file appears with its line whole.
  std::ofstream(program) << "#!/bin/sh\necho \"$1|$2\" > \"" << folder_ << "/ran.tmp\" && mv \"" << folder_
                         << "/ran.tmp\" \"" << folder_ << "/ran\"\n";
  // Without the execute bit the script could not be started.
  fs::permissions(program, fs::perms::owner_all);
  // The Windows name of the program finds it too.
  EXPECT_GT(ShellExecute(nullptr, "open", program + ".exe", {"one two", "three"}, "", 1), 32);
  // The program runs on its own, so the test waits for "ran", which only appears once the script's
  // mv has finished.
  PumpUntil([&] { return fs::exists(folder_ + "/ran"); });
  std::ifstream ran(folder_ + "/ran");
  std::string line;
  std::getline(ran, line);
  // "one two" arrives as $1 whole, so a space inside a parameter does not split it.
  EXPECT_EQ(line, "one two|three");
  EXPECT_TRUE(catcher_.opened.empty());
}

// Program, parameters, folder, documents and addresses carry names the way the file system has them.
TEST_F(ShellTest, NamesReachProgramsAndHandlersAsTheFileSystemHasThem) {
  const std::string folder = folder_ + "/Папка";
  fs::create_directory(folder);
  const std::string program = folder + "/Инструмент";
  // The script writes "ran" relative to its working directory, so finding it in folder, and $(pwd)
  // matching, shows the folder argument was applied.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$1\" \"$2\" \"$(pwd)\" > ran.tmp && mv ran.tmp ran\n";
  fs::permissions(program, fs::perms::owner_all);
  EXPECT_GT(ShellExecute(nullptr, "open", program, {"файл один.pl", "два"}, folder, 1), 32);
  PumpUntil([&] { return fs::exists(folder + "/ran"); });
  std::ifstream ran(folder + "/ran");
  std::string line;
  std::getline(ran, line);
  EXPECT_EQ(line, "файл один.pl|два|" + folder);

  const std::string document = folder + "/страница.htm";
  std::ofstream(document) << "<html></html>";
  EXPECT_GT(ShellExecute(nullptr, "open", document, {}, "", 1), 32);
  EXPECT_TRUE(ShellOpen("http://127.0.0.1/поиск"));
  // The expected file URL comes from QUrl::fromLocalFile, so it follows Qt's encoding; the
  // non-ASCII http path must arrive percent-encoded.
  EXPECT_EQ(catcher_.opened,
            (std::vector<std::string>{QUrl::fromLocalFile(QString::fromStdString(document)).toEncoded().toStdString(),
                                      "http://127.0.0.1/%D0%BF%D0%BE%D0%B8%D1%81%D0%BA"}));
}

// Each file name reaches the program as one argument holding exactly its bytes: nothing split, joined,
// trimmed or decoded on the way.
TEST_F(ShellTest, FileNamesReachAProgramExactlyOneArgumentEach) {
  const corvane::test::TArgvRecorder recorder(folder_);
  std::vector<std::string> names;
  for (const auto& hostile : corvane::test::HostileNames()) names.push_back(folder_ + "/" + hostile.name);
  // All names go in one call first, then each alone, so a failure names the hostile entry through
  // hostile.what.
  ASSERT_GT(ShellExecute(nullptr, "open", recorder.Program(), names, "", 1), 32);
  EXPECT_EQ(recorder.NextArguments(), names);
  for (const auto& hostile : corvane::test::HostileNames()) {
    ASSERT_GT(ShellExecute(nullptr, "open", recorder.Program(), {hostile.name}, "", 1), 32) << hostile.what;
    EXPECT_EQ(recorder.NextArguments(), std::vector<std::string>{hostile.name}) << hostile.what;
  }
  // A missing program gives SE_ERR_FNF even with a space in its name.
  EXPECT_EQ(ShellExecute(nullptr, "open", folder_ + "/no such program", {"x"}, "", 1), SE_ERR_FNF);
}

// A document's name reaches the desktop's handler in its URL with exactly its bytes.
TEST_F(ShellTest, DocumentNamesReachTheHandlerExactly) {
  for (const auto& hostile : corvane::test::HostileNames()) {
    SCOPED_TRACE(hostile.what);
    const std::string document = folder_ + "/" + hostile.name;
    corvane::test::WriteFile(document, "<html></html>");
    // Cleared each round so exactly one URL is expected per document.
    catcher_.opened.clear();
    ASSERT_GT(ShellExecute(nullptr, "open", document, {}, "", 1), 32);
    ASSERT_EQ(catcher_.opened.size(), 1u);
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(catcher_.opened[0]));
    EXPECT_EQ(url.scheme().toStdString(), "file");
    // The path is taken fully encoded and decoded to raw bytes, so the comparison is with the
    // file's bytes, not with Qt's QString.
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(), document);
  }
}

// The desktop's plain-text editor, found where the desktop keeps its programs and the user's choices,
// in folders of the test's own: the user's default for plain text when that is another program, else
// an installed text editor; never this program, one in a terminal, or one that is not there.
TEST(DesktopTextEditorTest, IsTheDefaultForPlainTextElseAnInstalledEditorNeverThisProgram) {
  corvane::test::EnsureApplication();
  corvane::test::TDesktopFolders desktop;
  const std::string savedDirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  // Only the test's own "system" folder is searched for entries; the previous value is put back at
  // the end.
  setenv("XDG_DATA_DIRS", (desktop.Folder() + "/system").c_str(), 1);
  const std::string stub = desktop.Folder() + "/bin/editor";
  corvane::test::TArgvRecorder recorder(desktop.Folder());
  fs::create_directories(desktop.Folder() + "/bin");
  // The stub is a copy of the recorder program, so it exists and can be run.
  fs::copy_file(recorder.Program(), stub);
  const auto entry = [](const std::string& exec, const std::string& more) {
    return "[Desktop Entry]\nType=Application\nName=An Editor\nExec=" + exec + "\nMimeType=text/plain;\n" + more;
  };
  // Each entry differs in one way: stub is a proper editor taking %F, this points at this program,
  // terminal sets Terminal=true, viewer is not a TextEditor but handles text/plain, and missing
  // runs a file that is not there.
  const std::map<std::string, std::string> entries = {
      {"stub.desktop", entry(stub + " --new %F", "Categories=Utility;TextEditor;\n")},
      {"this.desktop", entry(GetModuleFileName() + " %f", "Categories=TextEditor;\n")},
      {"terminal.desktop", entry(stub + " %f", "Terminal=true\nCategories=TextEditor;\n")},
      {"viewer.desktop", entry(stub + " --view %u", "Categories=Viewer;\n")},
      {"missing.desktop", entry(desktop.Folder() + "/none %f", "Categories=TextEditor;\n")},
  };
  // Two spaces inside the name must survive as one argument.
  const std::string file = "/home/u/my  script.pl";
  // Traced: a chosen viewer wins and %u becomes the file; without a file %F drops out, leaving
  // {stub, "--new"}; choosing this program falls back to stub; with no choice, missing and
  // terminal are passed over for stub; if nothing fits, the command is empty.
  const struct {
    const char* what;
    std::vector<std::string> installed;
    std::string chosen;  // the user's default for plain text
    std::string file;
    std::vector<std::string> command;
  } cases[] = {
      {"the default", {"stub.desktop", "viewer.desktop"}, "viewer.desktop", file, {stub, "--view", file}},
      {"the default without a file", {"stub.desktop"}, "stub.desktop", "", {stub, "--new"}},
      {"this program as the default", {"this.desktop", "stub.desktop"}, "this.desktop", file, {stub, "--new", file}},
      {"an installed editor", {"missing.desktop", "stub.desktop", "terminal.desktop"}, "", file, {stub, "--new", file}},
      {"none fit", {"this.desktop", "terminal.desktop", "viewer.desktop", "missing.desktop"}, "", file, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Wiped every case so entries and choices from earlier cases are not found.
    fs::remove_all(desktop.Data());
    fs::remove_all(desktop.Config());
    fs::create_directories(desktop.Data() + "/applications");
    fs::create_directories(desktop.Config());
    for (const std::string& id : c.installed) corvane::test::WriteFile(desktop.Entry(id), entries.at(id));
    if (!c.chosen.empty())
      corvane::test::WriteFile(desktop.List(), "[Default Applications]\ntext/plain=" + c.chosen + "\n");
    EXPECT_EQ(DesktopTextEditor(c.file), c.command);
  }
  setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
}

TEST(KernelTest, ProgramFileNamesDropTheWindowsSuffix) {
  const std::pair<std::string, std::string> cases[] = {
      {"Uploader.exe", "Uploader"}, {"/opt/c/PERL.EXE", "/opt/c/PERL"}, {"perl", "perl"}, {".exe", ".exe"},
      {"a.exe.txt", "a.exe.txt"},
  };
  // ".EXE" is dropped whatever its case ("/opt/c/PERL.EXE" gives "/opt/c/PERL"), while a bare
  // ".exe" or ".exe" not at the end stays.
  for (const auto& [windows, here] : cases) EXPECT_EQ(ProgramFileName(windows), here) << windows;
}

TEST(KernelTest, TheSystemFolderIsTheSettingsFolder) {
  corvane::test::TempRegistry store;
  // The Windows folder is the settings store's folder, and it holds no NOTEPAD.EXE.
  EXPECT_EQ(GetWindowsDirectory(), store.Folder());
  EXPECT_FALSE(fs::exists(GetWindowsDirectory() + "/NOTEPAD.EXE"));
  // The module name is the real executable path the kernel reports for this process.
  EXPECT_EQ(GetModuleFileName(), fs::read_symlink("/proc/self/exe").string());
}

}  // namespace

#include "Shell_test.moc"
