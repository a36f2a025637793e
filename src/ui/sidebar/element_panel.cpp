/*
 * Shows and edits the properties of one design element. The constructor picks the sections by
 * element type once, and refresh later fills the widgets that exist, testing their pointers to see
 * which sections were built. In the other direction, widget handlers turn input into small Json
 * changes and pass them to edit or editStyle. Handlers that need the element's present state look
 * it up by m_id in the document, so the panel keeps no copy that could go stale. A change of type
 * needs a new panel, which DesignTab provides.
 */
#include "ui/sidebar/element_panel.h"

#include "core/maker_links.h"
#include "data/column_rules.h"
#include "editor/element_properties.h"
#include "i18n/locales.h"
#include "i18n/message_format.h"
#include "render/barcode_formats.h"
#include "render/label_fonts.h"
#include "render/shapes.h"
#include "ui/common/icons.h"
#include "ui/sidebar/property_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// The name serves as tooltip and accessible name, since the button starts out without text. The
// alignment buttons also rely on the accessible name as their stored value.
QToolButton* toggleButton(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIcon(uiIcon(icon));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

// With the stretch the widgets stay together on the left. Without it they share the full width,
// which the image source row uses to give its line edit the room.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    if (stretch)
        layout->addStretch(1);
    return holder;
}

// Only creates the label and ties it to the field; the caller still has to place both. The field
// takes the label's text as its accessible name, replacing one set earlier.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

// Selects by stored value and not by visible text. A value that is not in the list shows the first
// entry, and the design itself is not changed by that.
void setCurrentData(QComboBox* combo, const QString& value)
{
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

// Sections appear in the order in which they are built. A shape has no binding, display type or
// content section, and neither shapes nor images get alignment. The members are tested instead of
// the parameters, because the parameters have been moved from by then.
ElementPanel::ElementPanel(EditorServices services, std::string elementId, std::string type, QWidget* parent)
    : PropertyPanel(services, parent), m_id(std::move(elementId)), m_type(std::move(type))
{
    setObjectName(QStringLiteral("elementPanel"));
    buildHeader();
    if (m_type != "shape") {
        buildBinding();
        buildDisplayAs();
        buildContent();
    }
    if (m_type == "text")
        buildTextAppearance();
    else if (m_type == "barcode")
        buildBarcodeSettings();
    else if (m_type == "qrcode")
        buildQrSettings();
    else if (m_type == "image")
        buildImageSettings();
    else if (m_type == "shape")
        buildShapeSettings();
    if (m_type != "shape" && m_type != "image")
        buildAlignment();
    buildPositionSize();
    // The stretch comes after the last section so that spare height collects at the bottom, and
    // showModel comes last because it needs the finished widgets.
    panelLayout()->addStretch(1);
    showModel();
}

// The title and caption stay empty here; refresh writes them, because they depend on the element
// and not only on its type.
void ElementPanel::buildHeader()
{
    QVBoxLayout* body = addSection({}, "headerSection");
    m_title = new QLabel(this);
    QFont font = m_title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 1);
    m_title->setFont(font);
    m_caption = caption({}, this);
    auto* remove = new QPushButton(uiIcon(u"trash-2"), text("editor.sidebar.design.delete", u"Delete"), this);
    remove->setObjectName(QStringLiteral("deleteElement"));
    remove->setAccessibleName(remove->text());
    connect(remove, &QPushButton::clicked, this, [this] {
        // The design without the element is worked out first, then the selection is cleared, then
        // the elements are stored, so the selection never points to a removed element. Clearing it
        // can make DesignTab replace this panel while the handler still runs; that is why
        // DesignTab uses deleteLater, which keeps this object alive for the last call.
        const Template next = withoutElement(m_services.document.state().design(), m_id);
        m_services.document.setSelectedElementId(std::nullopt);
        applyDesignChanges(Json{{"elements", next.json().at("elements")}});
    });
    auto* titles = new QWidget(this);
    auto* titleLayout = new QVBoxLayout(titles);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(m_title);
    titleLayout->addWidget(m_caption);
    auto* line = new QHBoxLayout;
    line->addWidget(titles, 1);
    line->addWidget(remove, 0, Qt::AlignTop);
    body->addLayout(line);
}

