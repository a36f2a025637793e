/*
 * Builds three sidebar sections for the chosen elements: the connected column, the display type
 * and the content. In each, a user's action becomes an edit() call with a function that takes the
 * current design and returns the changed one, and refresh() brings the document's state back into
 * the widgets. As refresh() writes into the same widgets the user edits, the handlers listen to
 * signals that only user input sends, or check for a refresh themselves. Uploading a picture is
 * left to the receiver of uploadRequested().
 */
#include "ui/sidebar/content_sections.h"

#include "core/maker_links.h"
#include "data/column_rules.h"
#include "editor/element_properties.h"
#include "i18n/locales.h"
#include "ui/common/bounded_text_input.h"
#include "ui/common/button_row.h"
#include "ui/common/icons.h"
#include "ui/sidebar/property_widgets.h"
#include "ui/sidebar/template_tools.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

BindingSection::BindingSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("bindingSection"));
    QVBoxLayout* body = addSection({}, "bindingBody");
    m_binding = new QComboBox(this);
    compactCombo(m_binding);
    m_binding->setObjectName(QStringLiteral("bindingCombo"));
    body->addWidget(
        labelFor(text("editor.sidebar.design.bound_to", u"Connected to column:"), m_binding, this));
    body->addWidget(m_binding);
    body->addWidget(caption(text("editor.sidebar.design.bound_to_description",
                                 u"Choose a data column to print one label per row with each row's value. "
                                 u"Use Fixed content when every label should show the same value."),
                            this));
    // activated comes only from a choice by the user. currentIndexChanged would also fire while
    // refresh() refills the list, and turn a refresh into an edit.
    connect(m_binding, &QComboBox::activated, this, [this](int index) {
        const QString column = m_binding->itemData(index).toString();
        // The entry for fixed content carries no column name, which becomes nullopt here and asks
        // withBinding() for no column.
        const std::optional<std::string> chosen =
            column.isEmpty() ? std::nullopt : std::optional<std::string>(column.toStdString());
        edit(EditStep::ChangeColumn,
             [&](const Template& design, const ElementIds& ids) { return withBinding(design, ids, chosen); });
    });
}

void BindingSection::refresh()
{
    const EditorState& state = m_services.document.state();
    // The list is rebuilt each time, because the available columns depend on the rows, the design
    // and the locale. Clearing loses the current entry, so it is selected again at the end.
    m_binding->clear();
    m_binding->addItem(text("editor.sidebar.design.fixed_content", u"Fixed content"), QString());
    for (const std::string& column :
         bindableColumns(state.products(), state.design(), qlocaleFor(m_services.locale.locale())))
        m_binding->addItem(QString::fromStdString(column), QString::fromStdString(column));
    // The combo stands for all chosen elements at once. Without a shared value, selectData() gets
    // nullopt instead of a column.
    const auto field = shared([](const TemplateElement& e) { return e.field().value_or(""); });
    selectData(m_binding, field ? std::optional(QString::fromStdString(*field)) : std::nullopt);
}

DisplayAsSection::DisplayAsSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("displayAsSection"));
    QVBoxLayout* body = addSection(text("editor.sidebar.design.display_as", u"Display as"), "displayAsBody");
    // Icons alone where the names do not fit beside each other (Russian at 1024 px).
    auto* buttons = new ButtonRow(this);
    auto* group = new QButtonGroup(this);
    // Names and icons are matched to displayTypes() by index, so the order has to stay text,
    // barcode, qrcode, image. A further type there needs an entry in both arrays, as the loop runs
    // over displayTypes().
    const std::pair<const char*, const char16_t*> names[] = {
        {"editor.sidebar.fields.types.text", u"Text"},
        {"editor.sidebar.fields.types.barcode", u"Barcode"},
        {"editor.sidebar.fields.types.qrcode", u"QR"},
        {"editor.sidebar.fields.types.image", u"Image"}};
    const QString icons[] = {QStringLiteral("type"), QStringLiteral("barcode"), QStringLiteral("qr-code"),
                             QStringLiteral("image")};
    for (std::size_t i = 0; i < displayTypes().size(); ++i) {
        const QString name = text(names[i].first, names[i].second);
        auto* button = sidebarToggle(icons[i], name, buttons);
        button->setText(name);
        button->setAutoRaise(false);
        button->setObjectName(QStringLiteral("displayAs_") + QString::fromStdString(displayTypes()[i]));
        // The group is exclusive by default: checking one button unchecks the one before.
        group->addButton(button);
        buttons->addButton(button);
        const std::string type = displayTypes()[i];
        // clicked is not sent by setChecked(), so refresh() can set the buttons without changing
        // the design.
        connect(button, &QToolButton::clicked, this, [this, type] {
            edit(EditStep::ChangeType, [&](const Template& design, const ElementIds& ids) {
                return withDisplayType(design, ids, type);
            });
        });
        m_buttons << button;
    }
    body->addWidget(buttons);
}

void DisplayAsSection::refresh()
{
    const auto type = shared([](const TemplateElement& e) { return e.type(); });
    // m_buttons was filled in the order of displayTypes(), so one index serves both.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(type && displayTypes()[std::size_t(i)] == *type);
}

