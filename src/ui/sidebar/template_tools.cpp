/*
 * Helps with writing a template in a text field: two menus put columns or functions into it, and a
 * label shows what is wrong with the text. A menu choice goes to insert(), which has the new text
 * and cursor worked out, writes both to the field, runs check() and then emits inserted(). check()
 * drives the label, the field's accessible description and the wavy underline together. The field
 * is either a plain text edit or a line edit, and the two need different ways to replace text and
 * to underline.
 */
#include "ui/sidebar/template_tools.h"

#include "data/column_rules.h"
#include "editor/template_editing.h"
#include "i18n/locale_choice.h"
#include "i18n/locales.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

QToolButton* menuButton(const QString& icon, const char* objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(uiIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own, so a press opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    return button;
}

QTextCharFormat problemFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(0xdc, 0x26, 0x26));
    return format;
}

} // namespace

// Builds what both kinds of field share. It does not listen to the field's edits, so whoever
// handles typing has to call check() with the new text.
TemplateTools::TemplateTools(EditorServices services, QWidget* field, QWidget* parent)
    : QWidget(parent), m_services(services),
      m_insertField(menuButton(QStringLiteral("braces"), "insertField", this)),
      m_functions(menuButton(QStringLiteral("square-function"), "templateFunctions", this)),
      m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("templateTools"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_insertField);
    buttons->addWidget(m_functions);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_problem->setObjectName(QStringLiteral("templateProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #dc2626;"));
    m_problem->hide();
    layout->addWidget(m_problem);
    // The menus are filled as they open: the columns follow the data, the examples the language.
    connect(m_insertField->menu(), &QMenu::aboutToShow, this, [this] { fillColumns(m_insertField->menu()); });
    connect(m_functions->menu(), &QMenu::aboutToShow, this, [this] { fillFunctions(m_functions->menu()); });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &TemplateTools::retranslate);
    // Giving focus to this widget passes it on to the field.
    setFocusProxy(field);
    retranslate();
}

// The shared constructor finishes before the field is stored, so its retranslate() has already run
// by then; text the field already holds is looked at on the next check().
TemplateTools::TemplateTools(EditorServices services, QPlainTextEdit* field, QWidget* parent)
    : TemplateTools(services, static_cast<QWidget*>(field), parent)
{
    m_plain = field;
}

TemplateTools::TemplateTools(EditorServices services, QLineEdit* field, QWidget* parent)
    : TemplateTools(services, static_cast<QWidget*>(field), parent)
{
    m_line = field;
}

void TemplateTools::retranslate()
{
    m_insertField->setText(uiText(m_services.locale, "editor.field_templates.insert_field", u"Insert field"));
    m_insertField->setToolTip(uiText(m_services.locale, "editor.field_templates.insert_field_tip",
                                     u"Put a column of the data into the text; it is filled for each row"));
    m_insertField->setAccessibleName(m_insertField->text());
    m_functions->setText(uiText(m_services.locale, "editor.field_templates.functions", u"Functions"));
    m_functions->setToolTip(uiText(m_services.locale, "editor.field_templates.functions_tip",
                                   u"Put a function into the text: formats, dates, counters and more"));
    m_functions->setAccessibleName(m_functions->text());
    m_problem->setAccessibleName(
        uiText(m_services.locale, "editor.field_templates.problem", u"Template error"));
    // The problem message depends on the language too, so the current text is checked again.
    check(m_plain ? m_plain->toPlainText() : m_line ? m_line->text() : QString());
}

// Runs on each opening, so the old entries go first or they would pile up. Without columns, one
// disabled entry explains why the menu is empty.
void TemplateTools::fillColumns(QMenu* menu)
{
    menu->clear();
    const EditorState& state = m_services.document.state();
    const auto columns =
        bindableColumns(state.products(), state.design(), qlocaleFor(m_services.locale.locale()));
    if (columns.empty()) {
        menu->addAction(
                uiText(m_services.locale, "editor.field_templates.no_columns", u"No data columns yet"))
            ->setEnabled(false);
        return;
    }
    for (const std::string& column : columns) {
        // The entry shows the plain column name but inserts its reference. The lambda copies the
        // string, as it runs long after this loop has ended.
        const QString reference = QString::fromStdString(fieldReference(column));
        QAction* action = menu->addAction(QString::fromStdString(column));
        action->setToolTip(QStringLiteral("{") + reference + QStringLiteral("}"));
        connect(action, &QAction::triggered, this, [this, reference] { insert(reference); });
    }
}

