/*
 * Tests an emulation of the Windows registry API that keeps keys and values in an SQLite file,
 * reached through the RegistryStore singleton and Win32-shaped Reg* calls. Each test makes a
 * TempRegistry, reads and writes through those calls, and checks name case, value kinds and bytes,
 * handle rights, tree deletion, enumeration order and file permissions. It also checks what
 * happens when the file is damaged, unopenable, read-only, locked or full. In those failure cases
 * the store goes on with a session copy in memory and reports once through a notice handler, which
 * NoticeRecorder installs for its lifetime. SetPath closes the open database and points the store
 * at a file, and tests use it to release the file or reopen it.
 */
#include "vcl/RegistryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>


#include <string>
#include <vector>

#include "common/ChildHelpers.h"
#include "common/FileSizeLimit.h"
#include "common/SettingsLock.h"
#include "common/TempRegistry.h"
#include "common/TestFiles.h"
#include "common/Unprivileged.h"
#include "vcl/WinReg.h"

namespace {

namespace fs = std::filesystem;
using corvane::test::TempRegistry;

// Opens the key read-only, reads one value and closes the key. The "<no key>" and "<no value>"
// sentinels keep the two failures apart in expectations.
std::string ReadString(HKEY root, const std::string& key, const std::string& name) {
  HKEY opened{};
  if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
  DWORD type = 0;
  std::string data;
  // The status is saved first so the key is closed before returning on either path.
  const LONG status = RegQueryValueData(opened, name, type, data);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? data : "<no value>";
}

// Creates every missing key on the path. The value is stored as REG_SZ of exactly value.size()
// bytes, with no terminating NUL. The first failing status is returned.
LONG WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  HKEY created{};
  if (const LONG status = RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr);
      status != ERROR_SUCCESS)
    return status;
  const LONG status = RegSetValueEx(created, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                                    static_cast<DWORD>(value.size()));
  RegCloseKey(created);
  return status;
}

// What the store tells the user while the recorder lives.
class NoticeRecorder {
 public:
  // The handler captures this, which is why copying is deleted. A second live recorder would
  // replace the first one's handler, and the first one's destructor would then clear it.
  NoticeRecorder() {
    RegistryStore::Instance().SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
  }
  ~NoticeRecorder() { RegistryStore::Instance().SetNoticeHandler(nullptr); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  std::vector<std::string> notices;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Names match in any case, yet RegKeyPath returns the spelling used when the key was made.
TEST(RegistryStoreTest, KeyNamesIgnoreCaseAndKeepTheCaseTheyWereMadeWith) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Ombrix\\Tarnwick", "Toolbar", "x"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "SOFTWARE\\ombrix\\TARNWICK", "TOOLBAR"), "x");
  HKEY key{};
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\OMBRIX\\tarnwick", 0, KEY_READ, &key), ERROR_SUCCESS);
  std::string path;
  EXPECT_EQ(RegKeyPath(key, path), ERROR_SUCCESS);
  EXPECT_EQ(path, "Software\\Ombrix\\Tarnwick");
  RegCloseKey(key);
  // Each hive is a tree of its own.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "Software\\Ombrix\\Tarnwick", "Toolbar"), "<no key>");
}

TEST(RegistryStoreTest, TheStoreAndItsJournalAreTheUsersAlone) {
  TempRegistry registry;
  // The write makes the store open its file, so the database file and SQLite's -wal and -shm files
  // exist. Each must have mode 0600.
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software", "v", "1"), ERROR_SUCCESS);
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    const auto permissions = fs::status(registry.File() + suffix).permissions() & fs::perms::all;
    EXPECT_EQ(permissions, fs::perms::owner_read | fs::perms::owner_write) << suffix;
  }
}

