/*
 * Checks TRecentStrings, a capped list that treats names equal apart from case as one entry, grows
 * at the front or back by mode, and carries a user value per entry. It also checks TMRUManager,
 * which mirrors that list into items under a recent menu and stores it through a TFormPlacement.
 * Stored entries go in Item_n and User_n values in the manager's own section, and are read back on
 * a restore. The menu is rebuilt after each change, and only the manager's own items are replaced.
 */
#include "support/RecentList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempRegistry.h"
#include "common/TestApp.h"
#include "support/RegTools.h"
#include "vcl/CodePage.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"

namespace {

using corvane::test::EnsureApplication;
using corvane::test::TempRegistry;

std::vector<std::string> Names(const TRecentStrings& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Get(i));
  return names;
}

std::vector<std::string> Captions(const TMenuItem& menu) {
  std::vector<std::string> captions;
  for (int i = 0; i < menu.Count(); ++i) captions.push_back(menu.Items(i)->Caption());
  return captions;
}

using Strings = std::vector<std::string>;

TEST(RecentStrings, ANameAddedAgainInAnyCaseMovesKeepingItsSpellingAndTakesTheNewValue) {
  struct Case {
    TRecentMode mode;
    Strings expected;
  };
  // "B.PL" matches "b.pl" whatever its case. The entry moves to the newest end (front in insert
  // mode, back in append mode), keeps the spelling "b.pl", and takes the new value 7.
  for (const Case& c : {Case{rmInsert, {"b.pl", "c.pl", "a.pl"}}, Case{rmAppend, {"a.pl", "c.pl", "b.pl"}}}) {
    TRecentStrings list;
    list.Mode = c.mode;
    list.AddObject("a.pl", UserValueObject(1));
    list.AddObject("b.pl", UserValueObject(2));
    list.AddObject("c.pl", UserValueObject(3));
    const int index = list.AddObject("B.PL", UserValueObject(7));
    EXPECT_EQ(Names(list), c.expected) << c.mode;
    EXPECT_EQ(index, c.mode == rmInsert ? 0 : 2);
    EXPECT_EQ(list.UserValue(index), 7);
  }
}

TEST(RecentStrings, AFullListDropsItsOldestEntry) {
  struct Case {
    TRecentMode mode;
    std::string dropped;
  };
  // Eight adds into a capacity of 7 drop "1" in both modes. The newest, "8", sits at 0 in insert
  // mode and at 6 in append mode.
  for (const Case& c : {Case{rmInsert, "1"}, Case{rmAppend, "1"}}) {
    TRecentStrings list;
    list.Mode = c.mode;
    list.SetCapacity(7);
    for (int i = 1; i <= 8; ++i) list.Add(std::to_string(i));
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.IndexOf(c.dropped), -1) << c.mode;
    EXPECT_EQ(list.Get(c.mode == rmInsert ? 0 : 6), "8");
  }
}

TEST(RecentStrings, LoweringTheCapacityTrimsAtOnceAndNeverGoesBelowOne) {
  TRecentStrings list;
  for (const char* name : {"a", "b", "c", "d"}) list.Add(name);
  list.SetCapacity(2);
  // The default mode puts the newest first, so a capacity of 2 keeps "d" and "c".
  EXPECT_EQ(Names(list), (Strings{"d", "c"}));
  // A capacity of zero or below is raised to 1.
  for (int capacity : {0, -5}) {
    list.SetCapacity(capacity);
    EXPECT_EQ(list.MaxSize(), 1);
    EXPECT_EQ(Names(list), Strings{"d"});
  }
}

TEST(RecentStrings, AddStringsPutsTheOtherListsFirstEntryNearestTheTopAndTakesAtMostCapacity) {
  TStringList other;
  for (const char* name : {"x", "y", "z"}) other.AddObject(name, UserValueObject(name[0]));
  for (TRecentMode mode : {rmInsert, rmAppend}) {
    TRecentStrings list;
    list.Mode = mode;
    list.SetCapacity(2);
    list.Add("old");
    list.AddStrings(&other);
    // In both modes "x" ends up nearest the top. Capacity 2 keeps "x" and "y", drops "z" and
    // "old", and the user values come along.
    EXPECT_EQ(Names(list), (Strings{"x", "y"})) << mode;
    EXPECT_EQ(list.UserValue(list.IndexOf("y")), 'y');
  }
}

class MRUManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    form_ = std::make_unique<TForm>(nullptr);
    // The manager's name, with the form's class name, makes its storage section.
    manager_ = new TMRUManager(form_.get());
    manager_->SetName("MRUManager1");
    menu_ = new TMenuItem(form_.get());
    menu_->SetCaption("&Reopen");
  }

  std::unique_ptr<TForm> form_;
  TMRUManager* manager_ = nullptr;
  TMenuItem* menu_ = nullptr;
};

TEST_F(MRUManagerTest, AnEmptyListMakesNoItemsAndDisablesTheMenu) {
  manager_->SetRecentMenu(menu_);
  EXPECT_EQ(menu_->Count(), 0);
  EXPECT_FALSE(menu_->Enabled());
  manager_->AddRecent("/a.pl");
  EXPECT_TRUE(menu_->Enabled());
  // The removal matches regardless of case and empties the list, so the menu disables again.
  manager_->RemoveRecent("/A.PL");
  EXPECT_EQ(menu_->Count(), 0);
  EXPECT_FALSE(menu_->Enabled());
}

TEST_F(MRUManagerTest, EntriesShowNewestFirstWithTheirAcceleratorsAfterTheMenusOwnItems) {
  auto* own = new TMenuItem(nullptr);
  own->SetCaption("Clear");
  menu_->Add(own);
  manager_->SetAccelDelimiter(adSpace);
  manager_->SetRecentMenu(menu_);
  manager_->AddRecent("/old.pl", 1);
  manager_->AddRecent("/new.pl", 2);
  // The menu's own item stays first, a separator follows, and the entries come newest first.
  // adSpace puts a space after the accelerator where other tests show a tab.
  EXPECT_EQ(Captions(*menu_), (Strings{"Clear", "-", "&1 /new.pl", "&2 /old.pl"}));
  EXPECT_EQ(menu_->Items(2)->Tag, 0);
  // A rebuild takes only the manager's own items away.
  manager_->SetShowAccelChar(false);
  EXPECT_EQ(Captions(*menu_), (Strings{"Clear", "-", "/new.pl", "/old.pl"}));
}

// Accelerators are digits from 0 to 9. From 10 they continue as letters, 'A' up to 'Z' at 35, and
// keep counting past that. Above 100 the prefix is a plain space with no ampersand.
TEST_F(MRUManagerTest, AcceleratorPrefixes) {
  struct Case {
    std::uint32_t accel;
    std::string caption;
  };
  const Case cases[] = {{0, "&0\tf"},  {1, "&1\tf"},          {10, "&A\tf"}, {35, "&Z\tf"},
                        {36, "&[\tf"}, {100, "&\x9b\tf"}, {101, " \tf"}};
  manager_->SetRecentMenu(menu_);
  manager_->AddRecent("f");
  for (const Case& c : cases) {
    manager_->SetStartAccel(c.accel);
    EXPECT_EQ(menu_->Items(0)->Caption(), c.caption) << c.accel;
  }
}

TEST_F(MRUManagerTest, ABarSplitsCaptionFromHintAndSeparatorsGroupTheEntries) {
  manager_->SetShowAccelChar(false);
  // With SeparateSize 2, a separator follows every second entry.
  manager_->SetSeparateSize(2);
  manager_->SetRecentMenu(menu_);
  for (const char* name : {"c", "b|the b file", "a"}) manager_->AddRecent(name);
  EXPECT_EQ(Captions(*menu_), (Strings{"a", "b", "-", "c"}));
  // Text after the bar becomes the hint. Without a bar the whole name is the hint.
  EXPECT_EQ(menu_->Items(1)->Hint(), "the b file");
  EXPECT_EQ(menu_->Items(0)->Hint(), "a");
}

