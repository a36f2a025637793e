/*
 * Builds the sidebar controls that style the selected elements: text, alignment, barcodes and QR
 * codes, pictures and shapes. Each constructor creates its controls and connects them to edits of
 * the design, and leaves them without the elements' values; refresh reads those from the elements
 * and fills the controls in. A value the elements share is shown, while differing values leave a
 * control empty, unchecked or half checked. Selects, buttons and check boxes are connected through
 * activated and clicked, which Qt does not send when code sets a value, so a refresh of these
 * starts no new edit.
 */
#include "ui/sidebar/style_sections.h"

#include "editor/element_properties.h"
#include "render/barcode_formats.h"
#include "render/label_fonts.h"
#include "render/shapes.h"
#include "ui/sidebar/property_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// Carries "no shared value" through the conversion as none. An empty string that the elements do
// share stays a value, so callers can still tell the two apart.
std::optional<QString> sharedText(const std::optional<std::string>& value)
{
    return value ? std::optional(QString::fromStdString(*value)) : std::nullopt;
}

// None means the elements differ and empties the field; a shared 0 is a value like any other and
// is shown.
void showNumber(NumberEdit* field, const std::optional<double>& value)
{
    if (value)
        field->showValue(*value);
    else
        field->showMixed();
}

// Callers that pass false for allowTransparent give an empty transparentText, since such a button
// has no transparent swatch to name.
ColorButton* colorButton(bool allowTransparent, const char* objectName, const QString& title,
                         const QString& transparentText, const QString& customText, QWidget* parent)
{
    auto* button = new ColorButton(allowTransparent, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setTexts(title, transparentText, customText);
    return button;
}

} // namespace

// The ids are moved into the base class, so the parameter must not be used in the body. The same
// holds for the other sections' constructors.
TextAppearanceSection::TextAppearanceSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("textAppearanceSection"));
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.text_appearance", u"Text appearance"), "textAppearanceBody");
    // Has to come before the list is filled, because each entry below is given its own typeface
    // and the bundled ones must be known by then.
    registerBundledFonts();
    m_font = new QComboBox(this);
    compactCombo(m_font);
    m_font->setObjectName(QStringLiteral("fontFamily"));
    m_font->setAccessibleName(text("editor.sidebar.design.font_family", u"Font Family"));
    m_font->setToolTip(m_font->accessibleName());
    // An entry shows the choice's name and carries its value as data. The edit writes the value,
    // while refresh finds the entry by name.
    for (const FontChoice& choice : fontChoices()) {
        m_font->addItem(QString::fromStdString(choice.name), QString::fromStdString(choice.value));
        // The family used for drawing is looked up and may differ from the name shown. The entry
        // is one point larger than the select's own font, so 9 becomes 10.
        QFont face(drawingFamilyFor(choice.name));
        face.setPointSizeF(m_font->font().pointSizeF() + 1);
        m_font->setItemData(m_font->count() - 1, face, Qt::FontRole);
    }
    // With currentIndexChanged instead of activated, the setCurrentIndex in refresh would be
    // written back to the elements as an edit. Choosing the entry that is already current also
    // sends activated.
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        editStyle(StyleField::FontFamily, m_font->itemData(index).toString().toStdString());
    });
    body->addWidget(m_font);

    m_fontSize = new NumberEdit(5, 96, 1, this);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    // The flag is passed on so that one stretch of typing can become one undo step. Typing 60
    // reports 6 as the first change and then 60 as its continuation; typing 24 reports just 24,
    // because 2 is below the minimum of 5 and is held back.
    connect(m_fontSize, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::FontSize, value, first); });
    m_color = colorButton(false, "textColor", text("editor.sidebar.design.color", u"Color"), {},
                          text("editor.style_labels.custom_colour", u"Custom colour"), this);
    connect(m_color, &ColorButton::chosen, this,
            [this](const QString& value) { editStyle(StyleField::Color, value.toStdString()); });

    // Icon first, then the name used for accessibility and for the object name, as in
    // "style_line-through". The position is cast to TextStyleToggle below, so the rows must stay
    // in the order of that enum.
    const std::pair<QString, QString> toggles[] = {
        {QStringLiteral("bold"), QStringLiteral("bold")},
        {QStringLiteral("italic"), QStringLiteral("italic")},
        {QStringLiteral("underline"), QStringLiteral("underline")},
        {QStringLiteral("strikethrough"), QStringLiteral("line-through")}};
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    // labelFor takes the field as its buddy, so the field has to be created before its caption.
    line->addWidget(labelFor(text("editor.sidebar.design.font_size", u"Font Size"), m_fontSize, this));
    line->addWidget(m_fontSize);
    line->addWidget(m_color);
    line->addSpacing(8);
    for (std::size_t i = 0; i < m_toggles.size(); ++i) {
        auto* button = sidebarToggle(toggles[i].first, toggles[i].second, this);
        button->setObjectName(QStringLiteral("style_") + toggles[i].second);
        const auto toggle = TextStyleToggle(i);
        // The button's new checked state is not passed on. withTextStyleToggled receives the
        // design, the ids and the toggle, and the outcome for a mixed selection is decided there
        // and not by what the button showed.
        connect(button, &QToolButton::clicked, this, [this, toggle] {
            edit(EditStep::ChangeStyle, [toggle](const Template& design, const ElementIds& ids) {
                return withTextStyleToggled(design, ids, toggle);
            });
        });
        m_toggles[i] = button;
        line->addWidget(button);
    }
    line->addStretch(1);
    body->addLayout(line);
}

