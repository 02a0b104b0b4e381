#include "vcl/ReplaceFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/FileSizeLimit.h"
#include "common/HalfWaySave.h"
#include "common/MissingTool.h"
#include "common/TestApp.h"
#include "common/TestFiles.h"
#include "vcl/Classes.h"

namespace fs = std::filesystem;
using corvane::test::ReadFile;
using corvane::test::WriteFile;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr uid_t kThirdUser = 65533;  // a user without an account, whom only a process of root's becomes

void Save(const std::string& name, const std::string& text) {
  WriteFileReplacing(name, [&](TStream& stream) { stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size())); });
}

// What a program of the machine printed; nothing when it failed.
std::optional<std::string> OutputOf(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

bool HasProgram(const std::string& name) { return OutputOf("command -v " + name + " >/dev/null").has_value(); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

struct stat StatOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
  return info;
}

// Runs a save with its output size limited, as a full disk limits it.
void SaveWithSizeLimit(const std::string& name, const std::string& text, rlim_t limit) {
  const corvane::test::FileSizeLimit full(limit);
  try {
    Save(name, text);
    ADD_FAILURE() << "the save went through";
  } catch (const EWriteError& e) {
    EXPECT_NE(e.Message.find("File too large"), std::string::npos) << e.Message;
  }
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = corvane::test::MakeTempDir("replace");
    fs::permissions(dir_, fs::perms(0755));
    // The private temporary folders and state folders of this process and of the ordinary user's.
    runtime_ = dir_ + "/runtime";
    userRuntime_ = dir_ + "/user-runtime";
    state_ = dir_ + "/state";
    userState_ = dir_ + "/user-state";
    shared_ = dir_ + "/shared-tmp";
    for (const std::string& folder : {runtime_, userRuntime_, state_, userState_, shared_}) {
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms(0700));
    }
    fs::permissions(shared_, fs::perms(01777));
    GiveToOrdinaryUser(userRuntime_);
    GiveToOrdinaryUser(userState_);
    for (const char* variable : kVariables)
      if (const char* before = std::getenv(variable)) before_[variable] = before;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    setenv("TMPDIR", shared_.c_str(), 1);
  }
  void TearDown() override {
    for (const char* variable : kVariables)
      if (before_.count(variable))
        setenv(variable, before_[variable].c_str(), 1);
      else
        unsetenv(variable);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms(0755));
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static bool IsRoot() { return geteuid() == 0; }
  static void GiveToOrdinaryUser(const std::string& path) {
    if (IsRoot()) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
    }
  }
  // Files the save may leave behind: temporaries beside the file, copies and records in the private
  // and state folders.
  std::vector<std::string> Leftovers(const std::string& folder) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string().front() == '.') found.push_back(entry.path());
    for (const std::string& kept : {runtime_, userRuntime_, state_, userState_, shared_})
      for (const auto& entry : fs::recursive_directory_iterator(kept))
        if (entry.is_regular_file()) found.push_back(entry.path());
    return found;
  }

  // Runs the check as an ordinary user, who is refused where root is let through: as root, in a child
  // process that has become "nobody". Its private temporary folder is the test's.
  void AsOrdinaryUser(const std::function<void()>& check) {
    if (!IsRoot()) {
      check();
      return;
    }
    AsUser(kNobody, kNoGroup, {}, check);
  }

  // Runs the check in a child process that has become the given user, with its own private folders.
  void AsUser(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::function<void()>& check) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const std::string& folder : {userRuntime_, userState_})
        if (::chown(folder.c_str(), user, group) != 0) _exit(3);
      if (setgroups(groups.size(), groups.data()) != 0 || setgid(group) != 0 || setuid(user) != 0) _exit(3);
      setenv("XDG_RUNTIME_DIR", userRuntime_.c_str(), 1);
      setenv("XDG_STATE_HOME", userState_.c_str(), 1);
      int code = 0;
      try {
        check();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        code = 2;
      }
      _exit(::testing::Test::HasFailure() ? 1 : code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check as an ordinary user failed";
  }

  std::string dir_;
  std::string runtime_;
  std::string userRuntime_;
  std::string state_;
  std::string userState_;
  std::string shared_;
  std::map<std::string, std::string> before_;
  static constexpr const char* kVariables[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "TMPDIR"};
};

