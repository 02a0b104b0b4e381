#include "vcl/Kernel.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "vcl/Descriptor.h"
#include "vcl/FileNames.h"
#include "vcl/RegistryStore.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr char kInstancePrefix[] = "instance-";

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Opens a folder and holds a lock on it for as long as the descriptor stays open: no program that is
// not running holds one. Where the file system keeps no locks the folder stays unlocked, and then no
// other instance takes it for a dead one's either. Invalid when the folder is no longer the one made at
// that name.
TDescriptor LockedFolder(const std::string& folder) {
  TDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid() || !HoldLock(fd.Handle())) return TDescriptor();
  struct stat held {}, named {};
  if (::fstat(fd.Handle(), &held) != 0 || ::lstat(folder.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
      held.st_dev != named.st_dev)
    return TDescriptor();
  return fd;
}

// Instance folders whose process is gone, as a kill leaves them, go with their files. A live process
// holds the lock on its own folder, and a folder that was made a moment ago and is not locked yet is
// seen to be gone by its maker, which makes another.
void RemoveDeadInstanceFolders(const fs::path& base) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kInstancePrefix, 0) != 0 || name.size() != sizeof kInstancePrefix - 1 + 6) continue;
    const TDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid() || ::flock(fd.Handle(), LOCK_EX | LOCK_NB) != 0) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

// This process's own folder inside the private one, made once per process and base folder (a forked
// child and a changed base get a new one) and removed, with the files in it, when the process ends.
// Should the process be killed, the next instance to make its folder removes it.
class InstanceFolder {
 public:
  static std::string Of(const fs::path& base) {
    static InstanceFolder current;
    std::lock_guard lock(current.mutex_);
    if (current.pid_ != ::getpid() || current.base_ != base || current.folder_.empty() || !IsPrivateFolder(current.folder_)) {
      current.pid_ = ::getpid();
      current.base_ = base;
      current.folder_ = current.Make(base);
      RemoveDeadInstanceFolders(base);
    }
    return current.folder_;
  }

  ~InstanceFolder() {
    // Only the process that made it removes it: a forked child leaves its parent's folder alone.
    if (folder_.empty() || pid_ != ::getpid()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

 private:
  std::string Make(const fs::path& base) {
    constexpr int kTries = 10;
    for (int attempt = 0; attempt < kTries; ++attempt) {
      std::string pattern = (base / (std::string(kInstancePrefix) + "XXXXXX")).string();
      if (!::mkdtemp(pattern.data())) return {};
      // A forked child closes only its copy: the lock stays with the parent's folder.
      lock_ = LockedFolder(pattern);
      if (lock_.Valid()) return pattern;
      ::rmdir(pattern.c_str());  // where it is still there, empty
    }
    return {};
  }

  std::mutex mutex_;
  pid_t pid_ = 0;
  fs::path base_;
  std::string folder_;
  TDescriptor lock_;
};

// The folder the instance folders lie in.
fs::path PrivateBase() {
  if (const std::string runtime = FromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty()) return fs::path(runtime) / "Corvane";
  if (const std::string cache = FromEnvironment("XDG_CACHE_HOME"); !cache.empty()) return fs::path(cache) / "Corvane" / "tmp";
  return fs::path(FromEnvironment("HOME")) / ".cache" / "Corvane" / "tmp";
}

fs::path StateBase() {
  const std::string state = FromEnvironment("XDG_STATE_HOME");
  return state.empty() ? fs::path(FromEnvironment("HOME")) / ".local" / "state" / "Corvane" : fs::path(state) / "Corvane";
}

// A folder of the user's own in the system's shared temporary folder.
fs::path SharedTemporaryBase() {
  const std::string shared = FromEnvironment("TMPDIR");
  return fs::path(shared.empty() ? "/tmp" : shared) / ("Corvane-" + std::to_string(::getuid()));
}

}  // namespace

std::string GetWindowsDirectory() {
  const fs::path folder = fs::path(RegistryStore::Instance().Path()).parent_path();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder.string();
}

std::string GetTempPath() {
  const fs::path base = PrivateBase();
  if (!MakePrivateFolder(base.string())) return {};
  const std::string folder = InstanceFolder::Of(base);
  return folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder);
}

std::string GetStatePath() {
  const fs::path base = StateBase();
  return MakePrivateFolder(base.string()) ? IncludeTrailingPathDelimiter(base.string()) : std::string();
}

std::vector<std::string> GetKeepingPaths() {
  std::vector<std::string> found;
  for (const fs::path& base : {StateBase(), PrivateBase(), SharedTemporaryBase()})
    found.push_back(IncludeTrailingPathDelimiter(base.string()));
  return found;
}

bool HoldLock(int Descriptor) {
  int locked = 0;
  while ((locked = ::flock(Descriptor, LOCK_EX)) != 0 && errno == EINTR) {
  }
  return locked == 0 || errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
}

bool MakePrivateFolder(const std::string& Folder) {
  std::error_code ignored;
  fs::create_directories(Folder, ignored);
  struct stat info {};
  if (::lstat(Folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return (info.st_mode & 0777) == 0700 || ::chmod(Folder.c_str(), 0700) == 0;
}

bool IsPrivateFolder(const std::string& Folder) {
  struct stat info {};
  return ::lstat(Folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 0777) == 0700;
}

void WriteTempFile(const std::string& FileName, const std::string& Bytes) {
  ::unlink(FileName.c_str());
  const TDescriptor file(::open(FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.Valid()) throw EFCreateError("Cannot create file \"" + FileNameToText(FileName) + "\". " + std::strerror(errno));
  for (std::size_t done = 0; done < Bytes.size();) {
    const ssize_t put = ::write(file.Handle(), Bytes.data() + done, Bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const std::string reason = std::strerror(put < 0 ? errno : ENOSPC);
      throw EWriteError("Cannot write file \"" + FileNameToText(FileName) + "\". " + reason);
    }
    done += static_cast<std::size_t>(put);
  }
}

std::string ProgramFileName(const std::string& windowsName) {
  const std::string suffix = ".exe";
  if (windowsName.size() > suffix.size() && SameText(windowsName.substr(windowsName.size() - suffix.size()), suffix))
    return windowsName.substr(0, windowsName.size() - suffix.size());
  return windowsName;
}

void TrimWorkingSet() { malloc_trim(0); }