// The type given here decides once which field is built: an address for images, a multi-line text
// for text, and a single line for everything else, barcodes and QR codes among them. refresh()
// tells by the pointers which one there is, so an element that changes its type needs a new
// section.
ContentSection::ContentSection(EditorServices services, ElementIds ids, const std::string& type,
                               QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("contentSection"));
    QVBoxLayout* body = addSection(text("editor.sidebar.design.content", u"Content"), "contentBody");
    if (type == "image") {
        m_src = new QLineEdit(this);
        m_src->setObjectName(QStringLiteral("imageSource"));
        m_src->setPlaceholderText(makerLinks().site + QStringLiteral("/logo.png"));
        m_src->setAccessibleName(text("editor.sidebar.design.image_source", u"Image Source"));
        auto* upload =
            new QPushButton(uiIcon(u"upload"), text("editor.toolbar.upload_image", u"Upload image"), this);
        upload->setObjectName(QStringLiteral("uploadImage"));
        body->addWidget(widgetRow(this, {m_src, upload}, false));
        // textEdited reports typing but not setText(), so filling the field in refresh() does not
        // come back as an edit. Each keystroke is stored as it stands, without a check of the
        // address.
        connect(m_src, &QLineEdit::textEdited, this, [this](const QString& value) {
            edit(EditStep::EditContent, [&](const Template& design, const ElementIds& ids) {
                return withPictureAddress(design, ids, value.toStdString());
            });
        });
        connect(upload, &QPushButton::clicked, this, [this] {
            // Only the first element is named, even when several are chosen. The constructor's
            // parameter hides the name ids, hence the explicit this.
            if (!this->ids().empty())
                Q_EMIT uploadRequested(this->ids().front());
        });
    } else if (type == "text") {
        m_text = new BoundedTextEdit(m_services.locale, this);
        m_text->setObjectName(QStringLiteral("textContent"));
        m_text->setPlaceholderText(text("editor.sidebar.design.enter_text", u"Enter text..."));
        m_text->setAccessibleName(text("editor.sidebar.design.text_content", u"Text Content"));
        // Tab moves on to the next control instead of putting a tab character into the label's
        // text.
        m_text->setTabChangesFocus(true);
        m_text->setFixedHeight(64);
        body->addWidget(m_text);
        m_textTools = new TemplateTools(m_services, m_text, this);
        body->addWidget(m_textTools);
        // A text with a syntax error stays in the field, underlined; the design keeps the last sound one.
        const auto commit = [this] {
            // The check runs ahead of the guards below, so the syntax mark follows the text even
            // when nothing is stored.
            const bool sound = m_textTools->check(m_text->toPlainText());
            // textChanged also fires when refresh() sets the text. Without these guards the first
            // element's text, or the empty text shown for a bound one, would be written back as if
            // the user had typed it.
            if (refreshing() || !m_text->hasFocus() || !sound)
                return;
            const std::string value = m_text->toPlainText().toStdString();
            edit(EditStep::EditContent, [&](const Template& design, const ElementIds& ids) {
                return withStaticText(design, ids, value);
            });
        };
        connect(m_text, &QPlainTextEdit::textChanged, this, commit);
        connect(m_textTools, &TemplateTools::inserted, this, commit);
    } else {
        m_codeText = new QLineEdit(this);
        m_codeText->setObjectName(QStringLiteral("codeContent"));
        m_codeText->setPlaceholderText(type == "qrcode" ? makerLinks().site : QStringLiteral("12345678"));
        m_codeText->setAccessibleName(text("editor.sidebar.design.content", u"Content"));
        boundTextField(m_codeText, m_services.locale);
        body->addWidget(m_codeText);
        m_codeTools = new TemplateTools(m_services, m_codeText, this);
        body->addWidget(m_codeTools);
        const auto commit = [this] {
            const QString value = m_codeText->text();
            // No guard against refreshing is needed here, unlike in the text field: textEdited
            // skips changes made by setText(). An unsound value ends here and leaves the design as
            // it was.
            if (!m_codeTools->check(value))
                return;
            edit(EditStep::EditContent, [&](const Template& design, const ElementIds& ids) {
                return withStaticText(design, ids, value.toStdString());
            });
        };
        connect(m_codeText, &QLineEdit::textEdited, this, commit);
        connect(m_codeTools, &TemplateTools::inserted, this, commit);
    }
}

void ContentSection::refresh()
{
    const std::vector<TemplateElement> chosen = elements();
    if (chosen.empty())
        return;
    // With several elements chosen the field shows the content of the first.
    const TemplateElement& element = chosen.front();
    const auto field = element.field();
    const bool bound = field && !field->empty();
    if (m_src) {
        // A field with the focus is left alone: setting its text would move the cursor while the
        // user types. Whether it is enabled is still brought up to date below.
        if (!m_src->hasFocus())
            m_src->setText(bound ? QString()
                                 : QString::fromStdString(element.src().value_or(element.staticText())));
        m_src->setEnabled(!bound);
    }
    if (m_text) {
        if (!m_text->hasFocus()) {
            // A bound element takes its content from the column, so the field is emptied and
            // disabled. The focus check also protects a text with a syntax error, which exists
            // only in the field and would be replaced by the design's last sound one.
            m_text->setPlainText(bound ? QString() : QString::fromStdString(element.staticText()));
            m_textTools->check(m_text->toPlainText());
        }
        m_text->setEnabled(!bound);
        m_textTools->setEnabled(!bound);
    }
    if (m_codeText) {
        if (!m_codeText->hasFocus()) {
            m_codeText->setText(bound ? QString() : QString::fromStdString(element.staticText()));
            // setText() does not trigger commit, so the check has to be made here; otherwise the
            // mark of the former text would stay.
            m_codeTools->check(m_codeText->text());
        }
        m_codeText->setEnabled(!bound);
        m_codeTools->setEnabled(!bound);
    }
}

} // namespace tagsmith::ui
