/*
 * Reads and writes named values in either a registry-backed or an INI-backed storage object,
 * chosen by its run-time type, and uses them to save and restore a form's window placement.
 * Position texts are written twice, under a name suffixed with the screen size and under the plain
 * name, and read back preferring the one for the current screen size. Restoring skips the position
 * when the stored pixels per inch differ from the screen's, and turns a stored show command into
 * the form's window state. Section names and the INI file and registry key names default from form
 * and control names and the executable's name.
 */
#include "support/AppUtils.h"

#include "support/StrUtils.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "win/IniFiles.h"

namespace {

// Also true for a value of one quote mark alone, since front and back are then the same character.
bool IsEnclosedInQuotes(const std::string& value) {
  return !value.empty() &&
         ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\''));
}

// On a 1920 by 1080 screen, "NormPos" becomes "NormPos(1920x1080)".
std::string SizedName(const std::string& name) { return name + Format("(%dx%d)", Screen->Width(), Screen->Height()); }

// A sized text is stored under the name suffixed with the screen size and under the plain name.
void WriteSized(TObject* storage, const std::string& section, const std::string& name, const std::string& value) {
  StorageWriteString(storage, section, SizedName(name), value);
  // The plain copy lets a later run at another screen size still find the last saved value.
  StorageWriteString(storage, section, name, value);
}

std::string ReadSized(TObject* storage, const std::string& section, const std::string& name) {
  const std::string sized = StorageReadString(storage, section, SizedName(name), "");
  // An empty sized value counts as absent, so the plain name is read instead.
  return sized.empty() ? StorageReadString(storage, section, name, "") : sized;
}

// Words are split at spaces and commas; with n = 3, "10,20,30,40" gives 30, and a missing or
// non-numeric word gives fallback.
int NumberWord(int n, const std::string& text, int fallback) { return StrToIntDef(WordAt(n, text, " ,"), fallback); }

TCustomForm* ParentFormOf(TControl* control) {
  // Starts at the parent, so a form passed in is not its own answer; null when no ancestor is a
  // form.
  for (TWinControl* parent = control->Parent(); parent; parent = parent->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(parent)) return form;
  return nullptr;
}

// A stored value of another kind counts as missing: the next save writes it again with the right kind.
template <class Read, class T>
T OrDefaultWhenOfAnotherKind(Read&& read, const T& fallback) {
  // Only registry errors turn into the fallback; any other exception still escapes to the caller.
  try {
    return read();
  } catch (const ERegistryException&) {
    return fallback;
  }
}

}  // namespace

std::string StorageReadString(TObject* Storage, const std::string& Section, const std::string& Name,
                              const std::string& Default) {
  // A null or unknown storage matches neither cast, so reads give Default and writes, erases and
  // deletes do nothing.
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage))
    return OrDefaultWhenOfAnotherKind([&] { return registry->ReadString(Section, Name, Default); }, Default);
  if (auto* ini = dynamic_cast<TIniFile*>(Storage)) return ini->ReadString(Section, Name, Default);
  return Default;
}

void StorageWriteString(TObject* Storage, const std::string& Section, const std::string& Name,
                        const std::string& Value) {
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage)) {
    registry->WriteString(Section, Name, Value);
  } else if (auto* ini = dynamic_cast<TIniFile*>(Storage)) {
    // A value already in matching quotes gets another pair of double quotes, so 'abc' is written
    // as "'abc'"; registry values are written as given.
    ini->WriteString(Section, Name, IsEnclosedInQuotes(Value) ? '"' + Value + '"' : Value);
  }
}

int StorageReadInteger(TObject* Storage, const std::string& Section, const std::string& Name, int Default) {
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage))
    return OrDefaultWhenOfAnotherKind([&] { return registry->ReadInteger(Section, Name, Default); }, Default);
  if (auto* ini = dynamic_cast<TIniFile*>(Storage)) return ini->ReadInteger(Section, Name, Default);
  return Default;
}

