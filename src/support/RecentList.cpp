/*
 * Keeps a bounded list of recently used names, each with a 32-bit user value, and shows it as menu
 * items. TRecentStrings moves a repeated name instead of duplicating it, puts new names at the top
 * or bottom according to Mode, and drops the oldest names beyond its capacity. TMRUManager listens
 * for list changes, rebuilds the menu items it owns and reports clicks. It saves or loads the list
 * under the section of the placement its TIniLink is attached to, and OnReadItem and OnWriteItem
 * can take over each entry.
 */
#include "support/RecentList.h"

#include <algorithm>

#include "support/AppUtils.h"
#include "support/MaxMin.h"
#include "vcl/FileNames.h"

// ---------------------------------------------------------------------------------------------------
// TRecentStrings

TObject* UserValueObject(std::int32_t Value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Value)); }

std::int32_t TRecentStrings::UserValue(int Index) const {
  // Reverses UserValueObject: the object slot holds the value widened to pointer size, and
  // narrowing it back returns any 32-bit value, negative ones too.
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(GetObject(Index)));
}

int TRecentStrings::Add(const std::string& S) {
  // The insert and the trimming share one update scope, so listeners see a single change.
  const TStringsUpdate update(*this);
  const int found = IndexOf(S);
  // A new name goes to the top in rmInsert mode and to the bottom otherwise; a name already
  // present is moved there instead of added twice. With capacity 3 in insert mode, adding "a" to
  // [b, c, d] gives [a, b, c], and adding "c" after that gives [c, a, b].
  if (found < 0) {
    InsertObject(Mode == rmInsert ? 0 : Count(), S, nullptr);
    TrimToCapacity();
  } else {
    Move(found, Mode == rmInsert ? 0 : Count() - 1);
  }
  // Returns the position where S now stands, which AddObject uses to attach the value.
  return Mode == rmInsert ? 0 : Count() - 1;
}

int TRecentStrings::AddObject(const std::string& S, TObject* AObject) {
  // One change notification for the entry and its value.
  const TStringsUpdate update(*this);
  const int index = Add(S);
  // The value replaces whatever an existing entry carried.
  PutObject(index, AObject);
  return index;
}

void TRecentStrings::AddStrings(TStrings* Strings) {
  const TStringsUpdate update(*this);
  // At most capacity entries are taken from the source. In insert mode they are added last to
  // first, each at the top, so a source [x, y, z] ends as [x, y, z], in the source's order.
  const int count = Min(Strings->Count(), maxSize_);
  if (Mode == rmAppend) {
    for (int i = 0; i < count; ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  } else {
    for (int i = count - 1; i >= 0; --i) AddObject(Strings->Get(i), Strings->GetObject(i));
  }
  TrimToCapacity();
}

void TRecentStrings::Remove(const std::string& S) {
  const int index = IndexOf(S);
  if (index >= 0) Delete(index);
}

void TRecentStrings::SetCapacity(int Value) {
  if (Value == maxSize_) return;
  // Capacity never falls below 1; 0 or a negative value gives a one-entry list.
  maxSize_ = Max(1, Value);
  TrimToCapacity();
}

void TRecentStrings::TrimToCapacity() {
  const TStringsUpdate update(*this);
  // The oldest entries are dropped: from the bottom in insert mode, from the top in append mode.
  if (Mode == rmInsert) {
    for (int i = Count() - 1; i >= maxSize_; --i) Delete(i);
  } else {
    while (Count() > maxSize_) Delete(0);
  }
}

// ---------------------------------------------------------------------------------------------------
// TMRUManager

TMRUManager::TMRUManager(TComponent* AOwner)
    : TComponent(AOwner), strings_(std::make_unique<TRecentStrings>()), iniLink_(std::make_unique<TIniLink>()) {
  // Every list change runs ListChanged, and the link's save and load go to IniSave and IniLoad.
  strings_->OnChange = TNotifyEvent(this, &TMRUManager::ListChanged);
  iniLink_->OnSave = TNotifyEvent(this, &TMRUManager::IniSave);
  iniLink_->OnLoad = TNotifyEvent(this, &TMRUManager::IniLoad);
}

TMRUManager::~TMRUManager() {
  // The menu items are freed first. Destroying the link detaches it from its placement, and
  // clearing OnChange keeps any later list change from reaching this manager.
  ClearRecentMenu();
  iniLink_.reset();
  strings_->OnChange = nullptr;
}

void TMRUManager::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent != recentMenu_) return;
  if (AComponent->IsDestroying()) {
    // Told from the menu's destructor: its items went with it, and what is left of it is no menu item.
    items_.clear();
    recentMenu_ = nullptr;
    return;
  }
  // A menu that is removed but still alive loses the items this manager added to it.
  SetRecentMenu(nullptr);
}

