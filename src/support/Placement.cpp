/*
 * Keeps a form's window placement and size limits in an ini file or registry key, and lets other
 * components store their settings alongside it. TFormPlacement takes over the owning form's
 * OnShow, OnCloseQuery and OnDestroy in Loaded. It restores stored values when the form is shown
 * and writes them when the form closes or is destroyed, and it still calls the handlers it
 * replaced. TWinMinMaxInfo holds user size limits that a window hook feeds into WM_GETMINMAXINFO,
 * and a prevent-resize mode pins the form to its current size. TIniLink objects attached to a
 * placement are told to save or load while its storage is open.
 */
#include "support/Placement.h"

#include <algorithm>

#include "support/AppUtils.h"
#include "support/WndHook.h"
#include "vcl/Application.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "win/IniFiles.h"

// ---------------------------------------------------------------------------------------------------
// TWinMinMaxInfo

int* TWinMinMaxInfo::Field(int Index) {
  // Maps the eight indices onto the MINMAXINFO fields. The size pairs come y before x, so index 2
  // is ptMaxSize.y and index 3 is ptMaxSize.x. Any index outside 0..7 raises EListError.
  switch (Index) {
    case 0:
      return &record_.ptMaxPosition.x;
    case 1:
      return &record_.ptMaxPosition.y;
    case 2:
      return &record_.ptMaxSize.y;
    case 3:
      return &record_.ptMaxSize.x;
    case 4:
      return &record_.ptMaxTrackSize.y;
    case 5:
      return &record_.ptMaxTrackSize.x;
    case 6:
      return &record_.ptMinTrackSize.y;
    case 7:
      return &record_.ptMinTrackSize.x;
    default:
      throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  }
}

// Field hands out a writable pointer, so the const cast only lets reads share its index mapping.
int TWinMinMaxInfo::GetValue(int Index) const { return *const_cast<TWinMinMaxInfo*>(this)->Field(Index); }

void TWinMinMaxInfo::SetValue(int Index, int Value) {
  int* field = Field(Index);
  // An equal value returns before the owner is told, so repeated assignments cause no hook or
  // size-limit update.
  if (*field == Value) return;
  *field = Value;
  if (owner_) owner_->MinMaxInfoModified();
}

void TWinMinMaxInfo::Assign(TPersistent* Source) {
  // Copies all eight fields at once and notifies the owner a single time; any other source goes to
  // the base class.
  if (auto* other = dynamic_cast<TWinMinMaxInfo*>(Source)) {
    record_ = other->record_;
    if (owner_) owner_->MinMaxInfoModified();
    return;
  }
  TPersistent::Assign(Source);
}

