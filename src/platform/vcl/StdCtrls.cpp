/*
 * Builds label, edit, memo, button, check box, radio button, group box and scroll bar controls on
 * Qt widgets. Each control makes its widget in CreateWidget; CreateWnd then attaches the relay,
 * pushes the stored properties into the widget and connects Qt signals back, mostly through
 * CallHandler, to the control's setters and events. Setters keep the value in a field and touch
 * the widget only when WidgetIfAllocated finds one, so properties set before the widget exists are
 * applied by CreateWnd. Keys for line edits and Enter/Esc for forms go through Windows-style
 * messages via Perform before Qt handles them. A memo keeps its lines in its own list and shows
 * them either in a custom read-only view or in a plain-text edit synced both ways.
 */
#include "vcl/StdCtrls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "qt/CodePageInput.h"
#include "qt/QtConvert.h"
#include "qt/QtSide.h"
#include "qt/WidgetRelay.h"
#include "vcl/Application.h"
#include "vcl/CodePage.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// A control with ParentFont keeps the font Qt passes down from the parent widget; with no widget
// yet nothing happens, and CreateWnd or FontChanged applies it later.
void ApplyFont(TControl* control, QWidget* widget) {
  if (widget && !control->ParentFont) widget->setFont(ToQFont(*control->Font()));
}

// Only the Base role changes, the background of text-entry areas, on a copy of the widget's
// palette; other roles stay as they were.
void ApplyBaseColor(TControl* control, QWidget* widget) {
  if (!widget || control->ParentColor) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, ToQColor(control->Color()));
  widget->setPalette(palette);
}

// Any state other than cbChecked or cbGrayed maps to Unchecked.
Qt::CheckState ToQtCheckState(TCheckBoxState state) {
  return state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

// The walk starts at the control itself, so a form passed in is returned as is; a null control or
// one with no form among its parents gives null.
TCustomForm* ParentFormOf(TControl* control) {
  for (TControl* c = control; c; c = c->Parent())
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  return nullptr;
}

// Enter and Esc press the window's buttons wherever the focus is, unless the focused control keeps
// the key (it answers WM_GETDLGCODE for that key with DLGC_WANTALLKEYS). The filter sits on the
// application so it sees the key before the focused control can swallow it. Drop-down lists, menus
// and message boxes are windows of their own, so they keep Esc and Enter.
class TDialogKeyFilter : public QObject {
 public:
  // The QPointer turns null when its parent qApp is destroyed, so a later application gets a
  // filter of its own; with no qApp nothing is installed, and the next button's CreateWnd tries
  // again.
  static void Install() {
    static QPointer<TDialogKeyFilter> filter;  // goes with the Qt application that owns it
    if (!filter && qApp) {
      filter = new TDialogKeyFilter(qApp);
      qApp->installEventFilter(filter);
    }
  }

 protected:
  // A widget with no control yields no form, so the key goes on to Qt. The form's widget must be
  // the very window the key arrived in, so keys in another top-level window pass untouched. A true
  // return consumes the key event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    const WORD key = DialogKeyOf(e);
    if (key == 0) return false;
    auto* widget = static_cast<QWidget*>(watched);
    TWinControl* control = ControlOfWidget(Decider(widget));
    TCustomForm* form = ParentFormOf(control);
    if (!form || WidgetIfAllocated(form) != widget->window()) return false;
    TakeKeyEvent(e);  // the control asked sees the key's modifiers
    // A TMemo with WantReturns answers VK_RETURN this way, so Enter reaches the memo instead of
    // pressing the default button.
    if (control->Perform(WM_GETDLGCODE, key) & DLGC_WANTALLKEYS) return false;
    bool pressed = false;
    CallHandler(form, [&] {
      pressed = true;  // a button whose click fails has taken its key all the same
      pressed = form->Perform(CM_DIALOGKEY, key) != 0;
    });
    return pressed;
  }

 private:
  using QObject::QObject;

  // VK_RETURN or VK_ESCAPE for a dialog key (no Ctrl, Alt or Meta held), else 0.
  static WORD DialogKeyOf(const QKeyEvent* e) {
    // Shift alone does not stop a dialog key, so Shift+Enter still counts; Key_Enter is the
    // keypad's Enter.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return VK_RETURN;
    return e->key() == Qt::Key_Escape ? VK_ESCAPE : 0;
  }

  // The focused control decides for the key wherever it arrives around it, so a key passed up from a
  // control that kept it but did not use it stays unused.
  static QWidget* Decider(QWidget* receiver) {
    QWidget* focus = receiver->window()->focusWidget();
    // Example: a key that reaches a group box whose child edit has focus is decided by the edit; a
    // key at a widget that neither is nor contains the focus widget is decided by that widget
    // itself.
    return focus && (focus == receiver || receiver->isAncestorOf(focus)) ? focus : receiver;
  }
};