TEST_F(ReplaceFileTest, AFileKeepsItsModeOwnerGroupAndHardLinks) {
  const std::string name = Path("kept.pl");
  WriteFile(name, "old\n");
  fs::permissions(name, fs::perms(0640));
  GiveToOrdinaryUser(name);
  Save(name, "new\n");
  EXPECT_EQ(ReadFile(name), "new\n");
  const struct stat info = StatOf(name);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (IsRoot()) {
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNoGroup);
  }

  // A file with another hard link is written where it is: both names see the new text.
  fs::create_hard_link(name, Path("other-name.pl"));
  Save(name, "newer\n");
  EXPECT_EQ(ReadFile(Path("other-name.pl")), "newer\n");
  EXPECT_EQ(StatOf(name).st_ino, StatOf(Path("other-name.pl")).st_ino);
  EXPECT_EQ(StatOf(name).st_nlink, 2u);
  EXPECT_TRUE(Leftovers(dir_).empty());

  // And a write that fails half way there puts the old bytes back.
  SaveWithSizeLimit(name, std::string(100000, 'x'), 1000);
  EXPECT_EQ(ReadFile(Path("other-name.pl")), "newer\n");
  EXPECT_TRUE(Leftovers(dir_).empty());
}

TEST_F(ReplaceFileTest, SymbolicLinksAreSavedThroughEvenToATargetNotThereYet) {
  fs::create_directories(Path("real"));
  fs::create_symlink("real/target.pl", Path("dangling.pl"));
  fs::create_symlink("dangling.pl", Path("chain.pl"));
  Save(Path("chain.pl"), "through\n");
  EXPECT_TRUE(fs::is_symlink(Path("chain.pl")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.pl")));
  EXPECT_EQ(ReadFile(Path("real/target.pl")), "through\n");
}

TEST_F(ReplaceFileTest, AFileWithoutWritePermissionIsRefusedAndLeftAlone) {
  const std::string name = Path("readonly.pl");
  WriteFile(name, "old\n");
  fs::permissions(name, fs::perms(0444));
  try {
    Save(name, "new\n");
    FAIL() << "a read-only file was replaced";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file \"" + name + "\". Permission denied");
  }
  EXPECT_EQ(ReadFile(name), "old\n");
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0444u);
}

// The folder that takes the new name is flushed after the rename, so that a power cut cannot bring the
// old file back: an existing file, a new one, and one behind a link, whose target's folder is flushed.
TEST_F(ReplaceFileTest, TheFolderIsFlushedOnceTheNewFileHasTakenItsName) {
  fs::create_directories(Path("real"));
  WriteFile(Path("real/old.pl"), "old\n");
  fs::create_symlink("real/linked.pl", Path("link.pl"));
  struct Case {
    std::string saved, file;
  };
  for (const Case& c : {Case{"real/old.pl", "real/old.pl"}, Case{"real/fresh.pl", "real/fresh.pl"}, Case{"link.pl", "real/linked.pl"}}) {
    SCOPED_TRACE(c.saved);
    std::vector<std::string> flushed;
    SetFolderSyncWatch([&](const std::string& folder) {
      flushed.push_back(folder);
      EXPECT_EQ(ReadFile(Path(c.file)), "new\n") << "the folder was flushed before the new file had its name";
      EXPECT_TRUE(Leftovers(Path("real")).empty());
    });
    struct Restore {
      ~Restore() { SetFolderSyncWatch(nullptr); }
    } restore;
    Save(Path(c.saved), "new\n");
    ASSERT_EQ(flushed.size(), 1u) << "the folder was not flushed once";
    EXPECT_TRUE(fs::equivalent(flushed.front(), Path("real")));
  }
}

