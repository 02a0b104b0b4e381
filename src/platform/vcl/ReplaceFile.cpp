#include "vcl/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Descriptor.h"
#include "vcl/FileNames.h"
#include "vcl/Kernel.h"
#include "vcl/SysUtils.h"

namespace {

template <class E>
[[noreturn]] void Fail(const char* format, const std::string& fileName, int error) {
  throw E(Format(format, FileNameToText(fileName).c_str(), std::strerror(error)));
}

[[noreturn]] void FailWrite(const std::string& fileName, int error) {
  Fail<EWriteError>("Cannot write file \"%s\". %s", fileName, error);
}

// The new bytes on their way to a descriptor; a failed write raises with the system's reason.
class TDescriptorStream : public TStream {
 public:
  TDescriptorStream(int fd, const std::string& fileName) : fd_(fd), fileName_(fileName) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void* Buffer, std::int64_t Count) override {
    std::int64_t done = 0;
    while (done < Count) {
      const ssize_t n = ::write(fd_, static_cast<const char*>(Buffer) + done, static_cast<size_t>(Count - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) FailWrite(fileName_, errno);
      if (n == 0) FailWrite(fileName_, EIO);
      done += n;
    }
    written_ += done;
    return done;
  }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override {
    const int whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
    return ::lseek(fd_, Offset, whence);
  }
  std::int64_t Written() const { return written_; }

 private:
  int fd_;
  const std::string& fileName_;
  std::int64_t written_ = 0;
};

std::string FolderOf(const std::string& target) {
  const std::string folder = ExtractFilePath(target);
  return folder.empty() ? "./" : folder;
}

// The system's rule for links in shared folders: in a folder that everyone may write to and that keeps
// its files to their owners (sticky, as /tmp), only a link of the user's own or of the folder's owner is
// followed, so that a link another user planted there cannot turn a save onto one of the user's files.
bool MayFollow(const std::string& link, const struct stat& info) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

// The file a name stands for after every symbolic link, also when the last one points at nothing yet.
std::string FinalTarget(const std::string& fileName) {
  std::string path = fileName;
  constexpr int kMaxLinks = 40;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (!MayFollow(path, info))
      throw EFCreateError("Cannot create file \"" + FileNameToText(fileName) +
                          "\". It is a link that another user made in a folder open to everyone, so it is not followed");
    std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<size_t>(n) >= buffer.size()) return path;
    const std::string link(buffer.data(), static_cast<size_t>(n));
    path = link.front() == '/' ? link : ExtractFilePath(path) + link;
  }
  return path;
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

TFolderSyncWatch& FolderSyncWatch() {
  static TFolderSyncWatch watch;
  return watch;
}

void FlushFolder(const std::string& folder) {
  TDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Handle());  // a file system that cannot flush folders has nothing to flush
}

void SyncFolder(const std::string& folder) {
  FlushFolder(folder);
  if (FolderSyncWatch()) FolderSyncWatch()(folder);
}

constexpr size_t kUniqueLetters = 6;

// The start of a file's name that leaves room for Extra more bytes within the longest name the folder
// takes, cut where a character begins: every name the folder takes can be saved.
std::string NameStart(const std::string& name, const std::string& folder, size_t extra) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t room = longest > 0 ? static_cast<size_t>(longest) : 255;
  if (name.size() + extra <= room) return name;
  size_t cut = room > extra ? room - extra : 0;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// The temporary file a save writes beside its file: "." + the file's name + ".corvane-" and six
// characters, a name no other program makes.
constexpr char kTempMark[] = ".corvane-";
std::string TempPattern(const std::string& target) {
  const std::string folder = FolderOf(target);
  const size_t extra = 1 + sizeof kTempMark - 1 + kUniqueLetters;
  return folder + "." + NameStart(ExtractFileName(target), folder, extra) + kTempMark + "XXXXXX";
}

std::string UniqueLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string letters;
  for (size_t i = 0; i < kUniqueLetters; ++i) letters += kLetters[pick(device)];
  return letters;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// What a save leaves on the disk while it runs, told in a record in one of the user's keeping folders:
// the temporary file beside the file, or the old copy of a file written in place (while it is being
// copied, and once it is whole). The save holds a lock on its record, so a record that nobody holds is
// one of a save whose program was killed; files are only ever removed on the word of such a record,
// never because their names look like ours.
enum class TLeftKind : char { Temporary = 't', Copying = 'c', OldCopy = 'o' };

