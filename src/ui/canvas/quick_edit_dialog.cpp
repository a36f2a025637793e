/*
 * Builds a modal dialog that edits one canvas element, found by its id, and writes each change
 * straight to the shared document. A control's signal goes through bind(), style() or a direct
 * call to apply(), which computes a new template and hands it to the document with an undo step
 * kind. The document's templateChanged signal then runs refresh(), which copies the element's
 * state back into the controls. While it does so, m_refreshing is set so that those programmatic
 * changes are not taken for user edits. build() must run before retranslate() and refresh(), since
 * both work on the controls it creates.
 */
#include "ui/canvas/quick_edit_dialog.h"

#include "editor/canvas_elements.h"
#include "render/label_fonts.h"
#include "ui/common/bounded_text_input.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

// These strings are the values written to the element's style and compared against it in
// refresh(), so they must stay untranslated. Their order must match the icon arrays below and the
// translated names in retranslate(), because one index i addresses the value, the icon, the button
// and its label.
const char* const kHorizontal[] = {"left", "center", "right"};
const char* const kVertical[] = {"top", "middle", "bottom"};
const char16_t* const kHorizontalIcons[] = {u"text-align-start", u"text-align-center", u"text-align-end"};
const char16_t* const kVerticalIcons[] = {u"align-vertical-justify-start", u"align-vertical-justify-center",
                                          u"align-vertical-justify-end"};

// Draws a colour as a 14-pixel disc centred in a 24-pixel square, leaving room for the selection
// ring. The ring's 2-pixel pen is centred on a 22-pixel circle that starts at 1, so it spans 0 to
// 24 and is not clipped at the pixmap's edge.
QIcon swatchIcon(const QColor& color, bool ringed, const QColor& ring)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (ringed) {
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1, 1, 22, 22));
    }
    // The faint translucent outline keeps a white or very pale swatch visible on a light
    // background.
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(5, 5, 14, 14));
    return QIcon(pixmap);
}

// The label comes back without text, because retranslate() fills in the captions and does so again
// after a language change.
QLabel* caption(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The dialog deletes itself when closed, so it must be created with new and not used by the caller
// afterwards. build() comes first because the other two dereference its controls. The signals are
// connected last, with this as context, so the connections end with the dialog.
QuickEditDialog::QuickEditDialog(EditorServices services, std::string elementId, QWidget* parent)
    : QDialog(parent), m_services(services), m_id(std::move(elementId))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    build();
    retranslate();
    refresh();
    // The click handlers do not update the controls themselves; this signal does, whether the
    // change came from the dialog, from undo or from elsewhere on the canvas. The element is
    // looked up by id again, since its index can shift when others are added or removed.
    connect(&m_services.document, &EditorDocument::templateChanged, this, [this] {
        if (!elementIndex(m_services.document.state().design(), m_id))
            close(); // undone or deleted elsewhere
        else
            refresh();
    });
    connect(&m_services.document, &EditorDocument::productsChanged, this,
            &QuickEditDialog::rebuildFieldButtons);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &QuickEditDialog::retranslate);
}

// Looks a key up in two families of translations and falls back to the English words when neither
// has it. For "done" it tries "editor.quick_edit.done", then "editor.sidebar.quick_edit.done",
// then "Done". The control character serves as a marker that real wording would not contain, so
// getting it back means the first family lacks the key.
QString QuickEditDialog::text(std::string_view key, QStringView english) const
{
    // The dialog's own family first, then the sidebar's copy of it.
    static const QString missing = QStringLiteral("\x01");
    const QString own = uiText(m_services.locale, "editor.quick_edit." + std::string(key), missing);
    if (own != missing)
        return own;
    return uiText(m_services.locale, "editor.sidebar.quick_edit." + std::string(key), english);
}