// Puts the keys typed into a line edit, and its paste and cut, through the edit's messages first, so
// the control can refuse or take them as a window of the system would.
class TEditInput : public QObject {
 public:
  // The edit is not owned here; CreateWnd passes the line edit as parent, so the filter is deleted
  // with its widget.
  TEditInput(TEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {}

 protected:
  // Handled stays false unless Key returns true, leaving the event to QLineEdit. A context menu is
  // built here only when the control has no PopupMenu of its own; otherwise the event passes on.
  bool eventFilter(QObject*, QEvent* event) override {
    bool handled = false;
    if (event->type() == QEvent::KeyPress)
      CallHandler(edit_, [&] { handled = Key(static_cast<QKeyEvent*>(event)); });
    if (event->type() == QEvent::ContextMenu && !edit_->PopupMenu()) {
      ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      handled = true;
    }
    return handled;
  }

 private:
  // True when the messages took the key; false leaves it to the line edit's own handling.
  bool Key(QKeyEvent* e) {
    if (e->modifiers() & Qt::AltModifier) return false;  // menu accelerators
    const LPARAM keyData = TakeKeyEvent(e);
    const WORD vk = VirtualKeyOf(e);
    // TEdit::WndProc answers 0 only when KeyDown cleared the key. Example: an OnKeyDown that sets
    // the key for Delete to 0 makes this return true, and QLineEdit never deletes.
    if (vk != 0 && edit_->Perform(WM_KEYDOWN, vk, keyData) == 0) return true;
    // The event is consumed even when WM_PASTE or WM_CUT did nothing, as for a read-only edit, so
    // Qt does not paste by itself.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) {
      edit_->Perform(e->matches(QKeySequence::Paste) ? WM_PASTE : WM_CUT);
      return true;
    }
    TUnmappedChars unmapped;
    const std::string chars = TypedAnsiChars(e, vk, unmapped);
    // A key that types a character the code page lacks is left to the line edit, which refuses it aloud.
    if (unmapped.Count > 0) return false;
    bool taken = false;
    // Each byte is sent even after one was taken. TEdit::WndProc answers 0 for a printable byte it
    // inserted itself, so QLineEdit must not insert it again; a control byte such as 8 gets a
    // nonzero answer and is left to QLineEdit.
    for (char c : chars) taken = edit_->Perform(WM_CHAR, static_cast<unsigned char>(c), keyData) == 0 || taken;
    // Enter and Esc stay with a control that wants every key, as a multi-line edit does.
    const bool dialogKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
    // Without this, an unused Enter or Esc would go back to QLineEdit.
    return taken || (dialogKey && (edit_->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS));
  }

  // Qt's own slot on Cut and Paste is dropped and replaced by the edit's messages, so read-only
  // and overriding WndProc rules hold for the menu too; other items keep Qt's behaviour. The menu
  // is deleted when exec returns.
  void ShowMenu(const QPoint& at) {
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit_));
    std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
      // The items are known by their captions ("Cu&t\tCtrl+X"): Qt gives them no other name.
      const QString item = QString(action->text()).remove('&').section('\t', 0, 0);
      const bool paste = item == QLatin1String("Paste");
      if (!paste && item != QLatin1String("Cut")) continue;
      action->disconnect();
      QObject::connect(action, &QAction::triggered, [this, paste] {
        CallHandler(edit_, [&] { edit_->Perform(paste ? WM_PASTE : WM_CUT); });
      });
    }
    menu->exec(at);
  }

  TEdit* edit_;
};

// A text the program puts into a line edit shows from its start, as the system's edit shows it, not
// scrolled to its end where Qt leaves the cursor.
void ShowFromStart(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 65, 13); }

std::unique_ptr<QWidget> TLabel::CreateWidget(QWidget* ParentWidget) { return std::make_unique<QLabel>(ParentWidget); }

// The font goes in before ApplyToWidget so AdjustSize measures the caption with it.
void TLabel::CreateWnd() {
  TWidgetRelay::Attach(this);
  ApplyFont(this, WidgetOf(this));
  ApplyToWidget();
}

// Does nothing before the widget exists; CreateWnd calls it again. With a focus control the
// caption keeps its & marks, so QLabel underlines the accelerator and moves focus to the buddy;
// without one StripHotkey removes the marks.
void TLabel::ApplyToWidget() {
  auto* label = static_cast<QLabel*>(WidgetIfAllocated(this));
  if (!label) return;
  // Qt marks the accelerator only for a label with a buddy; without one the marks are dropped.
  QWidget* buddy = focusControl_ ? WidgetOf(focusControl_) : nullptr;
  label->setBuddy(buddy);
  label->setText(ToQString(buddy ? Caption() : StripHotkey(Caption())));
  label->setWordWrap(wordWrap_);
  // Only the horizontal part comes from the alignment; the text always sits at the top.
  label->setAlignment(HorizontalAlignmentOf(alignment_) | Qt::AlignTop);
  AdjustSize();
}

void TLabel::AdjustSize() {
  auto* label = static_cast<QLabel*>(WidgetIfAllocated(this));
  // A word-wrapping label and one without AutoSize keep the bounds they were given; otherwise
  // position stays and the size comes from the label's size hint.
  if (!label || !autoSize_ || wordWrap_) return;
  const QSize size = label->sizeHint();
  SetBounds(Left(), Top(), size.width(), size.height());
}

