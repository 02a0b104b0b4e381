// Characters the code page lacks, typed, composed, pasted or dropped into the text fields of the
// dialogs: they are left out with one beep and the others go in, so none turns into "?" on its way to
// the program. The code page is Windows-1251: "ж" is in it, "é" and "✓" are not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

#include "common/EditorWindow.h"
#include "common/ModalForms.h"
#include "common/UserInput.h"
#include "editor/InsEdit.h"
#include "editor/QsEdit.h"
#include "editor/Template.h"
#include "editor/Unit4.h"
#include "qt/QtSide.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinUser.h"

using namespace Corvane;

namespace {

using TSteps = std::function<void(QWidget* field)>;
// Declared ahead so that FieldCase::open can take the fixture by reference before the class body
// further down.
class DialogChars;

// One parameter of the suite. The instantiation's name generator turns name into the test's
// suffix.
struct FieldCase {
  std::string name;
  // Opens the dialog, runs the steps on the field's widget and closes the dialog again.
  std::function<void(DialogChars&, const TSteps&)> open;
};

// Lets gtest print only the case name in failure messages, since a std::function has no readable
// form.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// The fields in this suite are either line edits or plain-text memos. Anything that is not a
// QLineEdit is read as a QPlainTextEdit.
QString FieldText(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
  return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

// Text dragged from another program and let go over the middle of the field.
void DropText(QWidget* field, const QString& text) {
  // A QPlainTextEdit takes drag and drop on its viewport, so the events go there. A line edit
  // takes them itself.
  auto* memo = qobject_cast<QPlainTextEdit*>(field);
  QWidget* target = memo ? memo->viewport() : field;
  QMimeData mime;
  mime.setText(text);
  const QPointF at = QRectF(target->rect()).center();
  // Sent in the order a real drag delivers them (enter, then move, then drop), all at the same
  // centre point.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

// One way for characters to reach the field. give puts them in.
struct Way {
  const char* name;
  std::function<void(QWidget*)> give;
};

// Each text mixes "ж", which the code page has, with letters it lacks, followed by "x". So "жx" is
// the expected result every time. The pasted "жé✓x" drops two characters yet is still expected to
// beep only once.
const Way kWays[] = {
    {"typed", [](QWidget* f) { corvane::test::TypeText(f, QString::fromUtf8("жéx")); }},
    {"composed", [](QWidget* f) { corvane::test::CommitText(f, QString::fromUtf8("жéx")); }},
    {"pasted", [](QWidget* f) {
       // The clipboard is filled before Ctrl+V, so the paste takes exactly this text.
       QGuiApplication::clipboard()->setText(QString::fromUtf8("жé✓x"));
       corvane::test::Keys(f, "Ctrl+V");
     }},
    {"dropped", [](QWidget* f) { DropText(f, QString::fromUtf8("ж✓éx")); }},
};

// The fixture's helpers reach the three kinds of field in the suite: a modal form opened from a
// menu item, the input-query prompt, and the find/replace dialog. Each helper runs the steps on
// the field and then ends the dialog.
class DialogChars : public corvane::test::EditorWindowTest, public ::testing::WithParamInterface<FieldCase> {
 public:
  // item picks the opening menu item of TForm1 as a pointer to member, and field picks the control
  // inside the opened dialog. The control gets focus first so that the typed keys reach it.
  template <class D>
  void Modal(TMenuItem* TForm1::*item, const std::function<TWinControl*(D&)>& field, const TSteps& steps) {
    WithDialog<D>(form_.get()->*item, [&](D& dialog) {
      TWinControl* control = field(dialog);
      control->SetFocus();
      steps(WidgetOf(control));
      dialog.SetModalResult(mrCancel);
    });
  }

  // The prompt of an input query, as the menu item opens it.
  void Prompt(TMenuItem* TForm1::*item, const TSteps& steps) {
    // Stays false unless the prompt callback ran, so a menu item that showed no prompt fails the
    // test instead of passing silently.
    bool shown = false;
    corvane::test::WhenModalWidgetShown([](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; },
                                        [&](QWidget* prompt) {
                                          shown = true;
                                          // findChild may return null. The test body's ASSERT_NE
                                          // catches that before any step runs.
                                          steps(prompt->findChild<QLineEdit*>());
                                          static_cast<QInputDialog*>(prompt)->reject();
                                        });
    (form_.get()->*item)->Click();
    EXPECT_TRUE(shown);
  }

  // The find or replace dialog, open beside the window: its first or second field.
  void Finder(int index, const TSteps& steps) {
    // Ctrl+F in the editor is expected to show ReplaceDialog1, which holds both the find field and
    // the replace field.
    QTest::keyClick(WidgetOf(form_->Editor), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(form_->ReplaceDialog1->Showing());
    QWidget* dialog = nullptr;
    // The dialog is found among the visible top-level widgets by its title "Replace". If several
    // match, the last one wins.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "Replace") dialog = w;
    ASSERT_NE(dialog, nullptr);
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    // Index 0 is taken as the find field and 1 as the replace field, in the order findChildren
    // returns them.
    ASSERT_GT(edits.size(), index);
    steps(edits[index]);
    form_->ReplaceDialog1->CloseDialog();
  }
};

// For every way, the field is emptied and the beep count is read just before the text is given.
// This way, only beeps caused by that way are counted.
TEST_P(DialogChars, AFieldLeavesOutWhatTheCodePageLacksWithABeep) {
  GetParam().open(*this, [](QWidget* field) {
    ASSERT_NE(field, nullptr);
    for (const Way& way : kWays) {
      SCOPED_TRACE(way.name);
      // Clearing first keeps one way's leftovers from adding to the next way's "жx".
      corvane::test::Keys(field, "Ctrl+A");
      corvane::test::Press(field, Qt::Key_Delete);
      const int beeps = MessageBeepCount();
      way.give(field);
      EXPECT_EQ(FieldText(field).toStdString(), "жx");
      EXPECT_EQ(MessageBeepCount() - beeps, 1);
    }
  });
}

// Wraps Modal<D> into a FieldCase. item and field are captured by value because the case outlives
// this call.
template <class D>
FieldCase InDialog(const std::string& name, TMenuItem* TForm1::*item, std::function<TWinControl*(D&)> field) {
  return {name, [item, field](DialogChars& t, const TSteps& steps) { t.Modal<D>(item, field, steps); }};
}

const FieldCase kFields[] = {
    {"FindWhat", [](DialogChars& t, const TSteps& steps) { t.Finder(0, steps); }},
    {"ReplaceWith", [](DialogChars& t, const TSteps& steps) { t.Finder(1, steps); }},
    {"RunParameters", [](DialogChars& t, const TSteps& steps) { t.Prompt(&TForm1::RunParam1, steps); }},
    InDialog<TEnvEditForm>("EnvironmentValue", &TForm1::EditEnvironment1,
                           [](TEnvEditForm& d) -> TWinControl* { return d.VarValues[0]; }),
    InDialog<TEnvEditForm>("EnvironmentParameters", &TForm1::EditEnvironment1, [](TEnvEditForm& d) -> TWinControl* {
      // Memo1 sits on ParametersSheet, so that page is made active before the memo is focused.
      d.PageControl1->SetActivePage(d.ParametersSheet);
      return d.Memo1;
    }),
    InDialog<TInsForm>("QuickInsertText", &TForm1::EditList1, [](TInsForm& d) -> TWinControl* { return d.Edits[0]; }),
    InDialog<TTempltForm>("FileTemplate", &TForm1::FileTemplate1,
                          [](TTempltForm& d) -> TWinControl* { return d.TemplateMemo; }),
    InDialog<TForm4>("PrintFunction", &TForm1::PrintFunction1, [](TForm4& d) -> TWinControl* { return d.Memo1; }),
};

// Test names end in the case name, e.g.
// Fields/DialogChars.AFieldLeavesOutWhatTheCodePageLacksWithABeep/FindWhat.
INSTANTIATE_TEST_SUITE_P(Fields, DialogChars, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return info.param.name; });

}  // namespace