void StorageWriteInteger(TObject* Storage, const std::string& Section, const std::string& Name, int Value) {
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage))
    registry->WriteInteger(Section, Name, Value);
  else if (auto* ini = dynamic_cast<TIniFile*>(Storage))
    ini->WriteInteger(Section, Name, Value);
}

void StorageEraseSection(TObject* Storage, const std::string& Section) {
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage))
    registry->EraseSection(Section);
  else if (auto* ini = dynamic_cast<TIniFile*>(Storage))
    ini->EraseSection(Section);
}

void StorageDeleteKey(TObject* Storage, const std::string& Section, const std::string& Name) {
  if (auto* registry = dynamic_cast<TRegIniFile*>(Storage))
    registry->DeleteKey(Section, Name);
  else if (auto* ini = dynamic_cast<TIniFile*>(Storage))
    ini->DeleteKey(Section, Name);
}

std::string DefaultSectionName(TComponent* Component) {
  // A form gives its class name; a control Edit1 inside a form of class TMainForm gives
  // TMainFormEdit1 with no separator; a non-control owned by that form gives TMainForm.Timer1.
  if (auto* form = dynamic_cast<TCustomForm*>(Component)) return form->ClassName();
  if (auto* control = dynamic_cast<TControl*>(Component)) {
    if (TCustomForm* form = ParentFormOf(control)) return form->ClassName() + control->Name();
    // A control with no form among its ancestors uses its direct parent's name instead.
    if (control->Parent()) return control->Parent()->Name() + control->Name();
    return control->Name();
  }
  // Components owned by anything other than a form, or by nothing, use their bare name.
  if (auto* owner = dynamic_cast<TCustomForm*>(Component->Owner())) return owner->ClassName() + "." + Component->Name();
  return Component->Name();
}

// A program at /usr/bin/editor gives "editor.INI", the file name alone without its folder.
std::string DefaultIniFileName() { return ChangeFileExt(ExtractFileName(GetModuleFileName()), ".INI"); }

// The same program gives "Software\editor".
std::string DefaultRegistryKey() { return "Software\\" + ChangeFileExt(ExtractFileName(GetModuleFileName()), ""); }

void WriteWindowPlacement(TCustomForm* Form, TObject* Storage, const std::string& Section) {
  WINDOWPLACEMENT placement;
  GetWindowPlacement(Form->Handle(), &placement);
  // A minimized main form reports SW_SHOWMINIMIZED itself: this desktop has no separate
  // application window that could be minimized instead.
  if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMinimized) placement.flags |= WPF_SETMINPOSITION;
  StorageWriteInteger(Storage, Section, "Flags", static_cast<int>(placement.flags));
  StorageWriteInteger(Storage, Section, "ShowCmd", static_cast<int>(placement.showCmd));
  // Saved so reading can refuse a placement made at another resolution.
  StorageWriteInteger(Storage, Section, "PixelsPerInch", Screen->PixelsPerInch());
  // Stored as "minX,minY,maxX,maxY" and "left,top,right,bottom", each under both the sized and the
  // plain name.
  WriteSized(Storage, Section, "MinMaxPos",
             Format("%d,%d,%d,%d", placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                    placement.ptMaxPosition.y));
  const TRect& normal = placement.rcNormalPosition;
  WriteSized(Storage, Section, "NormPos", Format("%d,%d,%d,%d", normal.Left, normal.Top, normal.Right, normal.Bottom));
}

