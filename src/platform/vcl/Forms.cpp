/*
 * Implements forms as top-level Qt windows, plus the screen object. Each form installs an event
 * filter on its window that turns Qt's close, move, resize, state and activation events into the
 * form's messages and bounds updates. The form in turn pushes its border style, size limits,
 * window state and bounds back onto the window. Bounds are the outer frame, so SyncFrame and
 * UpdateSizeLimits subtract the frame margins Qt reports, and a client size asked for before the
 * window is framed waits in clientSize_ until the frame appears. ShowModal runs a nested
 * QEventLoop that SetModalResult quits, and Release checks the screen's list of live forms before
 * deleting.
 */
#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "vcl/Application.h"
#include "vcl/CodePage.h"
#include "vcl/StdCtrls.h"

namespace {

// Closing this form ends the program; the form's destructor clears it so it never points at a
// deleted form.
TCustomForm* gMainForm = nullptr;
// When set, Close on the main form calls it instead of QCoreApplication::quit.
void (*gTerminate)() = nullptr;
// Each form takes the next number, so Release can tell its own form from a new one that was later
// allocated at the same address.
std::uint64_t gNextSerial = 1;

// The enabled, visible default button (Enter) or cancel button (Esc) placed on the control or inside
// it, or nullptr: the key goes to every control of the window, as the dialog key does.
TButton* PlacedDialogButton(const TWinControl* parent, WORD key) {
  // Depth-first in child order, so the first matching button found wins; a hidden or disabled
  // control is skipped together with everything inside it.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* control = parent->Controls(i);
    if (!control->Visible() || !control->Enabled()) continue;
    if (auto* button = dynamic_cast<TButton*>(control))
      if ((key == VK_RETURN && button->Default()) || (key == VK_ESCAPE && button->Cancel)) return button;
    if (auto* inner = dynamic_cast<TWinControl*>(control))
      if (TButton* button = PlacedDialogButton(inner, key)) return button;
  }
  return nullptr;
}

// Enter presses a focused button itself, as Space does, and the default button from anywhere else.
// The window's own focus counts, so the key acts alike before the window is active.
TButton* DialogButton(const TWinControl* form, WORD key) {
  // Without an allocated widget there is no focus to look at, and only the placed default or
  // cancel button can answer.
  const QWidget* window = WidgetIfAllocated(form);
  QWidget* focus = window ? window->focusWidget() : nullptr;
  auto* button = dynamic_cast<TButton*>(ControlOfWidget(focus));
  // Only Enter goes to a focused button; Escape always looks for the cancel button.
  if (key == VK_RETURN && button && button->Enabled()) return button;
  return PlacedDialogButton(form, key);
}

bool IsSizeable(TFormBorderStyle style) { return style == bsSizeable || style == bsSizeToolWin; }

// Margins are the gaps between the outer frame and the client area, for example a frame at
// (100,80) and a client at (105,110) give left 5 and top 30. They are all zero until the window
// manager has framed the window.
QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

}  // namespace

// The window manager's title font is often wider than the application's, so the measure is generous: a
// quarter more than the bold text, and room for the window's icon and three buttons.
int TitleBarWidth(const std::string& Caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  // Four slots, one for the icon and three for buttons, each a line height plus 8 pixels; with a
  // 16-pixel line that is 96. A caption 200 pixels wide then needs 250 + 96 + 16 = 362.
  const int iconAndButtons = 4 * (metrics.height() + 8);
  return metrics.horizontalAdvance(ToQString(Caption)) * 5 / 4 + iconAndButtons + 16;
}

TScreen& TheScreen() {
  // Allocated and never deleted, so the screen outlives static destruction at process end.
  static TScreen* const screen = new TScreen;
  return *screen;
}

// Qt's window events become the form's messages and bounds.
class TFormWindowFilter : public QObject {
 public:
  explicit TFormWindowFilter(TCustomForm* form) : form_(form) {}

