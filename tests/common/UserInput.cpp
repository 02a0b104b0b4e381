/*
 * Delivers synthetic key, mouse and input-method events to widgets through QTest and direct event
 * sends, so the code under test receives what a user's input would produce. Overloads taking a
 * control look up its widget with WidgetOf and forward to the widget version. The key helpers add
 * the text the X server attaches (DEL for Delete, control characters for Ctrl+letter), which
 * QTest's own key clicks leave out. EventCounter and Settle run the event loop, so a test can wait
 * for an input's effect before checking it.
 */
#include "common/UserInput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include "common/TestApp.h"
#include "qt/QtSide.h"
#include "vcl/Controls.h"

namespace corvane::test {

// fromLatin1 turns each byte into one character, so UTF-8 text of other scripts arrives as several
// Latin-1 characters; TypeText handles those.
void Type(QWidget* widget, const std::string& text) { QTest::keyClicks(widget, QString::fromLatin1(text)); }
void Type(TWinControl& control, const std::string& text) { Type(WidgetOf(&control), text); }

void TypeText(QWidget* widget, const QString& text) {
  // toUcs4 joins surrogate pairs, so a character beyond the Basic Multilingual Plane is one press
  // and release carrying both UTF-16 units as its text.
  for (char32_t u : text.toUcs4()) {
    const QString typed = QString::fromUcs4(&u, 1);
    // Qt names a character's key by its capital, as the X server's key symbols go.
    const auto key = u <= 0xFFFF ? static_cast<Qt::Key>(QChar(static_cast<char16_t>(u)).toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, widget, key, typed, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, key, typed, Qt::NoModifier);
  }
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // The X server gives Delete the character DEL, with or without modifiers; Qt's test keys give it none.
  if (key == Qt::Key_Delete) {
    // Sent by hand because QTest::keyClick would give Delete no text; handlers that read the
    // character then see DEL, with the modifiers as given.
    QTest::sendKeyEvent(QTest::Press, widget, key, QStringLiteral("\x7f"), modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, QStringLiteral("\x7f"), modifiers);
    return;
  }
  QTest::keyClick(widget, key, modifiers);
}
void Press(TWinControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Press(WidgetOf(&control), key, modifiers);
}

namespace {

// The text the X server gives a letter key: its control character with Ctrl, else the letter.
QString LetterText(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // Qt::Key_A to Qt::Key_Z are consecutive, so index runs from 0 to 25; Ctrl+C gives index 2 and
  // character 3.
  const int index = key - Qt::Key_A;
  // Ctrl is checked before Shift, so Ctrl+Shift+C also gives character 3.
  if (modifiers & Qt::ControlModifier) return QString(QChar(index + 1));
  return QString(QChar((modifiers & Qt::ShiftModifier ? 'A' : 'a') + index));
}

}  // namespace

void Keys(QWidget* widget, const QString& sequence) {
  // PortableText reads English modifier names whatever the locale; "Ctrl+K, Ctrl+B" gives two
  // strokes, and count() says how many.
  const QKeySequence keys(sequence, QKeySequence::PortableText);
  for (int i = 0; i < keys.count(); ++i) {
    const QKeyCombination stroke = keys[i];
    const Qt::Key key = stroke.key();
    const Qt::KeyboardModifiers modifiers = stroke.keyboardModifiers();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
      const QString text = LetterText(key, modifiers);
      QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
      QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
    } else {
      // Keys other than letters go through Press, so Delete in a sequence still carries DEL.
      Press(widget, key, modifiers);
    }
  }
}
void Keys(TWinControl& control, const QString& sequence) { Keys(WidgetOf(&control), sequence); }

void Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(widget, button, modifiers, at);
}
void Click(TWinControl& control, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Click(WidgetOf(&control), at, button, modifiers);
}

void DoubleClick(QWidget* widget, QPoint at) {
  // The single click gives the widget the press and release a real double click starts with,
  // before QTest's double-click events.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}
void DoubleClick(TWinControl& control, QPoint at) { DoubleClick(WidgetOf(&control), at); }

void MoveMouse(QWidget* widget, QPoint at) { QTest::mouseMove(widget, at); }
void MoveMouse(TWinControl& control, QPoint at) { MoveMouse(WidgetOf(&control), at); }

void PressMouse(QWidget* widget, QPoint at, Qt::MouseButton button) {
  QTest::mousePress(widget, button, Qt::NoModifier, at);
}
void PressMouse(TWinControl& control, QPoint at, Qt::MouseButton button) { PressMouse(WidgetOf(&control), at, button); }

// QTest keeps the buttons pressed through it and sends a move with them held.
void DragMouse(QWidget* widget, QPoint at) { QTest::mouseMove(widget, at); }
void DragMouse(TWinControl& control, QPoint at) { DragMouse(WidgetOf(&control), at); }

void ReleaseMouse(QWidget* widget, QPoint at, Qt::MouseButton button) {
  QTest::mouseRelease(widget, button, Qt::NoModifier, at);
}
void ReleaseMouse(TWinControl& control, QPoint at, Qt::MouseButton button) {
  ReleaseMouse(WidgetOf(&control), at, button);
}

void ClickTab(TWinControl& tabs, int index) {
  // Only a direct child tab bar is looked for; when there is none, nothing is clicked.
  QTabBar* bar = WidgetOf(&tabs)->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!bar) return;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

bool PressInMenu(Qt::Key key) {
  // The active popup is the topmost one, so the key reaches the innermost open submenu.
  QWidget* menu = QApplication::activePopupWidget();
  if (!menu) return false;
  QTest::keyClick(menu, key);
  return true;
}

void PreeditText(QWidget* widget, const QString& text) {
  // No commit string: the widget shows the text as a composition in progress and inserts nothing
  // yet.
  QInputMethodEvent event(text, {});
  QCoreApplication::sendEvent(widget, &event);
}

void CommitText(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}
void CommitText(TWinControl& control, const QString& text) { CommitText(WidgetOf(&control), text); }

EventCounter::EventCounter(QWidget* widget, QEvent::Type type) : widget_(widget), type_(type) {
  widget_->installEventFilter(this);
}

// Calls into the widget, so the counter must be destroyed while its widget still exists.
EventCounter::~EventCounter() { widget_->removeEventFilter(this); }

bool EventCounter::WaitFor(int more, int timeoutMs) {
  // Counted from the current count: with count_ at 3 and more at 1, the wait ends when count_
  // reaches 4.
  const int target = count_ + more;
  return PumpUntil([&] { return count_ >= target; }, timeoutMs);
}

bool EventCounter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_ && event->type() == type_) ++count_;
  // Returning false lets every event through to the widget; the counter only observes.
  return false;
}

void Settle() {
  // Work posted while handling one round is handled in the next, so chains up to four steps deep
  // finish; processEvents is not told to wait, so Settle never blocks.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

}  // namespace corvane::test
