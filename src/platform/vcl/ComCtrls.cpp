/*
 * Implements a tool bar with tool buttons, a page control with tab sheets, a status bar and a
 * hot-key field on Qt widgets. Each control builds its widget in CreateWidget and connects the
 * widget's signals in CreateWnd. Setters store the value and push it to the widget only through
 * WidgetIfAllocated, so they may run before any widget exists. The tool bar lays out its buttons
 * left to right and refreshes them whenever its images or flat look change. The page control keeps
 * its sheets in pages_, shows only the active sheet, and rebuilds its QTabBar from pages_, with
 * updatingTabs_ muting the tab bar's signal while it does so. The status bar paints its panels
 * itself, and the hot-key field takes keys from its line edit and records them as a short-cut.
 */
#include "vcl/ComCtrls.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>

#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "qt/WidgetRelay.h"
#include "vcl/Application.h"
#include "vcl/ImgList.h"

// ---------------------------------------------------------------------------------------------------
// TToolButton

namespace {
// The width a separator or divider takes in the tool bar's layout, used instead of the tool bar's
// button width.
constexpr int kSeparatorWidth = 8;
}

TToolButton::TToolButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 23, 22); }

// nullptr when the parent is not a tool bar. UpdateWidget then shows the button without the flat
// look and without an icon.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

std::unique_ptr<QWidget> TToolButton::CreateWidget(QWidget* ParentWidget) {
  if (IsSeparator()) {
    auto line = std::make_unique<QFrame>(ParentWidget);
    // Only a divider draws a sunken line. Another separator is a blank frame.
    if (style_ == tbsDivider) line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    return line;
  }
  auto button = std::make_unique<QToolButton>(ParentWidget);
  button->setFocusPolicy(Qt::NoFocus);  // a tool bar's buttons never take the keyboard from the window
  return button;
}

void TToolButton::CreateWnd() {
  TWidgetRelay::Attach(this);
  // A separator's widget is a QFrame, so the cast fails and no click is connected.
  if (auto* button = qobject_cast<QToolButton*>(WidgetOf(this)))
    QObject::connect(button, &QToolButton::clicked, [this] { CallHandler(this, [this] { Click(); }); });
  UpdateWidget();
}

void TToolButton::UpdateWidget() {
  // Does nothing before the widget exists, and does nothing for a separator.
  auto* button = qobject_cast<QToolButton*>(WidgetIfAllocated(this));
  if (!button) return;
  const TToolBar* bar = ToolBar();
  button->setAutoRaise(bar && bar->Flat());
  button->setCheckable(style_ == tbsCheck);
  button->setChecked(down_);
  button->setToolTip(ToQString(GetShortHint(Hint)));
  // An icon is shown only when the tool bar has an image list and the index is not negative.
  // Otherwise the caption is shown as text.
  if (bar && bar->Images() && imageIndex_ >= 0) {
    button->setIcon(ImageIcon(*bar->Images(), imageIndex_));
    button->setIconSize(QSize(bar->Images()->Width(), bar->Images()->Height()));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    button->setIcon(QIcon());
    button->setText(ToQString(Caption()));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (style_ == Value) return;
  const bool wasSeparator = IsSeparator();
  style_ = Value;
  // A separator and a button need different widget kinds, so crossing between them rebuilds the
  // widget. The realign follows because the width changes between kSeparatorWidth and the button
  // width.
  if (wasSeparator != IsSeparator()) RecreateWnd();
  if (Parent()) Parent()->Realign();
  UpdateWidget();
}

void TToolButton::SetImageIndex(int Value) {
  if (imageIndex_ == Value) return;
  imageIndex_ = Value;
  UpdateWidget();
}

void TToolButton::SetDown(bool Value) {
  if (down_ == Value) return;
  down_ = Value;
  UpdateWidget();
}

void TToolButton::SetHint(const std::string& Value) {
  Hint = Value;
  UpdateWidget();
}

void TToolButton::Click() {
  // A check button toggles before the click handlers run, so they read the new Down state.
  if (style_ == tbsCheck) SetDown(!down_);
  TWinControl::Click();
}

// ---------------------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner)
    : TWinControl(AOwner), images_(this, [this](TObject*) { ImagesChanged(); }) {
  SetColor(clBtnFace);
  // The bar's height is 4 more than a button's: 2 pixels above the buttons and 2 below.
  SetBounds(0, 0, 150, buttonHeight_ + 4);
  SetAlign(alTop);
}

// Drops the link to the image list before the tool bar goes.
TToolBar::~TToolBar() { SetImages(nullptr); }

void TToolBar::SetFlat(bool Value) {
  // Refreshing the buttons lets their auto-raise follow the new flat look.
  flat_ = Value;
  ImagesChanged();
}

void TToolBar::SetButtonSize(int AWidth, int AHeight) {
  buttonWidth_ = AWidth;
  buttonHeight_ = AHeight;
  SetHeight(AHeight + 4);
  Realign();
}

void TToolBar::SetImages(TImageList* Value) {
  // Refreshes the buttons only when Set reports a change.
  if (images_.Set(Value)) ImagesChanged();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // When the image list is freed elsewhere, the buttons drop their icons.
  if (images_.Freed(AComponent, Operation)) ImagesChanged();
}

void TToolBar::ImagesChanged() {
  for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->UpdateWidget();
}

int TToolBar::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
  return count;
}