struct TLeftFile {
  TLeftKind kind = TLeftKind::Temporary;
  std::string file;  // the file the save writes
  std::string left;  // what it leaves meanwhile
  dev_t device = 0;  // of the temporary file, or of the file written in place
  ino_t inode = 0;
};

constexpr char kRecordPrefix[] = "save-";
constexpr size_t kRecordName = sizeof kRecordPrefix - 1 + 6;

// Fields apart by NUL bytes, the only byte no file name holds.
std::string Encode(const TLeftFile& left) {
  std::string text(1, static_cast<char>(left.kind));
  for (const std::string& field : {left.file, left.left, std::to_string(left.device), std::to_string(left.inode)})
    text += '\0' + field;
  return text;
}

std::optional<TLeftFile> Decode(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text)
    if (c == '\0')
      fields.emplace_back();
    else
      fields.back() += c;
  if (fields.size() != 5 || fields[0].size() != 1) return std::nullopt;
  TLeftFile left;
  left.kind = static_cast<TLeftKind>(fields[0][0]);
  left.file = fields[1];
  left.left = fields[2];
  try {
    left.device = static_cast<dev_t>(std::stoull(fields[3]));
    left.inode = static_cast<ino_t>(std::stoull(fields[4]));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return left;
}

// The record of one save, removed when the save is done unless it is kept for the user.
class TSaveRecord {
 public:
  explicit TSaveRecord(const std::string& folder) : folder_(folder) {
    constexpr int kTries = 10;
    for (int attempt = 0; attempt < kTries && path_.empty(); ++attempt) {
      std::string pattern = folder_ + kRecordPrefix + "XXXXXX";
      fd_.Reset(::mkostemp(pattern.data(), O_CLOEXEC));
      if (!fd_.Valid()) {
        error_ = errno;
        return;
      }
      // A look for abandoned records may take this one before it is locked: then another is made.
      const bool held = HoldLock(fd_.Handle());
      if (held && SameFile(fd_.Handle(), pattern))
        path_ = pattern;
      else if (SameFile(fd_.Handle(), pattern))
        ::unlink(pattern.c_str());
    }
    if (path_.empty()) fd_.Reset(-1);
  }
  TSaveRecord(const TSaveRecord&) = delete;
  TSaveRecord& operator=(const TSaveRecord&) = delete;
  ~TSaveRecord() { Done(); }
  bool Made() const { return !path_.empty(); }
  int Error() const { return error_; }

  // Tells what the save leaves now, in place of what it told before; on the disk before the file is
  // touched where it must outlive a crash. 0, or the system's reason for a failure.
  int Tell(const TLeftFile& left, bool durable) {
    const std::string text = Encode(left);
    const ssize_t put = ::pwrite(fd_.Handle(), text.data(), text.size(), 0);
    if (put != static_cast<ssize_t>(text.size())) return put < 0 ? errno : EIO;
    if (::ftruncate(fd_.Handle(), static_cast<off_t>(text.size())) != 0) return errno;
    if (durable && ::fsync(fd_.Handle()) != 0) return errno;
    if (durable) FlushFolder(folder_);
    return 0;
  }
  void Keep() { keep_ = true; }
  // The save no longer leaves what the record tells of.
  void Done() {
    if (!path_.empty() && !keep_) ::unlink(path_.c_str());
    path_.clear();
  }

 private:
  std::string folder_;
  TDescriptor fd_;
  std::string path_;
  int error_ = EACCES;
  bool keep_ = false;
};

// A record in the first keeping folder that takes one; none where no folder does.
std::optional<TSaveRecord>& MakeRecord(std::optional<TSaveRecord>& record) {
  for (const std::string& folder : GetKeepingPaths())
    if (MakePrivateFolder(folder) && record.emplace(folder).Made()) return record;
  record.reset();
  return record;
}

struct TAbandonedRecord {
  std::string path;
  std::optional<TLeftFile> left;  // none when its save was killed before it could tell
};