namespace {

void ReadPosition(TCustomForm* form, TObject* storage, const std::string& section, WINDOWPLACEMENT& placement) {
  // When nothing is stored each value keeps what the window reported: flags default to the current
  // ones, the min/max points change only when their text is found, and the normal rectangle falls
  // back field by field to the form's current bounds.
  placement.flags = static_cast<UINT>(StorageReadInteger(storage, section, "Flags", static_cast<int>(placement.flags)));
  const std::string minMax = ReadSized(storage, section, "MinMaxPos");
  if (!minMax.empty()) {
    placement.ptMinPosition = TPoint{NumberWord(1, minMax, 0), NumberWord(2, minMax, 0)};
    placement.ptMaxPosition = TPoint{NumberWord(3, minMax, 0), NumberWord(4, minMax, 0)};
  }
  const std::string normal = ReadSized(storage, section, "NormPos");
  TRect& rect = placement.rcNormalPosition;
  if (!normal.empty()) {
    rect.Left = NumberWord(1, normal, form->Left());
    rect.Top = NumberWord(2, normal, form->Top());
    rect.Right = NumberWord(3, normal, form->Left() + form->Width());
    rect.Bottom = NumberWord(4, normal, form->Top() + form->Height());
  }
  // A placement stored at another resolution would put the window somewhere else entirely.
  const int pixelsPerInch = StorageReadInteger(storage, section, "PixelsPerInch", Screen->PixelsPerInch());
  // When no position was stored or the resolutions differ, nothing read above is applied to the
  // window.
  if ((minMax.empty() && normal.empty()) || pixelsPerInch != Screen->PixelsPerInch()) return;
  // A form the user cannot size keeps its current width and height at the stored top-left corner:
  // stored 10,10,500,400 on a 300 by 200 dialog gives 10,10,310,210.
  if (form->BorderStyle() != bsSizeable && form->BorderStyle() != bsSizeToolWin) {
    rect.Right = rect.Left + form->Width();
    rect.Bottom = rect.Top + form->Height();
  }
  // An empty or inverted rectangle is not applied.
  if (rect.Left >= rect.Right) return;
  // A centred form would be centred again when shown; it stays where the placement puts it.
  if ((form->Position() == poScreenCenter || form->Position() == poDesktopCenter) && !form->IsDesigning())
    form->SetPosition(poDesigned);
  // Applies with the showCmd the caller set, so a form that is hidden stays hidden here.
  SetWindowPlacement(form->Handle(), &placement);
}

TWindowState StateOfShowCommand(int showCommand, TWindowState fallback) {
  // Any other command, including the SW_HIDE that a missing entry reads as, keeps fallback.
  switch (showCommand) {
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_RESTORE:
      return wsNormal;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      return wsMinimized;
    case SW_SHOWMAXIMIZED:
      return wsMaximized;
    default:
      return fallback;
  }
}

}  // namespace

void ReadWindowPlacement(TCustomForm* Form, TObject* Storage, const std::string& Section, bool LoadPosition,
                         bool LoadState) {
  if (!LoadPosition && !LoadState) return;
  WINDOWPLACEMENT placement;
  GetWindowPlacement(Form->Handle(), &placement);
  if (!IsWindowVisible(Form->Handle())) placement.showCmd = SW_HIDE;  // applying the record must not show it
  if (LoadPosition) ReadPosition(Form, Storage, Section, placement);
  if (LoadState) {
    TCustomForm* mainForm = TCustomForm::MainForm();
    // With no main form yet, the form being restored is treated as the main one.
    const bool isMain = mainForm == Form || !mainForm;
    TWindowState state = wsNormal;
    // The default when nothing is stored: maximized for a main MDI frame or a main plain form at
    // the default position, else normal.
    if (isMain && (Form->FormStyle() == fsMDIForm || (Form->FormStyle() == fsNormal && Form->Position() == poDefault)))
      state = wsMaximized;
    state = StateOfShowCommand(StorageReadInteger(Storage, Section, "ShowCmd", SW_HIDE), state);
    if (state == wsMinimized && isMain) {
      // A main window comes up minimized through the minimize command, once it is shown.
      Form->StoreWindowState(wsNormal);
      PostMessage(Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return;
    }
    if (Form->FormStyle() == fsMDIChild || Form->FormStyle() == fsMDIForm)
      Form->StoreWindowState(state);
    else
      Form->SetWindowState(state);
  }
  // Reached on every path but the minimized main form's, which returns before this line.
  Form->Update();
}