// True only while all eight fields are zero, which WindowMessage reads as no limit of our own. One
// nonzero field makes the placement install its window hook.
bool TWinMinMaxInfo::DefaultMinMaxInfo() const {
  for (int i = 0; i < 8; ++i)
    if (GetValue(i) != 0) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TIniLink

TIniLink::~TIniLink() {
  OnSave = nullptr;
  OnLoad = nullptr;
  // Detaching removes this link from the placement's list, so the placement never broadcasts to a
  // destroyed link or detaches it later.
  AttachToPlacement(nullptr);
}

void TIniLink::AttachToPlacement(TFormPlacement* Placement) {
  // Moving to another placement first leaves the old one. AttachLink then sets placement_, and a
  // null argument only detaches.
  if (placement_ == Placement) return;
  if (placement_) placement_->DetachLink(this);
  if (Placement) Placement->AttachLink(this);
}

// Links call this from their OnSave and OnLoad handlers, which BroadcastToLinks runs while the
// placement holds its storage open.
TObject* TIniLink::GetOpenStorage() const { return placement_ ? placement_->Storage() : nullptr; }

std::string TIniLink::GetLinkSection() const {
  // Reads the stored section field rather than IniSection(), so a placement that leaves its
  // section to the default gives links an empty prefix. Otherwise "Main" becomes "Main\", which
  // puts link sections beneath it.
  if (!placement_ || placement_->iniSection_.empty()) return {};
  return placement_->iniSection_ + "\\";
}

void TIniLink::SaveSettings() { Fire(OnSave, this); }
void TIniLink::LoadSettings() { Fire(OnLoad, this); }

// ---------------------------------------------------------------------------------------------------
// TFormPlacement

namespace {

// Any value not listed falls back to HKEY_CURRENT_USER.
HKEY RootKeyOf(TPlacementRegRoot root) {
  switch (root) {
    case prLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case prCurrentConfig:
      return HKEY_CURRENT_CONFIG;
    case prClassesRoot:
      return HKEY_CLASSES_ROOT;
    case prUsers:
      return HKEY_USERS;
    case prDynData:
      return HKEY_DYN_DATA;
    default:
      return HKEY_CURRENT_USER;
  }
}

// The frame thickness a maximized window hides beyond the screen edge.
TPoint BorderThickness(TFormBorderStyle style) {
  int metric = 0;
  switch (style) {
    case TFormBorderStyle::bsNone:
      return TPoint{0, 0};
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsToolWindow:
      metric = SM_CXBORDER;
      break;
    case TFormBorderStyle::bsDialog:
      metric = SM_CXDLGFRAME;
      break;
    default:
      metric = SM_CXFRAME;
      break;
  }
  // Each CX metric chosen here is followed by its CY counterpart, so metric + 1 gives the vertical
  // thickness.
  return TPoint{GetSystemMetrics(metric), GetSystemMetrics(metric + 1)};
}

}  // namespace

TFormPlacement::TFormPlacement(TComponent* AOwner)
    : TComponent(AOwner), minMaxInfo_(std::make_unique<TWinMinMaxInfo>(this)) {
  // State and position are switched on here only when the owner is a form.
  if (dynamic_cast<TCustomForm*>(AOwner)) Options = {fpState, fpPosition};
  // The hook routes messages to WindowMessage, but it watches no control until UpdateWindowHook
  // hands it the form.
  windowHook_ = new TOmWindowHook(this);
  windowHook_->AfterMessage = THookMessageEvent(this, &TFormPlacement::WindowMessage);
}

TFormPlacement::~TFormPlacement() {
  // Storage is closed and links are detached first, so no link keeps a pointer to this placement.
  // At design time Loaded never took over the form's events, so there is nothing to give back.
  CloseStorage();
  while (!links_.empty()) DetachLink(links_.back());
  windowHook_->SetWinControl(nullptr);
  if (!IsDesigning()) RestoreFormEvents();
}

TCustomForm* TFormPlacement::Form() const { return dynamic_cast<TCustomForm*>(Owner()); }

bool TFormPlacement::FormLoading() const { return IsLoading() || (Form() && Form()->IsLoading()); }

std::string TFormPlacement::IniFileName() const {
  // An explicit name always wins. At design time the field is returned as it stands, even when
  // empty. Otherwise the default depends on useRegistry_.
  if (!iniFileName_.empty() || IsDesigning()) return iniFileName_;
  return useRegistry_ ? DefaultRegistryKey() : DefaultIniFileName();
}

std::string TFormPlacement::IniSection() const {
  // Same rule as IniFileName: at run time an empty section falls back to a name derived from the
  // owner.
  if (!iniSection_.empty() || IsDesigning() || !Owner()) return iniSection_;
  return DefaultSectionName(Owner());
}

void TFormPlacement::Loaded() {
  TComponent::Loaded();
  TCustomForm* form = Form();
  if (!form || IsDesigning()) return;
  eventsForm_ = form;
  // The replaced handlers are kept, and FormShow, FormCloseQuery and FormDestroy each call their
  // predecessor, so the form's own handlers still run.
  previousShow_ = form->OnShow;
  previousCloseQuery_ = form->OnCloseQuery;
  previousDestroy_ = form->OnDestroy;
  form->OnShow = TNotifyEvent(this, &TFormPlacement::FormShow);
  form->OnCloseQuery = TCloseQueryEvent(this, &TFormPlacement::FormCloseQuery);
  form->OnDestroy = TNotifyEvent(this, &TFormPlacement::FormDestroy);
  // Remembers whether the form had a maximize icon, so UpdateMaximizeIcon can give it back when
  // resize prevention is switched off.
  hadMaximizeIcon_ = form->BorderIcons().Contains(biMaximize);
  if (preventResize_) UpdateMaximizeIcon();
  UpdateWindowHook();
}

void TFormPlacement::RestoreFormEvents() {
  // A form that is going has no events left to give back.
  if (!eventsForm_ || eventsForm_->IsDestroying()) return;
  eventsForm_->OnShow = previousShow_;
  eventsForm_->OnCloseQuery = previousCloseQuery_;
  eventsForm_->OnDestroy = previousDestroy_;
  eventsForm_ = nullptr;
}

void TFormPlacement::FormShow(TObject* Sender) {
  // Stored values are applied before the form's own OnShow runs, so that handler already sees the
  // restored size and position.
  if (Active) CallHandler(this, [this] { ApplyStoredPlacement(); });
  Fire(previousShow_, Sender);
}

void TFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose) {
  // The form's own handler answers first; if it vetoes closing, nothing is written.
  Fire(previousCloseQuery_, Sender, CanClose);
  if (CanClose && Active && Form() && Form()->HandleAllocated()) CallHandler(this, [this] { CommitPlacement(); });
}