// Defaults are filled in before the elements are compared, so an element that leaves a value out
// counts as equal to one that states the default.
void TextAppearanceSection::refresh()
{
    // Compares the font choices and not the stored strings, so two different family strings that
    // lead to the same choice count as shared.
    const auto family =
        shared([](const TemplateElement& e) { return fontChoiceFor(e.style().fontFamily()).name; });
    // Index -1 leaves the select without an entry. It results from differing fonts and also from a
    // name the list lacks, for which findText returns -1.
    m_font->setCurrentIndex(family ? m_font->findText(QString::fromStdString(*family)) : -1);
    // A missing size counts as 12: one element without a size and one with 12 show 12, while 12
    // and 14 empty the field.
    showNumber(m_fontSize,
               shared([](const TemplateElement& e) { return e.style().fontSize().value_or(12); }));
    // An empty value stands for differing colours, which the swatch shows as a dash.
    m_color->setValue(
        sharedText(shared([](const TemplateElement& e) { return e.style().color(); })).value_or(QString()));
    for (std::size_t i = 0; i < m_toggles.size(); ++i) {
        const auto toggle = TextStyleToggle(i);
        // A style that just some of the elements have shows as unchecked.
        m_toggles[i]->setChecked(shared([toggle](const TemplateElement& e) {
                                     return textStyleActive(e.style(), toggle);
                                 }).value_or(false));
    }
}