// Creates the controls and their connections without wording; retranslate() adds that later. The
// push buttons other than Done switch autoDefault off, because QDialog otherwise makes them
// candidates for the Enter key, and Enter in the variable name field could then press one of them.
void QuickEditDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    m_modeCaption = caption(this);
    layout->addWidget(m_modeCaption);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    m_staticTab = new QPushButton(this);
    m_dynamicTab = new QPushButton(this);
    for (QPushButton* tab : {m_staticTab, m_dynamicTab}) {
        tab->setCheckable(true);
        tab->setAutoDefault(false);
        tabs->addWidget(tab);
    }
    layout->addLayout(tabs);
    // Choosing static text removes the binding from the element. The page is not switched here:
    // refresh() derives it from whether the element has a field, so the tabs and the page follow
    // the document.
    connect(m_staticTab, &QPushButton::clicked, this, [this] {
        apply(EditStep::ChangeColumn,
              [](const Template& design, const ElementIds& ids) { return withoutBinding(design, ids); });
    });
    // Switching to dynamic needs some column to bind to, since an element without a field counts
    // as static. "guestName" is the starting value, which the user can then replace by typing a
    // name or pressing a field button.
    connect(m_dynamicTab, &QPushButton::clicked, this, [this] { bind(std::string("guestName")); });

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    auto* staticPage = new QWidget(m_pages);
    auto* staticLayout = new QVBoxLayout(staticPage);
    staticLayout->setContentsMargins(0, 0, 0, 0);
    m_textCaption = caption(staticPage);
    m_textInput = new BoundedTextEdit(m_services.locale, staticPage);
    // Tab would otherwise insert a tab character into the text; with this it moves on to the next
    // control, as in the rest of the dialog.
    m_textInput->setTabChangesFocus(true);
    m_textInput->setMinimumHeight(72);
    staticLayout->addWidget(m_textCaption);
    staticLayout->addWidget(m_textInput);
    // textChanged also fires when refresh() calls setPlainText(), hence the check of m_refreshing.
    // The inner lambda may capture by reference because apply() runs it before returning.
    connect(m_textInput, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            apply(EditStep::EditContent, [&](const Template& d, const ElementIds& ids) {
                return withStaticText(d, ids, m_textInput->toPlainText().toStdString());
            });
    });
    m_pages->addWidget(staticPage);

    auto* dynamicPage = new QWidget(m_pages);
    auto* dynamicLayout = new QVBoxLayout(dynamicPage);
    dynamicLayout->setContentsMargins(0, 0, 0, 0);
    m_diagram = new QLabel(dynamicPage);
    m_diagram->setAlignment(Qt::AlignCenter);
    m_diagram->setTextFormat(Qt::RichText);
    m_fieldCaption = caption(dynamicPage);
    m_fieldInput = new QLineEdit(dynamicPage);
    boundTextField(m_fieldInput, m_services.locale);
    // textEdited reports typing but not setText(), so filling the field from refresh() does not
    // come back here as an edit. A name with nothing left after sanitizing removes the binding
    // instead of binding to an empty column.
    connect(m_fieldInput, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string name = sanitizeFieldName(typed.toStdString());
        if (name.empty())
            apply(EditStep::ChangeColumn,
                  [](const Template& design, const ElementIds& ids) { return withoutBinding(design, ids); });
        else
            bind(name);
    });
    m_fieldsCaption = caption(dynamicPage);
    auto* fieldsHolder = new QWidget(dynamicPage);
    m_fieldGrid = new QGridLayout(fieldsHolder);
    m_fieldGrid->setContentsMargins(0, 0, 0, 0);
    m_fieldGrid->setSpacing(4);
    m_boundNote = new QLabel(dynamicPage);
    m_boundNote->setTextFormat(Qt::RichText);
    m_editData = new QPushButton(dynamicPage);
    m_editData->setIcon(uiIcon(u"database"));
    m_editData->setAutoDefault(false);
    // Closing a widget that has WA_DeleteOnClose schedules the deletion through the event loop, so
    // m_services still exists for the next call. Closing first also takes this modal dialog out of
    // the way of the data manager.
    connect(m_editData, &QPushButton::clicked, this, [this] {
        close();
        m_services.session.openDataManager();
    });
    // The list's type is spelled out because the pointers differ in type (QLabel, QLineEdit,
    // QWidget), and a plain braced list could not be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_diagram, m_fieldCaption, m_fieldInput,
                                                      m_fieldsCaption, fieldsHolder, m_boundNote})
        dynamicLayout->addWidget(w);
    // Added apart from the others so that the left alignment keeps the button at its natural width
    // instead of stretching it across the page.
    dynamicLayout->addWidget(m_editData, 0, Qt::AlignLeft);
    m_pages->addWidget(dynamicPage);

    m_alignCaption = caption(this);
    layout->addWidget(m_alignCaption);
    auto* alignRow = new QHBoxLayout;
    m_horizontalCaption = new QLabel(this);
    m_verticalCaption = new QLabel(this);
    alignRow->addWidget(m_horizontalCaption);
    // The buttons are not in an exclusive group; refresh() checks the one whose value equals the
    // element's alignment and unchecks the other two. The index is captured by value because the
    // loop variable is gone when a click arrives.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setIcon(uiIcon(kHorizontalIcons[i]));
        button->setAccessibleName(QString::fromLatin1(kHorizontal[i]));
        connect(button, &QToolButton::clicked, this,
                [this, i] { style(StyleField::TextAlign, std::string(kHorizontal[i])); });
        m_hAlign.push_back(button);
        alignRow->addWidget(button);
    }
    alignRow->addSpacing(16);
    alignRow->addWidget(m_verticalCaption);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setIcon(uiIcon(kVerticalIcons[i]));
        button->setAccessibleName(QString::fromLatin1(kVertical[i]));
        connect(button, &QToolButton::clicked, this,
                [this, i] { style(StyleField::VerticalAlign, std::string(kVertical[i])); });
        m_vAlign.push_back(button);
        alignRow->addWidget(button);
    }
    alignRow->addStretch();
    layout->addLayout(alignRow);

    m_fontCaption = caption(this);
    layout->addWidget(m_fontCaption);
    auto* fontRow = new QHBoxLayout;
    m_font = new QComboBox(this);
    // Families not marked as listed are left out, so an element may use a font that has no entry
    // here; refresh() handles that case. The name is stored as item data too, which is what the
    // lookup and the activated handler read, and the font role previews the entry in the font that
    // draws it.
    for (const LabelFontFamily& family : labelFontFamilies()) {
        if (!family.listed)
            continue;
        const QString name = QString::fromStdString(family.name);
        m_font->addItem(name, name);
        m_font->setItemData(m_font->count() - 1, QFont(family.drawnBy), Qt::FontRole);
    }
    m_size = new QSpinBox(this);
    m_size->setRange(1, 400);
    m_size->setSuffix(QStringLiteral(" pt"));
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_size);
    layout->addLayout(fontRow);
    // activated fires for a user's choice and not for setCurrentIndex(), so this handler needs no
    // m_refreshing check. The size box below does need one, because valueChanged also fires on
    // setValue().
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        style(StyleField::FontFamily, m_font->itemData(index).toString().toStdString());
    });
    connect(m_size, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_refreshing)
            style(StyleField::FontSize, double(value));
    });

    m_colorCaption = caption(this);
    layout->addWidget(m_colorCaption);
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(0);
    // Swatches are appended in palette order, and refresh() relies on that to pair m_swatches[i]
    // with colorPalette()[i]. Their icons are drawn there as well, since the ring depends on the
    // element's current colour.
    for (const std::string& color : colorPalette()) {
        auto* swatch = new QToolButton(this);
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(24, 24));
        swatch->setToolTip(QString::fromStdString(color));
        swatch->setAccessibleName(QString::fromStdString(color));
        connect(swatch, &QToolButton::clicked, this, [this, color] { style(StyleField::Color, color); });
        m_swatches.push_back(swatch);
        swatches->addWidget(swatch);
    }
    m_customColor = new QToolButton(this);
    m_customColor->setIcon(uiIcon(u"pipette"));
    // The picker starts from the element's current colour and returns an invalid colour when
    // cancelled, which leaves the element as it was. It runs its own event loop, so the document
    // may change meanwhile; apply() therefore looks the element up again instead of relying on the
    // index found here. A choice is stored in the form "#rrggbb".
    connect(m_customColor, &QToolButton::clicked, this, [this] {
        const auto index = elementIndex(m_services.document.state().design(), m_id);
        if (!index)
            return;
        const auto element = m_services.document.state().design().elements()[*index];
        const QColor chosen =
            QColorDialog::getColor(QColor(QString::fromStdString(element.style().color())), this);
        if (chosen.isValid())
            style(StyleField::Color, chosen.name().toStdString());
    });
    swatches->addWidget(m_customColor);
    swatches->addStretch();
    layout->addLayout(swatches);

    auto* bottom = new QHBoxLayout;
    m_bold = new QPushButton(this);
    m_bold->setCheckable(true);
    m_bold->setIcon(uiIcon(u"bold"));
    m_bold->setAutoDefault(false);
    connect(m_bold, &QPushButton::clicked, this,
            [this](bool on) { style(StyleField::FontWeight, std::string(on ? "bold" : "normal")); });
    m_done = new QPushButton(this);
    // Enter triggers this button. Accepting carries no data back, because the edits have already
    // reached the document by then.
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(m_bold);
    bottom->addStretch();
    bottom->addWidget(m_done);
    layout->addLayout(bottom);
    // Comes at the end because it calls refresh(), which returns early until m_done has been set.
    rebuildFieldButtons();
}