TEST(RegistryStoreTest, ValuesKeepTheirKindAndBytes) {
  TempRegistry registry;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Kinds", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // NUL and 0xFF bytes show that binary data is neither cut at NUL nor altered.
  const std::string binary("\0\x01\xff", 3);
  const DWORD number = 0xFFFFFFFEu;
  // Size 8 includes the terminating NUL of "default", which is kept and read back, as the first
  // case below expects.
  ASSERT_EQ(RegSetValueEx(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(binary.data()), 3), ERROR_SUCCESS);
  // A null pointer with size 0 stores an empty value that still exists.
  ASSERT_EQ(RegSetValueEx(key, "Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  };
  // Names are looked up in another case ("number", "BLOB"). The empty name is the key's default
  // value.
  const Case cases[] = {
      {"", REG_SZ, std::string("default\0", 8)},
      {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), 4)},
      {"BLOB", REG_BINARY, binary},
      {"Empty", REG_BINARY, ""},
  };
  for (const Case& c : cases) {
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(RegQueryValueData(key, c.name, type, data), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  // The Windows-shaped query: size first, then a buffer that is too small, then the bytes.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  BYTE small[2];
  size = 2;
  // On ERROR_MORE_DATA, size is set to the length needed, 3.
  EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 3u);
  RegCloseKey(key);
}

TEST(RegistryStoreTest, HandlesAndRightsAreChecked) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "A\\B", "v", "1"), ERROR_SUCCESS);
  HKEY readOnly{};
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  // A KEY_READ handle refuses both writing a value and creating a subkey.
  EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1), ERROR_ACCESS_DENIED);
  HKEY child{};
  EXPECT_EQ(RegCreateKeyEx(readOnly, "C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
  // Once closed, the handle is invalid both for a second close and for queries.
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(RegQueryValueData(readOnly, "v", type, data), ERROR_INVALID_HANDLE);
}

TEST(RegistryStoreTest, DeletingAKeyWithSubkeysNeedsTheTreeDelete) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Top\\Middle\\Leaf", "v", "1"), ERROR_SUCCESS);
  HKEY leaf{};
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Top\\Middle\\Leaf", 0, KEY_ALL_ACCESS, &leaf), ERROR_SUCCESS);
  // RegDeleteKey refuses a key that still has subkeys, while RegDeleteTree removes the whole tree
  // whatever case its name is given in.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Top"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "TOP"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Top\\Middle\\Leaf", "v"), "<no key>");
  // A handle to a key that went refuses writes instead of bringing it back.
  EXPECT_EQ(RegSetValueEx(leaf, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1), ERROR_KEY_DELETED);
  RegCloseKey(leaf);
  // The second tree delete finds nothing left.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Top"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryStoreTest, EnumeratesSubkeysAndValuesInNameOrder) {
  TempRegistry registry;
  for (const char* name : {"b", "A", "c"})
    ASSERT_EQ(WriteString(HKEY_CURRENT_USER, std::string("E\\") + name, "", ""), 0);
  for (const char* name : {"y", "X"}) ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "E", name, "1"), 0);
  HKEY key{};
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "E", 0, KEY_READ, &key), ERROR_SUCCESS);
  // Sixteen bytes hold any of these one-letter names and their NUL.
  char name[16];
  std::string keys;
  for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) keys += name;
  EXPECT_EQ(keys, "Abc");
  std::vector<std::string> values;
  EXPECT_EQ(RegValueNames(key, values), ERROR_SUCCESS);
  EXPECT_EQ(values, (std::vector<std::string>{"X", "y"}));
  DWORD subKeys = 0, valueCount = 0, longest = 0;
  // The tenth argument receives the longest value data. Each value here holds "1", one byte, since
  // WriteString stores no NUL, so longest is 1.
  EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &valueCount, nullptr, &longest,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(valueCount, 2u);
  EXPECT_EQ(longest, 1u);
  RegCloseKey(key);
}

