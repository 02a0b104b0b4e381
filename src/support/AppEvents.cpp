/*
 * Lets any number of TAppEvents components share the application's and the screen's single event
 * slots. While a run-time TAppEvents is the only one in the process-wide TAppEventList, the list
 * saves the handlers already in those slots and puts its own there. Each of its handlers walks the
 * registered components newest first, firing their handlers, then fires the saved one unless the
 * walk was cut short. Each component also hooks the main window to paint the minimized icon and
 * report settings changes. It mirrors hint, mouse and bidi settings into the application at run
 * time, keeping its own copy for design time.
 */
#include "support/AppEvents.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/Gdi.h"

namespace {

// Holds the one list for the process; the first TAppEvents constructor creates it and nothing here
// resets it, so instances destroyed later still find it through AppEventList.
std::unique_ptr<TAppEventList>& AppEventListSlot() {
  static std::unique_ptr<TAppEventList> list;
  return list;
}

// The application window stands minimized when the main form is.
bool ApplicationMinimized() {
  // With no main form yet, the application counts as not minimized.
  TCustomForm* form = Application->MainForm();
  return form && form->WindowState() == wsMinimized;
}

}  // namespace

// Null until the first TAppEvents is constructed, which is why callers such as the destructor
// check it.
TAppEventList* AppEventList() { return AppEventListSlot().get(); }

// ---------------------------------------------------------------------------------------------------
// TAppEvents

TAppEvents::TAppEvents(TComponent* AOwner) : TComponent(AOwner) {
  auto& relay = AppEventListSlot();
  if (!relay) relay = std::make_unique<TAppEventList>();
  // Only at run time: a designing instance neither hooks the main window nor, in AddEvents, takes
  // over the application's events.
  if (Running()) Application->HookMainWindow(TWindowHook(this, &TAppEvents::AppWindowHook));
  relay->AddEvents(this);
}

TAppEvents::~TAppEvents() {
  // Unhooks with a hook value built from the same object and method the constructor registered,
  // then leaves the list so no relay reaches this instance after it is gone.
  if (Running()) Application->UnhookMainWindow(TWindowHook(this, &TAppEvents::AppWindowHook));
  if (TAppEventList* relay = AppEventList()) relay->RemoveEvents(this);
}

void TAppEvents::Loaded() {
  // Pushes every stored field, also those the form file left at their defaults, so the application
  // takes this component's full set of settings once loading ends.
  TComponent::Loaded();
  if (Running()) PushToApplication();
}

// Copies all fourteen stored settings; the two drag settings go to the global Mouse rather than to
// Application.
void TAppEvents::PushToApplication() const {
  Application->HintColor = hintColor_;
  Application->HintPause = hintPause_;
  Application->ShowHint = showHint_;
  Application->HintShortPause = hintShortPause_;
  Application->HintHidePause = hintHidePause_;
  Application->ShowMainForm = showMainForm_;
  Application->UpdateFormatSettings = updateFormatSettings_;
  Application->UpdateMetricSettings = updateMetricSettings_;
  Application->HintShortCuts = hintShortCuts_;
  Application->BiDiMode = biDiMode_;
  Mouse->DragImmediate = mouseDragImmediate_;
  Mouse->DragThreshold = mouseDragThreshold_;
  Application->BiDiKeyboard = biDiKeyboard_;
  Application->NonBiDiKeyboard = nonBiDiKeyboard_;
}

namespace {

// A property reads the stored value while designing, else the application's; a write stores it
// and, at run time, sets it on the application at once.
template <class T>
T ReadProperty(bool running, const T& target, const T& field) {
  return running ? target : field;
}
template <class T>
void WriteProperty(bool running, T& target, T& field, const T& value) {
  // The field is written even at run time, so a later PushToApplication or design-time read still
  // sees the latest value.
  field = value;
  if (running) target = value;
}

}  // namespace