TToolButton* TToolBar::Buttons(int Index) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && Index-- == 0) return button;
  return nullptr;
}

void TToolBar::AlignControls(TRect& R) {
  int x = R.Left + 1;
  const int y = R.Top + 2;
  for (int i = 0; i < ButtonCount(); ++i) {
    TToolButton* button = Buttons(i);
    // A hidden button takes no room.
    if (!button->Visible()) continue;
    const int width = button->IsSeparator() ? kSeparatorWidth : buttonWidth_;
    button->SetBounds(x, y, width, buttonHeight_);
    button->UpdateWidget();
    // For example, with 23-pixel buttons, a button, a separator and a button land at x = 1, 24 and
    // 32.
    x += width;
  }
  TWinControl::AlignControls(R);
}

// ---------------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  // A sheet stays hidden until its page control makes it the active one.
  SetVisible(false);
}

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (pageControl_ == Value) return;
  // Leaving the old page control first lets it drop the sheet from its list, move its active page
  // and unparent the sheet.
  if (pageControl_) pageControl_->RemovePage(this);
  pageControl_ = Value;
  if (pageControl_) pageControl_->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  // -1 when the sheet has no page control.
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool Value) {
  if (tabVisible_ == Value) return;
  tabVisible_ = Value;
  if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::TextChanged() {
  if (pageControl_) pageControl_->UpdateTabs();
}

// ---------------------------------------------------------------------------------------------------
// TPageControl

namespace {
QTabBar* TabBarOf(QWidget* widget) { return widget ? widget->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }
}  // namespace

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 289, 193);
  TabStop = true;
}

TPageControl::~TPageControl() {
  while (!pages_.empty()) pages_.back()->SetPageControl(nullptr);
}

std::unique_ptr<QWidget> TPageControl::CreateWidget(QWidget* ParentWidget) {
  auto widget = MakeBridgeWidget(this, ParentWidget);
  // The tab bar is a Qt child of the bridge widget, so it is destroyed with that widget. TabBarOf
  // finds it again as a direct child.
  auto* tabs = new QTabBar(widget.get());
  tabs->setDrawBase(true);
  tabs->setExpanding(false);
  return widget;
}

void TPageControl::CreateWnd() {
  QTabBar* tabs = TabBarOf(WidgetOf(this));
  QObject::connect(tabs, &QTabBar::currentChanged, [this](int index) {
    // Only tab changes the user makes reach SelectPageByUser. Changes made in code are muted by
    // updatingTabs_.
    if (!updatingTabs_) CallHandler(this, [&] { SelectPageByUser(index); });
  });
  UpdateTabs();
}