// Only sets up the combo and its handler. The entries are filled in by refresh, since the
// available columns change with the rows and the design.
void ElementPanel::buildBinding()
{
    QVBoxLayout* body = addSection({}, "bindingSection");
    m_binding = new QComboBox(this);
    compactCombo(m_binding);
    m_binding->setObjectName(QStringLiteral("bindingCombo"));
    body->addWidget(
        fieldLabel(text("editor.sidebar.design.bound_to", u"Connected to column:"), m_binding, this));
    body->addWidget(m_binding);
    body->addWidget(caption(text("editor.sidebar.design.bound_to_description",
                                 u"Choose a data column to print one label per row with each row's value. "
                                 u"Use Fixed content when every label should show the same value."),
                            this));
    connect(m_binding, &QComboBox::activated, this, [this](int index) {
        if (refreshing())
            return;
        // The "Fixed content" entry carries an empty string as its data, which becomes nullopt
        // here and removes the binding. A column entry carries the column's name.
        const QString column = m_binding->itemData(index).toString();
        for (const TemplateElement& element : m_services.document.state().design().elements())
            if (element.id() == m_id)
                edit(bindingChanges(element, column.isEmpty()
                                                 ? std::nullopt
                                                 : std::optional<std::string>(column.toStdString())));
    });
}

// Offers one button per display type. Choosing another type changes the element in the document,
// after which DesignTab sees a type that differs from the panel's and builds a new panel.
void ElementPanel::buildDisplayAs()
{
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.display_as", u"Display as"), "displayAsSection");
    auto* buttons = new QWidget(this);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // A button group is exclusive by default, so checking one type unchecks the others.
    auto* group = new QButtonGroup(this);
    // Both this array and the icons below are read with the index of displayTypes(), so they must
    // keep its order. A further display type needs an entry at the same position in both.
    const std::pair<const char*, const char16_t*> names[] = {
        {"editor.sidebar.fields.types.text", u"Text"},
        {"editor.sidebar.fields.types.barcode", u"Barcode"},
        {"editor.sidebar.fields.types.qrcode", u"QR"},
        {"editor.sidebar.fields.types.image", u"Image"}};
    const QString icons[] = {QStringLiteral("type"), QStringLiteral("barcode"), QStringLiteral("qr-code"),
                             QStringLiteral("image")};
    for (std::size_t i = 0; i < displayTypes().size(); ++i) {
        const QString name = text(names[i].first, names[i].second);
        auto* button = toggleButton(icons[i], name, buttons);
        button->setText(name);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(false);
        button->setObjectName(QStringLiteral("displayAs_") + QString::fromStdString(displayTypes()[i]));
        group->addButton(button);
        layout->addWidget(button);
        const std::string type = displayTypes()[i];
        connect(button, &QToolButton::clicked, this, [this, type] {
            // A click on the type the element already has changes nothing, so it must not produce
            // an edit.
            if (refreshing() || type == m_type)
                return;
            for (const TemplateElement& element : m_services.document.state().design().elements())
                if (element.id() == m_id)
                    edit(displayAsChanges(element, type));
        });
        m_displayAs << button;
    }
    layout->addStretch(1);
    body->addWidget(buttons);
}

// Builds one of three editors: an address line with an upload button for images, a multi-line
// field for text, and a single line for the remaining types, which are the codes. Typing in one of
// them also clears the field, so the element then holds fixed content. The editors are disabled by
// refresh while a column is bound.
void ElementPanel::buildContent()
{
    QVBoxLayout* body = addSection(text("editor.sidebar.design.content", u"Content"), "contentSection");
    if (m_type == "image") {
        m_src = new QLineEdit(this);
        m_src->setObjectName(QStringLiteral("imageSource"));
        m_src->setPlaceholderText(makerLinks().site + QStringLiteral("/logo.png"));
        m_src->setAccessibleName(text("editor.sidebar.design.image_source", u"Image Source"));
        auto* upload =
            new QPushButton(uiIcon(u"upload"), text("editor.toolbar.upload_image", u"Upload image"), this);
        upload->setObjectName(QStringLiteral("uploadImage"));
        body->addWidget(row(this, {m_src, upload}, false));
        // textEdited fires for typing only, so the setText call in refresh does not come back as
        // an edit. The static text is cleared too, because refresh shows it in place of a missing
        // source.
        connect(m_src, &QLineEdit::textEdited, this, [this](const QString& value) {
            edit(Json{{"src", value.toStdString()}, {"field", nullptr}, {"staticText", nullptr}});
        });
        // The panel opens no file dialog itself. DesignTab passes the request to the add panel's
        // addImage, which replaces the picture of the element with this id.
        connect(upload, &QPushButton::clicked, this, [this] { Q_EMIT uploadRequested(m_id); });
    } else if (m_type == "text") {
        m_text = new QPlainTextEdit(this);
        m_text->setObjectName(QStringLiteral("textContent"));
        m_text->setPlaceholderText(text("editor.sidebar.design.enter_text", u"Enter text..."));
        m_text->setAccessibleName(text("editor.sidebar.design.text_content", u"Text Content"));
        // Tab moves on to the next widget instead of inserting a tab character into the label
        // text.
        m_text->setTabChangesFocus(true);
        m_text->setFixedHeight(64);
        body->addWidget(m_text);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            // QPlainTextEdit has no signal for typing alone: textChanged also fires when refresh
            // calls setPlainText. The two conditions keep such a programmatic change from being
            // written back as an edit, which would also clear the binding.
            if (!refreshing() && m_text->hasFocus())
                edit(Json{{"staticText", m_text->toPlainText().toStdString()}, {"field", nullptr}});
        });
    } else {
        m_codeText = new QLineEdit(this);
        m_codeText->setObjectName(QStringLiteral("codeContent"));
        m_codeText->setPlaceholderText(m_type == "qrcode" ? makerLinks().site : QStringLiteral("12345678"));
        m_codeText->setAccessibleName(text("editor.sidebar.design.content", u"Content"));
        body->addWidget(m_codeText);
        connect(m_codeText, &QLineEdit::textEdited, this, [this](const QString& value) {
            edit(Json{{"staticText", value.toStdString()}, {"field", nullptr}});
        });
    }
}