// Each property pairs an Application or Mouse member with its stored field through the two helpers
// above, so at run time a getter also reflects changes other code made to the application.
TColor TAppEvents::HintColor() const { return ReadProperty(Running(), Application->HintColor, hintColor_); }
void TAppEvents::SetHintColor(TColor Value) { WriteProperty(Running(), Application->HintColor, hintColor_, Value); }
int TAppEvents::HintPause() const { return ReadProperty(Running(), Application->HintPause, hintPause_); }
void TAppEvents::SetHintPause(int Value) { WriteProperty(Running(), Application->HintPause, hintPause_, Value); }
bool TAppEvents::ShowHint() const { return ReadProperty(Running(), Application->ShowHint, showHint_); }
void TAppEvents::SetShowHint(bool Value) { WriteProperty(Running(), Application->ShowHint, showHint_, Value); }
bool TAppEvents::UpdateFormatSettings() const {
  return ReadProperty(Running(), Application->UpdateFormatSettings, updateFormatSettings_);
}
void TAppEvents::SetUpdateFormatSettings(bool Value) {
  WriteProperty(Running(), Application->UpdateFormatSettings, updateFormatSettings_, Value);
}
int TAppEvents::HintShortPause() const { return ReadProperty(Running(), Application->HintShortPause, hintShortPause_); }
void TAppEvents::SetHintShortPause(int Value) {
  WriteProperty(Running(), Application->HintShortPause, hintShortPause_, Value);
}
int TAppEvents::HintHidePause() const { return ReadProperty(Running(), Application->HintHidePause, hintHidePause_); }
void TAppEvents::SetHintHidePause(int Value) { WriteProperty(Running(), Application->HintHidePause, hintHidePause_, Value); }
bool TAppEvents::ShowMainForm() const { return ReadProperty(Running(), Application->ShowMainForm, showMainForm_); }
void TAppEvents::SetShowMainForm(bool Value) { WriteProperty(Running(), Application->ShowMainForm, showMainForm_, Value); }
bool TAppEvents::UpdateMetricSettings() const {
  return ReadProperty(Running(), Application->UpdateMetricSettings, updateMetricSettings_);
}
void TAppEvents::SetUpdateMetricSettings(bool Value) {
  WriteProperty(Running(), Application->UpdateMetricSettings, updateMetricSettings_, Value);
}
bool TAppEvents::HintShortCuts() const { return ReadProperty(Running(), Application->HintShortCuts, hintShortCuts_); }
void TAppEvents::SetHintShortCuts(bool Value) { WriteProperty(Running(), Application->HintShortCuts, hintShortCuts_, Value); }
TBiDiMode TAppEvents::BiDiMode() const { return ReadProperty(Running(), Application->BiDiMode, biDiMode_); }
void TAppEvents::SetBiDiMode(TBiDiMode Value) { WriteProperty(Running(), Application->BiDiMode, biDiMode_, Value); }
bool TAppEvents::MouseDragImmediate() const { return ReadProperty(Running(), Mouse->DragImmediate, mouseDragImmediate_); }
void TAppEvents::SetMouseDragImmediate(bool Value) {
  WriteProperty(Running(), Mouse->DragImmediate, mouseDragImmediate_, Value);
}
int TAppEvents::MouseDragThreshold() const { return ReadProperty(Running(), Mouse->DragThreshold, mouseDragThreshold_); }
void TAppEvents::SetMouseDragThreshold(int Value) {
  WriteProperty(Running(), Mouse->DragThreshold, mouseDragThreshold_, Value);
}
std::string TAppEvents::BiDiKeyboard() const { return ReadProperty(Running(), Application->BiDiKeyboard, biDiKeyboard_); }
void TAppEvents::SetBiDiKeyboard(const std::string& Value) {
  WriteProperty(Running(), Application->BiDiKeyboard, biDiKeyboard_, Value);
}
std::string TAppEvents::NonBiDiKeyboard() const {
  return ReadProperty(Running(), Application->NonBiDiKeyboard, nonBiDiKeyboard_);
}
void TAppEvents::SetNonBiDiKeyboard(const std::string& Value) {
  WriteProperty(Running(), Application->NonBiDiKeyboard, nonBiDiKeyboard_, Value);
}

