#pragma once

#include "ui/sidebar/element_section.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tagsmith::ui {

class TemplateTools;

// What one element shows: the column it is connected to, the kind it is displayed as, and its
// fixed content (a text, a code's value, a picture's address with "Upload").

class BindingSection : public ElementSection {
    Q_OBJECT

public:
    BindingSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QComboBox* m_binding;
};

class DisplayAsSection : public ElementSection {
    Q_OBJECT

public:
    DisplayAsSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QList<QToolButton*> m_buttons;
};

class ContentSection : public ElementSection {
    Q_OBJECT

public:
    // `type` is the element's kind: the text box, the code's value or the picture's address.
    ContentSection(EditorServices services, ElementIds ids, const std::string& type,
                   QWidget* parent = nullptr);

Q_SIGNALS:
    // The picture's "Upload" button: the sidebar asks for a replacement picture.
    void uploadRequested(const std::string& elementId);

protected:
    void refresh() override;

private:
    QLineEdit* m_src = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_codeText = nullptr;
    TemplateTools* m_textTools = nullptr; // "Insert field", "Functions" and the syntax check
    TemplateTools* m_codeTools = nullptr;
};

} // namespace tagsmith::ui