// Sets the translated words at start and after each language change. It needs the three buttons
// per axis from build(), which it indexes directly. A missing element is tolerated: the title then
// ends in the word for content, as it does for elements that are not text.
void QuickEditDialog::retranslate()
{
    const LocaleController& locale = m_services.locale;
    const auto index = elementIndex(m_services.document.state().design(), m_id);
    const bool isText = index && m_services.document.state().design().elements()[*index].type() == "text";
    const QString suffix =
        isText ? text("text_type", u"Text") : uiText(locale, "editor.sidebar.design.content", u"Content");
    setWindowTitle(text("title", u"Quick Edit") + QLatin1Char(' ') + suffix);
    m_modeCaption->setText(text("mode", u"Mode"));
    m_staticTab->setText(text("static_text", u"Static Text"));
    m_dynamicTab->setText(text("dynamic_data", u"Dynamic Data"));
    m_fieldCaption->setText(text("variable_name", u"Variable Name"));
    m_fieldInput->setPlaceholderText(text("variable_placeholder", u"e.g. guestName"));
    m_fieldInput->setAccessibleName(m_fieldCaption->text());
    m_fieldsCaption->setText(text("available_fields", u"Available Fields"));
    m_editData->setText(uiText(locale, "editor.actions.edit_data", u"Edit Data"));
    m_textCaption->setText(uiText(locale, "editor.sidebar.design.text_content", u"Text Content"));
    m_textInput->setPlaceholderText(uiText(locale, "editor.sidebar.design.enter_text", u"Enter text..."));
    m_textInput->setAccessibleName(m_textCaption->text());
    m_alignCaption->setText(text("alignment", u"Alignment"));
    m_horizontalCaption->setText(text("horizontal", u"Horizontal"));
    m_verticalCaption->setText(text("vertical", u"Vertical"));
    const QString family = uiText(locale, "editor.sidebar.design.font_family", u"Font Family");
    m_fontCaption->setText(family);
    m_font->setAccessibleName(family);
    m_size->setAccessibleName(uiText(locale, "editor.sidebar.design.font_size", u"Font Size"));
    m_size->setToolTip(m_size->accessibleName());
    m_colorCaption->setText(uiText(locale, "editor.sidebar.design.color", u"Color"));
    m_customColor->setAccessibleName(m_colorCaption->text());
    m_customColor->setToolTip(m_colorCaption->text());
    m_bold->setText(uiText(locale, "editor.sidebar.design.bold", u"Bold"));
    m_done->setText(text("done", u"Done"));
    const QString alignment[] = {uiText(locale, "editor.canvas.align_left", u"Left"),
                                 uiText(locale, "editor.canvas.align_center", u"Center"),
                                 uiText(locale, "editor.canvas.align_right", u"Right")};
    const QString vertical[] = {uiText(locale, "editor.canvas.align_top", u"Top"),
                                uiText(locale, "editor.canvas.align_middle", u"Middle"),
                                uiText(locale, "editor.canvas.align_bottom", u"Bottom")};
    // Replaces the raw values such as "left" that build() gave as accessible names. The buttons
    // show icons without words, so the tooltip and the accessible name are what explains them.
    for (int i = 0; i < 3; ++i) {
        m_hAlign[i]->setAccessibleName(alignment[i]);
        m_hAlign[i]->setToolTip(alignment[i]);
        m_vAlign[i]->setAccessibleName(vertical[i]);
        m_vAlign[i]->setToolTip(vertical[i]);
    }
    // The diagram and the bound note mix translated words with the field name and are composed in
    // refresh(), so they need a new pass to change language.
    refresh();
}