void TFormPlacement::FormDestroy(TObject* Sender) {
  // A form already written through FormCloseQuery has saved_ set and is not written twice.
  // Otherwise destroying_ is true during the write, so "Visible" is stored as 1.
  if (Active && !saved_) {
    const TRestore<bool> destroying(destroying_, true);
    CallHandler(this, [this] { CommitPlacement(); });
  }
  Fire(previousDestroy_, Sender);
}

void TFormPlacement::SetPreventResize(bool Value) {
  // Without a form owner the value is ignored.
  if (!Form() || preventResize_ == Value) return;
  preventResize_ = Value;
  FixMaximizedPosition();
  // While the form is built, Loaded first notes its own maximize icon and then applies this.
  if (FormLoading()) return;
  UpdateMaximizeIcon();
  UpdateWindowHook();
}

void TFormPlacement::UpdateMaximizeIcon() {
  TCustomForm* form = Form();
  // Active is false while the icons change and comes back when the scope ends, so the placement's
  // handlers that test Active do nothing in the meantime.
  const TRestore<bool> inactive(Active, false);
  TBorderIcons icons = form->BorderIcons();
  // The icon shows only when the form had it originally, resizing is allowed and the border is not
  // a dialog frame.
  if (preventResize_ || !hadMaximizeIcon_ || form->BorderStyle() == bsDialog)
    icons.Exclude(biMaximize);
  else
    icons.Include(biMaximize);
  form->SetBorderIcons(icons);
}

void TFormPlacement::MinMaxInfoModified() {
  FixMaximizedPosition();
  if (!FormLoading()) UpdateWindowHook();
}

void TFormPlacement::UpdateWindowHook() {
  TCustomForm* form = Form();
  // The hook is attached only when it has work to do: pinning the size, or applying at least one
  // nonzero user limit. Otherwise it is detached from any control.
  const bool wanted = form && (preventResize_ || !minMaxInfo_->DefaultMinMaxInfo());
  windowHook_->SetWinControl(wanted ? form : nullptr);
  if (form) form->UpdateSizeLimits();
}

void TFormPlacement::WindowMessage(TObject*, TMessage& Message, bool&) {
  TCustomForm* form = Form();
  if (preventResize_ && form) {
    // Pins both minimum and maximum track size to the current outer size while the window is
    // visible, so dragging cannot change it. A hidden window keeps the system limits.
    if (Message.Msg == WM_GETMINMAXINFO && form->HandleAllocated() && IsWindowVisible(form->Handle())) {
      auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      info->ptMinTrackSize = TPoint{form->Width(), form->Height()};
      info->ptMaxTrackSize = info->ptMinTrackSize;
      Message.Result = 1;
    } else if (Message.Msg == WM_NCHITTEST && Message.Result >= 10 && Message.Result <= 17) {
      Message.Result = 0;  // the sizing borders and corners become nowhere
    }
    return;
  }
  // Each nonzero user limit overrides the value the system proposed, and a zero leaves it alone.
  // For example, setting only ptMinTrackSize.x to 300 keeps the window at least 300 pixels wide
  // and changes nothing else.
  if (Message.Msg != WM_GETMINMAXINFO) return;
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  const MINMAXINFO& limits = minMaxInfo_->Record();
  const auto take = [](int& field, int value) {
    if (value != 0) field = value;
  };
  take(info->ptMaxPosition.x, limits.ptMaxPosition.x);
  take(info->ptMaxPosition.y, limits.ptMaxPosition.y);
  take(info->ptMaxSize.x, limits.ptMaxSize.x);
  take(info->ptMaxSize.y, limits.ptMaxSize.y);
  take(info->ptMaxTrackSize.x, limits.ptMaxTrackSize.x);
  take(info->ptMaxTrackSize.y, limits.ptMaxTrackSize.y);
  take(info->ptMinTrackSize.x, limits.ptMinTrackSize.x);
  take(info->ptMinTrackSize.y, limits.ptMinTrackSize.y);
  Message.Result = 1;
}

