#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace tagsmith::ui {

// Under a text or code content field: "Insert field" (the data's columns) and "Functions"
// (the template language's functions, each with an example of what it gives), both inserting
// at the cursor; and the check of the text as a template: a syntax error is underlined in the
// field and told beneath it, and the field's text goes into the design only while it is sound,
// so the label keeps showing the last good result.
class TemplateTools : public QWidget {
    Q_OBJECT

public:
    TemplateTools(EditorServices services, QPlainTextEdit* field, QWidget* parent = nullptr);
    TemplateTools(EditorServices services, QLineEdit* field, QWidget* parent = nullptr);

    // Shows what is wrong with `text`, or clears it; whether it may go into the design.
    bool check(const QString& text);

    QToolButton* insertFieldButton() const { return m_insertField; }
    QToolButton* functionsButton() const { return m_functions; }
    QLabel* problemLabel() const { return m_problem; }

Q_SIGNALS:
    // A field or function was put into the text: the content section takes it like typing.
    void inserted();

private:
    TemplateTools(EditorServices services, QWidget* field, QWidget* parent);
    void retranslate();
    void fillColumns(QMenu* menu);
    void fillFunctions(QMenu* menu);
    void insert(const QString& snippet);
    void underline(int start, int length);

    EditorServices m_services;
    QPlainTextEdit* m_plain = nullptr;
    QLineEdit* m_line = nullptr;
    QToolButton* m_insertField;
    QToolButton* m_functions;
    QLabel* m_problem;
};

} // namespace tagsmith::ui