// Builds two rows of three buttons, one exclusive group for each, so that a choice across does not
// undo the choice down.
AlignmentSection::AlignmentSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("alignmentSection"));
    QVBoxLayout* body = addSection(text("editor.sidebar.design.alignment", u"Alignment"), "alignmentBody");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(text("editor.sidebar.quick_edit.horizontal", u"Horizontal"), this), 0, 0);
    grid->addWidget(new QLabel(text("editor.sidebar.quick_edit.vertical", u"Vertical"), this), 1, 0);
    // The first string is the value written to the style, the accessible name and the end of the
    // object name; the second is the icon. refresh compares the accessible name with the style's
    // value, so these names must stay untranslated.
    const std::pair<const char*, const char*> horizontal[] = {
        {"left", "align-left"}, {"center", "align-center"}, {"right", "align-right"}};
    const std::pair<const char*, const char*> vertical[] = {{"top", "align-vertical-justify-start"},
                                                            {"middle", "align-vertical-justify-center"},
                                                            {"bottom", "align-vertical-justify-end"}};
    auto* hGroup = new QButtonGroup(this);
    auto* vGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* h =
            sidebarToggle(QLatin1String(horizontal[i].second), QLatin1String(horizontal[i].first), this);
        h->setObjectName(QStringLiteral("textAlign_") + QLatin1String(horizontal[i].first));
        // Copied into a string that the lambda owns, because the click comes long after the loop
        // has ended.
        const std::string hValue = horizontal[i].first;
        connect(h, &QToolButton::clicked, this, [this, hValue] { editStyle(StyleField::TextAlign, hValue); });
        hGroup->addButton(h);
        grid->addWidget(h, 0, i + 1);
        // refresh walks these lists and reaches the button group through the first entry, so they
        // must not be empty.
        m_horizontal << h;
        auto* v = sidebarToggle(QLatin1String(vertical[i].second), QLatin1String(vertical[i].first), this);
        v->setObjectName(QStringLiteral("verticalAlign_") + QLatin1String(vertical[i].first));
        const std::string vValue = vertical[i].first;
        connect(v, &QToolButton::clicked, this,
                [this, vValue] { editStyle(StyleField::VerticalAlign, vValue); });
        vGroup->addButton(v);
        grid->addWidget(v, 1, i + 1);
        m_vertical << v;
    }
    // Column 0 holds the captions and 1 to 3 the buttons; the empty column 4 takes the spare width
    // and keeps the buttons together at the left.
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);
}

void AlignmentSection::refresh()
{
    const auto across = shared([](const TemplateElement& e) { return e.style().textAlign(); });
    const auto down = shared([](const TemplateElement& e) { return e.style().verticalAlign(); });
    // A button group keeps one button checked; elements that differ show none.
    for (const QList<QToolButton*>* buttons : {&m_horizontal, &m_vertical}) {
        const auto& value = buttons == &m_horizontal ? across : down;
        // Must come before the buttons are set, since an exclusive group refuses to uncheck its
        // checked button. With left shown and then a left and a right element selected,
        // exclusivity goes off and all three can be unchecked. Once the elements agree again it
        // comes back on, and checking the matching button unchecks the old one.
        if (QButtonGroup* group = buttons->front()->group())
            group->setExclusive(value.has_value());
        // The value is tested first, so it is not read when the elements differ.
        for (QToolButton* button : *buttons)
            button->setChecked(value && button->accessibleName().toStdString() == *value);
    }
}