TCanvas* TAppEvents::Canvas() {
  // Made on first use; an icon paint replaces it and frees it when done, so a pointer from here
  // holds only until the next icon paint.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>();
  return canvas_.get();
}

bool TAppEvents::AppWindowHook(TMessage& Message) {
  // True marks the message as handled by this hook; false lets it go on to other hooks and the
  // window's own handling.
  switch (Message.Msg) {
    case WM_PAINT:
      // Paints only while the main form is minimized and an icon handler is assigned; otherwise
      // the window paints as usual.
      if (!OnPaintIcon || !ApplicationMinimized()) return false;
      PaintAppIcon();
      return true;
    case WM_WININICHANGE:
      // Returns false afterwards so the settings message still reaches the rest of the
      // application.
      CallHandler(this, [this] { DoSettingsChanged(); });
      return false;
    default:
      return false;
  }
}

void TAppEvents::PaintAppIcon() {
  TCustomForm* form = Application->MainForm();
  // The image has the main form's size but at least 1 by 1, so a missing or zero-sized form still
  // gives a usable image; with no main form it is 1 by 1.
  TImageDC dc(std::max(form ? form->Width() : 0, 1), std::max(form ? form->Height() : 0, 1));
  // The canvas drawn on is this paint's alone, and goes with it, also on an error.
  struct FreeCanvas {
    // Held by reference so its destructor clears the member itself, whether OnPaintIcon returns or
    // throws.
    std::unique_ptr<TCanvas>& canvas;
    ~FreeCanvas() { canvas.reset(); }
  } freeCanvas{canvas_};
  // A fresh canvas for each paint, so no handle, brush or font left from an earlier paint carries
  // over.
  canvas_ = std::make_unique<TCanvas>();
  canvas_->SetHandle(&dc);
  // The handler draws over a background filled with clBackground across the whole image.
  canvas_->Brush()->SetColor(clBackground);
  canvas_->FillRect(Rect(0, 0, dc.Width(), dc.Height()));
  Fire(OnPaintIcon, this);
}

void TAppEvents::DoSettingsChanged() { Fire(OnSettingsChanged, this); }

// ---------------------------------------------------------------------------------------------------
// TAppEventList

TAppEventList::~TAppEventList() {
  // Empties the slots only if this list took them over; they are set to null, not back to the
  // saved handlers.
  if (hooked_) ClearEvents();
  list_.clear();
}

void TAppEventList::AddEvents(TAppEvents* Events) {
  // Adding the same instance twice keeps one entry; a designing instance is listed but never takes
  // over the events.
  if (std::find(list_.begin(), list_.end(), Events) == list_.end()) list_.push_back(Events);
  if (Events->IsDesigning()) return;
  // The takeover happens only when this run-time instance is the list's single entry; instances
  // added later just join the walk.
  if (list_.size() == 1) {
    SaveEvents();
    hooked_ = true;
  }
}

void TAppEventList::RemoveEvents(TAppEvents* Events) {
  // Erases every entry equal to the instance, not just the first.
  list_.erase(std::remove(list_.begin(), list_.end(), Events), list_.end());
  // The handlers saved at the start are not put back: the slots are left empty.
  if (!Events->IsDesigning() && list_.empty() && hooked_) ClearEvents();
}