// The old control is unregistered before the new one registers, so Notification can clear the
// pointer before a freed focus control dangles; setting the same control again changes nothing.
void TLabel::SetFocusControl(TWinControl* Value) {
  if (focusControl_ == Value) return;
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = Value;
  if (focusControl_) focusControl_->FreeNotification(this);
  ApplyToWidget();
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Only the buddy is dropped here; the caption text is set again on the next ApplyToWidget.
  if (Operation == opRemove && AComponent == focusControl_) {
    focusControl_ = nullptr;
    if (auto* label = static_cast<QLabel*>(WidgetIfAllocated(this))) label->setBuddy(nullptr);
  }
}

void TLabel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  ApplyToWidget();
}

// Turning AutoSize off leaves the current size as it is.
void TLabel::SetAutoSize(bool Value) {
  autoSize_ = Value;
  AdjustSize();
}

void TLabel::SetWordWrap(bool Value) {
  wordWrap_ = Value;
  ApplyToWidget();
}

void TLabel::TextChanged() { ApplyToWidget(); }

// A new font changes the size hint, so an auto-sized label is measured again.
void TLabel::FontChanged() {
  ApplyFont(this, WidgetIfAllocated(this));
  AdjustSize();
}

// ---------------------------------------------------------------------------------------------------
// TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  TabStop = true;
}

std::unique_ptr<QWidget> TEdit::CreateWidget(QWidget* ParentWidget) { return std::make_unique<QLineEdit>(ParentWidget); }

// A file name goes through FileNameToQString, any other caption through the code-page conversion;
// TakeShownText applies the matching conversion the other way.
QString TEdit::ShownText() const { return holdsFileName_ ? FileNameToQString(Caption()) : ToQString(Caption()); }

void TEdit::TakeShownText(const QString& Text) { SetText(holdsFileName_ ? FileNameFromQString(Text) : FromQString(Text)); }

// The shown text is rebuilt with the new conversion, and the refusal of unmapped characters is set
// again as RefusesUnmappedChars now gives it.
void TEdit::SetHoldsFileName(bool Value) {
  holdsFileName_ = Value;
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) {
    ShowFromStart(edit, ShownText());
    RefuseUnmappedChars(edit, RefusesUnmappedChars());
  }
}

void TEdit::CreateWnd() {
  auto* edit = static_cast<QLineEdit*>(WidgetOf(this));
  TWidgetRelay::Attach(this);
  // The filter is installed before any text so every typed key passes the edit's messages.
  edit->installEventFilter(new TEditInput(this, edit));
  ShowFromStart(edit, ShownText());
  edit->setReadOnly(readOnly_);
  // A length of 0 or below leaves QLineEdit's own limit.
  if (maxLength_ > 0) edit->setMaxLength(maxLength_);
  // Any nonzero password character selects Qt's own mask; the character itself is not shown.
  edit->setEchoMode(passwordChar_ ? QLineEdit::Password : QLineEdit::Normal);
  edit->setTextMargins(marginLeft_, 0, marginRight_, 0);
  RefuseUnmappedChars(edit, RefusesUnmappedChars());
  ApplyFont(this, edit);
  ApplyBaseColor(this, edit);
  // QLineEdit emits textEdited for user edits only, so the program's setText in ShowFromStart does
  // not come back here as a change.
  QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
    CallHandler(this, [&] {
      Modified = true;
      TakeShownText(text);
    });
  });
}

// For WM_KEYDOWN and WM_CHAR a result of 0 means the key was dealt with here; a nonzero result
// leaves it to QLineEdit, as TEditInput::Key reads it.
void TEdit::WndProc(TMessage& Message) {
  auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this));
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      WORD key = static_cast<WORD>(Message.WParam);
      KeyDown(key, KeyDataToShiftState(Message.LParam));
      Message.Result = key != 0;
      return;
    }
    case WM_CHAR: {
      char key = static_cast<char>(Message.WParam);
      // KeyPress may change or clear the character before it is inserted. Example: a handler
      // turning 'a' into 'A' inserts 'A'; one setting it to 0 inserts nothing and answers 0.
      KeyPress(key);
      // DEL is a control character too, whoever sends it.
      const bool typed = static_cast<unsigned char>(key) >= 32 && key != '\x7F';
      // A printable byte in a read-only edit is not inserted, yet still answers 0, so QLineEdit
      // does not insert it either.
      if (typed && !readOnly_) SetSelText(std::string(1, key));
      Message.Result = key != 0 && !typed;
      return;
    }
    // Without a widget, or when read-only, the message does nothing.
    case WM_PASTE:
      if (edit && !readOnly_) edit->paste();
      return;
    case WM_CUT:
      if (edit && !readOnly_) edit->cut();
      return;
    default:
      TWinControl::WndProc(Message);
  }
}

void TEdit::TextChanged() {
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) {
    const QString text = ShownText();
    // A caption equal to what the widget shows, as after the user typed, leaves the widget and its
    // cursor alone; OnChange fires either way.
    if (edit->text() != text) ShowFromStart(edit, text);
  }
  Change();
}