TEST_F(MRUManagerTest, GetItemDataMayChangeCaptionAndShortCut) {
  // Runs for each item with its user value. The caption it gets already carries the accelerator
  // prefix, so "x" with value 5 shows as "&1\tx#5".
  manager_->OnGetItemData = [](TObject*, std::string& caption, TShortCut& shortCut, std::int32_t userData) {
    caption += "#" + std::to_string(userData);
    shortCut = scCtrl | 'R';
  };
  manager_->SetRecentMenu(menu_);
  manager_->AddRecent("x", 5);
  EXPECT_EQ(menu_->Items(0)->Caption(), "&1\tx#5");
  EXPECT_EQ(menu_->Items(0)->ShortCut(), scCtrl | 'R');
}

TEST_F(MRUManagerTest, AClickReportsTheEntryAndRemoveOnSelectRunsEvenWhenTheHandlerRaises) {
  manager_->SetRecentMenu(menu_);
  manager_->AddRecent("/b.pl", 3);
  manager_->AddRecent("/a.pl", 2);
  std::string name, caption;
  std::int32_t value = 0;
  manager_->OnClick = [&](TObject*, const std::string& n, const std::string& c, std::int32_t v) {
    name = n;
    caption = c;
    value = v;
  };
  menu_->Items(1)->Click();
  EXPECT_EQ(name, "/b.pl");
  EXPECT_EQ(caption, "&2\t/b.pl");
  EXPECT_EQ(value, 3);
  // Without RemoveOnSelect a click leaves the list unchanged.
  EXPECT_EQ(manager_->Strings()->Count(), 2);

  manager_->RemoveOnSelect = true;
  manager_->OnClick = [](TObject*, const std::string&, const std::string&, std::int32_t) {
    throw Exception("cannot open");
  };
  // With RemoveOnSelect the entry is removed even though the handler threw, and the exception
  // still reaches the caller.
  EXPECT_THROW(menu_->Items(0)->Click(), Exception);
  EXPECT_EQ(Names(*manager_->Strings()), Strings{"/b.pl"});
}

TEST_F(MRUManagerTest, AFreedRecentMenuIsForgotten) {
  manager_->SetRecentMenu(menu_);
  manager_->AddRecent("x");
  delete menu_;
  // Deleting the menu clears the manager's reference to it.
  EXPECT_EQ(manager_->RecentMenu(), nullptr);
  manager_->AddRecent("y");  // nothing to rebuild, nothing freed twice
}

class MRUStorageTest : public MRUManagerTest {
 protected:
  void SetUp() override {
    MRUManagerTest::SetUp();
    placement_ = new TFormPlacement(form_.get());
    placement_->SetUseRegistry(true);
    placement_->SetIniFileName("SOFTWARE");
    placement_->SetIniSection("Test\\Window Position");
    // An inactive placement with no options leaves the form alone, so only the manager's section
    // is read and written.
    placement_->Active = false;
    placement_->Options = {};
    manager_->SetIniStorage(placement_);
  }

  // The placement's section followed by the manager's default section name.
  static constexpr const char* kKey = "SOFTWARE\\Test\\Window Position\\TForm.MRUManager1";
  static bool Stored(const std::string& name) {
    TRegistry registry;
    return registry.OpenKeyReadOnly(kKey) && registry.ValueExists(name);
  }

  TempRegistry store_;
  TFormPlacement* placement_ = nullptr;
};

TEST_F(MRUStorageTest, ACommitRewritesTheWholeSectionAndLeavesNoZeroUserValues) {
  for (int i = 0; i < 5; ++i) {
    RegWriteString(kKey, "Item_" + std::to_string(i), "stale");
    RegWriteInteger(kKey, "User_" + std::to_string(i), 9);
  }
  manager_->AddRecent("/b.pl", 0);
  manager_->AddRecent("/a.pl", 2);
  placement_->CommitPlacement();
  EXPECT_EQ(RegReadString(kKey, "Item_0", ""), "/a.pl");
  EXPECT_EQ(RegReadInteger(kKey, "User_0", 0), 2);
  EXPECT_EQ(RegReadString(kKey, "Item_1", ""), "/b.pl");
  // A commit removes every stale Item_n and User_n, and writes a User_n value only when it is
  // nonzero, so "/b.pl" with 0 gets none.
  EXPECT_FALSE(Stored("User_1"));
  EXPECT_FALSE(Stored("Item_2"));
  EXPECT_FALSE(Stored("User_4"));
}