// Builds the controls of a text element: font, size, colour and the four style toggles. Values are
// not set here but in refresh, which takes the presence of m_font as the sign that this section
// exists.
void ElementPanel::buildTextAppearance()
{
    QVBoxLayout* body = addSection(text("editor.sidebar.design.text_appearance", u"Text appearance"),
                                   "textAppearanceSection");
    // The fonts have to be registered before the list is filled, because its entries are drawn in
    // their own faces.
    registerBundledFonts();
    m_font = new QComboBox(this);
    compactCombo(m_font);
    m_font->setObjectName(QStringLiteral("fontFamily"));
    m_font->setAccessibleName(text("editor.sidebar.design.font_family", u"Font Family"));
    m_font->setToolTip(m_font->accessibleName());
    for (const FontChoice& choice : fontChoices()) {
        // The visible name and the stored value are kept apart: the handler writes the value,
        // while refresh finds the entry by its name.
        m_font->addItem(QString::fromStdString(choice.name), QString::fromStdString(choice.value));
        QFont face(drawingFamilyFor(choice.name));
        // Sets the preview one point larger than the combo's own font; a combo font of 9 points
        // gives entries of 10 points.
        face.setPointSizeF(m_font->font().pointSizeF() + 1);
        m_font->setItemData(m_font->count() - 1, face, Qt::FontRole);
    }
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        editStyle(Json{{"fontFamily", m_font->itemData(index).toString().toStdString()}});
    });
    body->addWidget(m_font);

    m_fontSize = new NumberEdit(5, 96, 1, this);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    // The second argument is passed on to editStyle, where it decides whether the change becomes
    // an undo step.
    connect(m_fontSize, &NumberEdit::edited, this, [this](double value, bool first) {
        editStyle(Json{{"fontSize", numberJson(value)}}, first);
    });
    m_color = new ColorButton(false, this);
    m_color->setObjectName(QStringLiteral("textColor"));
    m_color->setTexts(text("editor.sidebar.design.color", u"Color"), {}, QStringLiteral("Custom colour"));
    connect(m_color, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"color", value.toStdString()}});
    });

    // The first part is the icon, the second the name used for the tooltip and object name. The
    // order must follow TextStyleToggle, because the index is cast to that type below.
    const std::pair<QString, QString> toggles[] = {
        {QStringLiteral("bold"), QStringLiteral("bold")},
        {QStringLiteral("italic"), QStringLiteral("italic")},
        {QStringLiteral("underline"), QStringLiteral("underline")},
        {QStringLiteral("strikethrough"), QStringLiteral("line-through")}};
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(fieldLabel(text("editor.sidebar.design.font_size", u"Font Size"), m_fontSize, this));
    line->addWidget(m_fontSize);
    line->addWidget(m_color);
    line->addSpacing(8);
    for (std::size_t i = 0; i < m_styleToggles.size(); ++i) {
        auto* button = toggleButton(toggles[i].first, toggles[i].second, this);
        button->setObjectName(QStringLiteral("style_") + toggles[i].second);
        const auto toggle = TextStyleToggle(i);
        // The new style is derived from the element's current style in the document and not from
        // the button's checked state. refresh then sets the buttons from the stored style.
        connect(button, &QToolButton::clicked, this, [this, toggle] {
            for (const TemplateElement& element : m_services.document.state().design().elements())
                if (element.id() == m_id)
                    editStyle(textStyleToggled(element.style(), toggle));
        });
        m_styleToggles[i] = button;
        line->addWidget(button);
    }
    line->addStretch(1);
    body->addLayout(line);
}