void TEdit::Change() { Fire(OnChange, this); }

void TEdit::FontChanged() { ApplyFont(this, WidgetIfAllocated(this)); }

void TEdit::ColorChanged() { ApplyBaseColor(this, WidgetIfAllocated(this)); }

void TEdit::SetReadOnly(bool Value) {
  readOnly_ = Value;
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) edit->setReadOnly(Value);
}

void TEdit::SetMaxLength(int Value) {
  maxLength_ = Value;
  // 32767 is QLineEdit's default limit, so 0 or a negative value removes the program's limit.
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) edit->setMaxLength(Value > 0 ? Value : 32767);
}

void TEdit::SetPasswordChar(char Value) {
  passwordChar_ = Value;
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this)))
    edit->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetRefusesUnmappedChars(bool Value) {
  refusesUnmappedChars_ = Value;
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) RefuseUnmappedChars(edit, RefusesUnmappedChars());
}

int TEdit::SelStart() {
  auto* edit = static_cast<QLineEdit*>(WidgetOf(this));
  // With a selection this is its lower end, else the cursor; positions count the widget's UTF-16
  // characters, not bytes of Caption.
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TEdit::SetSelStart(int Value) { static_cast<QLineEdit*>(WidgetOf(this))->setCursorPosition(Value); }

int TEdit::SelLength() { return static_cast<int>(static_cast<QLineEdit*>(WidgetOf(this))->selectedText().size()); }

void TEdit::SetSelLength(int Value) {
  auto* edit = static_cast<QLineEdit*>(WidgetOf(this));
  // Qt selects backwards for a negative length.
  edit->setSelection(SelStart(), Value);
}

std::string TEdit::SelText() { return FromQString(static_cast<QLineEdit*>(WidgetOf(this))->selectedText()); }

void TEdit::SetSelText(const std::string& Value) {
  auto* edit = static_cast<QLineEdit*>(WidgetOf(this));
  // Insert replaces the selection; the caption is then taken from the widget's whole text so both
  // stay equal.
  edit->insert(ToQString(Value));
  TakeShownText(edit->text());
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(WidgetOf(this))->selectAll(); }

// The margins are stored for CreateWnd when no widget exists yet.
void TEdit::SetTextMargins(int Left, int Right) {
  marginLeft_ = Left;
  marginRight_ = Right;
  if (auto* edit = static_cast<QLineEdit*>(WidgetIfAllocated(this))) edit->setTextMargins(Left, 0, Right, 0);
}

// ---------------------------------------------------------------------------------------------------
// TMemo and its lines

class TMemoStrings : public TStrings {
 public:
  // Every change to the lines tells the memo through Changed unless an update is open;
  // SetUpdateState then tells it once when the update ends. Replace stores lines without telling
  // it.
  explicit TMemoStrings(TMemo* memo) : memo_(memo) {}
  std::string ClassName() const override { return "TMemoStrings"; }

  int Count() const override { return static_cast<int>(lines_.size()); }
  std::string Get(int Index) const override {
    CheckIndex(Index);
    return lines_[static_cast<size_t>(Index)];
  }
  void Put(int Index, const std::string& S) override {
    CheckIndex(Index);
    lines_[static_cast<size_t>(Index)] = S;
    Changed();
  }
  void Insert(int Index, const std::string& S) override {
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
    lines_.insert(lines_.begin() + Index, S);
    Changed();
  }
  void Delete(int Index) override {
    CheckIndex(Index);
    lines_.erase(lines_.begin() + Index);
    Changed();
  }
  void Clear() override {
    lines_.clear();
    Changed();
  }
  // Taken from the widget after the user typed: no echo back into it.
  void Replace(std::vector<std::string> lines) { lines_ = std::move(lines); }
  // TMemoView keeps a reference to this vector, so the list, owned by the memo, must outlive the
  // view.
  const std::vector<std::string>& Items() const { return lines_; }

 protected:
  // Changes made during an update were held back by Changed; the memo is told once for all of
  // them.
  void SetUpdateState(bool Updating) override {
    if (!Updating) memo_->LinesChanged();
  }

 private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
  }
  void Changed() {
    if (UpdateCount() == 0) memo_->LinesChanged();
  }
  TMemo* memo_;
  std::vector<std::string> lines_;
};

// A memo line as shown: its bytes read in the encoding the memo's lines are in.
QString MemoLineText(const std::string& line, TTextEncoding encoding) {
  // Under teUtf8ByLine each line is judged alone: a line that is valid UTF-8 is read as UTF-8,
  // while one with a lone byte above 127 is read through the code page.
  const bool utf8 = encoding == teUtf8 || (encoding == teUtf8ByLine && IsValidUtf8(line));
  return utf8 ? QString::fromUtf8(line) : ToQString(line);
}