// Must run before the list's handlers go in, since it reads the current slots: whatever the
// application had set stays callable as the last link of each chain.
void TAppEventList::SaveEvents() {
  TApplication& app = *Application;
  saveActionExecute_ = app.OnActionExecute;
  saveActionUpdate_ = app.OnActionUpdate;
  saveException_ = app.OnException;
  saveMessage_ = app.OnMessage;
  saveHelp_ = app.OnHelp;
  saveHint_ = app.OnHint;
  saveIdle_ = app.OnIdle;
  saveDeactivate_ = app.OnDeactivate;
  saveActivate_ = app.OnActivate;
  saveMinimize_ = app.OnMinimize;
  saveRestore_ = app.OnRestore;
  saveShortCut_ = app.OnShortCut;
  saveShowHint_ = app.OnShowHint;
  saveActiveControlChange_ = Screen->OnActiveControlChange;
  saveActiveFormChange_ = Screen->OnActiveFormChange;
  // From here on the application and Screen call into this list, which therefore must stay alive
  // while they hold these handlers; ClearEvents takes them out again.
  app.OnActionExecute = TActionEvent(this, &TAppEventList::DoActionExecute);
  app.OnActionUpdate = TActionEvent(this, &TAppEventList::DoActionUpdate);
  app.OnException = TExceptionEvent(this, &TAppEventList::DoException);
  app.OnMessage = TMessageEvent(this, &TAppEventList::DoMessage);
  app.OnHelp = THelpEvent(this, &TAppEventList::DoHelp);
  app.OnHint = TNotifyEvent(this, &TAppEventList::DoHint);
  app.OnIdle = TIdleEvent(this, &TAppEventList::DoIdle);
  app.OnDeactivate = TNotifyEvent(this, &TAppEventList::DoDeactivate);
  app.OnActivate = TNotifyEvent(this, &TAppEventList::DoActivate);
  app.OnMinimize = TNotifyEvent(this, &TAppEventList::DoMinimize);
  app.OnRestore = TNotifyEvent(this, &TAppEventList::DoRestore);
  app.OnShortCut = TShortCutEvent(this, &TAppEventList::DoShortCut);
  app.OnShowHint = TShowHintEvent(this, &TAppEventList::DoShowHint);
  Screen->OnActiveControlChange = TNotifyEvent(this, &TAppEventList::DoActiveControlChange);
  Screen->OnActiveFormChange = TNotifyEvent(this, &TAppEventList::DoActiveFormChange);
}

// Clears the same fifteen slots SaveEvents filled, thirteen on the application and two on Screen.
void TAppEventList::ClearEvents() {
  TApplication& app = *Application;
  app.OnActionExecute = nullptr;
  app.OnActionUpdate = nullptr;
  app.OnException = nullptr;
  app.OnMessage = nullptr;
  app.OnHelp = nullptr;
  app.OnHint = nullptr;
  app.OnIdle = nullptr;
  app.OnDeactivate = nullptr;
  app.OnActivate = nullptr;
  app.OnMinimize = nullptr;
  app.OnRestore = nullptr;
  app.OnShortCut = nullptr;
  app.OnShowHint = nullptr;
  Screen->OnActiveControlChange = nullptr;
  Screen->OnActiveFormChange = nullptr;
}

// Visits the newest instance first, since AddEvents appends. True only when the walk reached the
// end, every visited instance having Chained set and its handler asking to go on; callers fire the
// saved application handler only then.
template <class Handler>
bool TAppEventList::Walk(Handler&& handler) {
  // By index: a handler may free instances.
  for (int i = Count() - 1; i >= 0; --i) {
    // The last handler may have shrunk the list below i; such an index is skipped rather than
    // read.
    if (i >= Count()) continue;
    TAppEvents& events = *list_[static_cast<size_t>(i)];
    // One whose form is going away (a leave event while its controls are freed) has handlers into a
    // form that is no longer whole.
    if (events.IsDestroying()) continue;
    // A false handler result (event handled) or an instance with Chained off ends the walk, so
    // older instances and the saved handler never see the event.
    if (!handler(events) || !events.Chained) return false;
  }
  return true;
}

// With instances A then B registered, B runs first; if B sets Handled, A and the saved handler are
// skipped. ActionUpdate, Message and ShortCut relay the same way.
void TAppEventList::DoActionExecute(TObject* Action, bool& Handled) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnActionExecute, Action, Handled);
        return !Handled;
      }))
    Fire(saveActionExecute_, Action, Handled);
}