int TPageControl::TabBarHeight() const {
  QTabBar* tabs = TabBarOf(WidgetIfAllocated(this));
  // Before a widget exists, 21 pixels is assumed.
  return tabs ? tabs->sizeHint().height() : 21;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  pages_.push_back(Page);
  Page->SetParent(this);
  // The first sheet added becomes the active one.
  if (!activePage_) SetActivePage(Page);
  UpdateTabs();
  Realign();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  pages_.erase(std::remove(pages_.begin(), pages_.end(), Page), pages_.end());
  if (activePage_ == Page) {
    activePage_ = nullptr;
    // Removing the active sheet activates the first one left, or none when no sheet is left.
    if (!pages_.empty()) SetActivePage(pages_.front());
  }
  // The sheet is unparented only if it still belongs to this control.
  if (Page->Parent() == this) Page->SetParent(nullptr);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  QTabBar* tabs = TabBarOf(WidgetIfAllocated(this));
  if (!tabs) return;
  updatingTabs_ = true;
  while (tabs->count() > 0) tabs->removeTab(0);
  for (TTabSheet* page : pages_) {
    const int index = tabs->addTab(ToQString(page->Caption()));
    // Hidden tabs keep their place, so a tab's index always equals its page's index.
    tabs->setTabVisible(index, page->TabVisible());
  }
  tabs->setCurrentIndex(ActivePageIndex());
  tabs->setGeometry(0, 0, std::max(Width(), 1), tabs->sizeHint().height());
  updatingTabs_ = false;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // A sheet of another page control is ignored. nullptr is accepted and hides every sheet.
  if (Page && Page->PageControl() != this) return;
  activePage_ = Page;
  for (TTabSheet* page : pages_) page->SetVisible(page == Page);
  if (QTabBar* tabs = TabBarOf(WidgetIfAllocated(this))) {
    updatingTabs_ = true;
    tabs->setCurrentIndex(ActivePageIndex());
    updatingTabs_ = false;
  }
  Realign();
}

int TPageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), activePage_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TPageControl::SetActivePageIndex(int Index) {
  SetActivePage(Index >= 0 && Index < PageCount() ? pages_[static_cast<size_t>(Index)] : nullptr);
}

void TPageControl::SelectPageByUser(int Index) {
  // Out-of-range indexes and the tab already active do nothing, so OnChanging fires only for a
  // real change.
  if (Index < 0 || Index >= PageCount() || Index == ActivePageIndex()) return;
  bool allow = true;
  Fire(OnChanging, this, allow);
  if (!allow) {
    // Setting the current page again moves the tab bar back to its tab without firing the events.
    SetActivePage(activePage_);  // puts the tab back
    return;
  }
  SetActivePageIndex(Index);
  Fire(OnChange, this);
}

void TPageControl::AlignControls(TRect& R) {
  const int top = TabBarHeight();
  if (QTabBar* tabs = TabBarOf(WidgetIfAllocated(this))) tabs->setGeometry(0, 0, std::max(R.Width(), 1), top);
  for (TTabSheet* page : pages_)
    page->SetBounds(R.Left + 2, R.Top + top + 2, std::max(R.Width() - 4, 0), std::max(R.Height() - top - 4, 0));
}

// ---------------------------------------------------------------------------------------------------
// TStatusBar

void TStatusPanel::SetText(const std::string& Value) {
  if (text_ == Value) return;
  text_ = Value;
  // Only this panel's rectangle is repainted.
  owner_->PanelTextChanged(this);
}

void TStatusPanel::SetWidth(int Value) {
  if (width_ == Value) return;
  width_ = Value;
  // A new width moves every panel after this one, so the whole bar is told.
  owner_->PanelsChanged();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  owner_->PanelsChanged();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  bevel_ = Value;
  owner_->PanelsChanged();
}

TStatusPanel* TStatusPanels::Add() {
  panels_.push_back(std::make_unique<TStatusPanel>(owner_));
  owner_->PanelsChanged();
  return panels_.back().get();
}

void TStatusPanels::Clear() {
  panels_.clear();
  owner_->PanelsChanged();
}