// Damaged stores are moved aside, never deleted, and a new store takes their place. Each way of
// damaging says false when this machine cannot make that damage.
TEST(RegistryStoreTest, ADamagedStoreIsMovedAsideAndANewOneStarted) {
  struct Case {
    const char* what;
    bool (*damage)(const std::string& file);
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& file) {
         // 8192 bytes of 'x' cannot pass as an SQLite file.
         std::ofstream(file, std::ios::binary) << std::string(8192, 'x');
         return true;
       }},
      // SQLite takes a file of one byte for an empty database and would write over it.
      {"one byte",
       [](const std::string& file) {
         std::ofstream(file, std::ios::binary) << "\n";
         return true;
       }},
      {"damaged pages",
       [](const std::string& file) {
         // Fifty values of 500 bytes make the file far longer than 4096 bytes, so the overwrite
         // below lands on stored data.
         for (int i = 0; i < 50; ++i)
           if (WriteString(HKEY_CURRENT_USER, "Software\\Kept" + std::to_string(i), "v", std::string(500, 'v')) != 0)
             return false;
         RegistryStore::Instance().SetPath(file + ".elsewhere");  // closes the database
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         // Writing starts past the first 4096 bytes, which leaves the SQLite header at the start
         // of the file untouched.
         f.seekp(4096);
         f << std::string(8192, '\x5a');
         return true;
       }},
      {"a schema of an unknown format",
       [](const std::string& file) {
         if (WriteString(HKEY_CURRENT_USER, "Software\\Kept0", "v", "stored") != 0) return false;
         RegistryStore::Instance().SetPath(file + ".elsewhere");  // closes the database
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(44);  // the schema format number
         f << std::string("\0\0\0\x09", 4);
         return true;
       }},
      {"another program's database",
       [](const std::string& file) {
         // This needs the sqlite3 command-line tool. If the tool is absent, the command fails and
         // the case is skipped.
         const std::string make = "sqlite3 '" + file + "' 'CREATE TABLE notes(x);' 2>/dev/null";
         return std::system(make.c_str()) == 0;
       }},
  };
  for (const Case& c : cases) {
    TempRegistry registry;
    // A skipped case returns before SetPath, and the next case makes its own TempRegistry.
    if (!c.damage(registry.File())) continue;
    RegistryStore::Instance().SetPath(registry.File());
    NoticeRecorder recorder;
    // Software\Kept0 existed only in the damaged file, if at all, so finding no key shows the new
    // store started empty.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept0", "v"), "<no key>") << c.what;
    EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\New", "v", "1"), ERROR_SUCCESS) << c.what;
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New", "v"), "1") << c.what;
    EXPECT_EQ(RegistryStore::Instance().IntegrityCheck(), "ok") << c.what;
    std::vector<std::string> movedAside;
    // The damaged file is renamed within its own folder under the registry.sqlite3.damaged-
    // prefix. Exactly one such file must exist.
    for (const auto& entry : fs::directory_iterator(registry.Folder()))
      if (entry.path().filename().string().starts_with("registry.sqlite3.damaged-"))
        movedAside.push_back(entry.path().string());
    ASSERT_EQ(movedAside.size(), 1u) << c.what;
    // The user learns once where the damaged copy lies.
    ASSERT_EQ(recorder.notices.size(), 1u) << c.what;
    // The notice quotes the moved file's full path.
    EXPECT_TRUE(Contains(recorder.notices[0], "\"" + movedAside[0] + "\"")) << recorder.notices[0];
  }
}

TEST(RegistryStoreTest, AStoreThatCannotBeOpenedKeepsTheSessionsSettingsAndSaysSoOnce) {
  TempRegistry registry;
  // A plain file stands where the store's folder would be, so opening the store path fails with
  // "Not a directory".
  const std::string blocker = registry.Folder() + "/file";
  std::ofstream(blocker) << "a file where a folder should be";
  RegistryStore::Instance().SetPath(blocker + "/registry.sqlite3");
  NoticeRecorder recorder;
  // Reads find nothing, yet the write that follows succeeds into the session copy and reads back.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software", "v"), "<no key>");
  EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software", "v", "1"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software", "v"), "1");
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_TRUE(Contains(recorder.notices[0], blocker + "/registry.sqlite3\" cannot be written (Not a directory)"))
      << recorder.notices[0];
}

TEST(RegistryStoreTest, AStoreThatCannotBeWrittenKeepsItsFileAndSaysOnceWhy) {
  struct Case {
    const char* what;
    fs::perms file;
    fs::perms folder;
    std::string reason;
  };
  // As octal modes: readOnly is 0444, readWrite 0666, open 0755 and closed 0555.
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                    fs::perms::others_exec;
  const auto closed = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"a read-only file", readOnly, open, "(Permission denied)"},
      {"a writable file in a read-only folder", readWrite, closed,
       "(its folder takes no new files: Permission denied)"},
  };
  for (const Case& c : cases) {
    TempRegistry registry;
    ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Kept", "v", "stored"), ERROR_SUCCESS);
    RegistryStore::Instance().SetPath(registry.File());  // closed, its journal folded into the file
    fs::permissions(registry.File(), c.file);
    fs::permissions(registry.Folder(), c.folder);
    const std::string before = corvane::test::ReadFile(registry.File());
    NoticeRecorder recorder;
    {
      // For this block the test runs without privileges, since permission bits do not stop root.
      corvane::test::AsUnprivilegedUser user;
      EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "stored") << c.what;
      // Writes land, to a key that did not exist as well, and last for the session.
      EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\New\\Key", "v", "1"), ERROR_SUCCESS) << c.what;
      EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Kept", "v", "changed"), ERROR_SUCCESS) << c.what;
      EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New\\Key", "v"), "1") << c.what;
      EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "changed") << c.what;
    }
    // The owner gets full rights back, so the file can be read below and the folder removed
    // afterwards.
    fs::permissions(registry.Folder(), fs::perms::owner_all);
    // The file must be byte-identical to before: the session's writes never reached it.
    EXPECT_EQ(corvane::test::ReadFile(registry.File()), before) << c.what;
    // A single entry shows that no journal, WAL or moved-aside copy was left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(registry.Folder()), fs::directory_iterator()), 1) << c.what;
    ASSERT_EQ(recorder.notices.size(), 1u) << c.what;
    EXPECT_TRUE(Contains(recorder.notices[0], "\"" + registry.File() + "\" cannot be written " + c.reason))
        << recorder.notices[0];
  }
}