// What a read-only memo that does not wrap shows: its lines drawn straight from the memo's own, the
// visible ones only. A text document would hold the whole text again, in UTF-16 and with a block per
// line, several times the size of a large output. The user scrolls, selects with the mouse or Ctrl+A
// and copies with Ctrl+C, as in the editable memo.
class TMemoView : public QAbstractScrollArea {
 public:
  // The lines and encoding are held by reference, so the view always draws the memo's current
  // data. StrongFocus lets Ctrl+A and Ctrl+C reach it.
  TMemoView(const std::vector<std::string>& lines, const TTextEncoding& encoding, QWidget* parent)
      : QAbstractScrollArea(parent), lines_(lines), encoding_(encoding) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
  }

  // After the lines changed: the scroll ranges follow them, the selection is dropped.
  void LinesChanged() {
    // The longest line by bytes stands in for the widest, so only one line is measured. Example:
    // "ab" and "abcd" give index 1 and widest_ = advance of "abcd" plus two margins; equal lengths
    // keep the first.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].size() > lines_[longest].size()) longest = i;
    widest_ = lines_.empty() ? 0 : fontMetrics().horizontalAdvance(MemoLineText(lines_[longest], encoding_)) + Margin() * 2;
    anchor_ = caret_ = {0, 0};
    UpdateRanges();
    viewport()->update();
  }

 protected:
  // Drawing starts at the row given by the vertical scroll value and stops at the viewport's
  // bottom or the last line.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    const int height = LineHeight();
    const int x = Margin() - horizontalScrollBar()->value();
    const auto [from, to] = Ordered();
    const QPalette& colours = palette();
    for (int row = verticalScrollBar()->value(), y = 0; row < Count() && y < viewport()->height(); ++row, y += height) {
      const QString text = Text(row);
      painter.setPen(colours.color(QPalette::Text));
      painter.drawText(x, y + fontMetrics().ascent(), text);
      if (row < from.Row || row > to.Row || from == to) continue;
      // The selected part drawn again over the selection colour.
      const int start = row == from.Row ? from.Column : 0;
      const int end = row == to.Row ? to.Column : static_cast<int>(text.size());
      const int left = x + fontMetrics().horizontalAdvance(text.left(start));
      // Whole selected rows reach one margin past their text to show the line break as selected.
      // Example: from {1,2} to {3,0} paints row 1 from column 2 to past its end, row 2 whole, row
      // 3 with zero width.
      const int right = x + fontMetrics().horizontalAdvance(text.left(end)) + (row == to.Row ? 0 : Margin());
      painter.fillRect(QRect(left, y, right - left, height), colours.color(QPalette::Highlight));
      painter.setPen(colours.color(QPalette::HighlightedText));
      painter.drawText(left, y + fontMetrics().ascent(), text.mid(start, end - start));
    }
  }
  void resizeEvent(QResizeEvent*) override { UpdateRanges(); }
  // A new font changes widths and line height, so everything is measured again; the selection is
  // dropped with it.
  void changeEvent(QEvent* event) override {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) LinesChanged();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    caret_ = PositionAt(event->position().toPoint());
    // Shift keeps the anchor, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = caret_;
    viewport()->update();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    caret_ = PositionAt(event->position().toPoint());
    viewport()->update();
  }
  // Accepting stops the release from going on to the parent widget.
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  // As the system's edit control offers: the window's own Copy short-cut belongs to its editor.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    // Copy is greyed when anchor and caret meet, that is with nothing selected.
    menu.addAction(QObject::tr("&Copy"), [this] { CopySelection(); })->setEnabled(anchor_ != caret_);
    menu.addAction(QObject::tr("Select &All"), [this] { SelectAll(); });
    menu.exec(event->globalPos());
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::SelectAll)) {
      SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
      CopySelection();
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
      // Ctrl+Home and Ctrl+End only scroll; the caret and selection stay.
      verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
      verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
      // The base class scrolls for arrows and Page Up or Down.
      QAbstractScrollArea::keyPressEvent(event);
    }
  }

 private:
  struct TPosition {
    int Row, Column;  // Column counts the characters of the row as shown
    bool operator==(const TPosition&) const = default;
    // Row first, then column, which Ordered uses to put the selection's ends in document order.
    bool operator<(const TPosition& other) const {
      return Row != other.Row ? Row < other.Row : Column < other.Column;
    }
  };

  void SelectAll() {
    anchor_ = {0, 0};
    // With no lines both ends sit at {0,0}, which means no selection.
    caret_ = Count() == 0 ? TPosition{0, 0} : TPosition{Count() - 1, static_cast<int>(Text(Count() - 1).size())};
    viewport()->update();
  }
  void CopySelection() const {
    if (anchor_ != caret_) QGuiApplication::clipboard()->setText(Selected());
  }
  int Count() const { return static_cast<int>(lines_.size()); }
  QString Text(int row) const { return MemoLineText(lines_[static_cast<std::size_t>(row)], encoding_); }
  // At least 1, so the divisions in UpdateRanges and PositionAt never divide by zero.
  int LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }
  int Margin() const { return fontMetrics().averageCharWidth() / 2; }
  std::pair<TPosition, TPosition> Ordered() const {
    return caret_ < anchor_ ? std::pair(caret_, anchor_) : std::pair(anchor_, caret_);
  }

  // The vertical range counts rows, the horizontal one pixels. Example: 100 lines, a 130-pixel
  // viewport and 13-pixel lines give 10 rows, range 0 to 90 and page step 10.
  void UpdateRanges() {
    const int rows = std::max(1, viewport()->height() / LineHeight());
    verticalScrollBar()->setRange(0, std::max(0, Count() - rows));
    verticalScrollBar()->setPageStep(rows);
    horizontalScrollBar()->setRange(0, std::max(0, widest_ - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
  }

  // The place between two characters nearest to a point of the viewport.
  TPosition PositionAt(QPoint point) const {
    if (Count() == 0) return {0, 0};
    // Points below the last line or above the first are clamped to a real row.
    const int row = std::clamp(verticalScrollBar()->value() + point.y() / LineHeight(), 0, Count() - 1);
    const QString text = Text(row);
    const int x = point.x() - Margin() + horizontalScrollBar()->value();
    int low = 0;
    int high = static_cast<int>(text.size());
    // Example: "abc" at 10 pixels a character, x = 14: middles are 5, 15 and 25, the search ends
    // with low = 1, between 'a' and 'b'; x = 16 gives 2.
    while (low < high) {  // the first column whose middle lies right of x
      const int middle = (low + high) / 2;
      const int left = fontMetrics().horizontalAdvance(text.left(middle));
      const int right = fontMetrics().horizontalAdvance(text.left(middle + 1));
      if ((left + right) / 2 < x)
        low = middle + 1;
      else
        high = middle;
    }
    return {row, low};
  }

  QString Selected() const {
    const auto [from, to] = Ordered();
    QString text;
    // Rows are joined with '\n' and columns cut the shown UTF-16 text.
    for (int row = from.Row; row <= to.Row; ++row) {
      const QString line = Text(row);
      const int start = row == from.Row ? from.Column : 0;
      const int end = row == to.Row ? to.Column : static_cast<int>(line.size());
      if (row > from.Row) text += '\n';
      text += line.mid(start, end - start);
    }
    return text;
  }

  const std::vector<std::string>& lines_;
  const TTextEncoding& encoding_;  // the memo's, which may change while it shows
  int widest_ = 0;  // pixels of the longest line (by bytes), margins included
  // The anchor is where the selection began, the caret its moving end; equal ends mean no
  // selection.
  TPosition anchor_{0, 0};
  TPosition caret_{0, 0};
};

// The list gets the memo itself so its changes reach LinesChanged.
TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), lines_(std::make_unique<TMemoStrings>(this)) {
  SetBounds(0, 0, 185, 89);
  TabStop = true;
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const { return lines_.get(); }

// The list's content is copied; Value stays the caller's.
void TMemo::SetLines(TStrings* Value) { lines_->Assign(Value); }

std::string TMemo::Text() const {
  const auto& lines = lines_->Items();
  std::size_t size = 0;
  // Two bytes per line bound the CRLFs, so a single reserve is enough. Example: "a" and "b"
  // reserve 6 and give "a\r\nb".
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);  // in one piece: a memo may hold a large output
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void TMemo::SetText(const std::string& Value) { lines_->SetText(Value); }

void TMemo::Clear() { lines_->Clear(); }

// A read-only view is not a QPlainTextEdit and has nothing to paste into.
void TMemo::PasteFromClipboard() {
  if (auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(this))) edit->paste();
}