void TFormPlacement::FixMaximizedPosition() {
  TCustomForm* form = Form();
  if (!form || !form->HandleAllocated() || form->IsLoading() || preventResize_ || !minMaxInfo_->DefaultMinMaxInfo())
    return;
  WINDOWPLACEMENT placement;
  GetWindowPlacement(form->Handle(), &placement);
  // SetWindowPlacement also applies showCmd, so a hidden window is kept hidden rather than shown
  // by writing back its own placement.
  if (!IsWindowVisible(form->Handle())) placement.showCmd = SW_HIDE;
  const TPoint border = BorderThickness(form->BorderStyle());
  // Puts the maximized origin at minus the frame thickness, so the frame lies beyond the screen
  // edge. A frame of 4 by 4 pixels gives ptMaxPosition (-4, -4).
  placement.ptMaxPosition = TPoint{-border.x, -border.y};
  SetWindowPlacement(form->Handle(), &placement);
}

void TFormPlacement::OpenStorage(bool ReadOnly) {
  // An open storage is reused as it is, even if it was opened with other access, so nested callers
  // share one object.
  if (storage_) return;
  // Registry storage opened for reading asks only for KEY_READ; the ini file takes no access mode.
  if (useRegistry_)
    storage_ =
        std::make_unique<TRegIniFile>(IniFileName(), ReadOnly ? KEY_READ : KEY_ALL_ACCESS, RootKeyOf(RegistryRoot));
  else
    storage_ = std::make_unique<TIniFile>(IniFileName());
}

void TFormPlacement::CloseStorage() { storage_.reset(); }

template <class Operation>
auto TFormPlacement::WithStorage(bool readOnly, Operation&& operation) {
  struct CloseAfter {
    TFormPlacement* placement;
    bool close;
    ~CloseAfter() {
      if (close) placement->CloseStorage();
    }
  } closeAfter{this, !storage_};
  // Whether to close was decided before this open. Storage opened here is closed on the way out,
  // even when the operation throws, while storage that a caller already had open stays open.
  OpenStorage(readOnly);
  return operation(storage_.get());
}

int TFormPlacement::ReadStorageInteger(const std::string& Name, int Default) {
  // The integer helpers use the placement's own section; the string helpers below take the section
  // from the caller.
  return WithStorage(true, [&](TObject* storage) { return StorageReadInteger(storage, IniSection(), Name, Default); });
}

void TFormPlacement::WriteStorageInteger(const std::string& Name, int Value) {
  WithStorage(false, [&](TObject* storage) { StorageWriteInteger(storage, IniSection(), Name, Value); });
}

std::string TFormPlacement::ReadStorageString(const std::string& Section, const std::string& Name,
                                              const std::string& Default) {
  return WithStorage(true, [&](TObject* storage) { return StorageReadString(storage, Section, Name, Default); });
}

void TFormPlacement::WriteStorageString(const std::string& Section, const std::string& Name, const std::string& Value) {
  WithStorage(false, [&](TObject* storage) { StorageWriteString(storage, Section, Name, Value); });
}

void TFormPlacement::AttachLink(TIniLink* Link) {
  // A link already in the list is left alone, so each link appears once.
  if (std::find(links_.begin(), links_.end(), Link) != links_.end()) return;
  links_.push_back(Link);
  Link->placement_ = this;
}