// A folder that takes no new file (a server's cgi-bin) with a file in it that may be written.
TEST_F(ReplaceFileTest, AFolderThatRefusesNewFilesGetsTheFileWrittenInPlace) {
  fs::create_directories(Path("cgi-bin"));
  const std::string name = Path("cgi-bin/form.cgi");
  WriteFile(name, "old\n");
  fs::permissions(name, fs::perms(0755));
  GiveToOrdinaryUser(name);
  fs::permissions(Path("cgi-bin"), fs::perms(0555));
  AsOrdinaryUser([&] {
    Save(name, "new\n");
    EXPECT_EQ(ReadFile(name), "new\n");
    SaveWithSizeLimit(name, std::string(100000, 'x'), 1000);
    EXPECT_EQ(ReadFile(name), "new\n");
    EXPECT_THROW(Save(Path("cgi-bin/fresh.cgi"), "x"), EFCreateError);
  });
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0755u);
  EXPECT_TRUE(Leftovers(Path("cgi-bin")).empty());
}

// The temporary file of a save that was killed is removed by the next save; the one of a save still
// running in another process stays, and so does every other file, whatever its name looks like.
TEST_F(ReplaceFileTest, TheNextSaveRemovesOnlyWhatAKilledSaveLeft) {
  const std::string name = Path("script.pl");
  WriteFile(name, "old\n");
  const char* others[] = {".script.pl.backup", ".script.pl.old123", ".script.pl.a1B2c3", ".script.pl.corvane-a1B2c3"};
  for (const char* other : others) WriteFile(Path(other), "the user's");
  const auto temporaries = [&] {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind(".script.pl.corvane-", 0) == 0) found.insert(entry.path());
    found.erase(Path(".script.pl.corvane-a1B2c3"));
    return found;
  };
  const std::string text(300000, 'n');
  {
    corvane::test::HalfWaySave killed(name, text, 100000);
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(killed.Kill());
  }
  const std::set<std::string> left = temporaries();
  ASSERT_EQ(left.size(), 1u) << "the killed save left no temporary file";
  corvane::test::HalfWaySave running(name, "running\n", 3);
  ASSERT_TRUE(running.Started());
  const std::set<std::string> withRunning = temporaries();
  Save(name, "new\n");
  EXPECT_EQ(ReadFile(name), "new\n");
  std::set<std::string> expected = withRunning;
  for (const std::string& path : left) expected.erase(path);
  EXPECT_EQ(temporaries(), expected) << "the running save's file went, or the killed one's stayed";
  for (const char* other : others) EXPECT_EQ(ReadFile(Path(other)), "the user's") << other;
  ASSERT_TRUE(running.Finish());
  EXPECT_EQ(ReadFile(name), "running\n");
  EXPECT_TRUE(temporaries().empty());
}

// A file written in place (here: one with another hard link) whose save is killed half way is half
// written; its old bytes wait in the user's state folder, under a record that names the file, until
// the user puts them back or lets them be.
TEST_F(ReplaceFileTest, AFileWrittenInPlaceAndKilledHalfWayCanBePutBack) {
  const std::string name = Path("linked.pl");
  const std::string old(1000000, 'o');
  const std::string text(1000000, 'n');
  WriteFile(name, old);
  fs::create_hard_link(name, Path("other-name.pl"));
  WriteFile(Path("unrelated.pl"), "x");
  const auto killHalfWay = [&] {
    corvane::test::HalfWaySave save(name, text, 500000);
    ASSERT_TRUE(save.Started());
    ASSERT_TRUE(save.Kill());
    ASSERT_EQ(ReadFile(name), text.substr(0, 500000) + old.substr(500000));
  };
  killHalfWay();
  EXPECT_TRUE(FindCutShortSaves(Path("unrelated.pl")).empty());
  for (const std::string& asked : {name, Path("other-name.pl"), std::string()}) {
    SCOPED_TRACE(asked);
    const std::vector<TCutShortSave> found = FindCutShortSaves(asked);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].FileName, name);
    EXPECT_EQ(found[0].OldCopy.rfind(state_ + "/Corvane/linked.pl.", 0), 0u) << found[0].OldCopy;
    EXPECT_EQ(ReadFile(found[0].OldCopy), old);
  }
  Save(Path("unrelated.pl"), "y");  // a save of another file lets the copy be
  ASSERT_EQ(FindCutShortSaves(name).size(), 1u);
  RestoreCutShortSave(FindCutShortSaves(name).at(0));
  EXPECT_EQ(ReadFile(Path("other-name.pl")), old);
  EXPECT_EQ(StatOf(name).st_nlink, 2u);
  EXPECT_TRUE(FindCutShortSaves("").empty());
  EXPECT_TRUE(Leftovers(dir_).empty());

  killHalfWay();
  const std::string copy = FindCutShortSaves(name).at(0).OldCopy;
  ForgetCutShortSave(FindCutShortSaves(name).at(0));
  EXPECT_TRUE(FindCutShortSaves("").empty());
  EXPECT_EQ(ReadFile(copy), old) << "the copy the user was told of went";
}