void TemplateTools::fillFunctions(QMenu* menu)
{
    menu->clear();
    menu->setToolTipsVisible(true);
    const QString locale = m_services.locale.locale();
    for (const FunctionGroup& group : functionGroups()) {
        QMenu* sub = menu->addMenu(uiText(m_services.locale, group.key, group.english));
        // QMenu does not show action tooltips by default, and the setting is made for each submenu
        // separately; the worked examples appear only there.
        sub->setToolTipsVisible(true);
        for (const FunctionEntry& entry : group.entries) {
            const QString snippet = QString::fromStdString(entry.insert);
            QAction* action = sub->addAction(snippet);
            // What an example gives, in the interface language: no words to translate.
            action->setToolTip(QString::fromStdString(entry.example) + QStringLiteral("  →  ") +
                               exampleResult(entry.example, locale));
            connect(action, &QAction::triggered, this, [this, snippet] { insert(snippet); });
        }
    }
}

// Replaces the field's whole text with the result of insertIntoTemplate instead of typing the
// snippet in, because the insertion is worked out from the full text and the cursor. A disabled
// field is left alone.
void TemplateTools::insert(const QString& snippet)
{
    QWidget* field = m_plain ? static_cast<QWidget*>(m_plain) : m_line;
    if (!field || !field->isEnabled())
        return;
    const QString text = m_plain ? m_plain->toPlainText() : m_line->text();
    const int cursor = m_plain ? m_plain->textCursor().position() : m_line->cursorPosition();
    const Insertion result = insertIntoTemplate(text, cursor, snippet);
    // Focus returns to the field, so typing can go on from the new cursor position.
    field->setFocus(Qt::OtherFocusReason);
    if (m_plain) {
        QTextCursor edit = m_plain->textCursor();
        // Selecting all and inserting inside one edit block makes the change a single undo step;
        // setPlainText() would drop the undo history.
        edit.beginEditBlock();
        edit.select(QTextCursor::Document);
        edit.insertText(result.text);
        edit.endEditBlock();
        edit.setPosition(result.cursor);
        // textCursor() returned a copy, so the field's cursor moves only when the copy is set
        // back.
        m_plain->setTextCursor(edit);
    } else {
        // setText() leaves the cursor at the end, so the position has to be set after it. It does
        // not emit textEdited either; listeners to that signal learn of the change from
        // inserted().
        m_line->setText(result.text);
        m_line->setCursorPosition(result.cursor);
    }
    // Has to follow the cursor change: in a line edit the underline is placed relative to the
    // cursor.
    check(result.text);
    Q_EMIT inserted();
}

// Returns true when the text has no problem. The label, description and underline are updated in
// that case too, which clears what an earlier problem left behind.
bool TemplateTools::check(const QString& text)
{
    const auto problem = templateProblem(text, m_services.locale.locale());
    m_problem->setVisible(problem.has_value());
    m_problem->setText(problem ? problem->message : QString());
    QWidget* field = m_plain ? static_cast<QWidget*>(m_plain) : m_line;
    if (field)
        field->setAccessibleDescription(problem ? problem->message : QString());
    underline(problem ? problem->start : 0, problem ? problem->length : 0);
    return !problem;
}

// Marks length characters from start; a length of 0 removes the mark. Neither way changes the text
// itself.
void TemplateTools::underline(int start, int length)
{
    if (m_plain) {
        QList<QTextEdit::ExtraSelection> selections;
        if (length > 0) {
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(m_plain->document());
            selection.cursor.setPosition(start);
            // characterCount() includes the final paragraph separator, so the last valid position
            // is one less. For a text of 4 characters it is 5, and a range from 0 with length 6
            // ends at 4; setPosition() would refuse anything beyond.
            selection.cursor.setPosition(std::min(start + length, m_plain->document()->characterCount() - 1),
                                         QTextCursor::KeepAnchor);
            selection.format = problemFormat();
            selections << selection;
        }
        // Replaces the field's whole list of extra selections, so any set elsewhere would be lost,
        // and an empty list clears the underline.
        m_plain->setExtraSelections(selections);
    } else if (m_line) {
        // A line edit draws formats only as an input method hands them over, placed from its cursor.
        QList<QInputMethodEvent::Attribute> attributes;
        // With the cursor at 7, a problem at 2 is passed as -5.
        if (length > 0)
            attributes << QInputMethodEvent::Attribute(
                QInputMethodEvent::TextFormat, start - m_line->cursorPosition(), length, problemFormat());
        // The event carries no text, only formats, and without attributes it clears the old ones.
        // sendEvent() delivers it before the cursor can move, which would make the offset wrong.
        QInputMethodEvent event(QString(), attributes);
        QCoreApplication::sendEvent(m_line, &event);
    }
}

} // namespace tagsmith::ui
