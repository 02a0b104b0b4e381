// The editing keys in every kind of text field both programs have, sent with the text the X server
// gives each key (Delete comes with DEL, Ctrl with a letter or a digit with its control code): none of
// them puts a control character into the field's text.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "common/TestApp.h"
#include "common/UserInput.h"
#include "qt/QtSide.h"
#include "support/SpinEdit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Bundles a display name, a factory and a text reader, so one parameterized suite runs unchanged
// against each kind of field.
struct FieldKind {
  std::string name;
  // Makes the field on the form, holding Text.
  std::function<TWinControl*(TForm& form, const std::string& text)> make;
  std::function<std::string(TWinControl*)> text;
};

// Lets gtest print a parameter as its name instead of as raw bytes.
void PrintTo(const FieldKind& k, std::ostream* os) { *os << k.name; }

// Builds a FieldKind for an edit-like type T. setUp runs before SetText, so settings such as the
// password character or MaxValue are in place when the text goes in. The reader reads every such
// field through TEdit::Text, whatever T is.
template <class T>
FieldKind EditKind(const std::string& name, std::function<void(T&)> setUp = nullptr) {
  return {name,
          [setUp](TForm& form, const std::string& text) -> TWinControl* {
            auto* edit = new T(&form);
            edit->SetParent(&form);
            if (setUp) setUp(*edit);
            edit->SetText(text);
            return edit;
          },
          [](TWinControl* c) { return static_cast<TEdit*>(c)->Text(); }};
}

// Five kinds. The memo needs its own factory and reader because it is not made through EditKind.
const FieldKind kKinds[] = {
    EditKind<TEdit>("Edit"),
    EditKind<TEdit>("FileNameEdit", [](TEdit& e) { e.SetHoldsFileName(true); }),
    EditKind<TEdit>("PasswordEdit", [](TEdit& e) { e.SetPasswordChar('*'); }),
    EditKind<TOmSpinEdit>("SpinEdit", [](TOmSpinEdit& e) { e.MaxValue = 999; }),
    {"Memo",
     [](TForm& form, const std::string& text) -> TWinControl* {
       auto* memo = new TMemo(&form);
       memo->SetParent(&form);
       memo->SetScrollBars(ssBoth);
       memo->SetText(text);
       return memo;
     },
     [](TWinControl* c) { return static_cast<TMemo*>(c)->Text(); }},
};

// form_ is remade for each test and owns every field made on it.
class EditKeys : public ::testing::TestWithParam<FieldKind> {
 protected:
  void SetUp() override {
    corvane::test::EnsureApplication();
    form_ = std::make_unique<TForm>(nullptr);
  }
  // The field holding Text, the cursor at its end.
  TWinControl* Field(const std::string& text) {
    // The cursor goes to the end through the widget's own type. A widget that is neither a
    // QLineEdit nor a QPlainTextEdit keeps its cursor where it was.
    TWinControl* field = GetParam().make(*form_, text);
    QWidget* widget = WidgetOf(field);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->end(false);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->moveCursor(QTextCursor::End);
    return field;
  }
  std::string TextOf(TWinControl* field) { return GetParam().text(field); }
  std::unique_ptr<TForm> form_;
};

// A key as the X server sends it: its code, modifiers and text.
struct XKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

// Sends press and release with the same text, as the X server does for a real key, rather than the
// bare key code.
void Send(QWidget* widget, const XKey& k) {
  QTest::sendKeyEvent(QTest::Press, widget, k.key, k.text, k.modifiers);
  QTest::sendKeyEvent(QTest::Release, widget, k.key, k.text, k.modifiers);
}

// A single character 0x7F, one of the codes HasControlCharacter rejects.
const QString kDel = QStringLiteral("\x7f");

// Each row pairs a key and modifiers with the text the server delivers for it. The name labels
// failures through SCOPED_TRACE.
const XKey kKeys[] = {
    {"Delete", Qt::Key_Delete, Qt::NoModifier, kDel},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, kDel},
    {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, kDel},
    {"Alt+Delete", Qt::Key_Delete, Qt::AltModifier, kDel},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
    {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b"},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, "\b"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "\r"},
    {"Ctrl+8", Qt::Key_8, Qt::ControlModifier, kDel},
    {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, QString(QChar(0))},
    {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, "\x1b"},
    {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b"},
    {"Ctrl+]", Qt::Key_BracketRight, Qt::ControlModifier, "\x1d"},
    {"Ctrl+H", Qt::Key_H, Qt::ControlModifier, "\b"},
    {"Ctrl+J", Qt::Key_J, Qt::ControlModifier, "\n"},
    {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, "\r"},
    {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, "\x11"},
    {"Ctrl+Alt+Q", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "\x11"},
    {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "q"},
};

// Drops CR and LF first, then flags any byte below 0x20 or equal to 0x7F. For example "1\t2" fails
// while "1\r\n2" passes, and UTF-8 bytes above 0x7F never count because the bytes are read
// unsigned.
bool HasControlCharacter(const std::string& text) {
  std::string lines = text;
  std::erase(lines, '\r');  // a memo's line breaks are its own
  std::erase(lines, '\n');
  for (unsigned char c : lines)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

TEST_P(EditKeys, DeleteAndBackspaceRemoveACharacterBesideTheCursor) {
  // Trace: "123" with the cursor at the end, two Lefts put it after "1", Delete removes "2" giving
  // "13", and Backspace then removes "1" giving "3".
  TWinControl* field = Field("123");
  QWidget* widget = WidgetOf(field);
  corvane::test::Press(widget, Qt::Key_Left);
  corvane::test::Press(widget, Qt::Key_Left);
  corvane::test::Press(widget, Qt::Key_Delete);
  EXPECT_EQ(TextOf(field), "13");
  corvane::test::Press(widget, Qt::Key_Backspace);
  EXPECT_EQ(TextOf(field), "3");
}

TEST_P(EditKeys, NoEditingKeyPutsAControlCharacterIntoTheText) {
  for (const XKey& key : kKeys) {
    SCOPED_TRACE(key.name);
    // A fresh field for every key keeps one key's effect from carrying into the next. With the
    // cursor between "1" and "2", both Delete and Backspace have a character to act on.
    TWinControl* field = Field("12");
    corvane::test::Press(WidgetOf(field), Qt::Key_Left);
    Send(WidgetOf(field), key);
    corvane::test::Settle();
    const std::string text = TextOf(field);
    EXPECT_FALSE(HasControlCharacter(text)) << "\"" << text << "\"";
    // Deleted after each key, so at most one test field lives on the form at a time.
    delete field;
  }
}

// Uses each kind's name as the test name suffix, e.g.
// Fields/EditKeys.DeleteAndBackspaceRemoveACharacterBesideTheCursor/Memo.
INSTANTIATE_TEST_SUITE_P(Fields, EditKeys, ::testing::ValuesIn(kKinds), [](const auto& info) { return info.param.name; });

}  // namespace