void TFormPlacement::DetachLink(TIniLink* Link) {
  // Removes the link wherever it stands and clears its back pointer even if it was not listed.
  links_.erase(std::remove(links_.begin(), links_.end(), Link), links_.end());
  Link->placement_ = nullptr;
}

void TFormPlacement::BroadcastToLinks(bool Save) {
  // Loops over a copy, so a handler that attaches or detaches links does not disturb the
  // iteration.
  for (TIniLink* link : std::vector<TIniLink*>(links_)) {
    if (Save)
      link->SaveSettings();
    else
      link->LoadSettings();
  }
}

void TFormPlacement::CommitPlacement() {
  // While Active, nothing is written until stored values have been restored once, so a form that
  // was never shown cannot overwrite the saved placement with its initial geometry.
  if (Active && !restored_) return;
  struct CloseAfter {
    TFormPlacement* placement;
    ~CloseAfter() { placement->CloseStorage(); }
  } closeAfter{this};
  // Unlike WithStorage, this always closes the storage afterwards, even if it was open before the
  // call.
  OpenStorage(false);
  // FormVersion goes first; ApplyStoredPlacement reads the placement back only when this number is
  // at least the current Version.
  StorageWriteInteger(Storage(), IniSection(), "FormVersion", Version);
  WritePlacementValues();
  DoSavePlacement();
  // saved_ is set only when every write has returned, so a failed commit is tried again in
  // FormDestroy.
  saved_ = true;
}

void TFormPlacement::WritePlacementValues() {
  if (TCustomForm* form = Form()) {
    const std::string section = IniSection();
    WriteWindowPlacement(form, Storage(), section);
    if (Options.Contains(fpActiveControl) && form->ActiveControl()) {
      // The control's name as it is: names never need the ini quote rule.
      const std::string name = form->ActiveControl()->Name();
      if (auto* ini = dynamic_cast<TIniFile*>(Storage()))
        ini->WriteString(section, "ActiveControl", name);
      else
        StorageWriteString(Storage(), section, "ActiveControl", name);
    }
    // Visible is 1 only for the write made from FormDestroy, and 0 for one made from the close
    // query.
    StorageWriteInteger(Storage(), section, "Visible", destroying_ ? 1 : 0);
  }
  // Links are saved even when the owner is not a form.
  BroadcastToLinks(true);
}

void TFormPlacement::ApplyStoredPlacement() {
  // Cleared so that a form shown again is written once more when it is destroyed.
  saved_ = false;
  struct CloseAfter {
    TFormPlacement* placement;
    ~CloseAfter() { placement->CloseStorage(); }
  } closeAfter{this};
  OpenStorage(true);
  const std::string section = IniSection();
  // A missing FormVersion reads as 0, so with Version set to 1 an empty store skips every stored
  // value. restored_ is still set below, so the next commit can write.
  if (StorageReadInteger(Storage(), section, "FormVersion", 0) >= Version) {
    ReadPlacementValues();
    restored_ = true;
    DoRestorePlacement();
    TCustomForm* form = Form();
    if (Options.Contains(fpActiveControl) && form) {
      const std::string name = StorageReadString(Storage(), section, "ActiveControl", "");
      // The stored name must find a windowed control on the form that can take focus; an empty
      // name or any other result leaves focus as it is.
      auto* control = dynamic_cast<TWinControl*>(name.empty() ? nullptr : form->FindComponent(name));
      if (control && control->CanFocus()) form->SetActiveControl(control);
    }
  }
  restored_ = true;
  FixMaximizedPosition();
}

void TFormPlacement::ReadPlacementValues() {
  // Position and state are applied only as far as Options asks. Links load their settings whether
  // or not the owner is a form.
  if (TCustomForm* form = Form())
    ReadWindowPlacement(form, Storage(), IniSection(), Options.Contains(fpPosition), Options.Contains(fpState));
  BroadcastToLinks(false);
}

void TFormPlacement::DoSavePlacement() { Fire(OnSavePlacement, this); }
void TFormPlacement::DoRestorePlacement() { Fire(OnRestorePlacement, this); }
