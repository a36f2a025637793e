/*
 * Shows the selected elements' title, box, rotation, mirrors and lock, and turns what the user
 * does to them into document edits. Data runs in a loop: refresh() reads the elements from the
 * document into the controls, and a control's signal leads to edit() or editField(), which build a
 * whole new design and pass it on to be applied. While refreshing() is true both drop the change,
 * so filling a control does not write back. Positions and sizes are fractions of the label face in
 * the document and millimetres in the fields.
 */
#include "ui/sidebar/element_section.h"

#include "editor/design_commands.h"
#include "editor/element_properties.h"
#include "i18n/message_format.h"
#include "render/element_geometry.h"
#include "ui/common/icons.h"
#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tagsmith::ui {

ElementSection::ElementSection(EditorServices services, ElementIds ids, QWidget* parent)
    : PropertyPanel(services, parent), m_ids(std::move(ids))
{
}

// Looked up afresh on each call, so the section holds no copy that a change of the design could
// outdate; callers handle an empty result.
std::vector<TemplateElement> ElementSection::elements() const
{
    return elementsOf(m_services.document.state().design(), m_ids);
}

// change gets the current design and this section's ids and returns the complete next design. It
// runs before this method returns, so callers may capture their arguments by reference.
void ElementSection::edit(EditStep step, const Edit& change)
{
    if (refreshing())
        return;
    applyEdit(change(m_services.document.state().design(), m_ids), step);
}

// The variant for number fields: firstOfStretch goes on to applyFieldEdit() with the new design,
// whereas edit() has no such flag to pass.
void ElementSection::editField(EditStep step, bool firstOfStretch, const Edit& change)
{
    if (refreshing())
        return;
    applyFieldEdit(change(m_services.document.state().design(), m_ids), step, firstOfStretch);
}

void ElementSection::editStyle(StyleField field, const StyleValue& value)
{
    edit(EditStep::ChangeStyle,
         [&](const Template& design, const ElementIds& ids) { return withStyle(design, ids, field, value); });
}

void ElementSection::editStyleField(StyleField field, const StyleValue& value, bool firstOfStretch)
{
    editField(EditStep::ChangeStyle, firstOfStretch, [&](const Template& design, const ElementIds& ids) {
        return withStyle(design, ids, field, value);
    });
}

HeaderSection::HeaderSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("headerSection"));
    QVBoxLayout* body = addSection({}, "headerBody");
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    QFont font = m_title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 1);
    m_title->setFont(font);
    m_caption = caption({}, this);
    m_delete = new QPushButton(uiIcon(u"trash-2"), text("editor.sidebar.design.delete", u"Delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteElement"));
    m_delete->setAccessibleName(m_delete->text());
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Worked out before the selection changes, since that change can make the design tab
        // replace this panel. The tab uses deleteLater(), so the section outlives the rest of this
        // handler.
        const Template next = withoutElements(m_services.document.state().design(), this->ids());
        // Whatever withoutElements() left in place stays selected: if b alone of a, b and c is
        // still in next, kept is just b.
        ElementIds kept;
        for (const std::string& id : this->ids())
            if (elementIndex(next, id))
                kept.push_back(id);
        // The selection is narrowed first, so it holds no removed id when the new design arrives.
        m_services.document.setSelectedElementIds(kept);
        applyEdit(next, EditStep::Delete);
    });
    auto* titles = new QWidget(this);
    auto* titleLayout = new QVBoxLayout(titles);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(m_title);
    titleLayout->addWidget(m_caption);
    auto* line = new QHBoxLayout;
    line->addWidget(titles, 1);
    line->addWidget(m_delete, 0, Qt::AlignTop);
    body->addLayout(line);
}