// Shares m_format, m_color and m_background with buildQrSettings. Only one of the two runs for a
// panel, so refresh can fill these members without asking which section created them.
void ElementPanel::buildBarcodeSettings()
{
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.barcode_settings", u"Barcode settings"), "barcodeSection");
    m_format = new QComboBox(this);
    compactCombo(m_format);
    m_format->setObjectName(QStringLiteral("barcodeFormat"));
    m_format->setAccessibleName(text("editor.sidebar.design.barcode_settings", u"Barcode settings"));
    for (const BarcodeFormat& format : barcodeFormatsFor("barcode"))
        m_format->addItem(QString::fromStdString(format.label), QString::fromStdString(format.id));
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        edit(Json{{"barcodeFormat", m_format->itemData(index).toString().toStdString()}});
    });
    body->addWidget(m_format);

    // Edits the same "fontSize" style entry as the size field of a text element. It has its own
    // member because refresh shows a different default when no size is stored: 10 here and 12 for
    // text.
    m_textSize = new NumberEdit(5, 32, 1, this);
    m_textSize->setObjectName(QStringLiteral("barcodeTextSize"));
    m_textSize->setToolTip(QStringLiteral("Text size"));
    // Barcode text size changes are not undo steps.
    connect(m_textSize, &NumberEdit::edited, this, [this](double value, bool) {
        editStyle(Json{{"fontSize", numberJson(value)}}, false);
    });
    m_color = new ColorButton(false, this);
    m_color->setObjectName(QStringLiteral("barColor"));
    m_color->setTexts(QStringLiteral("Bar color"), {}, QStringLiteral("Custom colour"));
    connect(m_color, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"color", value.toStdString()}});
    });
    m_background = new ColorButton(false, this);
    m_background->setObjectName(QStringLiteral("codeBackground"));
    m_background->setTexts(QStringLiteral("Background"), {}, QStringLiteral("Custom colour"));
    connect(m_background, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"backgroundColor", value.toStdString()}});
    });
    body->addWidget(row(this, {fieldLabel(QStringLiteral("Text size"), m_textSize, this), m_textSize, m_color,
                               m_background}));
    m_showText =
        new QCheckBox(text("editor.sidebar.design.show_barcode_text", u"Show text below barcode"), this);
    m_showText->setObjectName(QStringLiteral("showBarcodeText"));
    connect(m_showText, &QCheckBox::toggled, this, [this](bool on) { editStyle(Json{{"showText", on}}); });
    body->addWidget(m_showText);
}

// The format list holds the entries that barcodeFormatsFor returns for "qrcode", and the choice is
// stored under the same "barcodeFormat" key that barcodes use.
void ElementPanel::buildQrSettings()
{
    QVBoxLayout* body = addSection(text("editor.sidebar.design.qr_settings", u"QR settings"), "qrSection");
    m_format = new QComboBox(this);
    compactCombo(m_format);
    m_format->setObjectName(QStringLiteral("barcodeFormat"));
    m_format->setAccessibleName(text("editor.sidebar.design.qr_settings", u"QR settings"));
    for (const BarcodeFormat& format : barcodeFormatsFor("qrcode"))
        m_format->addItem(QString::fromStdString(format.label), QString::fromStdString(format.id));
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        edit(Json{{"barcodeFormat", m_format->itemData(index).toString().toStdString()}});
    });
    m_errorCorrection = new QComboBox(this);
    compactCombo(m_errorCorrection);
    m_errorCorrection->setObjectName(QStringLiteral("qrErrorCorrection"));
    m_errorCorrection->setAccessibleName(QStringLiteral("Error correction"));
    m_errorCorrection->setToolTip(m_errorCorrection->accessibleName());
    // The level is both the visible text and the stored value, so it needs no translation table.
    // refresh selects "M" when the style has no level.
    for (const char* level : kQrErrorLevels)
        m_errorCorrection->addItem(QString::fromLatin1(level), QString::fromLatin1(level));
    connect(m_errorCorrection, &QComboBox::activated, this, [this](int index) {
        editStyle(Json{{"qrErrorCorrection", m_errorCorrection->itemData(index).toString().toStdString()}});
    });
    m_color = new ColorButton(false, this);
    m_color->setObjectName(QStringLiteral("codeColor"));
    m_color->setTexts(text("editor.sidebar.design.color", u"Color"), {}, QStringLiteral("Custom colour"));
    connect(m_color, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"color", value.toStdString()}});
    });
    m_background = new ColorButton(false, this);
    m_background->setObjectName(QStringLiteral("codeBackground"));
    m_background->setTexts(QStringLiteral("Background"), {}, QStringLiteral("Custom colour"));
    connect(m_background, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"backgroundColor", value.toStdString()}});
    });
    body->addWidget(m_format);
    body->addWidget(row(this, {m_errorCorrection, m_color, m_background}));
}