// The type "barcode" builds the controls for linear codes; any other type builds those for QR
// codes. Text size and the show-text box exist just for the first, error correction just for the
// second. refresh tests these pointers before use, so the ones not built have to be null.
CodeSection::CodeSection(EditorServices services, ElementIds ids, const std::string& type, QWidget* parent)
    : ElementSection(services, std::move(ids), parent), m_type(type)
{
    const bool linear = type == "barcode";
    setObjectName(linear ? QStringLiteral("barcodeSection") : QStringLiteral("qrSection"));
    const QString title = linear ? text("editor.sidebar.design.barcode_settings", u"Barcode settings")
                                 : text("editor.sidebar.design.qr_settings", u"QR settings");
    QVBoxLayout* body = addSection(title, linear ? "barcodeBody" : "qrBody");
    m_format = new QComboBox(this);
    compactCombo(m_format);
    m_format->setObjectName(QStringLiteral("barcodeFormat"));
    m_format->setAccessibleName(title);
    // The label is what the user sees, the id is what goes into the design and what refresh looks
    // for.
    for (const BarcodeFormat& format : barcodeFormatsFor(type))
        m_format->addItem(QString::fromStdString(format.label), QString::fromStdString(format.id));
    connect(m_format, &QComboBox::activated, this, [this](int index) {
        const std::string format = m_format->itemData(index).toString().toStdString();
        // Takes the format by reference to a local variable, so edit has to call this function
        // before it returns and must not keep it.
        edit(EditStep::ChangeFormat, [&](const Template& design, const ElementIds& ids) {
            return withBarcodeFormat(design, ids, format);
        });
    });
    body->addWidget(m_format);
    // The colour buttons belong to both kinds of code but are created without a place; each branch
    // below puts them in its own row.
    m_color = colorButton(false, linear ? "barColor" : "codeColor",
                          linear ? text("editor.style_labels.bar_color", u"Bar color")
                                 : text("editor.sidebar.design.color", u"Color"),
                          {}, text("editor.style_labels.custom_colour", u"Custom colour"), this);
    connect(m_color, &ColorButton::chosen, this,
            [this](const QString& value) { editStyle(StyleField::Color, value.toStdString()); });
    m_background = colorButton(false, "codeBackground", text("editor.style_labels.background", u"Background"),
                               {}, text("editor.style_labels.custom_colour", u"Custom colour"), this);
    connect(m_background, &ColorButton::chosen, this,
            [this](const QString& value) { editStyle(StyleField::BackgroundColor, value.toStdString()); });
    // The check before printing warns of a value printed twice (serial numbers, tickets).
    m_unique = new QCheckBox(text("preflight.unique", u"Unique in the print run"), this);
    m_unique->setObjectName(QStringLiteral("uniqueValues"));
    m_unique->setToolTip(text("preflight.unique_tooltip",
                              u"The check warns when two labels of one print run show the same value"));
    // For elements that differ the box is half checked, and Qt's next state after that is checked.
    // The first click therefore sends true and sets the mark on each selected element, rather than
    // reversing them one by one.
    connect(m_unique, &QCheckBox::clicked, this, [this](bool on) {
        edit(EditStep::Change, [on](const Template& design, const ElementIds& ids) {
            return withUniqueValues(design, ids, on);
        });
    });
    if (linear) {
        m_textSize = new NumberEdit(5, 32, 1, this);
        m_textSize->setObjectName(QStringLiteral("barcodeTextSize"));
        m_textSize->setToolTip(text("editor.style_labels.text_size", u"Text size"));
        // Bar codes and text elements keep their size in the same style field, but the range here
        // ends at 32 instead of 96.
        connect(m_textSize, &NumberEdit::edited, this,
                [this](double value, bool first) { editStyleField(StyleField::FontSize, value, first); });
        body->addWidget(
            widgetRow(this, {labelFor(text("editor.style_labels.text_size", u"Text size"), m_textSize, this),
                             m_textSize, m_color, m_background}));
        m_showText =
            new QCheckBox(text("editor.sidebar.design.show_barcode_text", u"Show text below barcode"), this);
        m_showText->setObjectName(QStringLiteral("showBarcodeText"));
        connect(m_showText, &QCheckBox::clicked, this,
                [this](bool on) { editStyle(StyleField::ShowText, on); });
        body->addWidget(m_showText);
        body->addWidget(m_unique);
        // Leaves before the QR part, so a linear code never gets an error correction select.
        return;
    }
    m_errorCorrection = new QComboBox(this);
    compactCombo(m_errorCorrection);
    m_errorCorrection->setObjectName(QStringLiteral("qrErrorCorrection"));
    m_errorCorrection->setAccessibleName(text("editor.style_labels.error_correction", u"Error correction"));
    m_errorCorrection->setToolTip(m_errorCorrection->accessibleName());
    // The level is both the text and the data, so it reads the same in each language.
    for (const char* level : kQrErrorLevels)
        m_errorCorrection->addItem(QString::fromLatin1(level), QString::fromLatin1(level));
    connect(m_errorCorrection, &QComboBox::activated, this, [this](int index) {
        editStyle(StyleField::QrErrorCorrection, m_errorCorrection->itemData(index).toString().toStdString());
    });
    body->addWidget(widgetRow(this, {m_errorCorrection, m_color, m_background}));
    body->addWidget(m_unique);
}

