#pragma once
// The real file dialogs, answered as the user does: by typing into them.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "common/ModalForms.h"
#include "common/UserInput.h"

namespace corvane::test {

// Arms the next real file dialog: the name is typed into its file field over the one proposed, then
// Enter; an empty name presses Esc instead. Shown turns true once the dialog came up.
inline void TypeIntoNextFileDialog(const std::string& name, bool& shown) {
  corvane::test::WhenModalWidgetShown([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                                      [&shown, name](QWidget* dialog) {
                                        shown = true;
                                        if (name.empty()) {
                                          QTest::keyClick(dialog, Qt::Key_Escape);
                                          return;
                                        }
                                        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
                                        ASSERT_TRUE(field);
                                        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                                        corvane::test::TypeText(field, QString::fromStdString(name));
                                        // The first Enter may only take the completion the field offers.
                                        for (int i = 0; i < 2 && dialog->isVisible(); ++i)
                                          QTest::keyClick(field, Qt::Key_Return);
                                      });
}

}  // namespace corvane::test
