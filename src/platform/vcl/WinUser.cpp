/*
 * Maps Win32 window-manager calls onto Qt widgets, where a control's HWND is its QWidget's address
 * and placement and state calls act on that widget's top-level window. Placement data Qt has no
 * place for (flags, minimized and maximized positions) is kept as dynamic properties on the window
 * and read back by GetWindowPlacement. Messages go either to hidden utility windows, whose
 * odd-numbered handles live in a never-freed map, or to the TWinControl found for the handle.
 * Posted ones are queued as zero-delay timers on the application. Cursors, mouse capture and the
 * window now handling WM_SETCURSOR are held in process-wide state.
 */
#include "vcl/WinUser.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <map>

#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

namespace {

// A null handle gives null; any other is taken as a widget and resolves to its top-level window,
// so a child control's handle acts on its form.
QWidget* WindowOf(HWND window) {
  auto* widget = reinterpret_cast<QWidget*>(window);
  return widget ? widget->window() : nullptr;
}

// The desktop has no icon or maximized position; they are kept with the window for whoever
// reads the placement back.
constexpr const char* kFlags = "corvane.placement.flags";
constexpr const char* kMinPosition = "corvane.placement.min";
constexpr const char* kMaxPosition = "corvane.placement.max";

// An unset property reads as (-1, -1).
TPoint StoredPoint(const QWidget* window, const char* name) {
  const QVariant value = window->property(name);
  if (!value.isValid()) return TPoint{-1, -1};
  const QPoint p = value.toPoint();
  return TPoint{p.x(), p.y()};
}

// The frame's extent beyond the client area (zero before the window manager has framed it).
QMargins FrameMargins(const QWidget* window) {
  // Example: a frame at (100, 80) around a client at (108, 110) gives left 8 and top 30; right and
  // bottom come from the far edges the same way.
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                  frame.bottom() - client.bottom());
}

TRect NormalFrame(const QWidget* window) {
  // A form keeps its normal bounds itself; other windows have Qt's.
  if (const QVariant kept = window->property("corvane.placement.normal"); kept.isValid()) {
    const QRect r = kept.toRect();
    return Bounds(r.x(), r.y(), r.width(), r.height());
  }
  // A minimized, maximized or full-screen window's geometry is not its normal size, so Qt's
  // remembered normalGeometry is used instead.
  const bool normal = !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  const QRect client = normal ? window->geometry() : window->normalGeometry();
  const QRect frame = client.marginsAdded(FrameMargins(window));
  // QRect's right() and bottom() are the last pixel, so one is added: a frame at left 0 and 100
  // wide has right() 99 and ends at 100 here.
  return Rect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1);
}

void MoveFrameTo(QWidget* window, const TRect& frame) {
  // A control's window takes the frame through its bounds, which it keeps across framing.
  if (TControl* control = TWinControl::FindControl(reinterpret_cast<HWND>(window))) {
    control->SetBounds(frame.Left, frame.Top, frame.Width(), frame.Height());
    return;
  }
  const QMargins margins = FrameMargins(window);
  // move() places a top-level window's frame corner while resize() sets its client, so the margins
  // are taken off: a 400 by 300 frame with margins 8, 30, 8, 8 gives a 384 by 262 client, never
  // below 1.
  window->move(frame.Left, frame.Top);
  window->resize(std::max(frame.Width() - margins.left() - margins.right(), 1),
                 std::max(frame.Height() - margins.top() - margins.bottom(), 1));
}

// Cursors stay loaded for the life of the process, so handles never dangle; never destroyed,
// since a cursor must not go after the Qt application at the end of the process.
std::deque<QCursor>& CursorPool() {
  // A deque keeps its elements in place on push_back, so each cursor's address stays a valid
  // handle.
  static auto* const pool = new std::deque<QCursor>;
  return *pool;
}