void CodeSection::refresh()
{
    // Stands in when an element's stored format cannot be resolved for its type, so the select
    // still has an entry to show.
    const std::string fallback = m_type == "qrcode" ? "qrcode" : "code128";
    // Formats are compared after they are resolved. A barcode whose format cannot be resolved and
    // one set to code128 therefore count as sharing code128.
    selectData(m_format, sharedText(shared([&](const TemplateElement& e) {
                   return resolveSymbology(e.type(), e.barcodeFormat()).value_or(fallback);
               })));
    m_color->setValue(
        sharedText(shared([](const TemplateElement& e) { return e.style().color(); })).value_or(QString()));
    // A code without a background counts as white. An element with none and one with "#ffffff"
    // show white together and not the dash for differing colours.
    m_background->setValue(sharedText(shared([](const TemplateElement& e) {
                               return e.style().backgroundColor().value_or("#ffffff");
                           })).value_or(QString()));
    // Present for linear codes alone. A missing size counts as 10 here, where the text section
    // takes 12.
    if (m_textSize)
        showNumber(m_textSize,
                   shared([](const TemplateElement& e) { return e.style().fontSize().value_or(10); }));
    if (m_showText) {
        const auto shown = shared([](const TemplateElement& e) { return e.style().showText(); });
        // The third state is allowed just while the elements differ. Otherwise it is switched off,
        // so that clicks go between on and off without passing through the half checked state.
        m_showText->setTristate(!shown);
        m_showText->setCheckState(!shown ? Qt::PartiallyChecked : *shown ? Qt::Checked : Qt::Unchecked);
    }
    // Read from the element's own JSON and not from its style; an element without the entry counts
    // as not unique.
    const auto unique = shared([](const TemplateElement& e) { return boolOr(e.json, "unique", false); });
    m_unique->setTristate(!unique);
    m_unique->setCheckState(!unique ? Qt::PartiallyChecked : *unique ? Qt::Checked : Qt::Unchecked);
    // An element that names no level counts as M, so it agrees with one that states M.
    if (m_errorCorrection)
        selectData(m_errorCorrection, sharedText(shared([](const TemplateElement& e) {
                       return e.style().qrErrorCorrection().value_or("M");
                   })));
}

PictureSection::PictureSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("imageSection"));
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.image_settings", u"Image settings"), "imageBody");
    m_fit = new QComboBox(this);
    compactCombo(m_fit);
    m_fit->setObjectName(QStringLiteral("objectFit"));
    m_fit->setAccessibleName(text("editor.style_labels.fit", u"Fit"));
    // The translated word is for display. The untranslated data is what goes into the style and
    // what refresh selects by.
    m_fit->addItem(text("editor.style_labels.contain", u"Contain"), QStringLiteral("contain"));
    m_fit->addItem(text("editor.style_labels.cover", u"Cover"), QStringLiteral("cover"));
    connect(m_fit, &QComboBox::activated, this, [this](int index) {
        editStyle(StyleField::ObjectFit, m_fit->itemData(index).toString().toStdString());
    });
    m_radius = new NumberEdit(0, 48, 1, this);
    m_radius->setObjectName(QStringLiteral("imageRadius"));
    m_radius->setToolTip(text("editor.style_labels.radius", u"Radius"));
    connect(m_radius, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::BorderRadius, value, first); });
    // The field works in percent from 10 to 100, and Up and Down move it by 5. The style holds a
    // fraction, so the two connections below and refresh each have to convert.
    m_opacity = new NumberEdit(10, 100, 5, this);
    m_opacity->setObjectName(QStringLiteral("imageOpacity"));
    m_opacity->setToolTip(text("editor.style_labels.opacity", u"Opacity"));
    // An entry of 45 is stored as 0.45. While 50 is being typed, the 5 is below the minimum and is
    // held back, so the picture does not turn faint for a moment.
    connect(m_opacity, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::Opacity, value / 100, first); });
    // A cleared field or 0 counts as fully opaque.
    connect(m_opacity, &QLineEdit::textEdited, this, [this](const QString& entry) {
        bool ok = false;
        const double value = entry.trimmed().toDouble(&ok);
        // A number other than 0 is left to the edited signal above, which keeps one keystroke from
        // being written twice.
        if (!ok || value == 0)
            editStyle(StyleField::Opacity, opacityEntered(entry));
    });
    body->addWidget(widgetRow(
        this, {m_fit, labelFor(text("editor.style_labels.radius", u"Radius"), m_radius, this), m_radius,
               labelFor(text("editor.style_labels.opacity", u"Opacity"), m_opacity, this), m_opacity}));
}