void HeaderSection::refresh()
{
    const std::vector<TemplateElement> chosen = elements();
    // The elements can be gone before the panel is, and front() below needs at least one.
    if (chosen.empty())
        return;
    // One unlocked element is enough: with two locked and one not, Delete stays enabled; with all
    // three locked it is disabled and the tooltip says why.
    const bool anyMovable =
        std::any_of(chosen.begin(), chosen.end(), [](const TemplateElement& e) { return !e.locked(); });
    m_delete->setEnabled(anyMovable);
    m_delete->setToolTip(anyMovable
                             ? QString()
                             : text("editor.geometry.locked_tip",
                                    u"A locked element cannot be moved, resized or deleted on the canvas."));
    if (chosen.size() > 1) {
        m_title->setText(
            formatMessage(text("editor.selection.count",
                               u"{count, plural, one {# element selected} other {# elements selected}}"),
                          m_services.locale.locale(), {{QStringLiteral("count"), int(chosen.size())}}));
        m_caption->setText(text("editor.selection.hint", u"Changes here apply to every selected element."));
        return;
    }
    const TemplateElement& element = chosen.front();
    // The kind in the interface language ("ТЕКСТ", "STRICHCODE"), as the "Display as" buttons
    // name it; a kind they do not name (a shape) as it is stored.
    const std::string type = element.type();
    const QString typeName =
        text("editor.sidebar.fields.types." + type, QString::fromStdString(type)).toUpper();
    m_title->setText(formatMessage(text("editor.sidebar.design.props", u"{type} Properties"),
                                   m_services.locale.locale(), {{QStringLiteral("type"), typeName}}));
    m_caption->setText(QString::fromStdString(
        elementCaption(element, text("editor.sidebar.fields.types.image", u"Image").toStdString())));
}