bool TMemo::Wraps() const {
  // A horizontal scroll bar turns wrapping off, as in the system's edit control.
  return wordWrap_ && scrollBars_ != ssHorizontal && scrollBars_ != ssBoth;
}

// Read-only and unwrapped lines get TMemoView; otherwise a text edit treated as a QPlainTextEdit
// is made.
bool TMemo::Viewed() const { return readOnly_ && !Wraps(); }

std::unique_ptr<QWidget> TMemo::CreateWidget(QWidget* ParentWidget) {
  if (Viewed()) return std::make_unique<TMemoView>(lines_->Items(), linesEncoding_, ParentWidget);
  return std::make_unique<TCodePageTextEdit>(ParentWidget);
}

// ApplyOptions cannot recreate here, since the widget was just made for the current options. The
// edit's textChanged is connected after the first fill, and pushing_ keeps later program-made text
// from being read back as typing.
void TMemo::CreateWnd() {
  QWidget* widget = WidgetOf(this);
  TWidgetRelay::Attach(this);
  ApplyOptions();
  ApplyFont(this, widget);
  ApplyBaseColor(this, widget);
  LinesChanged();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
    QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
      if (!pushing_) CallHandler(this, [this] { WidgetEdited(); });
    });
}

// A change of ReadOnly or wrapping that needs the other kind of widget recreates it, and the new
// CreateWnd calls this again. Scroll bars are always on or always off, never shown as needed.
void TMemo::ApplyOptions() {
  auto* area = static_cast<QAbstractScrollArea*>(WidgetIfAllocated(this));
  if (!area) return;
  // The other kind of widget for the new options: made anew.
  if (Viewed() != (dynamic_cast<TMemoView*>(area) != nullptr)) return RecreateWnd();
  const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  auto* edit = qobject_cast<QPlainTextEdit*>(area);
  if (!edit) return;
  edit->setReadOnly(readOnly_);
  // Without WantTabs the Tab key moves focus instead of typing a tab.
  edit->setTabChangesFocus(!WantTabs);
  edit->setLineWrapMode(Wraps() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// The view reads the vector directly, so it only measures again; the edit gets the whole text
// rebuilt, which setPlainText replaces with pushing_ set. OnChange fires also when no widget
// exists.
void TMemo::LinesChanged() {
  if (auto* view = dynamic_cast<TMemoView*>(WidgetIfAllocated(this))) {
    view->LinesChanged();
  } else if (auto* edit = static_cast<QPlainTextEdit*>(WidgetIfAllocated(this))) {
    QString text;
    const auto& lines = lines_->Items();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += MemoLineText(lines[i], linesEncoding_);
    }
    pushing_ = true;
    edit->setPlainText(text);
    pushing_ = false;
  }
  Change();
}

void TMemo::WidgetEdited() {
  auto* edit = static_cast<QPlainTextEdit*>(WidgetIfAllocated(this));
  std::vector<std::string> lines;
  // Example: "a\nb" gives two lines; an empty widget gives one empty part, cleared below so an
  // empty memo has no lines.
  const QStringList parts = edit->toPlainText().split('\n');
  // A line typed into a memo read line by line goes in as UTF-8, which it is read back as.
  for (const QString& part : parts) lines.push_back(linesEncoding_ != teCodePage ? part.toStdString() : FromQString(part));
  if (lines.size() == 1 && lines.front().empty()) lines.clear();
  // Replace does not call LinesChanged, so the widget's text and cursor are not pushed back over
  // what the user typed.
  lines_->Replace(std::move(lines));
  Modified = true;
  Change();
}

void TMemo::Change() { Fire(OnChange, this); }

void TMemo::FontChanged() { ApplyFont(this, WidgetIfAllocated(this)); }

void TMemo::ColorChanged() { ApplyBaseColor(this, WidgetIfAllocated(this)); }

void TMemo::SetReadOnly(bool Value) {
  readOnly_ = Value;
  ApplyOptions();
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  scrollBars_ = Value;
  ApplyOptions();
}

// The view holds a reference to linesEncoding_, so redrawing it reads the new value.
void TMemo::SetLinesEncoding(TTextEncoding Value) {
  if (Value == linesEncoding_) return;
  linesEncoding_ = Value;
  LinesChanged();
}

void TMemo::SetWordWrap(bool Value) {
  wordWrap_ = Value;
  ApplyOptions();
}

void TMemo::WndProc(TMessage& Message) {
  TWinControl::WndProc(Message);
  // Enter starts a new line unless the memo is told to leave it to the window.
  if (Message.Msg == WM_GETDLGCODE && Message.WParam == VK_RETURN && WantReturns) Message.Result |= DLGC_WANTALLKEYS;
}

// ---------------------------------------------------------------------------------------------------
// TButtonControl

void TButtonControl::CreateWnd() {
  TWidgetRelay::Attach(this);
  TextChanged();
  FontChanged();
}

void TButtonControl::TextChanged() {
  if (auto* button = static_cast<QAbstractButton*>(WidgetIfAllocated(this))) button->setText(ToQString(Caption()));
}

void TButtonControl::FontChanged() { ApplyFont(this, WidgetIfAllocated(this)); }

// ---------------------------------------------------------------------------------------------------
// TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  TabStop = true;
}