void PictureSection::refresh()
{
    selectData(m_fit, sharedText(shared([](const TemplateElement& e) { return e.style().objectFit(); })));
    showNumber(m_radius, shared([](const TemplateElement& e) { return e.style().borderRadius(); }));
    // Compares the percentages as shown and not the stored fractions, so the field is emptied just
    // when the elements would show different numbers.
    const auto opacity = shared([](const TemplateElement& e) { return percentShown(e.style().opacity()); });
    // showNumber expects an optional double, so a shared percentage is converted and none is
    // passed on as none.
    showNumber(m_opacity, opacity ? std::optional(double(*opacity)) : std::nullopt);
}

// Builds the controls for lines and closed shapes alike; refresh hides the direction row unless it
// applies.
ShapeSection::ShapeSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("shapeSection"));
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.shape_settings", u"Shape settings"), "shapeBody");
    m_kind = new QComboBox(this);
    compactCombo(m_kind);
    m_kind->setObjectName(QStringLiteral("shapeKind"));
    m_kind->setAccessibleName(text("editor.toolbar.add_shape", u"Add shape"));
    for (const ShapeKind& kind : shapeKinds())
        m_kind->addItem(QString::fromStdString(kind.label), QString::fromStdString(kind.kind));
    connect(m_kind, &QComboBox::activated, this, [this](int index) {
        const std::string kind = m_kind->itemData(index).toString().toStdString();
        // As with the barcode format, the kind is captured by reference, so the function must run
        // within the call to edit.
        edit(EditStep::ChangeShape,
             [&](const Template& design, const ElementIds& ids) { return withShapeKind(design, ids, kind); });
    });
    body->addWidget(m_kind);

    m_horizontal = sidebarToggle(QStringLiteral("move-horizontal"),
                                 text("editor.style_labels.horizontal", u"Horizontal"), this);
    m_vertical = sidebarToggle(QStringLiteral("move-vertical"),
                               text("editor.style_labels.vertical", u"Vertical"), this);
    // The caption is taken from the translated accessible name, while the orientation written to
    // the design is a fixed word. The two must be kept apart, or the stored value would depend on
    // the interface language.
    for (QToolButton* button : {m_horizontal, m_vertical}) {
        button->setText(button->accessibleName());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const std::string orientation = button == m_horizontal ? "horizontal" : "vertical";
        // The two buttons are in no group, so a click does not uncheck the other one. refresh sets
        // both marks from the elements' orientation.
        connect(button, &QToolButton::clicked, this, [this, orientation] {
            edit(EditStep::LineDirection, [&](const Template& design, const ElementIds& ids) {
                return withLineOrientation(design, ids, orientation);
            });
        });
    }
    // The caption and both buttons share one parent widget, which lets refresh show or hide them
    // with a single call.
    m_lineDirection =
        widgetRow(this, {new QLabel(text("editor.style_labels.line_direction", u"Line direction"), this),
                         m_horizontal, m_vertical});
    body->addWidget(m_lineDirection);

    // The one colour button in these sections that offers transparent, because a shape may have no
    // fill.
    m_fill = colorButton(true, "shapeFill", text("editor.style_labels.fill", u"Fill"),
                         text("editor.sidebar.design.transparent", u"Transparent"),
                         text("editor.style_labels.custom_colour", u"Custom colour"), this);
    connect(m_fill, &ColorButton::chosen, this,
            [this](const QString& value) { editStyle(StyleField::BackgroundColor, value.toStdString()); });
    m_border = colorButton(false, "shapeBorder", text("editor.style_labels.border", u"Border"), {},
                           text("editor.style_labels.custom_colour", u"Custom colour"), this);
    connect(m_border, &ColorButton::chosen, this,
            [this](const QString& value) { editStyle(StyleField::BorderColor, value.toStdString()); });
    // The range starts at 0, so a border can be taken away by its width; the border colour has no
    // transparent choice for this.
    m_borderWidth = new NumberEdit(0, 12, 1, this);
    m_borderWidth->setObjectName(QStringLiteral("shapeBorderWidth"));
    m_borderWidth->setToolTip(text("editor.style_labels.border_width", u"Border width"));
    connect(m_borderWidth, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::BorderWidth, value, first); });
    m_borderRadius = new NumberEdit(0, 48, 1, this);
    m_borderRadius->setObjectName(QStringLiteral("shapeBorderRadius"));
    m_borderRadius->setToolTip(text("editor.style_labels.border_radius", u"Border radius"));
    connect(m_borderRadius, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::BorderRadius, value, first); });
    // Two pairs of caption and field to a row, in columns 0 to 3. The empty column 4 takes the
    // spare width.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(text("editor.style_labels.fill", u"Fill"), this), 0, 0);
    grid->addWidget(m_fill, 0, 1);
    grid->addWidget(new QLabel(text("editor.style_labels.border", u"Border"), this), 0, 2);
    grid->addWidget(m_border, 0, 3);
    grid->addWidget(labelFor(text("editor.style_labels.border_width", u"Border width"), m_borderWidth, this),
                    1, 0);
    grid->addWidget(m_borderWidth, 1, 1);
    grid->addWidget(
        labelFor(text("editor.style_labels.border_radius", u"Border radius"), m_borderRadius, this), 1, 2);
    grid->addWidget(m_borderRadius, 1, 3);
    grid->setColumnStretch(4, 1);
    body->addLayout(grid);

    m_dash = new QComboBox(this);
    compactCombo(m_dash);
    m_dash->setObjectName(QStringLiteral("strokeDash"));
    m_dash->setAccessibleName(text("editor.style_labels.line_style", u"Line style"));
    // As with the picture's fit, the stored word is the data and stays the same whatever language
    // the entry is shown in.
    m_dash->addItem(text("editor.style_labels.solid_line", u"Solid line"), QStringLiteral("solid"));
    m_dash->addItem(text("editor.style_labels.dashed_line", u"Dashed line"), QStringLiteral("dashed"));
    m_dash->addItem(text("editor.style_labels.dotted_line", u"Dotted line"), QStringLiteral("dotted"));
    connect(m_dash, &QComboBox::activated, this, [this](int index) {
        editStyle(StyleField::StrokeDash, m_dash->itemData(index).toString().toStdString());
    });
    body->addWidget(m_dash);
}