TEST_F(MRUStorageTest, ARestoreSkipsGapsAndNeverReadsBeyondTheCapacity) {
  manager_->SetCapacity(4);
  manager_->SetMode(rmAppend);
  for (int i : {0, 1, 2, 4}) RegWriteString(kKey, "Item_" + std::to_string(i), "f" + std::to_string(i));
  RegWriteInteger(kKey, "User_1", 6);
  manager_->SetRecentMenu(menu_);
  int changes = 0;
  manager_->OnChange = [&](TObject*) { ++changes; };
  // Capacity 4 limits the read to Item_0 to Item_3. The missing Item_3 is skipped and Item_4 is
  // never read. The whole restore raises one OnChange and builds three menu items.
  placement_->ApplyStoredPlacement();
  EXPECT_EQ(Names(*manager_->Strings()), (Strings{"f0", "f1", "f2"}));
  EXPECT_EQ(manager_->Strings()->UserValue(1), 6);
  EXPECT_EQ(manager_->Mode(), rmAppend);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(menu_->Count(), 3);
}

// Earlier builds stored names as code-page text. Such an entry comes back as the name of the file it
// meant, and is written back so; an entry that names a file as it is, or names nothing either way, stays.
TEST_F(MRUStorageTest, NamesStoredAsCodePageTextComeBackAsTheFilesNames) {
  const std::string folder = corvane::test::MakeTempDir("recent");
  for (const char* name : {"/старый.pl", "/дом.pl"}) std::ofstream(folder + name) << "1;\n";
  // Three files exist: the two names as written, and the name produced by reading the bytes of
  // "/дом.pl" as code-page text.
  std::ofstream(folder + AnsiToUtf8("/дом.pl")) << "1;\n";  // what the name's bytes read as in the code page
  // The first entry is stored as code-page bytes and its file exists under the converted name, so
  // it is converted. The second is already a real file name and stays. The third matches no file
  // either way and stays as stored.
  const struct {
    std::string stored;
    std::string restored;
  } cases[] = {
      {Utf8ToAnsi(folder + "/старый.pl"), folder + "/старый.pl"},
      {folder + "/дом.pl", folder + "/дом.pl"},
      {Utf8ToAnsi(folder + "/нет.pl"), Utf8ToAnsi(folder + "/нет.pl")},
  };
  Strings restored;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RegWriteString(kKey, "Item_" + std::to_string(i), cases[i].stored);
    restored.push_back(cases[i].restored);
  }
  placement_->ApplyStoredPlacement();
  EXPECT_EQ(Names(*manager_->Strings()), restored);
  placement_->CommitPlacement();
  EXPECT_EQ(RegReadString(kKey, "Item_0", ""), folder + "/старый.pl");
  std::filesystem::remove_all(folder);
}

TEST_F(MRUStorageTest, WithoutANameOrOutsideACommitNothingIsStored) {
  manager_->AddRecent("/a.pl");
  // Adding an entry writes nothing until a commit.
  EXPECT_FALSE(Stored("Item_0"));
  // With no name the manager has no section, so the commit never creates its key.
  manager_->SetName("");
  placement_->CommitPlacement();
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(kKey));
}

TEST_F(MRUStorageTest, ReadAndWriteHandlersReplaceTheStoredFormat) {
  std::vector<int> written;
  manager_->OnWriteItem = [&](TObject*, TObject*, const std::string&, int index, const std::string&, std::int32_t) {
    written.push_back(index);
  };
  manager_->OnReadItem = [](TObject*, TObject*, const std::string&, int index, std::string& name, std::int32_t&) {
    if (index < 2) name = "r" + std::to_string(index);
  };
  manager_->AddRecent("x");
  manager_->AddRecent("y");
  placement_->CommitPlacement();
  // The write handler replaces the stored Item_n values, so none appear.
  EXPECT_EQ(written, (std::vector<int>{0, 1}));
  EXPECT_FALSE(Stored("Item_0"));
  placement_->ApplyStoredPlacement();
  // The read handler supplies names only for indices 0 and 1. Where it leaves the name empty, no
  // entry is added.
  EXPECT_EQ(Names(*manager_->Strings()), (Strings{"r0", "r1"}));
}

}  // namespace