void TMRUManager::SetAccelDelimiter(TAccelDelimiter Value) {
  if (accelDelimiter_ == Value) return;
  accelDelimiter_ = Value;
  // The delimiter appears in captions only when accelerator characters do, so in any other case a
  // rebuild would change nothing.
  if (AutoUpdate && showAccelChar_) RebuildRecentMenu();
}

void TMRUManager::SetAutoEnable(bool Value) {
  if (autoEnable_ == Value) return;
  autoEnable_ = Value;
  // Switching it off leaves the menu's enabled state as it last was.
  if (autoEnable_) UpdateRecentMenuEnabled();
}

void TMRUManager::SetSeparateSize(std::uint16_t Value) {
  if (separateSize_ == Value) return;
  separateSize_ = Value;
  if (AutoUpdate) RebuildRecentMenu();
}

void TMRUManager::SetShowAccelChar(bool Value) {
  if (showAccelChar_ == Value) return;
  showAccelChar_ = Value;
  if (AutoUpdate) RebuildRecentMenu();
}

void TMRUManager::SetStartAccel(std::uint32_t Value) {
  if (startAccel_ == Value) return;
  startAccel_ = Value;
  if (AutoUpdate) RebuildRecentMenu();
}

void TMRUManager::SetRecentMenu(TMenuItem* Value) {
  // Items are cleared while recentMenu_ still names the old menu, because ClearRecentMenu frees
  // only items it finds there. The free notification then moves to the new menu.
  ClearRecentMenu();
  if (recentMenu_) RemoveFreeNotification(recentMenu_);
  recentMenu_ = Value;
  if (recentMenu_) FreeNotification(recentMenu_);
  RebuildRecentMenu();
}

void TMRUManager::AddRecent(const std::string& RecentName, std::int32_t UserData) {
  // Goes through AddObject, so the list's change notification rebuilds the menu when AutoUpdate is
  // set.
  strings_->AddObject(RecentName, UserValueObject(UserData));
}

void TMRUManager::RemoveRecent(const std::string& RecentName) { strings_->Remove(RecentName); }

void TMRUManager::ListChanged(TObject*) {
  // OnChange fires before the rebuild.
  DoChange();
  if (AutoUpdate) RebuildRecentMenu();
}

void TMRUManager::DoChange() { Fire(OnChange, this); }

void TMRUManager::UpdateRecentMenuEnabled() {
  // The menu counts every item, not only these, so a menu with other entries stays enabled even
  // with an empty list.
  if (recentMenu_ && autoEnable_) recentMenu_->SetEnabled(recentMenu_->Count() > 0);
}

void TMRUManager::ClearRecentMenu() {
  while (!items_.empty()) {
    TMenuItem* item = items_.back();
    items_.pop_back();
    // An item somebody moved elsewhere (or that went with its menu) is not ours to free.
    if (recentMenu_ && recentMenu_->IndexOf(item) >= 0) delete item;
  }
  UpdateRecentMenuEnabled();
}

std::string TMRUManager::AccelPrefix(int Index) const {
  const std::uint32_t n = static_cast<std::uint32_t>(Index) + startAccel_;
  // Index 0 with startAccel_ 1 gives "&1" and index 8 gives "&9"; anything past 100 gets a single
  // space instead.
  if (n <= 9) return std::string{'&', static_cast<char>('0' + n)};
  if (n <= 100) return std::string{'&', static_cast<char>(55 + n)};
  return " ";
}

void TMRUManager::AddMenuItem(TMenuItem* Item) {
  // Each item goes both into the menu and into items_, which ClearRecentMenu uses to take back
  // exactly these items.
  recentMenu_->Add(Item);
  items_.push_back(Item);
}

void TMRUManager::RebuildRecentMenu() {
  ClearRecentMenu();
  if (!recentMenu_) return;
  // A leading separator is added only when the menu already holds other items and the list is not
  // empty.
  if (strings_->Count() > 0 && recentMenu_->Count() > 0) {
    auto* line = new TMenuItem(nullptr);
    line->SetCaption("-");
    AddMenuItem(line);
  }
  for (int i = 0; i < strings_->Count(); ++i) {
    // With separateSize_ 3 and seven names, separators go before the fourth and the seventh.
    if (separateSize_ > 0 && i > 0 && i % separateSize_ == 0) {
      auto* line = new TMenuItem(nullptr);
      line->SetCaption("-");
      AddMenuItem(line);
    }
    std::string caption = FileNameToText(strings_->Get(i));
    TShortCut shortCut = scNone;
    // OnGetItemData may rewrite the caption and set a shortcut before the caption is split.
    DoGetItemData(caption, shortCut, strings_->UserValue(i));
    // Text before the first '|' is shown and text after it becomes the hint; without a bar the
    // whole caption is both. For "a.txt|C:\a.txt" the item shows "a.txt" with hint "C:\a.txt", and
    // with accelerators it becomes, for example, "&1 a.txt".
    const std::size_t bar = caption.find('|');
    auto* item = new TMenuItem(nullptr);
    std::string shown = caption.substr(0, bar);
    item->SetHint(bar == std::string::npos ? caption : caption.substr(bar + 1));
    if (showAccelChar_) shown = AccelPrefix(i) + (accelDelimiter_ == adTab ? '\t' : ' ') + shown;
    item->SetCaption(shown);
    item->SetShortCut(shortCut);
    item->OnClick = TNotifyEvent(this, &TMRUManager::MenuItemClick);
    // Tag keeps the list index the item stood for. MenuItemClick checks it against the current
    // count, because the list can change after the rebuild.
    item->Tag = i;
    AddMenuItem(item);
  }
  UpdateRecentMenuEnabled();
}