// Reads each value from the elements again, including the kind, so the direction row follows a
// change of shape.
void ShapeSection::refresh()
{
    selectData(m_kind, sharedText(shared([](const TemplateElement& e) { return e.shapeKind(); })));
    const auto orientation = shared([](const TemplateElement& e) { return e.lineOrientation(); });
    // True just when the selected elements are all lines. A line and a rectangle give differing
    // answers, so there is no shared value and the row stays hidden.
    const bool lines =
        shared([](const TemplateElement& e) { return e.shapeKind() == "line"; }).value_or(false);
    m_lineDirection->setVisible(lines);
    // An optional without a value is unequal to a word, so neither button is checked when the
    // elements' directions differ.
    m_horizontal->setChecked(orientation == "horizontal");
    m_vertical->setChecked(orientation == "vertical");
    // A missing fill counts as transparent here, unlike the background of a code, which counts as
    // white. An element without a fill and one set to "transparent" therefore show the same
    // crossed-out swatch.
    m_fill->setValue(sharedText(shared([](const TemplateElement& e) {
                         return e.style().backgroundColor().value_or("transparent");
                     })).value_or(QString()));
    m_border->setValue(sharedText(shared([](const TemplateElement& e) {
                           return e.style().borderColor();
                       })).value_or(QString()));
    showNumber(m_borderWidth, shared([](const TemplateElement& e) { return e.style().borderWidth(); }));
    showNumber(m_borderRadius, shared([](const TemplateElement& e) { return e.style().borderRadius(); }));
    selectData(m_dash, sharedText(shared([](const TemplateElement& e) { return e.style().strokeDash(); })));
}

} // namespace tagsmith::ui
