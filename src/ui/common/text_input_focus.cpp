#include "ui/common/text_input_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tagsmith::ui {

QWidget* focusedTextInput()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return focus;
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable())
        return focus;
    return nullptr;
}

bool forwardToTextInput(const char* command)
{
    QWidget* input = focusedTextInput();
    if (!input)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(input))
        input = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        input = spin->findChild<QLineEdit*>();
    if (input)
        QMetaObject::invokeMethod(input, command);
    return true;
}

} // namespace tagsmith::ui
