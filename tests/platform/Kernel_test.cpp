#include "vcl/Kernel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/TestApp.h"
#include "common/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Another instance of the program: a process that makes its temporary folder, leaves its script there
// as a run does, and waits until the test kills it or lets it go.
class OtherInstance {
 public:
  OtherInstance() {
    int told[2];
    if (::pipe(told) != 0 || ::pipe(go_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(told[0]);
      ::close(go_[1]);
      const std::string folder = GetTempPath();
      WriteTempFile(folder + "OmTemp.pl", "print 1;\n");
      char byte = 0;
      if (::write(told[1], folder.data(), folder.size()) != static_cast<ssize_t>(folder.size())) ::_exit(2);
      ::close(told[1]);
      [[maybe_unused]] const ssize_t got = ::read(go_[0], &byte, 1);
      ::_exit(0);
    }
    ::close(told[1]);
    ::close(go_[0]);
    char buffer[4096];
    const ssize_t got = child_ > 0 ? ::read(told[0], buffer, sizeof buffer) : -1;
    if (got > 0) folder_.assign(buffer, static_cast<size_t>(got));
    ::close(told[0]);
  }
  OtherInstance(const OtherInstance&) = delete;
  OtherInstance& operator=(const OtherInstance&) = delete;
  ~OtherInstance() {
    ::close(go_[1]);  // a process still waiting ends
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }

  const std::string& Folder() const { return folder_; }
  // True when the process died of the signal.
  bool Kill() {
    int status = 0;
    const bool died = ::kill(child_, SIGKILL) == 0 && ::waitpid(child_, &status, 0) == child_;
    child_ = -1;
    return died && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t child_ = -1;
  int go_[2] = {-1, -1};
  std::string folder_;
};

// A killed instance leaves its temporary folder with the run's script in it; the next instance to make
// its own folder removes it, and leaves a live instance's folder and what saves keep there alone.
TEST(KernelTest, TheTemporaryFoldersOfKilledInstancesGoAndThoseOfLiveOnesStay) {
  const std::string dir = corvane::test::MakeTempDir("instances");
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  const std::string previous = before ? before : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

  OtherInstance killed;
  ASSERT_FALSE(killed.Folder().empty());
  OtherInstance live;
  ASSERT_FALSE(live.Folder().empty());
  ASSERT_TRUE(fs::exists(killed.Folder() + "OmTemp.pl"));
  ASSERT_TRUE(killed.Kill());
  ASSERT_TRUE(fs::exists(killed.Folder() + "OmTemp.pl")) << "the killed instance removed its own folder";
  // What a save keeps in the same folder meanwhile: a record and the old copy of a file.
  corvane::test::WriteFile(dir + "/Corvane/save-a1B2c3", "a record");
  corvane::test::WriteFile(dir + "/Corvane/kept.pl.a1B2c3", "an old copy");

  const std::string mine = GetTempPath();
  EXPECT_FALSE(mine.empty());
  EXPECT_FALSE(fs::exists(killed.Folder())) << "the killed instance's folder stayed";
  EXPECT_EQ(corvane::test::ReadFile(live.Folder() + "OmTemp.pl"), "print 1;\n") << "the live instance's folder went";
  EXPECT_EQ(corvane::test::ReadFile(dir + "/Corvane/save-a1B2c3"), "a record");
  EXPECT_EQ(corvane::test::ReadFile(dir + "/Corvane/kept.pl.a1B2c3"), "an old copy");

  if (before)
    setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(dir);
}

}  // namespace