std::unique_ptr<QWidget> TButton::CreateWidget(QWidget* ParentWidget) {
  return std::make_unique<QPushButton>(ParentWidget);
}

// Qt's autoDefault would make whichever button has focus the default; it is turned off so Enter
// reaches buttons only through TDialogKeyFilter. Install does nothing after the first call.
void TButton::CreateWnd() {
  TButtonControl::CreateWnd();
  auto* button = static_cast<QPushButton*>(WidgetOf(this));
  button->setDefault(default_);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [this] { CallHandler(this, [this] { Click(); }); });
  TDialogKeyFilter::Install();
}

void TButton::SetDefault(bool Value) {
  default_ = Value;
  if (auto* button = static_cast<QPushButton*>(WidgetIfAllocated(this))) button->setDefault(Value);
}

// The form's ModalResult is set before the base Click, so an OnClick handler sees it already set.
void TButton::Click() {
  if (ModalResult != 0)
    if (TCustomForm* form = ParentFormOf(this)) form->SetModalResult(ModalResult);
  TWinControl::Click();
}

// ---------------------------------------------------------------------------------------------------
// TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  TabStop = true;
}

std::unique_ptr<QWidget> TCheckBox::CreateWidget(QWidget* ParentWidget) {
  return std::make_unique<QCheckBox>(ParentWidget);
}