class TStatusBarWidget : public QWidget {
 public:
  TStatusBarWidget(TStatusBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {
    // The grip is a Qt child of the widget, so it is destroyed with the widget.
    grip_ = new QSizeGrip(this);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { PlaceGrip(); }

  // The bar's popup menu opens where the user asks for it (the uploader's About item lives there).
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (!TWidgetRelay::RequestContextMenu(bar_, e->globalPos())) e->ignore();
  }

  void paintEvent(QPaintEvent* e) override {
    // The grip is placed on every paint as well. SetSizeGrip only invalidates, so a change to it
    // shows on the next paint.
    PlaceGrip();
    QPainter painter(this);
    painter.fillRect(e->rect(), ToQColor(clBtnFace));
    painter.setPen(palette().color(QPalette::WindowText));
    // A simple panel spans the whole width with SimpleText, left-aligned and without a bevel.
    if (bar_->SimplePanel()) {
      DrawPanel(painter, bar_->PanelRect(-1), bar_->SimpleText(), taLeftJustify, pbNone);
      return;
    }
    for (int i = 0; i < bar_->Panels()->Count(); ++i) {
      const TRect r = bar_->PanelRect(i);
      // Panels outside the area being repainted are skipped.
      if (!e->rect().intersects(QRect(r.Left, r.Top, r.Width(), r.Height()))) continue;
      const TStatusPanel* panel = bar_->Panels()->Items(i);
      DrawPanel(painter, r, panel->Text(), panel->Alignment(), panel->Bevel());
    }
  }

 private:
  void PlaceGrip() {
    grip_->setVisible(bar_->SizeGrip());
    const QSize size = grip_->sizeHint();
    grip_->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
  }

  void DrawPanel(QPainter& painter, const TRect& r, const std::string& text, TAlignment alignment, TStatusPanelBevel bevel) {
    const QRect box(r.Left, r.Top, r.Width(), r.Height());
    // A panel that starts at or past the client width gets zero width or less and is not drawn.
    if (box.width() <= 0) return;
    if (bevel != pbNone) qDrawShadePanel(&painter, box, palette(), bevel == pbLowered, 1);
    const QRect inner = box.adjusted(3, 1, -3, -1);
    // The text is kept 3 pixels from the sides and 1 from the top and bottom, and is elided at the
    // right when it is too wide.
    const QString shown = painter.fontMetrics().elidedText(ToQString(text), Qt::ElideRight, inner.width());
    painter.drawText(inner, static_cast<int>(HorizontalAlignmentOf(alignment) | Qt::AlignVCenter), shown);
  }

  TStatusBar* bar_;
  QSizeGrip* grip_;
};

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

std::unique_ptr<QWidget> TStatusBar::CreateWidget(QWidget* ParentWidget) {
  auto widget = std::make_unique<TStatusBarWidget>(this, ParentWidget);
  // A control that follows its parent's font keeps the widget's inherited font.
  if (!ParentFont) widget->setFont(ToQFont(*Font()));
  return widget;
}

void TStatusBar::FontChanged() {
  if (QWidget* w = WidgetIfAllocated(this)) w->setFont(ToQFont(*Font()));
  Invalidate();
}

void TStatusBar::SetSimplePanel(bool Value) {
  if (simplePanel_ == Value) return;
  simplePanel_ = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (simpleText_ == Value) return;
  simpleText_ = Value;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  sizeGrip_ = Value;
  Invalidate();
}

void TStatusBar::PanelTextChanged(const TStatusPanel* Panel) {
  // A simple panel covers the panels, so their text does not need repainting.
  if (simplePanel_) return;  // the panels are not shown
  for (int i = 0; i < panels_->Count(); ++i)
    if (panels_->Items(i) == Panel) InvalidateRect(PanelRect(i));
}

TRect TStatusBar::PanelRect(int Index) const {
  const int top = 2;
  const int bottom = ClientHeight();
  if (Index < 0) return Rect(0, top, ClientWidth(), bottom);
  int left = 0;
  // Panels run from the left edge with a 2-pixel gap between them. For example, with widths 100
  // and 50, panel 1 spans 102 to 152, cut at the client width.
  for (int i = 0; i < Index && i < panels_->Count(); ++i) left += panels_->Items(i)->Width() + 2;
  // An index past the last panel gives a zero-width rectangle after the last panel. -1 gives the
  // whole area that the simple panel uses.
  const int width = Index < panels_->Count() ? panels_->Items(Index)->Width() : 0;
  return Rect(left, top, std::min(left + width, ClientWidth()), bottom);
}

// ---------------------------------------------------------------------------------------------------
// THotKey

namespace {

THKInvalidKey CombinationOf(TShiftState shift) {
  const bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl), a = shift.Contains(ssAlt);
  // Combinations of more modifiers are tested first, so Ctrl+Alt is not taken as Alt alone.
  if (s && c && a) return THKInvalidKey::hcShiftCtrlAlt;
  if (c && a) return THKInvalidKey::hcCtrlAlt;
  if (s && a) return THKInvalidKey::hcShiftAlt;
  if (s && c) return THKInvalidKey::hcShiftCtrl;
  if (a) return THKInvalidKey::hcAlt;
  if (c) return THKInvalidKey::hcCtrl;
  if (s) return THKInvalidKey::hcShift;
  return THKInvalidKey::hcNone;
}

// The widget takes every key for the control instead of editing text.
class THotKeyFilter : public QObject {
 public:
  THotKeyFilter(THotKey* control, QObject* parent) : QObject(parent), control_(control) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the key as an ordinary key press, which the filter
      // then catches.
      event->accept();  // menu and window short-cuts must not take the key away
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const TShiftState shift = ShiftStateOf(key->modifiers());
    const WORD vk = VirtualKeyOf(key);
    if (vk == VK_TAB) return false;  // Tab still moves on
    // Every other key press is consumed, so the line edit never sees it.
    CallHandler(control_, [&] { control_->PressKey(vk, shift); });
    return true;
  }