// The records of saves whose programs are gone.
std::vector<TAbandonedRecord> AbandonedRecords() {
  std::vector<TAbandonedRecord> found;
  for (const std::string& folder : GetKeepingPaths()) {
    // A folder that others may write holds no record to act on.
    DIR* dir = IsPrivateFolder(folder) ? ::opendir(folder.c_str()) : nullptr;
    if (!dir) continue;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() != kRecordName || name.compare(0, sizeof kRecordPrefix - 1, kRecordPrefix) != 0) continue;
      const std::string path = folder + name;
      TDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      if (!fd.Valid() || ::flock(fd.Handle(), LOCK_EX | LOCK_NB) != 0) continue;  // its save is running
      std::string text;
      char chunk[4096];
      for (ssize_t n; (n = ::read(fd.Handle(), chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
      found.push_back({path, text.empty() ? std::nullopt : Decode(text)});
    }
    ::closedir(dir);
  }
  return found;
}

bool IsFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Temporary files and unfinished old copies of saves that were killed go, with their records. Whole
// old copies of files written in place wait for the user (FindCutShortSaves), unless they are gone.
void RemoveAbandonedTemporaries() {
  for (const TAbandonedRecord& record : AbandonedRecords()) {
    if (record.left && record.left->kind == TLeftKind::OldCopy) {
      if (IsRegularFile(record.left->left)) continue;
    } else if (record.left && record.left->kind == TLeftKind::Copying) {
      // Named in the record before it was made, in a private folder: what has the name is the copy.
      if (IsRegularFile(record.left->left)) ::unlink(record.left->left.c_str());
    } else if (record.left && IsFile(record.left->left, record.left->device, record.left->inode)) {
      ::unlink(record.left->left.c_str());
    }
    ::unlink(record.path.c_str());
  }
}

// 0, or the system's reason why the bytes could not be copied.
int CopyBytes(int from, int to) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t put = ::write(to, chunk + done, static_cast<size_t>(n - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : EIO;
      done += put;
    }
  }
}

void CopyAll(int from, int to, const std::string& fileName) {
  if (const int error = CopyBytes(from, to)) FailWrite(fileName, error);
}

using TAttributes = std::map<std::string, std::string>;