void TAppEventList::DoActionUpdate(TObject* Action, bool& Handled) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnActionUpdate, Action, Handled);
        return !Handled;
      }))
    Fire(saveActionUpdate_, Action, Handled);
}

void TAppEventList::DoMessage(TMsg& Msg, bool& Handled) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnMessage, Msg, Handled);
        return !Handled;
      }))
    Fire(saveMessage_, Msg, Handled);
}

void TAppEventList::DoShortCut(WORD Key, TShiftState Shift, bool& Handled) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnShortCut, Key, Shift, Handled);
        return !Handled;
      }))
    Fire(saveShortCut_, Key, Shift, Handled);
}

void TAppEventList::DoException(TObject* Sender, Exception* E) {
  // Every OnException on the walk is called regardless of the others; called records whether
  // anything took the exception, so one nobody handled still reaches ShowException.
  bool called = false;
  const bool passed = Walk([&](TAppEvents& e) {
    if (e.OnException) {
      e.OnException(Sender, E);
      called = true;
    }
    return true;
  });
  // The saved handler runs only if no instance on the walk had Chained off.
  if (passed && saveException_) {
    saveException_(Sender, E);
    called = true;
  }
  // Also reached when the walk stopped at a Chained-off instance before any handler was called.
  if (!called) Application->ShowException(E);
}

bool TAppEventList::DoHelp(WORD Command, int Data, bool& CallHelp) {
  // result keeps the last handler called: older instances run later and overwrite it, and the
  // saved handler, when reached, has the final say. False when none is assigned.
  bool result = false;
  const bool passed = Walk([&](TAppEvents& e) {
    if (e.OnHelp) result = e.OnHelp(Command, Data, CallHelp);
    return true;
  });
  if (passed && saveHelp_) result = saveHelp_(Command, Data, CallHelp);
  return result;
}

void TAppEventList::DoIdle(TObject* Sender, bool& Done) {
  // Every instance sees idle and hint events regardless of Done or CanShow; each may change the
  // flag the next one and the application see.
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnIdle, Sender, Done);
        return true;
      }))
    Fire(saveIdle_, Sender, Done);
}

// As with idle, only an instance with Chained off stops the walk here.
void TAppEventList::DoShowHint(std::string& HintStr, bool& CanShow, THintInfo& HintInfo) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.OnShowHint, HintStr, CanShow, HintInfo);
        return true;
      }))
    Fire(saveShowHint_, HintStr, CanShow, HintInfo);
}

// The member pointer picks which notify event of each instance fires, so the seven plain
// notifications share one walk.
void TAppEventList::RelayNotify(TNotifyEvent TAppEvents::*Event, const TNotifyEvent& Saved, TObject* Sender) {
  if (Walk([&](TAppEvents& e) {
        Fire(e.*Event, Sender);
        return true;
      }))
    Fire(Saved, Sender);
}

void TAppEventList::DoActivate(TObject* Sender) { RelayNotify(&TAppEvents::OnActivate, saveActivate_, Sender); }
void TAppEventList::DoDeactivate(TObject* Sender) { RelayNotify(&TAppEvents::OnDeactivate, saveDeactivate_, Sender); }
void TAppEventList::DoHint(TObject* Sender) { RelayNotify(&TAppEvents::OnHint, saveHint_, Sender); }
void TAppEventList::DoMinimize(TObject* Sender) { RelayNotify(&TAppEvents::OnMinimize, saveMinimize_, Sender); }
void TAppEventList::DoRestore(TObject* Sender) { RelayNotify(&TAppEvents::OnRestore, saveRestore_, Sender); }
// The two Screen notifications relay exactly as the application's do.
void TAppEventList::DoActiveControlChange(TObject* Sender) {
  RelayNotify(&TAppEvents::OnActiveControlChange, saveActiveControlChange_, Sender);
}
void TAppEventList::DoActiveFormChange(TObject* Sender) {
  RelayNotify(&TAppEvents::OnActiveFormChange, saveActiveFormChange_, Sender);
}