  // Only events of the form's own widget are handled; returning false lets Qt go on delivering
  // them, and only Close is consumed (true) so Qt never closes the window itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != WidgetIfAllocated(form_)) return false;
    switch (event->type()) {
      case QEvent::Close:
        // The form decides (OnCloseQuery, OnClose); the window only hides when it says so.
        event->ignore();
        CallHandler(form_, [this] { form_->Perform(WM_CLOSE); });
        return true;
      case QEvent::Move:
      case QEvent::Resize:
        // Move and Resize still reach the widget; the form only rereads its bounds from the
        // window.
        CallHandler(form_, [this] { form_->WindowMovedOrResized(); });
        break;
      case QEvent::WindowStateChange:
        CallHandler(form_, [this] { form_->WindowStateChangedByUser(); });
        break;
      case QEvent::WindowActivate:
        CallHandler(form_, [this] { form_->Perform(WM_ACTIVATE, WA_ACTIVE); });
        break;
      case QEvent::WindowDeactivate:
        CallHandler(form_, [this] { form_->Perform(WM_ACTIVATE, WA_INACTIVE); });
        break;
      default:
        break;
    }
    return false;
  }

 private:
  TCustomForm* form_;
};

// ---------------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), serial_(gNextSerial++) {
  // Being built until AfterConstruction, as a form read from its description is.
  BeginLoading();
  SetVisible(false);
  // The screen's list holds every live form from construction until the destructor removes it,
  // which is what Release and Screen->Forms rely on.
  Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm() {
  // Owned components learn now, while the form is still whole, that it goes.
  Destroying();
  // BeforeDestruction guards itself, so OnDestroy fires here only if a derived destructor did not
  // already fire it.
  BeforeDestruction();
  if (modalLoop_) modalLoop_->quit();
  if (gMainForm == this) gMainForm = nullptr;
  auto& forms = Screen->forms_;
  // Once removed, a Release still pending for this form finds it missing and does not delete it
  // again.
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  filter_.reset();
}

void TCustomForm::AfterConstruction() {
  BeginLoading();
  EndLoading();
  // OnCreate fires only after loading has ended, so its handlers see a finished form.
  Fire(OnCreate, this);
}

void TCustomForm::BeforeDestruction() {
  if (destroyFired_) return;
  destroyFired_ = true;
  Fire(OnDestroy, this);
}

TCustomForm* TCustomForm::MainForm() { return gMainForm; }
void TCustomForm::SetMainForm(TCustomForm* Form) { gMainForm = Form; }
void TCustomForm::SetTerminateHandler(void (*Handler)()) { gTerminate = Handler; }

std::unique_ptr<QWidget> TCustomForm::CreateWidget(QWidget*) {
  // A form is always a top-level window, whatever its owner.
  return MakeBridgeWidget(this, nullptr);
}

void TCustomForm::CreateWnd() {
  QWidget* w = WidgetIfAllocated(this);
  filter_ = std::make_unique<TFormWindowFilter>(this);
  w->installEventFilter(filter_.get());
  // The caption is held as code-page text and Qt takes UTF-8.
  w->setWindowTitle(QString::fromStdString(AnsiToUtf8(Caption())));
  // A form has no parent to take a font from: its own is what its controls show.
  w->setFont(ToQFont(*Font()));
  ApplyWindowFlags();
  // Only the position is set here; the normal bounds and size limits are then taken from the
  // form's current bounds.
  w->move(Left(), Top());
  RememberNormalBounds();
  UpdateSizeLimits();
}

void TCustomForm::FontChanged() {
  TWinControl::FontChanged();
  if (QWidget* w = WidgetIfAllocated(this)) w->setFont(ToQFont(*Font()));
}

void TCustomForm::DestroyWnd() {
  if (QWidget* w = WidgetIfAllocated(this); w && filter_) w->removeEventFilter(filter_.get());
  filter_.reset();
}