// Replaces the column buttons with one per key of the product row shown on the canvas. It runs at
// start and when the products change, not when a binding changes, so pressing a button does not
// delete it in the middle of its own click.
void QuickEditDialog::rebuildFieldButtons()
{
    // Deleting a widget also takes it out of the grid layout, so clearing the vector of pointers
    // is all that remains to do.
    for (QPushButton* button : m_fieldButtons)
        delete button;
    m_fieldButtons.clear();
    const EditorState& state = m_services.document.state();
    const ProductRow row = canvasRow(state.products(), state.ui().selectedProductId);
    int i = 0;
    for (const std::string& key : quickEditFieldKeys(row)) {
        auto* button = new QPushButton(QString::fromStdString(key), m_fieldGrid->parentWidget());
        button->setCheckable(true);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, key] { bind(key); });
        // Three buttons to a row: the fifth key has i = 4 and lands in row 1, column 1, counted
        // from zero.
        m_fieldGrid->addWidget(button, i / 3, i % 3);
        m_fieldButtons.push_back(button);
        ++i;
    }
    // New buttons start unchecked; this marks the one that matches the current binding.
    refresh();
}

// Copies the element's state into the controls and is the one place that decides which tab, page
// and buttons are active. It does nothing when the element is gone or the controls are not
// complete. The code between setting and clearing m_refreshing must not return early, or apply()
// would ignore later edits.
void QuickEditDialog::refresh()
{
    const auto index = elementIndex(m_services.document.state().design(), m_id);
    if (!index || !m_done)
        return;
    const TemplateElement element = m_services.document.state().design().elements()[*index];
    const auto style = element.style();
    const auto field = element.field();
    m_refreshing = true;
    m_staticTab->setChecked(!field);
    m_dynamicTab->setChecked(bool(field));
    m_pages->setCurrentIndex(field ? 1 : 0);
    const QString key = QString::fromStdString(field.value_or(""));
    // While the user types here the text is left alone. The stored name is the sanitized one, and
    // writing it back at each keystroke would change the text and move the cursor under the user's
    // hands.
    if (m_fieldInput->text() != key && !m_fieldInput->hasFocus())
        m_fieldInput->setText(key);
    // Both the diagram and the note are rich text, so the field name and the translations are
    // escaped; a name containing "<" would otherwise be read as markup.
    m_diagram->setText(QStringLiteral("%1 &rarr; <b>%2</b> &rarr; %3")
                           .arg(text("data_label", u"Data").toHtmlEscaped(),
                                key.isEmpty() ? QStringLiteral("&hellip;") : key.toHtmlEscaped(),
                                text("label_label", u"Label").toHtmlEscaped()));
    for (QPushButton* button : m_fieldButtons)
        button->setChecked(field && button->text() == key);
    m_boundNote->setVisible(bool(field));
    m_boundNote->setText(
        QStringLiteral("&bull; %1 <b>%2</b>")
            .arg(text("bound_to", u"Bound to variable:").toHtmlEscaped(), key.toHtmlEscaped()));
    const QString staticText = QString::fromStdString(element.staticText());
    // setPlainText() resets the cursor and the text box's own undo history, so it is skipped when
    // the text already matches, as it does after the user's own typing.
    if (m_textInput->toPlainText() != staticText)
        m_textInput->setPlainText(staticText);
    for (int i = 0; i < 3; ++i) {
        m_hAlign[i]->setChecked(style.textAlign() == kHorizontal[i]);
        m_vAlign[i]->setChecked(style.verticalAlign() == kVertical[i]);
    }
    // An element without a family shows Times New Roman. So does one whose family is not in the
    // list, where findData() gives -1; the document keeps its own value until the user picks an
    // entry.
    const QString family = QString::fromStdString(style.fontFamily().value_or("Times New Roman"));
    const int fontIndex = m_font->findData(family);
    m_font->setCurrentIndex(fontIndex >= 0 ? fontIndex : m_font->findData(QStringLiteral("Times New Roman")));
    // The box holds whole points from 1 to 400, so 11.5 shows as 12 and 500 as 400. setValue()
    // emits valueChanged here, and without m_refreshing the rounded number would be written back
    // over the exact size.
    m_size->setValue(int(std::lround(style.fontSize().value_or(12))));
    const std::string color = style.color();
    // The comparison ignores case because the same colour can be written "#DC2626" or "#dc2626",
    // and the picker yields lower case.
    for (std::size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setIcon(
            swatchIcon(QColor(QString::fromStdString(colorPalette()[i])),
                       QString::fromStdString(colorPalette()[i])
                               .compare(QString::fromStdString(color), Qt::CaseInsensitive) == 0,
                       palette().color(QPalette::Highlight)));
    m_bold->setChecked(style.fontWeight() == "bold");
    m_refreshing = false;
}

// The single path by which the dialog changes the design. The edit is a function from the current
// template to a new one, so it works on the state at the moment of the change. It is dropped
// during refresh() and when the element no longer exists.
void QuickEditDialog::apply(EditStep step,
                            const std::function<Template(const Template&, const ElementIds&)>& edit)
{
    if (m_refreshing)
        return;
    const Template& design = m_services.document.state().design();
    if (!elementIndex(design, m_id))
        return;
    // Every change in the dialog is its own undo step.
    m_services.document.editDesign(edit(design, {m_id}), step);
}

// Gives the element a data column, with the same step kind as removing one. The reference to the
// column is used before the call returns, so a temporary string may be passed.
void QuickEditDialog::bind(const std::string& column)
{
    apply(EditStep::ChangeColumn,
          [&](const Template& design, const ElementIds& ids) { return withBinding(design, ids, column); });
}

// Changes one style property. The value's type has to suit the field: the callers pass a double
// for the size and strings for alignment, family, colour and weight.
void QuickEditDialog::style(StyleField field, const StyleValue& value)
{
    apply(EditStep::ChangeStyle, [&](const Template& design, const ElementIds& ids) {
        return withStyle(design, ids, field, value);
    });
}

} // namespace tagsmith::ui