TEST(RegistryStoreTest, AStoreLockedByAnotherProgramGivesTheDefaultsForTheSessionAfterOneWait) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Kept", "v", "stored"), ERROR_SUCCESS);
  RegistryStore::Instance().SetPath(registry.File());  // closed: the other program takes the file
  corvane::test::TSettingsLock holder(registry.File(), true);
  ASSERT_TRUE(holder.Held()) << holder.Errors();

  // A 300 ms busy time-out keeps the single wait short. It is set to 15000 again below, since the
  // singleton's setting carries into later tests.
  RegistryStore::Instance().SetBusyTimeout(300);
  NoticeRecorder recorder;
  // Behind the lock, the stored value is not seen: the session starts from empty defaults.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "<no key>");
  EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\New", "v", "1"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New", "v"), "1");
  ASSERT_TRUE(holder.Release());
  // The file is not tried again in this session, so no later operation waits for it.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "<no key>");
  RegistryStore::Instance().SetBusyTimeout(15000);
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_TRUE(Contains(recorder.notices[0], "\"" + registry.File() + "\" is locked by another program"))
      << recorder.notices[0];
}

// Locked once the store is open: keys opened before keep working on the session's copy, which holds the
// settings as they were.
TEST(RegistryStoreTest, AStoreLockedDuringTheSessionGoesOnWithItsSettingsAsTheyAre) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Kept", "v", "stored"), ERROR_SUCCESS);
  HKEY held{};
  // The handle is opened before the lock is taken, so it refers to the open store.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_ALL_ACCESS, &held), ERROR_SUCCESS);
  corvane::test::TSettingsLock holder(registry.File());
  ASSERT_TRUE(holder.Held()) << holder.Errors();

  NoticeRecorder recorder;
  const std::string changed = "changed";
  // Writing through the held handle succeeds into the session copy, which started from the stored
  // settings.
  EXPECT_EQ(RegSetValueEx(held, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(changed.data()),
                          static_cast<DWORD>(changed.size())),
            ERROR_SUCCESS);
  EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\New", "v", "1"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "changed");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New", "v"), "1");
  RegCloseKey(held);
  ASSERT_TRUE(holder.Release());
  ASSERT_EQ(recorder.notices.size(), 1u);
  // This notice says "has been locked", unlike the "is locked" notice given when the lock is found
  // at opening.
  EXPECT_TRUE(Contains(recorder.notices[0], "\"" + registry.File() + "\" has been locked by another program"))
      << recorder.notices[0];
  // The file kept what it had: the session's changes were never its.
  RegistryStore::Instance().SetPath(registry.File());
  // Reopened without the lock, the file still holds the old value.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "stored");
}

// A file that stops taking writes during the session (a full disk, a file-size limit) is said so once:
// the write that found it and every later one land in the session's copy, keys held open included.
TEST(RegistryStoreTest, AStoreThatStopsTakingWritesSaysSoOnceAndGoesOnInMemory) {
  TempRegistry registry;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Kept", "v", "stored"), ERROR_SUCCESS);
  HKEY held{};
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_ALL_ACCESS, &held), ERROR_SUCCESS);
  std::uintmax_t largest = 0;
  // Capping file size at the largest current file means any write that grows a file fails.
  for (const auto& entry : fs::directory_iterator(registry.Folder())) largest = std::max(largest, entry.file_size());

  NoticeRecorder recorder;
  const std::string big(1 << 20, 'x');  // more than any of the store's files can take under the limit
  {
    corvane::test::FileSizeLimit limit(largest);
    // The write that hits the limit still returns success and lands in the session copy.
    EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Big", "v", big), ERROR_SUCCESS);
    // Later writes, both by path and through the held handle, must also land without adding a
    // notice.
    for (const char* value : {"1", "2", "3"}) {
      EXPECT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\New", value, value), ERROR_SUCCESS) << value;
      EXPECT_EQ(RegSetValueEx(held, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 1), ERROR_SUCCESS)
          << value;
    }
  }
  RegCloseKey(held);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Big", "v"), big);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New", "3"), "3");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "3"), "3");
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_TRUE(Contains(recorder.notices[0], "\"" + registry.File() + "\" cannot be written (disk I/O error)"))
      << recorder.notices[0];
  // The file kept what it had.
  RegistryStore::Instance().SetPath(registry.File());
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Kept", "v"), "stored");
  // Software\New existed only in the session copy, so the reopened file has no such key.
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\New", "1"), "<no key>");
}