// Tristate only with AllowGrayed, so user clicks pass through grayed only then. A click reads the
// widget's new state into SetState.
void TCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  auto* box = static_cast<QCheckBox*>(WidgetOf(this));
  box->setTristate(AllowGrayed);
  box->setCheckState(ToQtCheckState(state_));
  QObject::connect(box, &QCheckBox::clicked, [this, box] {
    CallHandler(this, [&] {
      const Qt::CheckState s = box->checkState();
      SetState(s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked);
    });
  });
}

// Every real change fires Click, whether from code or a user click; the same state fires nothing.
// Qt emits clicked only for user clicks, not for setCheckState, so setting the widget here does
// not loop.
void TCheckBox::SetState(TCheckBoxState Value) {
  if (state_ == Value) return;
  state_ = Value;
  if (auto* box = static_cast<QCheckBox*>(WidgetIfAllocated(this))) {
    const Qt::CheckState s = ToQtCheckState(Value);
    if (box->checkState() != s) box->setCheckState(s);
  }
  Click();
}

// ---------------------------------------------------------------------------------------------------
// TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  TabStop = true;
}

std::unique_ptr<QWidget> TRadioButton::CreateWidget(QWidget* ParentWidget) {
  return std::make_unique<QRadioButton>(ParentWidget);
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  auto* radio = static_cast<QRadioButton*>(WidgetOf(this));
  radio->setAutoExclusive(false);  // the group rule is kept here, also without windows
  radio->setChecked(checked_);
  // With auto-exclusion off, a click on a checked radio unchecks the widget; SetChecked(true) then
  // checks it again, and checked_ is already true, so no Click fires.
  QObject::connect(radio, &QRadioButton::clicked, [this] { CallHandler(this, [this] { SetChecked(true); }); });
}

// The widget is set first so it matches even when checked_ already equals Value. Checking unchecks
// every other radio button directly under the same parent; those calls stop at the !Value return,
// so only the newly checked button fires Click.
void TRadioButton::SetChecked(bool Value) {
  if (auto* radio = static_cast<QRadioButton*>(WidgetIfAllocated(this)); radio && radio->isChecked() != Value)
    radio->setChecked(Value);
  if (checked_ == Value) return;
  checked_ = Value;
  if (!Value) return;
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this) other->SetChecked(false);
  Click();
}

// ---------------------------------------------------------------------------------------------------
// TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }

std::unique_ptr<QWidget> TGroupBox::CreateWidget(QWidget* ParentWidget) {
  auto box = std::make_unique<QGroupBox>(ParentWidget);
  // The title is set at creation; TextChanged updates it afterwards.
  box->setTitle(ToQString(Caption()));
  return box;
}

void TGroupBox::TextChanged() {
  if (auto* box = static_cast<QGroupBox*>(WidgetIfAllocated(this))) box->setTitle(ToQString(Caption()));
}

void TGroupBox::FontChanged() { ApplyFont(this, WidgetIfAllocated(this)); }

// ---------------------------------------------------------------------------------------------------
// TScrollBar

namespace {
// Also the default height of a new horizontal bar.
constexpr int kScrollBarThickness = 16;
}

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 121, kScrollBarThickness); }

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (kind_ == Value) return;
  kind_ = Value;
  // Width and height swap. Example: a horizontal 121 by 16 bar becomes a vertical 16 by 121 one.
  SetBounds(Left(), Top(), Height(), Width());
  Apply();
}

void TScrollBar::SetPosition(int Value) {
  // Example: with Max 100, 150 becomes 100 and -5 becomes 0; an unchanged position fires no
  // OnChange.
  Value = std::clamp(Value, 0, max_);
  if (position_ == Value) return;
  position_ = Value;
  Apply();
  if (OnChange) CallHandler(this, [this] { OnChange(this); });
}

void TScrollBar::SetMax(int Value) {
  max_ = std::max(0, Value);
  Apply();
  // The position is clamped to the new maximum. Example: position 80 and SetMax(50) move it to 50,
  // firing OnChange.
  SetPosition(position_);
}

void TScrollBar::SetLargeChange(int Value) {
  // Qt's page step gets at least 1.
  largeChange_ = std::max(1, Value);
  Apply();
}

std::unique_ptr<QWidget> TScrollBar::CreateWidget(QWidget* ParentWidget) {
  auto bar = std::make_unique<QScrollBar>(ParentWidget);
  bar->setFocusPolicy(Qt::NoFocus);
  return bar;
}

// The base CreateWnd runs first, then the stored kind, range and position go into the bar before
// valueChanged is connected.
void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  Apply();
  auto* bar = static_cast<QScrollBar*>(WidgetOf(this));
  QObject::connect(bar, &QScrollBar::valueChanged, [this](int value) { SetPosition(value); });
}

void TScrollBar::Apply() {
  auto* bar = static_cast<QScrollBar*>(WidgetIfAllocated(this));
  if (bar == nullptr) return;
  // Blocking signals keeps setRange and setValue, which may emit valueChanged, from calling
  // SetPosition; only user moves reach it.
  const QSignalBlocker quiet(bar);
  bar->setOrientation(kind_ == sbVertical ? Qt::Vertical : Qt::Horizontal);
  bar->setRange(0, max_);
  bar->setPageStep(largeChange_);
  bar->setValue(position_);
}