// Fit, radius and opacity are all style entries, so these handlers leave the picture source alone.
// refresh fills the three together once it sees that m_fit exists.
void ElementPanel::buildImageSettings()
{
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.image_settings", u"Image settings"), "imageSection");
    m_fit = new QComboBox(this);
    compactCombo(m_fit);
    m_fit->setObjectName(QStringLiteral("objectFit"));
    m_fit->setAccessibleName(QStringLiteral("Fit"));
    // The visible label comes first and the value written to "objectFit" second; refresh selects
    // by the second.
    m_fit->addItem(QStringLiteral("Contain"), QStringLiteral("contain"));
    m_fit->addItem(QStringLiteral("Cover"), QStringLiteral("cover"));
    connect(m_fit, &QComboBox::activated, this, [this](int index) {
        editStyle(Json{{"objectFit", m_fit->itemData(index).toString().toStdString()}});
    });
    m_radius = new NumberEdit(0, 48, 1, this);
    m_radius->setObjectName(QStringLiteral("imageRadius"));
    m_radius->setToolTip(QStringLiteral("Radius"));
    connect(m_radius, &NumberEdit::edited, this, [this](double value, bool first) {
        editStyle(Json{{"borderRadius", numberJson(value)}}, first);
    });
    m_opacity = new NumberEdit(10, 100, 5, this);
    m_opacity->setObjectName(QStringLiteral("imageOpacity"));
    m_opacity->setToolTip(QStringLiteral("Opacity"));
    // The field works in percent while the style stores a fraction, so an entry of 85 is saved as
    // 0.85. refresh converts back with percentShown.
    connect(m_opacity, &NumberEdit::edited, this, [this](double value, bool first) {
        editStyle(Json{{"opacity", numberJson(value / 100)}}, first);
    });
    // A cleared field or 0 counts as fully opaque.
    connect(m_opacity, &QLineEdit::textEdited, this, [this](const QString& entry) {
        bool ok = false;
        const double value = entry.trimmed().toDouble(&ok);
        // Only entries that are no number or are zero are handled here; opacityEntered decides
        // their value. An entry of "50" is skipped, because the handler above already covers it
        // and stores 0.5.
        if (!ok || value == 0)
            editStyle(Json{{"opacity", numberJson(opacityEntered(entry))}});
    });
    body->addWidget(row(this, {m_fit, fieldLabel(QStringLiteral("Radius"), m_radius, this), m_radius,
                               fieldLabel(QStringLiteral("Opacity"), m_opacity, this), m_opacity}));
}