// Which controls exist is settled here from the elements present at construction; refresh() only
// fills them. The proportions toggle and the flip buttons are optional, so the other methods test
// for them before use.
GeometrySection::GeometrySection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("positionSection"));
    QVBoxLayout* body =
        addSection(text("editor.sidebar.design.position_size", u"Position & size"), "positionBody");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    const char* letters[] = {"X", "Y", "W", "H"};
    const char* keys[] = {"x", "y", "w", "h"};
    const std::pair<const char*, const char16_t*> tips[] = {
        {"editor.geometry.x_tip", u"Distance from the left edge (mm)"},
        {"editor.geometry.y_tip", u"Distance from the top edge (mm)"},
        {"editor.geometry.width_tip", u"Width (mm)"},
        {"editor.geometry.height_tip", u"Height (mm)"}};
    const BoxField fields[] = {BoxField::X, BoxField::Y, BoxField::Width, BoxField::Height};
    for (int i = 0; i < 4; ++i) {
        auto* field = new NumberEdit(0, kMaxLabelMm, 0.5, this);
        field->setDecimals(2);
        field->setObjectName(QStringLiteral("geometry_") + QLatin1String(keys[i]));
        const BoxField boxField = fields[i];
        connect(field, &NumberEdit::edited, this,
                [this, boxField](double mm, bool first) { editBox(boxField, mm, first); });
        auto* label = labelFor(QLatin1String(letters[i]), field, this);
        field->setToolTip(text(tips[i].first, tips[i].second));
        label->setToolTip(field->toolTip());
        // Two pairs of label and field a row: i = 1 (Y) lands in row 0, columns 2 and 3; i = 2 (W)
        // in row 1, columns 0 and 1. Column 4 is left for the unit and the proportions toggle.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
        m_box[std::size_t(i)] = field;
    }
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 4);

    const std::vector<TemplateElement> chosen = elements();
    // all_of() is true for an empty list, hence the first test. One text among images is enough to
    // leave the toggle out.
    const bool proportional = !chosen.empty() && std::all_of(chosen.begin(), chosen.end(), [](const auto& e) {
        return e.type() == "image" || e.type() == "qrcode";
    });
    if (proportional) {
        m_aspect = sidebarToggle(QStringLiteral("link-2"),
                                 text("editor.geometry.keep_aspect", u"Keep proportions"), this);
        m_aspect->setObjectName(QStringLiteral("keepAspect"));
        // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the state
        // without starting an edit.
        connect(m_aspect, &QToolButton::clicked, this, [this](bool on) {
            edit(EditStep::ChangeStyle, [on](const Template& design, const ElementIds& ids) {
                return withAspectLock(design, ids, on);
            });
        });
        grid->addWidget(m_aspect, 1, 4);
    }

    m_rotation = new NumberEdit(-360, 360, 1, this);
    m_rotation->setDecimals(1);
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_rotation->setToolTip(text("editor.geometry.rotation_tip", u"Turn in degrees, clockwise"));
    connect(m_rotation, &NumberEdit::edited, this, [this](double degrees, bool first) {
        editField(EditStep::Rotate, first, [degrees](const Template& design, const ElementIds& ids) {
            return withRotation(design, ids, degrees);
        });
    });
    auto* rotationLabel = labelFor(text("editor.geometry.rotation", u"Rotation"), m_rotation, this);
    rotationLabel->setToolTip(m_rotation->toolTip());
    // The quarter turns and the mirrors: buttons that each make one edit of the selection.
    const auto button = [this](const char16_t* icon, const char* objectName, const char* key,
                               const char16_t* english, EditStep step,
                               std::function<Template(const Template&, const ElementIds&)> change) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setIcon(uiIcon(QStringView(icon)));
        b->setObjectName(QLatin1String(objectName));
        b->setToolTip(text(key, QStringView(english)));
        b->setAccessibleName(b->toolTip());
        connect(b, &QToolButton::clicked, this, [this, step, change] { edit(step, change); });
        return b;
    };
    m_rotateLeft = button(
        u"rotate-ccw", "rotateLeft", "editor.arrange.rotate_left", u"Rotate Left 90°", EditStep::Rotate,
        [](const Template& design, const ElementIds& ids) { return rotatedElements(design, ids, -90); });
    m_rotateRight = button(
        u"rotate-cw", "rotateRight", "editor.arrange.rotate_right", u"Rotate Right 90°", EditStep::Rotate,
        [](const Template& design, const ElementIds& ids) { return rotatedElements(design, ids, 90); });
    auto* turnRow = new QHBoxLayout;
    turnRow->setSpacing(4);
    turnRow->addWidget(rotationLabel);
    turnRow->addWidget(m_rotation);
    turnRow->addWidget(new QLabel(QStringLiteral("°"), this));
    turnRow->addWidget(m_rotateLeft);
    turnRow->addWidget(m_rotateRight);

    // Both mirrors appear only if every chosen element can be flipped; they are created together,
    // so refresh() tests one pointer for both.
    const bool flippable =
        !chosen.empty() &&
        std::all_of(chosen.begin(), chosen.end(), [](const TemplateElement& e) { return canFlip(e); });
    if (flippable) {
        m_flipHorizontal = button(u"flip-horizontal-2", "flipHorizontal", "editor.arrange.flip_horizontal",
                                  u"Flip Horizontally", EditStep::FlipHorizontal,
                                  [](const Template& design, const ElementIds& ids) {
                                      return flippedElements(design, ids, FlipAxis::Horizontal);
                                  });
        m_flipVertical =
            button(u"flip-vertical-2", "flipVertical", "editor.arrange.flip_vertical", u"Flip Vertically",
                   EditStep::FlipVertical, [](const Template& design, const ElementIds& ids) {
                       return flippedElements(design, ids, FlipAxis::Vertical);
                   });
        for (QToolButton* flip : {m_flipHorizontal, m_flipVertical}) {
            // Checkable so that refresh() can show the stored mirror state. A click still just
            // runs the flip; its checked value is not read.
            flip->setCheckable(true);
            turnRow->addWidget(flip);
        }
    }
    turnRow->addStretch(1);

    m_locked = new QCheckBox(text("editor.geometry.locked", u"Locked"), this);
    m_locked->setObjectName(QStringLiteral("lockElement"));
    m_locked->setToolTip(text("editor.geometry.locked_tip",
                              u"A locked element cannot be moved, resized or deleted on the canvas."));
    // A click on the partly checked box moves it to checked, so a mixed selection is first locked
    // as a whole, and the next click unlocks it.
    connect(m_locked, &QCheckBox::clicked, this, [this](bool on) {
        edit(on ? EditStep::Lock : EditStep::Unlock,
             [on](const Template& design, const ElementIds& ids) { return withLock(design, ids, on); });
    });

    grid->setColumnStretch(5, 1);
    body->addLayout(grid);
    body->addLayout(turnRow);
    body->addWidget(m_locked);
}