void TCustomForm::ApplyWindowFlags() {
  QWidget* w = WidgetIfAllocated(this);
  if (!w) return;
  // bsDialog and the tool styles replace the base Qt::Window flag, while bsNone keeps it and adds
  // the frameless hint. For example bsDialog with the default icons gives Dialog, title and close
  // button, and no minimize or maximize button, because those are granted only to bsSingle and
  // bsSizeable.
  Qt::WindowFlags flags = Qt::Window;
  switch (borderStyle_) {
    case TFormBorderStyle::bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case TFormBorderStyle::bsDialog:
      flags = Qt::Dialog;
      break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
      flags = Qt::Tool;
      break;
    default:
      break;
  }
  if (borderStyle_ != TFormBorderStyle::bsNone) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool plain = borderStyle_ == TFormBorderStyle::bsSingle || borderStyle_ == bsSizeable;
    if (plain && borderIcons_.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (plain && borderIcons_.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    if (borderIcons_.Contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
  }
  if (formStyle_ == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  // Unchanged flags return early, because setWindowFlags hides the window even when nothing
  // differs.
  if (flags == w->windowFlags()) return;
  // New flags hide a shown window; it comes back as it was.
  const bool shown = w->isVisible();
  w->setWindowFlags(flags);
  // ApplyWindowState shows the window again in the form's recorded state.
  if (shown) ApplyWindowState();
}

void TCustomForm::UpdateSizeLimits() {
  QWidget* w = WidgetIfAllocated(this);
  if (!w) return;
  MINMAXINFO info;
  info.ptMaxSize = TPoint{Screen->Width(), Screen->Height()};
  info.ptMaxTrackSize = TPoint{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  if (constraints_.MinWidth > 0) info.ptMinTrackSize.x = constraints_.MinWidth;
  if (constraints_.MinHeight > 0) info.ptMinTrackSize.y = constraints_.MinHeight;
  if (constraints_.MaxWidth > 0) info.ptMaxTrackSize.x = constraints_.MaxWidth;
  if (constraints_.MaxHeight > 0) info.ptMaxTrackSize.y = constraints_.MaxHeight;
  // The window procedure and any hooks may change the limits before they are applied; 0 in a
  // constraint leaves that limit unset.
  Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // A fixed-size border pins both limits to the current outer size, overriding constraints and
  // handler answers.
  if (!IsSizeable(borderStyle_)) {
    info.ptMinTrackSize = TPoint{Width(), Height()};
    info.ptMaxTrackSize = info.ptMinTrackSize;
  }
  const QMargins m = FrameMargins(w);
  const int extraX = m.left() + m.right();
  const int extraY = m.top() + m.bottom();
  // The limits are of the outer size while Qt's are of the client, so the frame is taken off: a
  // minimum width of 300 with 5-pixel side frames gives 290. Minimums stay at least 0 and maximums
  // at least 1.
  w->setMinimumSize(std::max(info.ptMinTrackSize.x - extraX, 0), std::max(info.ptMinTrackSize.y - extraY, 0));
  w->setMaximumSize(std::clamp(info.ptMaxTrackSize.x - extraX, 1, QWIDGETSIZE_MAX),
                    std::clamp(info.ptMaxTrackSize.y - extraY, 1, QWIDGETSIZE_MAX));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  ApplyWindowFlags();
  UpdateSizeLimits();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (borderIcons_ == Value) return;
  borderIcons_ = Value;
  ApplyWindowFlags();
}

void TCustomForm::SetPosition(TPosition Value) { position_ = Value; }

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (formStyle_ == Value) return;
  formStyle_ = Value;
  ApplyWindowFlags();
}

void TCustomForm::SetConstraints(const TSizeConstraints& Value) {
  if (constraints_ == Value) return;
  constraints_ = Value;
  UpdateSizeLimits();
}

TWindowState TCustomForm::WindowState() const { return windowState_; }

void TCustomForm::SetWindowState(TWindowState Value) {
  if (windowState_ == Value) return;
  windowState_ = Value;
  // A hidden form only records the state; VisibleChanged applies it when the form is shown.
  if (QWidget* w = WidgetIfAllocated(this); w && w->isVisible()) ApplyWindowState();
}

void TCustomForm::ApplyWindowState() {
  QWidget* w = WidgetIfAllocated(this);
  if (!w) return;
  switch (windowState_) {
    case wsMinimized:
      w->showMinimized();
      break;
    case wsMaximized:
      w->showMaximized();
      break;
    default:
      w->showNormal();
      break;
  }
}

void TCustomForm::WindowStateChangedByUser() {
  QWidget* w = WidgetIfAllocated(this);
  const Qt::WindowStates state = w->windowState();
  const TWindowState previous = shownState_;
  // Minimized is checked before maximized, so a maximized window that is minimized reports
  // wsMinimized.
  if (state & Qt::WindowMinimized)
    shownState_ = wsMinimized;
  else if (state & Qt::WindowMaximized)
    shownState_ = wsMaximized;
  else
    shownState_ = wsNormal;
  windowState_ = shownState_;
  // OnMinimize and OnRestore fire only for the main form, and only when it enters or leaves
  // minimized; going from maximized to normal fires neither.
  if (Application->MainForm() == this && (previous == wsMinimized) != (shownState_ == wsMinimized))
    Fire(shownState_ == wsMinimized ? Application->OnMinimize : Application->OnRestore, Application);
  // Continues only when the window has just come back to normal from minimized or maximized.
  if (previous == wsNormal || shownState_ != wsNormal) return;
  // Back to normal: the window returns to the normal bounds the form kept, once the window
  // system is done with its own restoring.
  restoringNormal_ = true;
  UpdateBoundsFromWindow(normalBounds_.Left, normalBounds_.Top, normalBounds_.Width(), normalBounds_.Height());
  QPointer<QWidget> alive(w);
  // The zero-delay timer runs after the pending window events; the check on the guarded pointer
  // skips it if the widget has gone by then.
  QTimer::singleShot(0, w, [this, alive] {
    if (!alive) return;
    restoringNormal_ = false;
    SyncFrame();
    Realign();
  });
}

void TCustomForm::RememberNormalBounds() {
  // The normal bounds are also stored as a property on the widget, where code that only has the
  // widget can read them.
  normalBounds_ = BoundsRect();
  if (QWidget* w = WidgetIfAllocated(this))
    w->setProperty("corvane.placement.normal",
                   QRect(normalBounds_.Left, normalBounds_.Top, normalBounds_.Width(), normalBounds_.Height()));
}

namespace {

bool IsNormalState(const QWidget* w) {
  return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

void TCustomForm::WindowMovedOrResized() {
  // While showing or returning to normal the window moves by itself; the form's bounds stay what
  // the program asked for.
  if (showing_ || restoringNormal_) return;
  const QWidget* w = WidgetIfAllocated(this);
  const QMargins m = FrameMargins(w);
  const TRect margins = Rect(m.left(), m.top(), m.right(), m.bottom());
  // Frame margins are taken only from a normal window, since a minimized or maximized window's
  // frame need not match it.
  if (IsNormalState(w)) {
    // The window manager has just put a frame around a window sized without one.
    if (frameMargins_ == TRect{} && margins != TRect{}) {
      // SyncFrame now resizes the client so that the outer bounds, or a pending client size, hold
      // with the new frame.
      SyncFrame();
      return;
    }
    frameMargins_ = margins;
  }
  const QRect frame = w->frameGeometry();
  UpdateBoundsFromWindow(frame.x(), frame.y(), frame.width(), frame.height());
  // Only a normal window's bounds become the normal bounds, so a later restore returns to them and
  // not to the maximized size.
  if (IsNormalState(w)) RememberNormalBounds();
  Realign();
}

void TCustomForm::SetClientSize(int AWidth, int AHeight) {
  TControl::SetClientSize(AWidth, AHeight);
  // Before the frame is known, the asked-for client size is kept for the frame to come; once
  // margins are known, zero marks that nothing is pending.
  clientSize_ = frameMargins_ == TRect{} ? TPoint{AWidth, AHeight} : TPoint{};
}

void TCustomForm::KeepClientSize(const TRect& margins) {
  // The exchange clears the pending size so it applies once. For example a client of 400x300 with
  // margins 5, 30, 5, 5 gives outer bounds of 410x335.
  const TPoint client = std::exchange(clientSize_, TPoint{});
  UpdateBoundsFromWindow(Left(), Top(), client.x + margins.Left + margins.Right, client.y + margins.Top + margins.Bottom);
}

void TCustomForm::SyncFrame() {
  QWidget* w = WidgetIfAllocated(this);
  if (!w) return;
  const QMargins m = FrameMargins(w);
  // A pending client size is applied only once Qt reports a frame and the window is normal.
  if (clientSize_ != TPoint{} && !m.isNull() && IsNormalState(w))
    KeepClientSize(Rect(m.left(), m.top(), m.right(), m.bottom()));
  UpdateSizeLimits();  // they are of the outer size, so they move with the frame
  if (!IsNormalState(w)) return;
  frameMargins_ = Rect(m.left(), m.top(), m.right(), m.bottom());
  // The client is the outer bounds less the margins and never below 1: a width of 410 with 5 and 5
  // gives 400.
  const QSize client(std::max(Width() - m.left() - m.right(), 1), std::max(Height() - m.top() - m.bottom(), 1));
  RememberNormalBounds();
  // Move and resize are called only when the widget differs from the bounds.
  if (w->pos() != QPoint(Left(), Top())) w->move(Left(), Top());
  if (w->size() != client) w->resize(client);
}

void TCustomForm::BoundsChanged() {
  // Bounds set while minimized or maximized do not replace the normal bounds.
  if (windowState_ == wsNormal) RememberNormalBounds();
  if (!WidgetIfAllocated(this)) return;
  SyncFrame();
  Realign();
}

int TCustomForm::ClientWidth() const {
  const QWidget* w = WidgetIfAllocated(this);
  // The widget's geometry excludes the frame, so its size is the client size; with no widget the
  // outer size stands in.
  return w ? w->width() : Width();
}

int TCustomForm::ClientHeight() const {
  const QWidget* w = WidgetIfAllocated(this);
  return w ? w->height() : Height();
}

void TCustomForm::VisibleChanged() {
  if (!Visible()) {
    // OnHide fires only when a shown window is actually hidden.
    if (QWidget* w = WidgetIfAllocated(this); w && w->isVisible()) {
      w->hide();
      DoHide();
    }
    return;
  }
  // The flag stops a nested show, such as one from an OnShow handler, from running this again; the
  // guard clears it on every way out, exceptions included.
  if (showing_) return;
  showing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showing_};
  WidgetOf(this);
  CallHandler(this, [this] { DoShow(); });
  if (!Visible()) return;  // a show handler hid the form again
  // The title fit comes before centering, so centering uses the final width; ApplyWindowState is
  // what actually shows the window.
  FitToTitle();
  PlaceOnShow();
  ApplyWindowState();
  SyncFrame();
  // A control chosen while the form was hidden gets focus now that it is shown.
  if (activeControl_ && activeControl_->CanFocus()) activeControl_->SetFocus();
}

void TCustomForm::FitToTitle() {
  if (IsSizeable(borderStyle_) || borderStyle_ == TFormBorderStyle::bsNone) return;
  // For example a title needing 362 on a 300-wide form gives grow 62: each unaligned control moves
  // 31 to the right and the form becomes 362 wide.
  const int grow = TitleBarWidth(Caption()) - Width();
  if (grow <= 0) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (TControl* control = Controls(i); control->Align() == alNone) control->SetLeft(control->Left() + grow / 2);
  // The window's limits hold it at its old width until they are set anew.
  if (QWidget* w = WidgetIfAllocated(this)) w->setMaximumWidth(QWIDGETSIZE_MAX);
  // A pending client size grows too, or the frame to come would shrink the form back.
  if (clientSize_ != TPoint{}) clientSize_.x += grow;  // the client size kept for the frame to come
  SetWidth(Width() + grow);
  UpdateSizeLimits();
}

void TCustomForm::PlaceOnShow() {
  const TCustomForm* around = nullptr;
  // poDesigned and the poDefault positions leave the bounds as they are; centering on the main
  // form falls back to the screen when this form is the main form.
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      break;
    case poMainFormCenter:
      around = gMainForm != this ? gMainForm : nullptr;
      break;
    case poOwnerFormCenter:
      around = dynamic_cast<const TCustomForm*>(Owner());
      break;
    default:
      return;
  }
  TRect area = Rect(0, 0, Screen->Width(), Screen->Height());
  // A missing or hidden owner or main form leaves the primary screen as the area: a 400x300 form
  // on 1920x1080 goes to (760,390).
  if (around && around->Visible()) area = around->BoundsRect();
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::DoShow() { Fire(OnShow, this); }
void TCustomForm::DoHide() { Fire(OnHide, this); }
void TCustomForm::DoClose(TCloseAction& Action) { Fire(OnClose, this, Action); }

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront() {
  if (QWidget* w = WidgetIfAllocated(this); w && w->isVisible()) {
    w->raise();
    w->activateWindow();
  }
}

void TCustomForm::SetFocus() {
  // Throws EInvalidOperation rather than ignoring the request for a hidden or disabled form.
  if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  BringToFront();
}

bool TCustomForm::Active() const {
  const QWidget* w = WidgetIfAllocated(this);
  return w && w->isActiveWindow();
}

TWinControl* TCustomForm::ActiveControl() const {
  const QWidget* w = WidgetIfAllocated(this);
  // Walks up from the focused widget to the nearest one that is a control; when focus is in
  // another window the stored control answers.
  if (QWidget* focus = QApplication::focusWidget(); w && focus && focus->window() == w) {
    for (QWidget* candidate = focus; candidate && candidate != w; candidate = candidate->parentWidget())
      if (TWinControl* control = FindControl(reinterpret_cast<HWND>(candidate))) return control;
  }
  return activeControl_;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (activeControl_ == Control) return;
  if (activeControl_) activeControl_->RemoveFreeNotification(this);
  activeControl_ = Control;
  if (!Control) return;
  // FreeNotification makes Notification clear the pointer when the control is freed.
  Control->FreeNotification(this);
  // On a hidden form, focus is given later, when VisibleChanged shows it.
  if (const QWidget* w = WidgetIfAllocated(this); w && w->isVisible() && Control->CanFocus()) Control->SetFocus();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == activeControl_) activeControl_ = nullptr;
}

void TCustomForm::SetModalResult(TModalResult Value) {
  modalResult_ = Value;
  // Setting mrNone never ends the modal loop.
  if (modalLoop_ && Value != mrNone) modalLoop_->quit();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  Fire(OnCloseQuery, this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only sets mrCancel; ShowModal then asks OnCloseQuery and OnClose through
  // CloseModal.
  if (Modal()) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  // MDI children minimize by default, other forms hide.
  TCloseAction action = formStyle_ == fsMDIChild ? caMinimize : caHide;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the program whatever OnClose chose, unless it chose caNone; even
  // caFree does not free it here.
  if (this == gMainForm) {
    Hide();
    if (gTerminate)
      gTerminate();
    else
      QCoreApplication::quit();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  // A refused close resets the result to mrNone, so ShowModal's loop keeps running; caFree defers
  // deletion until after the loop has hidden the form.
  if (action == caNone)
    modalResult_ = mrNone;
  else if (action == caFree)
    Release();
}

TModalResult TCustomForm::ShowModal() {
  // Throws if the form is visible, disabled or already modal.
  if (Visible() || !Enabled() || Modal()) throw EInvalidOperation("Cannot make a visible window modal");
  modalResult_ = mrNone;
  QEventLoop loop;
  modalLoop_ = &loop;
  struct EndModal {
    TCustomForm* form;
    ~EndModal() { form->modalLoop_ = nullptr; }
  } endModal{this};
  WidgetOf(this)->setWindowModality(Qt::ApplicationModal);
  Show();
  for (;;) {
    // A result set during Show, for example by an OnShow handler, skips exec. After exec returns
    // with no result, the loop runs again, and CloseModal can clear a result to keep the form
    // open.
    if (modalResult_ == mrNone) loop.exec();
    if (modalResult_ == mrNone) continue;
    CloseModal();
    if (modalResult_ != mrNone) break;
  }
  Hide();
  if (QWidget* w = WidgetIfAllocated(this)) w->setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TCustomForm::Release() {
  const std::uint64_t serial = serial_;
  TCustomForm* form = this;
  // Deletion waits for the event loop and happens only if the form is still in the screen's list
  // with the same serial, so a form already deleted, or a new form at its address, is left alone.
  QTimer::singleShot(0, qApp, [form, serial] {
    const auto& forms = Screen->forms_;
    if (std::find(forms.begin(), forms.end(), form) != forms.end() && form->serial_ == serial) delete form;
  });
}

void TCustomForm::HookWindow(const TWindowMessageHook& Hook) {
  // A hook already present is not added twice, so one UnhookWindow removes it.
  if (std::find(hooks_.begin(), hooks_.end(), Hook) == hooks_.end()) hooks_.push_back(Hook);
}

void TCustomForm::UnhookWindow(const TWindowMessageHook& Hook) {
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), Hook), hooks_.end());
}

void TCustomForm::WndProc(TMessage& Message) {
  FormWndProc(Message);
  // The hooks run from a copy, so a hook may hook or unhook during the call; they run newest
  // first.
  const std::vector<TWindowMessageHook> hooks = hooks_;
  for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) (*hook)(Message);
}

void TCustomForm::FormWndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case WM_SYSCOMMAND:
      // The low four bits are masked off, as Win32 system commands carry other data there.
      switch (Message.WParam & 0xFFF0) {
        case SC_MINIMIZE:
          SetWindowState(wsMinimized);
          return;
        case SC_MAXIMIZE:
          SetWindowState(wsMaximized);
          return;
        case SC_RESTORE:
          SetWindowState(wsNormal);
          return;
        case SC_CLOSE:
          Close();
          return;
        default:
          break;
      }
      break;
    case CM_DIALOGKEY:
      if (TButton* button = DialogButton(this, static_cast<WORD>(Message.WParam))) {
        button->Click();
        // Result 1 tells the sender a button took the key; either way the message stops here and
        // does not reach TWinControl.
        Message.Result = 1;
      }
      return;
    case WM_ACTIVATE:
      if (Message.WParam == WA_INACTIVE) {
        Fire(OnDeactivate, this);
      } else {
        Fire(OnActivate, this);
      }
      return;
    default:
      break;
  }
  // Messages not handled above go to the control's own window procedure.
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------------
// TScreen

int TScreen::Width() const {
  // Only the primary screen is measured; without one the size is 0.
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

int TScreen::PixelsPerInch() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Logical DPI rounded to a whole number, or 96 when there is no screen.
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

TCustomForm* TScreen::ActiveForm() const {
  QWidget* active = QApplication::activeWindow();
  // A window that is not a form gives nullptr.
  return active ? dynamic_cast<TCustomForm*>(TWinControl::FindControl(reinterpret_cast<HWND>(active))) : nullptr;
}

namespace {

// Every number not listed, including crArrow and unregistered positive numbers, maps to the arrow.
Qt::CursorShape StandardShape(TCursor cursor) {
  switch (cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

HCURSOR StandardCursor(TCursor cursor) {
  // Never destroyed: cursors must not go after the Qt application at the end of the process.
  static auto* const cursors = new std::map<Qt::CursorShape, QCursor>;
  // One QCursor per shape is made on first use; the handle is the address of the map entry, which
  // std::map keeps stable, so handles stay valid.
  const Qt::CursorShape shape = StandardShape(cursor);
  auto found = cursors->find(shape);
  if (found == cursors->end()) found = cursors->emplace(shape, QCursor(shape)).first;
  return reinterpret_cast<HCURSOR>(&found->second);
}

}  // namespace

HCURSOR TScreen::Cursors(TCursor Index) const {
  if (const auto found = cursors_.find(Index); found != cursors_.end()) return found->second;
  return StandardCursor(Index);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Cursor) {
  // A null handle removes the registration, so the number falls back to its standard cursor.
  if (Cursor)
    cursors_[Index] = Cursor;
  else
    cursors_.erase(Index);
}

void TScreen::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  // Exactly one override cursor is pushed while the screen cursor is not crDefault: the first
  // change pushes it, later changes replace it, and crDefault pops it.
  const bool wasOverridden = cursor_ != crDefault;
  cursor_ = Value;
  if (Value == crDefault) {
    if (wasOverridden) QGuiApplication::restoreOverrideCursor();
    return;
  }
  const QCursor& cursor = *CursorOfHandle(Cursors(Value));
  if (wasOverridden)
    QGuiApplication::changeOverrideCursor(cursor);
  else
    QGuiApplication::setOverrideCursor(cursor);
}

void ApplyCursor(QWidget* Widget, TCursor Cursor) {
  if (!Widget) return;
  // crDefault unsets the widget's cursor, so it shows its parent's.
  if (Cursor == crDefault)
    Widget->unsetCursor();
  else
    Widget->setCursor(*CursorOfHandle(Screen->Cursors(Cursor)));
}