// Builds the controls for all shape kinds at once, so a change of kind needs no new panel. The
// line direction row is the one part that refresh shows or hides by kind.
void ElementPanel::buildShapeSettings()
{
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.shape_settings", u"Shape settings"), "shapeSection");
    m_shapeKind = new QComboBox(this);
    compactCombo(m_shapeKind);
    m_shapeKind->setObjectName(QStringLiteral("shapeKind"));
    m_shapeKind->setAccessibleName(text("editor.toolbar.add_shape", u"Add shape"));
    for (const ShapeKind& kind : shapeKinds())
        m_shapeKind->addItem(QString::fromStdString(kind.label), QString::fromStdString(kind.kind));
    connect(m_shapeKind, &QComboBox::activated, this, [this](int index) {
        edit(Json{{"shapeKind", m_shapeKind->itemData(index).toString().toStdString()}});
    });
    body->addWidget(m_shapeKind);

    m_horizontal = toggleButton(QStringLiteral("move-horizontal"), QStringLiteral("Horizontal"), this);
    m_vertical = toggleButton(QStringLiteral("move-vertical"), QStringLiteral("Vertical"), this);
    // One loop serves both buttons, and comparing the pointer picks the orientation, which the
    // handler keeps as its own copy. The buttons are not in a button group; refresh checks the one
    // that matches the element's lineOrientation.
    for (QToolButton* button : {m_horizontal, m_vertical}) {
        button->setText(button->accessibleName());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const std::string orientation = button == m_horizontal ? "horizontal" : "vertical";
        connect(button, &QToolButton::clicked, this, [this, orientation] {
            for (const TemplateElement& element : m_services.document.state().design().elements())
                if (element.id() == m_id)
                    edit(lineDirectionChanges(element, orientation));
        });
    }
    // The holder is kept as a member so that refresh can hide the caption and both buttons with a
    // single call.
    m_lineDirection =
        row(this, {new QLabel(QStringLiteral("Line direction"), this), m_horizontal, m_vertical});
    body->addWidget(m_lineDirection);

    // Unlike the other colour buttons of this panel, this one is created with true and gets a text
    // for "Transparent", since a shape may have no fill. refresh shows a missing background as
    // "transparent".
    m_fill = new ColorButton(true, this);
    m_fill->setObjectName(QStringLiteral("shapeFill"));
    m_fill->setTexts(QStringLiteral("Fill"), text("editor.sidebar.design.transparent", u"Transparent"),
                     QStringLiteral("Custom colour"));
    connect(m_fill, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"backgroundColor", value.toStdString()}});
    });
    m_border = new ColorButton(false, this);
    m_border->setObjectName(QStringLiteral("shapeBorder"));
    m_border->setTexts(QStringLiteral("Border"), {}, QStringLiteral("Custom colour"));
    connect(m_border, &ColorButton::chosen, this, [this](const QString& value) {
        editStyle(Json{{"borderColor", value.toStdString()}});
    });
    m_borderWidth = new NumberEdit(0, 12, 1, this);
    m_borderWidth->setObjectName(QStringLiteral("shapeBorderWidth"));
    m_borderWidth->setToolTip(QStringLiteral("Border width"));
    connect(m_borderWidth, &NumberEdit::edited, this, [this](double value, bool first) {
        editStyle(Json{{"borderWidth", numberJson(value)}}, first);
    });
    m_borderRadius = new NumberEdit(0, 48, 1, this);
    m_borderRadius->setObjectName(QStringLiteral("shapeBorderRadius"));
    m_borderRadius->setToolTip(QStringLiteral("Border radius"));
    connect(m_borderRadius, &NumberEdit::edited, this, [this](double value, bool first) {
        editStyle(Json{{"borderRadius", numberJson(value)}}, first);
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Fill"), this), 0, 0);
    grid->addWidget(m_fill, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Border"), this), 0, 2);
    grid->addWidget(m_border, 0, 3);
    grid->addWidget(fieldLabel(QStringLiteral("Border width"), m_borderWidth, this), 1, 0);
    grid->addWidget(m_borderWidth, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Border radius"), m_borderRadius, this), 1, 2);
    grid->addWidget(m_borderRadius, 1, 3);
    // Column 4 holds no widget and takes the spare width, which keeps the four used columns
    // together on the left.
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);

    m_dash = new QComboBox(this);

    compactCombo(m_dash);
    m_dash->setObjectName(QStringLiteral("strokeDash"));
    m_dash->setAccessibleName(QStringLiteral("Line style"));
    // The second argument is what is stored under "strokeDash"; the first can be reworded without
    // affecting saved designs.
    m_dash->addItem(QStringLiteral("Solid line"), QStringLiteral("solid"));
    m_dash->addItem(QStringLiteral("Dashed line"), QStringLiteral("dashed"));
    m_dash->addItem(QStringLiteral("Dotted line"), QStringLiteral("dotted"));
    connect(m_dash, &QComboBox::activated, this, [this](int index) {
        editStyle(Json{{"strokeDash", m_dash->itemData(index).toString().toStdString()}});
    });
    body->addWidget(m_dash);
}

// Builds a row of three horizontal and a row of three vertical choices. The short names such as
// "left" and "middle" are the stored style values, and they also become the accessible names that
// refresh compares with the style. Translating them would therefore break the checked state.
void ElementPanel::buildAlignment()
{
    QVBoxLayout* body = addSection(text("editor.sidebar.design.alignment", u"Alignment"), "alignmentSection");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(text("editor.sidebar.quick_edit.horizontal", u"Horizontal"), this), 0, 0);
    grid->addWidget(new QLabel(text("editor.sidebar.quick_edit.vertical", u"Vertical"), this), 1, 0);
    const std::pair<const char*, const char*> horizontal[] = {
        {"left", "align-left"}, {"center", "align-center"}, {"right", "align-right"}};
    const std::pair<const char*, const char*> vertical[] = {{"top", "align-vertical-justify-start"},
                                                            {"middle", "align-vertical-justify-center"},
                                                            {"bottom", "align-vertical-justify-end"}};
    // Two separate groups keep the directions independent: choosing "top" unchecks "middle" but
    // leaves "left" alone.
    auto* hGroup = new QButtonGroup(this);
    auto* vGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* h = toggleButton(QLatin1String(horizontal[i].second), QLatin1String(horizontal[i].first), this);
        h->setObjectName(QStringLiteral("textAlign_") + QLatin1String(horizontal[i].first));
        const std::string hValue = horizontal[i].first;
        connect(h, &QToolButton::clicked, this, [this, hValue] { editStyle(Json{{"textAlign", hValue}}); });
        hGroup->addButton(h);
        // Column 0 holds the row's caption, so the three buttons take columns 1 to 3 and column 4
        // is left to absorb the spare width.
        grid->addWidget(h, 0, i + 1);
        m_hAlign << h;
        auto* v = toggleButton(QLatin1String(vertical[i].second), QLatin1String(vertical[i].first), this);
        v->setObjectName(QStringLiteral("verticalAlign_") + QLatin1String(vertical[i].first));
        const std::string vValue = vertical[i].first;
        connect(v, &QToolButton::clicked, this, [this, vValue] {
            editStyle(Json{{"verticalAlign", vValue}});
        });
        vGroup->addButton(v);
        grid->addWidget(v, 1, i + 1);
        // Both lists grow together in this loop, and refresh depends on their equal length, as it
        // walks them with one index.
        m_vAlign << v;
    }
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);
}