 private:
  THotKey* control_;
};

}  // namespace

THotKey::THotKey(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 19);
  TabStop = true;
}

std::unique_ptr<QWidget> THotKey::CreateWidget(QWidget* ParentWidget) {
  auto edit = std::make_unique<QLineEdit>(ParentWidget);
  // Read-only, because only ShowHotKey writes the text.
  edit->setReadOnly(true);
  return edit;
}

void THotKey::CreateWnd() {
  TWidgetRelay::Attach(this);
  // The filter is a Qt child of the widget and goes with it.
  WidgetOf(this)->installEventFilter(new THotKeyFilter(this, WidgetOf(this)));
  ShowHotKey();
}

void THotKey::ShowHotKey() {
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this)))
    edit->setText(hotKey_ == 0 ? QString("None") : ToQString(ShortCutToText(hotKey_)));
}

void THotKey::SetHotKey(TShortCut Value) {
  if (hotKey_ == Value) return;
  hotKey_ = Value;
  ShowHotKey();
  Fire(OnChange, this);
}

void THotKey::PressKey(WORD Key, TShiftState Shift) {
  // Backspace or Delete alone clear the short-cut. With modifiers, they are recorded like any
  // other key.
  if ((Key == VK_BACK || Key == VK_DELETE) && CombinationOf(Shift) == THKInvalidKey::hcNone) {
    SetHotKey(0);
    return;
  }
  // When Recorded gives 0, the short-cut stays as it was.
  if (const TShortCut recorded = Recorded(Key, Shift)) SetHotKey(recorded);
}

TShortCut THotKey::Recorded(WORD Key, TShiftState Shift) const {
  // A modifier key alone never makes a short-cut.
  if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return 0;
  if (InvalidKeys.Contains(CombinationOf(Shift))) {
    // When the pressed combination is in InvalidKeys, Modifiers replace it. For example, with
    // hcNone in InvalidKeys and Modifiers = {hkAlt}, pressing A alone records Alt+A. Empty
    // Modifiers, or hkExt alone, reject the key.
    if (Modifiers.Empty() || Modifiers == THKModifiers{THKModifier::hkExt}) return 0;
    Shift = TShiftState{};
    if (Modifiers.Contains(THKModifier::hkShift)) Shift.Include(ssShift);
    if (Modifiers.Contains(THKModifier::hkCtrl)) Shift.Include(ssCtrl);
    if (Modifiers.Contains(THKModifier::hkAlt)) Shift.Include(ssAlt);
  }
  return ShortCut(Key, Shift);
}

void THotKey::WndProc(TMessage& Message) {
  // The base sets its own dialog code first, and this control only adds to it.
  // KeyDataToShiftState(0) carries no modifiers, so the key is tested as if pressed alone.
  TWinControl::WndProc(Message);
  // A key the field would record is its own; any other Enter or Esc goes on to the window.
  if (Message.Msg == WM_GETDLGCODE && Recorded(static_cast<WORD>(Message.WParam), KeyDataToShiftState(0)) != 0)
    Message.Result |= DLGC_WANTALLKEYS;
}