// Converts millimetres to the fraction of the face that the document stores: 10 mm on a face 40 mm
// wide becomes 0.25, which refresh() shows as 0.25 * 40 = 10 again. X and W divide by the width, Y
// and H by the height.
void GeometrySection::editBox(BoxField field, double mm, bool firstOfStretch)
{
    const QSizeF face = editableFaceSize(m_services.document.state());
    const bool across = field == BoxField::X || field == BoxField::Width;
    const double length = across ? face.width() : face.height();
    // A zero length would make the division below give infinity or NaN.
    if (length <= 0)
        return;
    const bool keep = m_aspect && m_aspect->isChecked();
    const bool size = field == BoxField::Width || field == BoxField::Height;
    editField(size ? EditStep::Resize : EditStep::Move, firstOfStretch,
              [&](const Template& design, const ElementIds& ids) {
                  return withBoxField(design, ids, field, mm / length, keep);
              });
}

void GeometrySection::refresh()
{
    const std::vector<TemplateElement> chosen = elements();
    if (chosen.empty())
        return;
    const QSizeF face = editableFaceSize(m_services.document.state());
    const std::function<double(const TemplateElement&)> values[] = {
        [&](const TemplateElement& e) { return e.x() * face.width(); },
        [&](const TemplateElement& e) { return e.y() * face.height(); },
        [&](const TemplateElement& e) { return e.w() * face.width(); },
        [&](const TemplateElement& e) { return e.h() * face.height(); }};
    // Three outcomes: true or false when the elements agree, empty when they differ. Comparing
    // with != true keeps the controls enabled in the empty case, so only a fully locked selection
    // disables them.
    const auto locked = shared([](const TemplateElement& e) { return e.locked(); });
    // Within the label, as the fields' percent once were.
    const double lengths[] = {face.width(), face.height(), face.width(), face.height()};
    for (std::size_t i = 0; i < m_box.size(); ++i) {
        // X and Y may be 0, while W and H start at 0.1 mm. On a 50 x 30 mm face W runs from 0.1 to
        // 50; max() keeps the upper limit at 0.1 or more when the face has no size, so the limits
        // cannot cross.
        m_box[i]->setRange(i < 2 ? 0 : 0.1, std::max(0.1, lengths[i]));
        // Two decimals are what the field shows; elements that agree to them show the value.
        const auto value =
            shared([&](const TemplateElement& e) { return std::round(values[i](e) * 100) / 100; });
        // Widths of 20.001 and 20.004 mm both round to 20 and show that value; 20.001 and 20.006
        // round to 20 and 20.01 and show as mixed.
        if (value)
            m_box[i]->showValue(*value);
        else
            m_box[i]->showMixed();
        m_box[i]->setEnabled(locked != true);
    }
    // Mixed reads as off, so the next click turns it on for the whole selection.
    if (m_aspect)
        m_aspect->setChecked(shared([](const TemplateElement& e) { return keepsAspect(e); }).value_or(false));
    const auto rotation = shared([](const TemplateElement& e) { return e.rotation(); });
    if (rotation)
        m_rotation->showValue(*rotation);
    else
        m_rotation->showMixed();
    for (QWidget* w : std::initializer_list<QWidget*>{m_rotation, m_rotateLeft, m_rotateRight})
        w->setEnabled(locked != true);
    if (m_flipHorizontal) {
        m_flipHorizontal->setChecked(
            shared([](const TemplateElement& e) { return e.flipHorizontal(); }).value_or(false));
        m_flipVertical->setChecked(
            shared([](const TemplateElement& e) { return e.flipVertical(); }).value_or(false));
        m_flipHorizontal->setEnabled(locked != true);
        m_flipVertical->setEnabled(locked != true);
    }
    // The third state is there only while the elements differ. It must be switched off again once
    // they agree, or a click on the unchecked box would stop at partly checked instead of checked.
    // The box itself is not disabled with the other controls, so a locked selection can be
    // unlocked.
    m_locked->setTristate(!locked);
    m_locked->setCheckState(!locked ? Qt::PartiallyChecked : *locked ? Qt::Checked : Qt::Unchecked);
}

} // namespace tagsmith::ui