// Geometry is stored as a fraction of the label and edited in percent: an entry of 25 for X is
// saved as 0.25. The order X, Y, W, H is shared by the letters, the keys, m_geometry and the
// arrays in refresh, so a change to one has to be made in all of them.
void ElementPanel::buildPositionSize()
{
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.position_size", u"Position & size"), "positionSection");
    auto* grid = new QGridLayout;
    const char* letters[] = {"X", "Y", "W", "H"};
    const char* keys[] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        // The first argument is 0 for the two positions and 1 for the two sizes.
        auto* field = new NumberEdit(i < 2 ? 0 : 1, 100, 1, this);
        field->setObjectName(QStringLiteral("geometry_") + QLatin1String(keys[i]));
        const std::string key = keys[i];
        connect(field, &NumberEdit::edited, this, [this, key](double percent, bool first) {
            edit(Json{{key, numberJson(percent / 100)}}, first);
        });
        auto* label = fieldLabel(QLatin1String(letters[i]), field, this);
        // Puts two label and field pairs in each row. For H, i = 3 gives row 1, the label in
        // column 2 and the field in column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
        m_geometry[std::size_t(i)] = field;
    }
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 4);
    grid->setColumnStretch(5, 1);
    body->addLayout(grid);
}

// Copies the element's current values into the widgets that this panel's type has. It must not be
// taken for user input, which is why handlers on signals that also fire for programmatic changes
// need a guard.
void ElementPanel::refresh()
{
    const Template& design = m_services.document.state().design();
    std::optional<TemplateElement> found;
    for (const TemplateElement& element : design.elements())
        if (element.id() == m_id)
            found = element;
    // The element can be gone already, for instance while a deletion is being processed. The
    // widgets then keep their last values.
    if (!found)
        return;
    const TemplateElement& element = *found;
    const ElementStyle style = element.style();
    const QString typeName = QString::fromStdString(element.type()).toUpper();
    m_title->setText(formatMessage(text("editor.sidebar.design.props", u"{type} Properties"),
                                   m_services.locale.locale(), {{QStringLiteral("type"), typeName}}));
    m_caption->setText(QString::fromStdString(
        elementCaption(element, text("editor.sidebar.fields.types.image", u"Image").toStdString())));

    const auto field = element.field();
    // The list is rebuilt on each refresh, since the columns may have changed. Clearing it loses
    // the current entry, so the selection has to be restored after the last item is added.
    if (m_binding) {
        m_binding->clear();
        m_binding->addItem(text("editor.sidebar.design.fixed_content", u"Fixed content"), QString());
        const ProductList& rows = m_services.document.state().products();
        for (const std::string& column :
             bindableColumns(rows, design, qlocaleFor(m_services.locale.locale())))
            m_binding->addItem(QString::fromStdString(column), QString::fromStdString(column));
        setCurrentData(m_binding, field ? QString::fromStdString(*field) : QString());
    }
    for (int i = 0; i < m_displayAs.size(); ++i)
        m_displayAs[i]->setChecked(displayTypes()[std::size_t(i)] == element.type());
    // An empty field name counts as not bound. While bound, the content editors below are emptied
    // and disabled, because the value comes from the column and not from the element.
    const bool bound = field && !field->empty();
    if (m_src) {
        // Typing changes the design, and that change leads back here through DesignTab. Leaving a
        // focused editor's text alone keeps the cursor and the unfinished entry in place; the two
        // editors below do the same.
        if (!m_src->hasFocus())
            m_src->setText(bound ? QString()
                                 : QString::fromStdString(element.src().value_or(element.staticText())));
        m_src->setEnabled(!bound);
    }
    if (m_text) {
        if (!m_text->hasFocus())
            m_text->setPlainText(bound ? QString() : QString::fromStdString(element.staticText()));
        m_text->setEnabled(!bound);
    }
    if (m_codeText) {
        if (!m_codeText->hasFocus())
            m_codeText->setText(bound ? QString() : QString::fromStdString(element.staticText()));
        m_codeText->setEnabled(!bound);
    }
    if (m_font) {
        // The stored family is first mapped to one of the offered choices, and that choice's name
        // is then searched for in the list.
        m_font->setCurrentIndex(
            m_font->findText(QString::fromStdString(fontChoiceFor(style.fontFamily()).name)));
        m_fontSize->showValue(style.fontSize().value_or(12));
        for (std::size_t i = 0; i < m_styleToggles.size(); ++i)
            m_styleToggles[i]->setChecked(textStyleActive(style, TextStyleToggle(i)));
    }
    // When the stored format cannot be resolved for this element type, the combo shows the type's
    // default: "qrcode" for QR elements and "code128" for barcodes.
    if (m_format)
        setCurrentData(m_format,
                       QString::fromStdString(resolveSymbology(element.type(), element.barcodeFormat())
                                                  .value_or(m_type == "qrcode" ? "qrcode" : "code128")));
    if (m_color)
        m_color->setValue(QString::fromStdString(style.color()));
    // A missing background is shown as white for codes, whereas the shape section below shows it
    // as transparent.
    if (m_background)
        m_background->setValue(QString::fromStdString(style.backgroundColor().value_or("#ffffff")));
    if (m_textSize)
        m_textSize->showValue(style.fontSize().value_or(10));
    if (m_showText)
        m_showText->setChecked(style.showText());
    if (m_errorCorrection)
        setCurrentData(m_errorCorrection, QString::fromStdString(style.qrErrorCorrection().value_or("M")));
    if (m_fit) {
        setCurrentData(m_fit, QString::fromStdString(style.objectFit()));
        m_radius->showValue(style.borderRadius());
        m_opacity->showValue(percentShown(style.opacity()));
    }
    if (m_shapeKind) {
        setCurrentData(m_shapeKind, QString::fromStdString(element.shapeKind()));
        const bool line = element.shapeKind() == "line";
        // The direction applies to lines only, so the row disappears as soon as another shape kind
        // is chosen.
        m_lineDirection->setVisible(line);
        m_horizontal->setChecked(element.lineOrientation() == "horizontal");
        m_vertical->setChecked(element.lineOrientation() == "vertical");
        const std::string fill = style.backgroundColor().value_or("transparent");
        m_fill->setValue(QString::fromStdString(fill));
        m_border->setValue(QString::fromStdString(style.borderColor()));
        m_borderWidth->showValue(style.borderWidth());
        m_borderRadius->showValue(style.borderRadius());
        setCurrentData(m_dash, QString::fromStdString(style.strokeDash()));
    }
    // For shapes and images the alignment section was not built, so the lists are empty and the
    // loop does nothing.
    for (int i = 0; i < m_hAlign.size(); ++i) {
        m_hAlign[i]->setChecked(m_hAlign[i]->accessibleName().toStdString() == style.textAlign());
        m_vAlign[i]->setChecked(m_vAlign[i]->accessibleName().toStdString() == style.verticalAlign());
    }
    const double fractions[] = {element.x(), element.y(), element.w(), element.h()};
    // Holds the label side that belongs to each fraction: X and W go with the width, Y and H with
    // the height. On a label 80 wide, an X of 0.25 is passed to the tooltip as 0.25 and 80, so it
    // can state the position as a length too.
    const double lengths[] = {design.width(), design.height(), design.width(), design.height()};
    const char* letters[] = {"X", "Y", "W", "H"};
    for (std::size_t i = 0; i < m_geometry.size(); ++i) {
        m_geometry[i]->showValue(percentShown(fractions[i]));
        m_geometry[i]->setToolTip(positionTooltip(QLatin1String(letters[i]), fractions[i], lengths[i]));
    }
}

} // namespace tagsmith::ui