void TMRUManager::MenuItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || item->Tag < 0 || item->Tag >= strings_->Count()) return;
  const int index = item->Tag;
  // The removal runs also when the handler raises; it takes whatever name stands there by then.
  struct RemoveAfter {
    TMRUManager* manager;
    int index;
    ~RemoveAfter() {
      if (manager->RemoveOnSelect && index < manager->strings_->Count())
        manager->RemoveRecent(manager->strings_->Get(index));
    }
  } removeAfter{this, index};
  DoClick(strings_->Get(index), item->Caption(), strings_->UserValue(index));
}

void TMRUManager::DoGetItemData(std::string& Caption, TShortCut& ShortCut, std::int32_t UserData) {
  Fire(OnGetItemData, this, Caption, ShortCut, UserData);
}

void TMRUManager::DoClick(const std::string& RecentName, const std::string& Caption, std::int32_t UserData) {
  Fire(OnClick, this, RecentName, Caption, UserData);
}

// ---------------------------------------------------------------------------------------------------
// Storage through the placement's link

std::string TMRUManager::StorageSection() const { return iniLink_->GetLinkSection() + DefaultSectionName(const_cast<TMRUManager*>(this)); }

void TMRUManager::IniSave(TObject*) {
  // Nothing is stored for an unnamed manager or when no storage is open.
  if (Name().empty() || !iniLink_->GetOpenStorage()) return;
  SaveRecentList(iniLink_->GetOpenStorage(), StorageSection());
}

void TMRUManager::IniLoad(TObject*) {
  if (Name().empty() || !iniLink_->GetOpenStorage()) return;
  LoadRecentList(iniLink_->GetOpenStorage(), StorageSection());
}

namespace {
std::string ItemName(int Index) { return "Item_" + std::to_string(Index); }
std::string UserName(int Index) { return "User_" + std::to_string(Index); }
}  // namespace

void TMRUManager::SaveRecentList(TObject* Storage, const std::string& Section) {
  // The section is erased first, so keys left over from a longer earlier list do not come back on
  // the next load.
  StorageEraseSection(Storage, Section);
  for (int i = 0; i < strings_->Count(); ++i) DoWriteItem(Storage, Section, i, strings_->Get(i), strings_->UserValue(i));
}

void TMRUManager::DoWriteItem(TObject* IniFile, const std::string& Section, int Index, const std::string& RecentName,
                              std::int32_t UserData) {
  // A handler replaces the default writing entirely.
  if (OnWriteItem) {
    OnWriteItem(this, IniFile, Section, Index, RecentName, UserData);
    return;
  }
  StorageWriteString(IniFile, Section, ItemName(Index), RecentName);
  // A zero value is stored by deleting its key, which reads back as 0.
  if (UserData != 0)
    StorageWriteInteger(IniFile, Section, UserName(Index), UserData);
  else
    StorageDeleteKey(IniFile, Section, UserName(Index));
}

void TMRUManager::LoadRecentList(TObject* Storage, const std::string& Section) {
  // The guard gives back the caller's mode and ends the update even when a read throws.
  struct Restore {
    TRecentStrings& strings;
    TRecentMode mode;
    ~Restore() {
      strings.Mode = mode;
      strings.EndUpdate();
    }
  } restore{*strings_, strings_->Mode};
  strings_->BeginUpdate();
  strings_->Clear();
  strings_->Mode = rmInsert;
  // Entries are read from the last index down to 0 and each is added at the top in rmInsert mode,
  // so Item_0 ends first. Empty names, such as missing keys, are skipped.
  for (int n = Capacity() - 1; n >= 0; --n) {
    std::string name;
    std::int32_t userData = 0;
    DoReadItem(Storage, Section, n, name, userData);
    if (!name.empty()) AddRecent(name, userData);
  }
}

void TMRUManager::DoReadItem(TObject* IniFile, const std::string& Section, int Index, std::string& RecentName,
                             std::int32_t& UserData) {
  if (OnReadItem) {
    OnReadItem(this, IniFile, Section, Index, RecentName, UserData);
    return;
  }
  // Missing keys read as an empty name and 0.
  RecentName = StoredFileName(StorageReadString(IniFile, Section, ItemName(Index), ""));
  UserData = StorageReadInteger(IniFile, Section, UserName(Index), 0);
}