// The handle is the address of the pooled copy; CursorOfHandle turns it back.
HCURSOR HandleOf(QCursor cursor) {
  CursorPool().push_back(std::move(cursor));
  return reinterpret_cast<HCURSOR>(&CursorPool().back());
}

}  // namespace

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  QWidget* w = WindowOf(window);
  if (!w || !placement) return 0;
  placement->flags = w->property(kFlags).toUInt();
  // Minimized is tested first, so a window flagged both minimized and maximized reports
  // SW_SHOWMINIMIZED.
  if (w->windowState() & Qt::WindowMinimized)
    placement->showCmd = SW_SHOWMINIMIZED;
  else if (w->windowState() & Qt::WindowMaximized)
    placement->showCmd = SW_SHOWMAXIMIZED;
  else
    placement->showCmd = SW_SHOWNORMAL;
  placement->ptMinPosition = StoredPoint(w, kMinPosition);
  placement->ptMaxPosition = StoredPoint(w, kMaxPosition);
  placement->rcNormalPosition = NormalFrame(w);
  return 1;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  QWidget* w = WindowOf(window);
  if (!w || !placement) return 0;
  w->setProperty(kFlags, placement->flags);
  w->setProperty(kMinPosition, QPoint(placement->ptMinPosition.x, placement->ptMinPosition.y));
  w->setProperty(kMaxPosition, QPoint(placement->ptMaxPosition.x, placement->ptMaxPosition.y));
  // The normal rectangle can only be set on a normal window; the state comes back afterwards.
  const Qt::WindowStates state = w->windowState();
  // Remembers which of minimized, maximized and full-screen were set, so they come back after the
  // move.
  const Qt::WindowStates sized = state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  if (sized) w->setWindowState(state & ~sized);
  MoveFrameTo(w, placement->rcNormalPosition);
  // Example: a maximized window given SW_SHOWNORMAL is cleared, moved, gets Maximized back here
  // and loses it in the switch, ending normal.
  Qt::WindowStates target = w->windowState() | sized;
  switch (placement->showCmd) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      target &= ~(Qt::WindowMinimized | Qt::WindowMaximized);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      target = (target & ~Qt::WindowMaximized) | Qt::WindowMinimized;
      break;
    case SW_SHOWMAXIMIZED:
      target = (target & ~Qt::WindowMinimized) | Qt::WindowMaximized;
      break;
    // Other commands, such as SW_SHOW or SW_HIDE, leave the state as it was before the call.
    default:
      break;
  }
  if (target != w->windowState()) w->setWindowState(target);
  // Any command but SW_HIDE shows a hidden window, through its control when it has one.
  if (placement->showCmd != SW_HIDE && !w->isVisible()) {
    if (auto* control = TWinControl::FindControl(reinterpret_cast<HWND>(w)))
      control->Show();
    else
      w->show();
  }
  return 1;
}

BOOL IsIconic(HWND window) {
  QWidget* w = WindowOf(window);
  return w && (w->windowState() & Qt::WindowMinimized) ? 1 : 0;
}

BOOL IsZoomed(HWND window) {
  QWidget* w = WindowOf(window);
  return w && (w->windowState() & Qt::WindowMaximized) ? 1 : 0;
}

BOOL IsWindowVisible(HWND window) {
  // Unlike the state queries, this asks the widget itself, not its top-level window.
  QWidget* w = reinterpret_cast<QWidget*>(window);
  return w && w->isVisible() ? 1 : 0;
}

int GetSystemMetrics(int index) {
  // Without a primary screen the screen sizes are 0; unlisted metrics are 0 as well.
  const QScreen* screen = QGuiApplication::primaryScreen();
  switch (index) {
    case SM_CXSCREEN:
      return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
      return screen ? screen->geometry().height() : 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return QApplication::startDragDistance();
    default:
      return 0;
  }
}

namespace {
QPointer<QWidget>& CaptureHolder() {
  // A QPointer clears itself when its widget is destroyed, so GetCapture then returns null.
  static QPointer<QWidget> holder;
  return holder;
}
}  // namespace

HWND SetCapture(HWND window) {
  const HWND previous = GetCapture();
  CaptureHolder() = reinterpret_cast<QWidget*>(window);
  return previous;
}

BOOL ReleaseCapture() {
  CaptureHolder() = nullptr;
  return 1;
}

HWND GetCapture() { return reinterpret_cast<HWND>(CaptureHolder().data()); }

namespace {

// Hidden windows by handle. Their handles are odd numbers, which no widget's address is, and never
// come back, so a message posted to one that went finds nothing. It lives to the end of the process:
// windows are let go while the process ends.
std::map<HWND, TWndMethod>& UtilityWindows() {
  static auto* const windows = new std::map<HWND, TWndMethod>;
  return *windows;
}

LRESULT SendToUtilityWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto found = UtilityWindows().find(window);
  // Unknown handles, deallocated ones included, answer 0.
  if (found == UtilityWindows().end()) return 0;
  const TWndMethod method = found->second;  // the method may let the window go
  TMessage message{msg, wParam, lParam, 0};
  method(message);
  return message.Result;
}

}  // namespace

namespace {
int gBeeps = 0;
}  // namespace

BOOL MessageBeep(UINT) {
  ++gBeeps;
  QApplication::beep();
  return 1;
}

int MessageBeepCount() { return gBeeps; }

HWND AllocateHWnd(const TWndMethod& method) {
  // Handles run 1, 3, 5 and so on.
  static std::uintptr_t next = 1;
  const HWND window = reinterpret_cast<HWND>(next);
  next += 2;
  UtilityWindows()[window] = method;
  return window;
}

