/*
 * Relays a stock widget's Qt events to its class-library control through an event filter that the
 * widget owns. One static pointer records whose control hint is showing, so Enter, Leave, Hide and
 * the idle refresh agree on which hint may be cleared or read again.
 */
#include "qt/WidgetRelay.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QWidget>

#include "qt/QtSide.h"
#include "vcl/Application.h"
#include "vcl/Controls.h"

void TWidgetRelay::Attach(TWinControl* control) {
  QWidget* widget = WidgetOf(control);
  // The widget parents the filter and frees it with itself. The destructor then clears hinting_,
  // so no freed relay is read.
  widget->installEventFilter(new TWidgetRelay(control, widget));
}

bool TWidgetRelay::RequestContextMenu(TWinControl* control, const QPoint& globalPos) {
  if (!control->PopupMenu()) return false;
  // The point is packed as two 16-bit words, x low and y high; for example, (300, 40) gives
  // 0x0028012C.
  const LPARAM pos = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(globalPos.x()), static_cast<WORD>(globalPos.y())));
  CallHandler(control, [&] { control->Perform(WM_CONTEXTMENU, 0, pos); });
  return true;
}

TWidgetRelay* TWidgetRelay::hinting_ = nullptr;

TWidgetRelay::~TWidgetRelay() {
  if (hinting_ == this) hinting_ = nullptr;
}

void TWidgetRelay::RefreshHint() {
  // An open menu shows the hints of its items instead.
  if (hinting_ && !QApplication::activePopupWidget()) Application->SetHint(GetLongHint(hinting_->control_->Hint));
}

void TWidgetRelay::ShowHint() {
  Application->SetHint(GetLongHint(control_->Hint));
  hinting_ = this;
}

void TWidgetRelay::WithdrawHint() {
  if (hinting_ != this) return;
  hinting_ = nullptr;
  // A hint set by another source since Enter stays.
  if (Application->Hint() == GetLongHint(control_->Hint)) Application->CancelHint();
}

bool TWidgetRelay::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn: CallHandler(control_, [this] { control_->Perform(WM_SETFOCUS); }); break;
    case QEvent::FocusOut: CallHandler(control_, [this] { control_->Perform(WM_KILLFOCUS); }); break;
    case QEvent::Enter: ShowHint(); break;
    case QEvent::Leave:
      if (hinting_ == this) hinting_ = nullptr;
      Application->CancelHint();
      break;
    case QEvent::Hide: WithdrawHint(); break;
    // True consumes the event, so the widget's own menu does not open as well. Without a popup
    // menu, the widget handles the event itself.
    case QEvent::ContextMenu: return RequestContextMenu(control_, static_cast<QContextMenuEvent*>(event)->globalPos());
    default: break;
  }
  return false;
}
