#pragma once

#include "i18n/locale_choice.h"

#include <QPlainTextEdit>

class QLineEdit;

namespace tagsmith::ui {

// The text fields that write into a design take what a paste onto the canvas takes: a paste or
// a drop brings at most kMaxPastedTextLength characters (editor/pasted_content.h), and a field
// holds no more than that, with the canvas paste's notice when text was cut. Ten megabytes
// pasted into a field froze the window and made an element no label could show.

// A text area (the text element's content) that bounds what is pasted or dropped into it.
class BoundedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    BoundedTextEdit(const LocaleController& locale, QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    const LocaleController& m_locale;
};

// Bounds a one-line field the same way (a code's content, a column name, a fit group).
void boundTextField(QLineEdit* field, const LocaleController& locale);

} // namespace tagsmith::ui
