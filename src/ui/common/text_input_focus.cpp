/*
 * Decides from the type of the focused widget whether it needs the keyboard for itself, and passes
 * editing commands on to it. The wider test for key takers starts with the one for text inputs,
 * and forwarding relies on the latter alone.
 */
#include "ui/common/text_input_focus.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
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
    // A combo box that only offers choices is no text input; focusedKeyTaker() still picks it up.
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable())
        return focus;
    return nullptr;
}

QWidget* focusedKeyTaker()
{
    if (QWidget* input = focusedTextInput())
        return input;
    // The focus may be null here; qobject_cast then gives null too, and the function ends with
    // nullptr.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QComboBox*>(focus) || qobject_cast<QAbstractItemView*>(focus) ||
        qobject_cast<QAbstractSlider*>(focus) || qobject_cast<QTabBar*>(focus))
        return focus;
    return nullptr;
}

bool forwardToTextInput(const char* command)
{
    QWidget* input = focusedTextInput();
    if (!input)
        return false;
    // Combo and spin boxes lack these editing slots, so the command goes to the line edit inside
    // them.
    if (auto* combo = qobject_cast<QComboBox*>(input))
        input = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        input = spin->findChild<QLineEdit*>();
    if (input)
        QMetaObject::invokeMethod(input, command);
    // True means that a text input had the focus, not that the command did anything: a name the
    // widget does not know gives true as well.
    return true;
}

} // namespace tagsmith::ui