// Several processes write their own values and one shared value many times at once; afterwards
// every last write is there and the store checks clean.
constexpr int kWriters = 6;
// With six writers, each process makes 200 rounds of four writes.
constexpr int kRounds = 200;

// One of the writers, in a process of its own; the exit code says whether each write and read went through.
int RegistryWriter() {
  // The number comes from the parent's script. Without it, exit code 2 tells a launch fault apart
  // from a failed write, which returns 1.
  const char* id = std::getenv("CORVANE_REGISTRY_WRITER");
  if (!id) return 2;
  const std::string own = std::string("Software\\Writer") + id;
  for (int round = 0; round < kRounds; ++round) {
    const std::string value = std::to_string(round);
    // Writes stop at the first failure. Each round sets the writer's own Round value, a new value
    // under Values, and two values under Software\Shared that every writer contends for.
    const bool written =
        WriteString(HKEY_CURRENT_USER, own, "Round", value) == ERROR_SUCCESS &&
        WriteString(HKEY_CURRENT_USER, own + "\\Values", "V" + value, value) == ERROR_SUCCESS &&
        WriteString(HKEY_CURRENT_USER, "Software\\Shared", "Last", std::string(id) + ":" + value) == ERROR_SUCCESS &&
        WriteString(HKEY_CURRENT_USER, "Software\\Shared", std::string("Writer") + id, value) == ERROR_SUCCESS;
    // Reading back its own Round right away shows the write was not lost to another process.
    if (!written || ReadString(HKEY_CURRENT_USER, own, "Round") != value) {
      std::fprintf(stderr, "writer %s failed in round %d\n", id, round);
      return 1;
    }
  }
  return 0;
}
// Registration at static initialisation lets this same binary run RegistryWriter when started with
// the helper variable naming it, as the script below does.
const bool kRegistryWriterRegistered = corvane::test::RegisterChildHelper("RegistryWriter", &RegistryWriter);

TEST(RegistryStoreTest, ProcessesWritingAtOnceLoseNothing) {
  TempRegistry registry;
  // The path of the running test binary, read through /proc.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string script = "pids=''; for i in";
  for (int i = 1; i <= kWriters; ++i) script += " " + std::to_string(i);
  // Each writer gets its number, the same store file through CORVANE_REGISTRY, and its own log.
  // The script waits on every pid and exits 1 if any writer failed.
  script += "; do CORVANE_REGISTRY='" + registry.File() + "' CORVANE_REGISTRY_WRITER=$i " +
            corvane::test::kChildHelperVariable + "=RegistryWriter '" + self + "' > '" + registry.Folder() +
            "/writer'$i.log 2>&1 & pids=\"$pids $!\"; done; rc=0; for p in $pids; do wait $p || rc=1; done; exit $rc";
  ASSERT_EQ(std::system(script.c_str()), 0) << "a writer failed; see " << registry.Folder();

  // Rounds run 0 to 199, so the last value written is "199".
  const std::string last = std::to_string(kRounds - 1);
  for (int i = 1; i <= kWriters; ++i) {
    const std::string own = "Software\\Writer" + std::to_string(i);
    // Each writer's own values must all be present, with its final Round.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, own, "Round"), last);
    for (int round = 0; round < kRounds; ++round)
      ASSERT_EQ(ReadString(HKEY_CURRENT_USER, own + "\\Values", "V" + std::to_string(round)), std::to_string(round));
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Shared", "Writer" + std::to_string(i)), last);
  }
  const std::string shared = ReadString(HKEY_CURRENT_USER, "Software\\Shared", "Last");
  // Last holds whichever write came last, so only its round is known: it must end in ":199".
  EXPECT_TRUE(shared.ends_with(":" + last)) << shared;
  // The store must pass the integrity check after the concurrent writes.
  EXPECT_EQ(RegistryStore::Instance().IntegrityCheck(), "ok");
}

}  // namespace