// The bytes of a call that says the size it needs when given none; nothing, with errno, on failure.
template <class Call>
std::optional<std::string> SizedValue(const Call& call) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<size_t>(size), '\0');
    const ssize_t got = call(value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

// The extended attributes of a file (its ACL is one of them) that this user may read; none where the
// file system keeps none, and nothing where they cannot be read.
std::optional<TAttributes> ReadAttributes(const std::string& path) {
  const auto names = SizedValue([&](char* buffer, size_t size) { return ::llistxattr(path.c_str(), buffer, size); });
  if (!names) return errno == ENOTSUP ? std::optional<TAttributes>(TAttributes{}) : std::nullopt;
  TAttributes attributes;
  for (size_t at = 0; at < names->size(); at += std::strlen(names->c_str() + at) + 1) {
    const char* name = names->c_str() + at;
    const auto value = SizedValue([&](char* buffer, size_t size) { return ::lgetxattr(path.c_str(), name, buffer, size); });
    if (value)
      attributes[name] = *value;
    else if (errno != ENODATA)  // one removed meanwhile is none
      return std::nullopt;
  }
  return attributes;
}

// The new file beside the target, removed unless it took the target's place.
class TTempFile {
 public:
  explicit TTempFile(const std::string& target) {
    std::string pattern = TempPattern(target);
    fd_.Reset(::mkostemp(pattern.data(), O_CLOEXEC));
    error_ = errno;
    if (fd_.Valid()) path_ = pattern;
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  ~TTempFile() { Discard(); }
  bool Made() const { return fd_.Valid(); }
  int Error() const { return error_; }
  const std::string& Path() const { return path_; }
  struct stat Info() const {
    struct stat info {};
    ::fstat(fd_.Handle(), &info);
    return info;
  }
  void Discard() {
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    fd_.Reset(-1);
  }

  // Makes the new file what the old one is besides its bytes: owner, group, ACL and extended
  // attributes. False where this saver cannot (another user's file, a group the saver is not in, an
  // attribute only others may set); then the file must be written in place instead.
  bool TakeWhatTheFileIs(const std::string& target, const struct stat& old) {
    if (::fchown(fd_.Handle(), old.st_uid, old.st_gid) != 0) return false;
    const std::optional<TAttributes> wanted = ReadAttributes(target);
    const std::optional<TAttributes> given = ReadAttributes(path_);  // such as a folder's default ACL
    if (!wanted || !given) return false;
    for (const auto& [name, value] : *wanted) {
      const auto now = given->find(name);
      if (now != given->end() && now->second == value) continue;
      if (::fsetxattr(fd_.Handle(), name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    for (const auto& [name, value] : *given)
      if (!wanted->count(name) && ::fremovexattr(fd_.Handle(), name.c_str()) != 0) return false;
    return true;
  }

  void Write(const std::function<void(TStream&)>& write, const std::string& fileName) {
    TDescriptorStream stream(fd_.Handle(), fileName);
    write(stream);
  }

  // The mode goes on last, as writing may clear the set-user and set-group bits; with an ACL, the
  // group bits are its mask, the same as the old file's. 0, or the system's reason why the new file
  // could not take the old one's place (it stays, whole, for WriteInto).
  int Commit(const std::string& target, const std::string& fileName, mode_t mode) {
    if (::fchmod(fd_.Handle(), mode) != 0 || ::fsync(fd_.Handle()) != 0) FailWrite(fileName, errno);
    if (!fd_.Close()) FailWrite(fileName, errno);
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    committed_ = true;
    return 0;
  }

  // Writes the new file's bytes to the stream.
  void WriteInto(TStream& stream, const std::string& fileName) const {
    TDescriptor fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) FailWrite(fileName, errno);
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd.Handle(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) FailWrite(fileName, errno);
      if (n == 0) return;
      stream.WriteBuffer(chunk, n);
    }
  }

 private:
  TDescriptor fd_;
  std::string path_;
  int error_ = 0;
  bool committed_ = false;
};

// The old bytes of a file written in place, kept meanwhile in the first of the user's keeping folders
// that can hold them, with the file's name recorded beside them, so that a save killed half way leaves
// what the user can put back, and one killed while the copy was made leaves nothing for long.
class TBackup {
 public:
  TBackup(int source, const std::string& target, const std::string& fileName) {
    struct stat file {};
    if (::fstat(source, &file) != 0) FailWrite(fileName, errno);
    int error = EACCES;
    for (const std::string& folder : GetKeepingPaths()) {
      error = MakePrivateFolder(folder) ? KeepIn(folder, source, target, file) : EACCES;
      if (error == 0) return;
      Drop();
    }
    throw EWriteError(Format("Cannot write file \"%s\". It is written in place, and no private folder can keep its old "
                             "contents meanwhile (%s)",
                             FileNameToText(fileName).c_str(), std::strerror(error)));
  }
  TBackup(const TBackup&) = delete;
  TBackup& operator=(const TBackup&) = delete;
  ~TBackup() {
    if (!keep_) Drop();
  }
  const std::string& Path() const { return path_; }

  // Puts the old bytes back; false when that failed too, and then the copy and its record stay.
  bool RestoreInto(int target, const std::string& fileName) noexcept {
    try {
      if (::lseek(fd_.Handle(), 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0) throw EWriteError(fileName);
      CopyAll(fd_.Handle(), target, fileName);
      const off_t size = ::lseek(fd_.Handle(), 0, SEEK_CUR);
      if (::ftruncate(target, size) != 0 || ::fsync(target) != 0) throw EWriteError(fileName);
      return true;
    } catch (const Exception&) {
      keep_ = true;
      record_->Keep();
      return false;
    }
  }

 private:
  // 0, or the system's reason why the folder cannot keep the copy.
  int KeepIn(const std::string& folder, int source, const std::string& target, const struct stat& file) {
    if (!record_.emplace(folder).Made()) return record_->Error();
    const std::string stem = folder + NameStart(ExtractFileName(target), folder, 1 + kUniqueLetters) + ".";
    constexpr int kTries = 10;
    for (int attempt = 0; attempt < kTries && !fd_.Valid(); ++attempt) {
      // Named in the record before it exists, so that no kill leaves a copy the record does not name.
      const std::string path = stem + UniqueLetters();
      if (const int error = record_->Tell({TLeftKind::Copying, target, path, file.st_dev, file.st_ino}, false)) return error;
      fd_.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (fd_.Valid()) path_ = path;
      else if (errno != EEXIST) return errno;
    }
    if (!fd_.Valid()) return EEXIST;
    if (::lseek(source, 0, SEEK_SET) != 0) return errno;
    if (const int error = CopyBytes(source, fd_.Handle())) return error;
    if (::fsync(fd_.Handle()) != 0) return errno;
    return record_->Tell({TLeftKind::OldCopy, target, path_, file.st_dev, file.st_ino}, true);
  }

  // The copy goes first, then the record that tells of it.
  void Drop() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    fd_.Reset(-1);
    record_.reset();
  }

  std::optional<TSaveRecord> record_;
  TDescriptor fd_;
  std::string path_;
  bool keep_ = false;
};

void WriteInPlace(const std::string& target, const std::string& fileName,
                  const std::function<void(TStream&)>& write) {
  TDescriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) Fail<EFCreateError>("Cannot create file \"%s\". %s", fileName, errno);
  TBackup backup(fd.Handle(), target, fileName);
  try {
    if (::lseek(fd.Handle(), 0, SEEK_SET) != 0) FailWrite(fileName, errno);
    TDescriptorStream stream(fd.Handle(), fileName);
    write(stream);
    if (::ftruncate(fd.Handle(), stream.Written()) != 0 || ::fsync(fd.Handle()) != 0) FailWrite(fileName, errno);
  } catch (const Exception& e) {
    if (backup.RestoreInto(fd.Handle(), fileName)) throw;
    throw EWriteError(e.Message + ". The old contents are kept in \"" + FileNameToText(backup.Path()) + "\"");
  }
}

}  // namespace

void SetFolderSyncWatch(TFolderSyncWatch Watch) { FolderSyncWatch() = std::move(Watch); }

std::vector<TCutShortSave> FindCutShortSaves(const std::string& FileName) {
  RemoveAbandonedTemporaries();
  struct stat file {};
  const bool exists = !FileName.empty() && ::stat(FileName.c_str(), &file) == 0;
  std::vector<TCutShortSave> found;
  for (const TAbandonedRecord& record : AbandonedRecords()) {
    if (!record.left || record.left->kind != TLeftKind::OldCopy) continue;
    struct stat copy {};
    if (::lstat(record.left->left.c_str(), &copy) != 0) {
      ::unlink(record.path.c_str());  // its save finished but for this record
      continue;
    }
    const bool same = exists && file.st_dev == record.left->device && file.st_ino == record.left->inode;
    if (FileName.empty() || same || record.left->file == FileName)
      found.push_back({record.left->file, record.left->left, record.path});
  }
  return found;
}

void RestoreCutShortSave(const TCutShortSave& Save) {
  TFileStream copy(Save.OldCopy, fmOpenRead);
  const std::string bytes = copy.ReadRemaining();
  WriteFileReplacing(Save.FileName, [&](TStream& stream) {
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  });
  ::unlink(Save.OldCopy.c_str());
  ::unlink(Save.Record.c_str());
}

void ForgetCutShortSave(const TCutShortSave& Save) { ::unlink(Save.Record.c_str()); }

void WriteFileReplacing(const std::string& FileName, const std::function<void(TStream& Stream)>& Write) {
  const std::string target = FinalTarget(FileName);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) throw EFCreateError("Cannot create file \"" + FileNameToText(FileName) + "\". It is not a regular file");
    // A file nobody may write is not replaced behind its back, not even by a saver the system would let.
    if (::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)
      Fail<EFCreateError>("Cannot create file \"%s\". %s", FileName, EACCES);
  }
  RemoveAbandonedTemporaries();
  // Other hard links must go on seeing the file, so it is written where it is.
  if (exists && old.st_nlink > 1) {
    WriteInPlace(target, FileName, Write);
    return;
  }
  std::optional<TSaveRecord> record;  // goes after the temporary file it tells of
  TTempFile temp(target);
  if (!temp.Made()) {
    if (!exists) Fail<EFCreateError>("Cannot create file \"%s\". %s", FileName, temp.Error());
    WriteInPlace(target, FileName, Write);  // the folder takes no new file, the file itself takes bytes
    return;
  }
  // Without a keeping folder the save goes on unrecorded: should it be killed, its file stays.
  if (MakeRecord(record)) {
    const struct stat info = temp.Info();
    if (const int error = record->Tell({TLeftKind::Temporary, target, temp.Path(), info.st_dev, info.st_ino}, false))
      FailWrite(FileName, error);
  }
  if (exists && !temp.TakeWhatTheFileIs(target, old)) {
    temp.Discard();
    if (record) record->Done();
    WriteInPlace(target, FileName, Write);
    return;
  }
  temp.Write(Write, FileName);
  if (const int error = temp.Commit(target, FileName, exists ? (old.st_mode & 07777) : DefaultMode())) {
    // A file that cannot be replaced, as one bound over another by a mount (a container's), takes the
    // new bytes where it is.
    if (!exists) FailWrite(FileName, error);
    WriteInPlace(target, FileName, [&](TStream& stream) { temp.WriteInto(stream, FileName); });
    return;
  }
  if (record) record->Done();
  SyncFolder(FolderOf(target));
}
