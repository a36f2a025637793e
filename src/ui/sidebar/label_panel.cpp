/*
 * Shows the design's size and background and turns each field's signal into an edited copy of the
 * design, handed to applyFieldEdit() with its undo step kind. Background fields always edit the
 * current design, while size edits start from a design kept in m_stretchBase for a whole stretch
 * of typing. refresh() goes the other way and fills the fields from the document and the session.
 * The "scale content" switch belongs to the session, not to the design, and is read at the moment
 * of a size edit.
 */
#include "ui/sidebar/label_panel.h"

#include "editor/element_edits.h"
#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tagsmith::ui {

// Creates every field before the closing showModel(), because refresh() writes to all of them
// without null checks.
LabelPanel::LabelPanel(EditorServices services, QWidget* parent) : PropertyPanel(services, parent)
{
    setObjectName(QStringLiteral("labelPanel"));
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.canvas_props", u"Canvas Properties"), "canvasSection");
    m_width = new NumberEdit(kMinLabelMm, kMaxLabelMm, 0.1, this);
    m_width->setObjectName(QStringLiteral("labelWidth"));
    m_height = new NumberEdit(kMinLabelMm, kMaxLabelMm, 0.1, this);
    m_height->setObjectName(QStringLiteral("labelHeight"));
    const QString widthText = text("editor.sidebar.design.width", u"Width") + QStringLiteral(" (mm)");
    const QString heightText = text("editor.sidebar.design.height", u"Height") + QStringLiteral(" (mm)");
    m_width->setAccessibleName(widthText);
    m_height->setAccessibleName(heightText);
    auto* size = new QGridLayout;
    auto* widthLabel = new QLabel(widthText, this);
    widthLabel->setBuddy(m_width);
    auto* heightLabel = new QLabel(heightText, this);
    heightLabel->setBuddy(m_height);
    size->addWidget(widthLabel, 0, 0);
    size->addWidget(heightLabel, 0, 1);
    size->addWidget(m_width, 1, 0);
    size->addWidget(m_height, 1, 1);
    size->setColumnStretch(2, 1);
    body->addLayout(size);
    // Each size field reports only its own side; the empty optional tells editSize() to take the
    // other side from the current design.
    connect(m_width, &NumberEdit::edited, this,
            [this](double value, bool first) { editSize(value, std::nullopt, first); });
    connect(m_height, &NumberEdit::edited, this,
            [this](double value, bool first) { editSize(std::nullopt, value, first); });
    m_scaleContent = new QCheckBox(text("editor.canvas.scale_content", u"Scale content"), this);
    m_scaleContent->setObjectName(QStringLiteral("scaleContent"));
    m_scaleContent->setToolTip(
        text("editor.canvas.scale_content_tip", u"Font sizes follow the label when its size changes"));
    // toggled also fires when refresh() changes the box with setChecked(); the value then stored
    // is the one just read from the session.
    connect(m_scaleContent, &QCheckBox::toggled, this,
            [this](bool on) { m_services.session.setScaleContentWithLabel(on); });
    body->addWidget(m_scaleContent);

    const QString transparent = text("editor.sidebar.design.transparent", u"Transparent");
    const QString custom = text("editor.style_labels.custom_colour", u"Custom colour");
    // Adds a title above a field and ties the two together: the buddy link for keyboard focus, the
    // accessible name for screen readers. Fields appear in the order of the calls.
    const auto labelled = [this, body](const QString& title, QWidget* field) {
        auto* label = new QLabel(title, this);
        label->setBuddy(field);
        field->setAccessibleName(title);
        body->addSpacing(4);
        body->addWidget(label);
        body->addWidget(field);
    };
    m_background = new ColorSwatches(true, this);
    m_background->setObjectName(QStringLiteral("labelBackground"));
    m_background->setTexts(transparent, custom);
    labelled(text("editor.sidebar.design.bg_color", u"Background Color"), m_background);
    // A colour is picked in one go, so firstOfStretch keeps its default of true and each choice
    // counts as the start of a new stretch.
    connect(m_background, &ColorSwatches::chosen, this,
            [this](const QString& value) { editBackground(BackgroundField::Color, value.toStdString()); });

    m_radius = new NumberEdit(0, 100, 0.5, this);
    m_radius->setObjectName(QStringLiteral("labelBorderRadius"));
    labelled(text("editor.sidebar.design.border_radius", u"Border Radius (mm)"), m_radius);
    // Typed values pass their "first" flag on, so that the later keystrokes of an entry are told
    // apart from its first one.
    connect(m_radius, &NumberEdit::edited, this, [this](double value, bool first) {
        editBackground(BackgroundField::BorderRadius, value, first);
    });

    m_borderColor = new ColorSwatches(true, this);
    m_borderColor->setObjectName(QStringLiteral("labelBorderColor"));
    m_borderColor->setTexts(transparent, custom);
    labelled(text("editor.sidebar.design.border_color", u"Border Color"), m_borderColor);
    connect(m_borderColor, &ColorSwatches::chosen, this, [this](const QString& value) {
        editBackground(BackgroundField::BorderColor, value.toStdString());
    });

    m_borderWidth = new NumberEdit(0, 50, 0.5, this);
    m_borderWidth->setObjectName(QStringLiteral("labelBorderWidth"));
    labelled(text("editor.sidebar.design.border_width", u"Border Width"), m_borderWidth);
    connect(m_borderWidth, &NumberEdit::edited, this,
            [this](double value, bool first) { editBackground(BackgroundField::BorderWidth, value, first); });

    body->addSpacing(8);
    body->addWidget(caption(text("editor.sidebar.design.select_element",
                                 u"Select an element on the canvas to edit its specific properties."),
                            this));
    panelLayout()->addStretch(1);
    // Has to stay last: this fills the fields once they all exist.
    showModel();
}