// What a file is besides its bytes: its mode, its ACL as the system's tool shows it, and its other
// extended attributes.
std::string Metadata(const std::string& name) {
  std::string shown = "mode " + std::to_string(StatOf(name).st_mode & 07777) + "\n";
  shown += OutputOf("getfacl --absolute-names --omit-header --numeric " + Quoted(name)).value_or("getfacl failed");
  char names[4096];
  const ssize_t size = ::llistxattr(name.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    if (std::string(names + at).rfind("system.", 0) == 0) continue;  // the ACL, shown above
    char value[4096];
    const ssize_t length = ::lgetxattr(name.c_str(), names + at, value, sizeof value);
    shown += std::string(names + at) + "=" + std::string(value, static_cast<size_t>(std::max<ssize_t>(length, 0))) + "\n";
  }
  return shown;
}

// A folder whose file system keeps ACLs and user attributes: the test's own, else one in /var/tmp.
class AttributeFolder {
 public:
  explicit AttributeFolder(const std::string& preferred) {
    fs::create_directories(preferred);
    path_ = preferred;
    if (Supported()) return;
    char pattern[] = "/var/tmp/corvane-attributes-XXXXXX";
    if (::mkdtemp(pattern)) path_ = owned_ = pattern;
  }
  ~AttributeFolder() {
    if (!owned_.empty()) fs::remove_all(owned_);
  }
  const std::string& Path() const { return path_; }
  bool Supported() const {
    const std::string probe = path_ + "/probe";
    WriteFile(probe, "");
    const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0 &&
                      OutputOf("setfacl -m u:65534:r " + Quoted(probe) + " 2>/dev/null").has_value();
    fs::remove(probe);
    return kept;
  }

 private:
  std::string path_;
  std::string owned_;
};