void DeallocateHWnd(HWND window) { UtilityWindows().erase(window); }

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Utility windows are checked first; any other handle must belong to a control, otherwise the
  // answer is 0.
  if (UtilityWindows().count(window)) return SendToUtilityWindow(window, msg, wParam, lParam);
  TWinControl* control = TWinControl::FindControl(window);
  return control ? control->Perform(msg, wParam, lParam) : 0;
}

WNDPROC GetWindowProc(HWND window) {
  TWinControl* control = TWinControl::FindControl(window);
  return control ? control->WindowProcedure() : WNDPROC();
}

WNDPROC SetWindowProc(HWND window, const WNDPROC& procedure) {
  TWinControl* control = TWinControl::FindControl(window);
  if (!control) return WNDPROC();
  WNDPROC previous = control->WindowProcedure();
  control->SetWindowProcedure(procedure);
  return previous;
}

LRESULT CallWindowProc(const WNDPROC& procedure, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, msg, wParam, lParam) : 0;
}

WNDPROC MakeObjectInstance(const TWndMethod& method) {
  return WNDPROC([method](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    TMessage message{msg, wParam, lParam, 0};
    method(message);
    return message.Result;
  });
}

BOOL PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (UtilityWindows().count(window)) {
    // The handle is looked up again when the timer fires, so a window deallocated meanwhile gets
    // nothing.
    QTimer::singleShot(0, qApp, [window, msg, wParam, lParam] { SendToUtilityWindow(window, msg, wParam, lParam); });
    return 1;
  }
  auto* widget = reinterpret_cast<QWidget*>(window);
  // Fails at once with 0 unless the handle belongs to a control now.
  if (!widget || !TWinControl::FindControl(window)) return 0;
  QPointer<QWidget> alive(widget);
  QTimer::singleShot(0, qApp, [alive, window, msg, wParam, lParam] {
    // The QPointer tells whether the widget still exists; the control is then found afresh, since
    // the widget may no longer be one's window.
    if (!alive) return;
    if (TWinControl* control = TWinControl::FindControl(window)) control->Perform(msg, wParam, lParam);
  });
  return 1;
}

std::string ProgramDataFolder() {
  const std::filesystem::path program(GetModuleFileName());
  // Appending an empty component adds the trailing separator, and lexically_normal folds "." and
  // ".." parts without touching the disk.
  return (program.parent_path() / CORVANE_DATA_FROM_PROGRAM / "").lexically_normal().string();
}

std::string ResourceFilePath(const std::string& relative) {
  const std::string file = ProgramDataFolder() + relative;
  std::error_code ignored;
  // The error_code form keeps a failed check from throwing; it then reads as no file.
  return std::filesystem::is_regular_file(file, ignored) ? file : std::string();
}

HCURSOR LoadCursorResource(const std::string& name) {
  static auto* const loaded = new std::map<std::string, HCURSOR>;
  // Each name loads once; later calls return the same handle.
  if (auto found = loaded->find(name); found != loaded->end()) return found->second;
  const std::string file = ResourceFilePath("cursors/" + name + ".png");
  // Failures are not cached, so a missing file is looked for again on the next call.
  if (file.empty()) return nullptr;
  const QImage image(FileNameToQString(file));
  if (image.isNull()) return nullptr;
  // A missing hot-spot text reads as 0, putting the hot spot at the top-left corner.
  const int hotX = image.text("HotSpotX").toInt();
  const int hotY = image.text("HotSpotY").toInt();
  const HCURSOR handle = HandleOf(QCursor(QPixmap::fromImage(image), hotX, hotY));
  (*loaded)[name] = handle;
  return handle;
}

const QCursor* CursorOfHandle(HCURSOR cursor) { return reinterpret_cast<const QCursor*>(cursor); }

namespace {

TPoint gMousePosition;
QPointer<QWidget> gCursorWindow;  // the window handling WM_SETCURSOR now

}  // namespace

void NoteMousePosition(int ScreenX, int ScreenY) { gMousePosition = TPoint{ScreenX, ScreenY}; }

// Saves the window being replaced, so nested scopes restore the outer one as they end.
TCursorWindowScope::TCursorWindowScope(QWidget* Window) : previous_(gCursorWindow.data()) { gCursorWindow = Window; }
TCursorWindowScope::~TCursorWindowScope() { gCursorWindow = previous_; }

BOOL GetCursorPos(TPoint* Point) {
  if (!Point) return 0;
  *Point = gMousePosition;
  return 1;
}

HCURSOR SetCursor(HCURSOR Cursor) {
  // Outside a scope there is no window to change, and the call does nothing.
  if (!gCursorWindow) return nullptr;
  // A null cursor unsets the widget's own, so Qt shows its parent's.
  if (Cursor)
    gCursorWindow->setCursor(*CursorOfHandle(Cursor));
  else
    gCursorWindow->unsetCursor();
  return nullptr;
}