// Sets one background field on the design as it is now. Unlike a size, a background value replaces
// the previous one outright, so intermediate entries leave nothing behind that the next one would
// build on.
void LabelPanel::editBackground(BackgroundField field, const StyleValue& value, bool firstOfStretch)
{
    applyFieldEdit(withBackground(m_services.document.state().design(), field, value), EditStep::Background,
                   firstOfStretch);
}

// The missing side comes from the current design, the content from the base. With a base 50 mm
// wide and scaling on, typing 1, 10, 100 calls this three times, and the last call goes from 50 to
// 100, not from 10 to 100. Chaining the steps would scale already scaled content.
void LabelPanel::editSize(std::optional<double> widthMm, std::optional<double> heightMm, bool firstOfStretch)
{
    // Typing 1, 10, 100 passes through sizes on the way: content scales from the size the
    // stretch of typing began with, so that it comes out as if the last entry were typed at once.
    if (firstOfStretch || !m_stretchBase)
        m_stretchBase = m_services.document.state().design();
    // Filled by now in every case: an empty base is replaced even when the edit is not the first
    // of its stretch. Both size fields share it, and a first edit in either one renews it.
    const Template& base = *m_stretchBase;
    applyFieldEdit(withLabelSize(base, widthMm.value_or(m_services.document.state().design().width()),
                                 heightMm.value_or(m_services.document.state().design().height()),
                                 m_services.session.scaleContentWithLabel()),
                   EditStep::LabelSize, firstOfStretch);
}

// Fills every field from the current design, except the switch, which comes from the session. It
// does not touch m_stretchBase, so a refresh during typing keeps the base.
void LabelPanel::refresh()
{
    const Template& design = m_services.document.state().design();
    const TemplateBackground background = design.background();
    m_width->showValue(design.width());
    m_height->showValue(design.height());
    m_scaleContent->setChecked(m_services.session.scaleContentWithLabel());
    m_background->setValue(QString::fromStdString(background.color()));
    m_radius->showValue(background.borderRadius());
    m_borderColor->setValue(QString::fromStdString(background.borderColor()));
    // A background without a width shows 1, though nothing prints until a width is stored.
    m_borderWidth->showValue(numberOr(background.json, "borderWidth", 1));
}

} // namespace tagsmith::ui