// A file with an ACL entry for another user has group bits that are the ACL's mask: a save that dropped
// the ACL would hand the whole group write access. A folder's default ACL must not come onto a file that
// had none.
TEST_F(ReplaceFileTest, AFileKeepsItsAclAndExtendedAttributesAndGainsNone) {
  if (!HasProgram("setfacl") || !HasProgram("getfacl")) SKIP_WITHOUT_TOOL("setfacl and getfacl (package acl)");
  const AttributeFolder folder(Path("attributes"));
  ASSERT_TRUE(folder.Supported()) << "no folder here keeps ACLs and user attributes";
  struct Case {
    const char* what;
    const char* fileAcl;         // setfacl -m on the file
    const char* attribute;       // an extended attribute of the file
    const char* folderDefault;   // setfacl -d -m on the folder, after the file was made
    bool byOwner;                // saved by the file's owner, an ordinary user, rather than by root
  };
  const Case cases[] = {
      {"an ACL entry and a user attribute", "u:65534:rw", "user.origin", nullptr, false},
      {"a group entry in a folder with a default ACL", "g:65534:r", nullptr, "u:65534:rwx", false},
      {"no ACL in a folder with a default ACL", nullptr, "user.mime_type", "u:65534:rw", false},
      {"an ACL entry and a user attribute, saved by the owner", "u:65533:rw", "user.origin", nullptr, true},
      {"an attribute only the system may set, saved by the owner", nullptr, "security.corvane-test", nullptr, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.byOwner && !IsRoot()) continue;  // only root makes a file another user's own
    const std::string sub = folder.Path() + "/case" + std::to_string(++number);
    fs::create_directories(sub);
    const std::string name = sub + "/kept.pl";
    WriteFile(name, "old\n");
    fs::permissions(name, fs::perms(0644));
    if (c.byOwner) {
      GiveToOrdinaryUser(sub);
      GiveToOrdinaryUser(name);
    }
    if (c.fileAcl) { ASSERT_TRUE(OutputOf("setfacl -m " + std::string(c.fileAcl) + " " + Quoted(name))); }
    if (c.attribute) { ASSERT_EQ(::setxattr(name.c_str(), c.attribute, "text/x-perl", 11, 0), 0); }
    if (c.folderDefault) { ASSERT_TRUE(OutputOf("setfacl -d -m " + std::string(c.folderDefault) + " " + Quoted(sub))); }
    const std::string before = Metadata(name);
    ASSERT_NE(before.find(c.fileAcl ? "mask::" : "other::"), std::string::npos) << before;
    if (c.byOwner)
      AsOrdinaryUser([&] { Save(name, "new\n"); });
    else
      Save(name, "new\n");
    EXPECT_EQ(ReadFile(name), "new\n");
    EXPECT_EQ(Metadata(name), before);
    EXPECT_TRUE(Leftovers(sub).empty());
  }
}

// Another user's file, saved by a user who may write it but may not give a new file that user as its
// owner: in a shared group folder (setgid) the file would change owner, in a sticky folder open to
// everyone it could not be replaced at all. It is written in place and keeps owner, group and mode.
TEST_F(ReplaceFileTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  if (!IsRoot()) SKIP_WITHOUT_ROOT("a second user, which only root can become");
  constexpr uid_t kSaver = kThirdUser;
  struct Case {
    const char* what;
    unsigned folderMode;
    unsigned fileMode;
    std::vector<gid_t> saverGroups;
  };
  const Case cases[] = {
      {"a member's file in a setgid group folder", 02775, 0664, {kNoGroup}},
      {"a world-writable file in a sticky folder", 01777, 0666, {}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Path("shared" + std::to_string(++number));
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, kNoGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string name = folder + "/theirs.pl";
    WriteFile(name, "old\n");
    ASSERT_EQ(::chown(name.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(name.c_str(), c.fileMode), 0);
    AsUser(kSaver, kSaver, c.saverGroups, [&] { Save(name, "new\n"); });
    EXPECT_EQ(ReadFile(name), "new\n");
    const struct stat info = StatOf(name);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNoGroup);
    EXPECT_EQ(info.st_mode & 07777, c.fileMode);
    EXPECT_TRUE(Leftovers(folder).empty());
  }
}

// A file written in place keeps its old bytes in a private folder meanwhile: the state folder, else the
// folder of the temporary folders, else one in the system's temporary folder. Where none can hold them
// the save is refused and says why; a save killed half way is offered back from wherever its copy is.
TEST_F(ReplaceFileTest, AnInPlaceSaveKeepsItsOldBytesInTheFirstPrivateFolderThatTakesThem) {
  struct Case {
    const char* what;
    bool state, runtime, shared;  // whether the user may make folders there
    const char* keptIn;           // nullptr: refused
  };
  const Case cases[] = {
      {"all writable", true, true, true, "state/Corvane/"},
      {"a read-only state folder", false, true, true, "runtime/Corvane/"},
      {"only the temporary folder", false, false, true, "tmp/Corvane-"},
      {"none", false, false, false, nullptr},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = Path("case" + std::to_string(++number));
    for (const auto& [folder, writable] : {std::pair{"state", c.state}, {"runtime", c.runtime}, {"tmp", c.shared}}) {
      fs::create_directories(root + "/" + folder);
      GiveToOrdinaryUser(root + "/" + folder);
      fs::permissions(root + "/" + folder, fs::perms(writable ? 0700 : 0500));
    }
    const std::string name = root + "/linked.pl";
    const std::string old(200000, 'o');
    WriteFile(name, old);
    fs::create_hard_link(name, root + "/other-name.pl");
    GiveToOrdinaryUser(root);
    GiveToOrdinaryUser(name);
    AsOrdinaryUser([&] {
      setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
      setenv("TMPDIR", (root + "/tmp").c_str(), 1);
      if (!c.keptIn) {
        try {
          Save(name, "new\n");
          ADD_FAILURE() << "the file was written in place with its old bytes kept nowhere";
        } catch (const EWriteError& e) {
          EXPECT_NE(e.Message.find("no private folder can keep its old contents"), std::string::npos) << e.Message;
        }
        EXPECT_EQ(ReadFile(name), old);
        return;
      }
      {
        corvane::test::HalfWaySave killed(name, std::string(200000, 'n'), 100000);
        ASSERT_TRUE(killed.Started());
        ASSERT_TRUE(killed.Kill());
      }
      const std::vector<TCutShortSave> found = FindCutShortSaves(name);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].OldCopy.rfind(root + "/" + c.keptIn, 0), 0u) << found[0].OldCopy;
      RestoreCutShortSave(found[0]);
      EXPECT_EQ(ReadFile(root + "/other-name.pl"), old);
      Save(name, "new\n");
      EXPECT_EQ(ReadFile(root + "/other-name.pl"), "new\n");
    });
    EXPECT_TRUE(Leftovers(root).empty());
  }
}

// The temporary file beside the file and the kept copy of one written in place add to the file's name:
// every name the folder takes is saved and made all the same.
TEST_F(ReplaceFileTest, NamesUpToTheLongestTheFolderTakesAreSavedAndMade) {
  const std::string twoByteLetter = "\xC3\xA9";
  std::string letters;
  while (letters.size() + twoByteLetter.size() <= 254) letters += twoByteLetter;
  struct Case {
    std::string name;
    bool exists;
    bool linked;  // another hard link: written in place, with a kept copy
  };
  const Case cases[] = {
      {std::string(246, 'e') + ".pl", true, false},  {std::string(252, 'e') + ".pl", true, false},
      {std::string(238, 'n') + ".pl", false, false}, {std::string(252, 'n') + ".pl", false, false},
      {std::string(252, 'l') + ".pl", true, true},   {letters, true, false},
      {"x" + letters.substr(2), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes");
    const std::string name = Path(c.name);
    if (c.exists) WriteFile(name, "old\n");
    if (c.linked) fs::create_hard_link(name, Path("link"));
    Save(name, "new\n");
    EXPECT_EQ(ReadFile(name), "new\n");
    if (c.linked) { EXPECT_EQ(ReadFile(Path("link")), "new\n"); }
    EXPECT_TRUE(Leftovers(dir_).empty());
    fs::remove(name);
    fs::remove(Path("link"));
  }

  // The kept copy the user may be told of is named by whole characters of the file's name.
  const std::string name = Path("x" + letters.substr(2));
  WriteFile(name, std::string(100000, 'o'));
  fs::create_hard_link(name, Path("link"));
  {
    corvane::test::HalfWaySave killed(name, std::string(100000, 'n'), 50000);
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(killed.Kill());
  }
  const std::vector<TCutShortSave> found = FindCutShortSaves(name);
  ASSERT_EQ(found.size(), 1u);
  const std::string copy = fs::path(found[0].OldCopy).filename().string();
  ASSERT_EQ(copy.size(), 255u - 1) << copy;  // the last whole letter ends a byte short of the longest
  EXPECT_EQ(copy.substr(0, copy.size() - 7), "x" + letters.substr(0, 246)) << copy;
  RestoreCutShortSave(found[0]);
}

// A link in a sticky folder open to everyone is followed only where the system's rule would follow it:
// the user's own link or the folder owner's. Another user's link there could turn a save onto any file
// of the user's; it is refused and the file it points at is left alone.
TEST_F(ReplaceFileTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (!IsRoot()) SKIP_WITHOUT_ROOT("links owned by other users, which only root can make");
  constexpr uid_t kFolderOwner = kThirdUser;
  struct Case {
    const char* what;
    unsigned folderMode;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a sticky world-writable folder", 01777, kNobody, false},
      {"the user's own link there", 01777, 0, true},
      {"the folder owner's link there", 01777, kFolderOwner, true},
      {"another user's link in a world-writable folder that is not sticky", 0777, kNobody, true},
      {"another user's link in a sticky folder others may not write", 01755, kNobody, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Path("public" + std::to_string(++number));
    const std::string victim = Path("victim" + std::to_string(number) + ".rc");
    WriteFile(victim, "the user's settings\n");
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), kFolderOwner, kNoGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string link = folder + "/report.pl";
    fs::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, kNoGroup), 0);
    if (c.followed) {
      Save(link, "new\n");
      EXPECT_EQ(ReadFile(victim), "new\n");
    } else {
      try {
        Save(link, "new\n");
        ADD_FAILURE() << "the planted link was followed";
      } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file \"" + link +
                                 "\". It is a link that another user made in a folder open to everyone, so it is not followed");
      }
      EXPECT_EQ(ReadFile(victim), "the user's settings\n");
    }
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// An in-place save killed by the system while it copies the file's old bytes leaves half a copy. The
// next save removes it with its record and never offers it back; a save still running elsewhere keeps
// its copy.
TEST_F(ReplaceFileTest, AHalfMadeCopyOfAKilledSaveIsRemovedAndARunningSavesCopyStays) {
  const std::string name = Path("linked.pl");
  WriteFile(name, std::string(1000000, 'o'));
  fs::create_hard_link(name, Path("other-name.pl"));
  const std::string busy = Path("busy.pl");
  WriteFile(busy, "busy\n");
  fs::create_hard_link(busy, Path("busy-link.pl"));
  corvane::test::HalfWaySave running(busy, std::string(100, 'r'), 10);
  ASSERT_TRUE(running.Started());
  const auto copies = [&](const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(state_ + "/Corvane"))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  };

  // The copy grows past the limit, the system signals the save, and the save dies of SIGKILL.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
    const rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Save(name, "new\n");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
  ASSERT_EQ(copies("linked.pl.").size(), 1u) << "the killed save left no half copy";
  ASSERT_LT(fs::file_size(copies("linked.pl.").front()), 1000000u);
  EXPECT_EQ(ReadFile(name), std::string(1000000, 'o'));

  EXPECT_TRUE(FindCutShortSaves(name).empty()) << "half a copy was offered back";
  Save(Path("unrelated.pl"), "x");
  EXPECT_TRUE(copies("linked.pl.").empty()) << "the half copy stayed";
  EXPECT_EQ(copies("busy.pl.").size(), 1u) << "the running save's copy went";
  ASSERT_TRUE(running.Finish());
  EXPECT_EQ(ReadFile(Path("busy-link.pl")), std::string(100, 'r'));
  EXPECT_TRUE(Leftovers(dir_).empty());
}

// A file bound over another by a mount, as a container is given a file of its host's, cannot be
// replaced ("Device or resource busy"): it takes the new bytes where it is.
TEST_F(ReplaceFileTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
  const std::string host = Path("host.pl");
  const std::string bound = Path("bound.pl");
  WriteFile(host, "old\n");
  WriteFile(bound, "hidden\n");
  constexpr int kNoMount = 4;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The mount is seen by this process alone and goes with it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(host.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
      _exit(kNoMount);
    try {
      Save(bound, "new\n");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      _exit(2);
    }
    _exit(ReadFile(bound) == "new\n" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoMount) SKIP_WITHOUT_ROOT("a mount namespace of its own, which this process may not make");
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save through the bound file failed";
  EXPECT_EQ(ReadFile(host), "new\n");
  EXPECT_EQ(ReadFile(bound), "hidden\n");
  EXPECT_TRUE(Leftovers(dir_).empty());
}

}  // namespace
