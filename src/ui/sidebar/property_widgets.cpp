/*
 * Supplies the small input widgets of the sidebar: helpers for buttons, labels and combo boxes, a
 * number field, and a colour picker. NumberEdit reports valid numbers while the user types and
 * settles the rest when editing ends; values set by code are shown without a signal. ColorButton
 * opens a menu holding ColorSwatches, and a choice there passes up through the chosen signals of
 * both. In each of these classes the setter stays silent, so showing a model value does not come
 * back as an edit.
 */
#include "ui/sidebar/property_widgets.h"

#include "editor/element_properties.h"
#include "ui/common/icons.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

std::optional<QColor> nativeColorDialog(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // An invalid colour is how Qt reports a cancelled dialog.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

constexpr int kSwatchSize = 22;

// A number as typed: a decimal point or, as German and French keyboards give it, a comma.
std::optional<double> typedNumber(const QString& text)
{
    bool ok = false;
    // A comma becomes a point, so "1,5" gives 1.5. With a thousands separator, "1.234,5" turns
    // into "1.234.5", which is refused.
    const double value = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
constexpr int kSwatchColumns = 9;

} // namespace

// Returns a reference to a static made on the first call, so assigning to the result replaces the
// dialog for every ColorSwatches until resetColorDialogHook() is called.
ColorDialogHook& colorDialogHook()
{
    static ColorDialogHook hook = nativeColorDialog;
    return hook;
}

void resetColorDialogHook()
{
    colorDialogHook() = nativeColorDialog;
}

QIcon swatchIcon(const QString& value, const QSize& size, bool ringed)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the ring: at 22 by 22 the box is 16 by 16, and the 2 wide ring
    // stays in the outer margin.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 3, -3, -3);
    QPainterPath path;
    path.addRoundedRect(box, 3, 3);
    // Two values are not plain colours: transparent is a white box with a red slash, and an empty
    // value is a white box with a grey dash.
    if (value == QLatin1String(kTransparent)) {
        painter.fillPath(path, Qt::white);
        painter.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), 1.5));
        painter.drawLine(box.bottomLeft(), box.topRight());
    } else if (value.isEmpty()) {
        painter.fillPath(path, Qt::white);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        painter.drawLine(QPointF(box.left() + 4, box.center().y()),
                         QPointF(box.right() - 4, box.center().y()));
    } else {
        painter.fillPath(path, QColor(value));
    }
    // A faint outline keeps a white swatch visible on a white background.
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    painter.drawPath(path);
    if (ringed) {
        painter.setPen(QPen(QColor(0x25, 0x63, 0xeb), 2));
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), 4, 4);
    }
    return QIcon(pixmap);
}

QToolButton* sidebarToggle(const QString& icon, const QString& name, QWidget* parent)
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

QWidget* widgetRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch)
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

// The buddy must not be null, since its accessible name is set here as well.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

void selectData(QComboBox* combo, const std::optional<QString>& value)
{
    // Both no value and a value missing from the list give index -1, which leaves the combo
    // without a selection.
    combo->setCurrentIndex(value ? combo->findData(*value) : -1);
}

QComboBox* compactCombo(QComboBox* combo)
{
    // The width follows a minimum of eight characters rather than the longest item, so long names
    // cannot push the panel wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// Replaces the items only if a text, a value or the count differs, so a refresh with the same list
// leaves the combo untouched. The selection is kept by its data, not its position.
void setComboItems(QComboBox* combo, const QList<std::pair<QString, QVariant>>& items)
{
    bool same = combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = combo->itemText(i) == items[i].first && combo->itemData(i) == items[i].second;
    if (same)
        return;
    // Has to be read before clear() drops the selection.
    const QVariant current = combo->currentData();
    // Clearing and refilling would otherwise send index changes that look like a choice by the
    // user.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& [text, value] : items)
        combo->addItem(text, value);
    // If the earlier value is gone, findData() gives -1 and the first item is taken, without a
    // signal.
    combo->setCurrentIndex(std::max(0, combo->findData(current)));
}

NumberEdit::NumberEdit(double min, double max, double step, QWidget* parent)
    : QLineEdit(parent), m_min(min), m_max(max), m_step(step)
{
    setAlignment(Qt::AlignRight);
    setMaximumWidth(72);
    // textEdited comes from the user's input and not from setText(). Numbers out of range wait for
    // finish(): with a minimum of 0.1, typing 0.5 passes through "0" and "0." unreported and then
    // reports 0.5.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto value = typedNumber(text);
        if (value && *value >= m_min && *value <= m_max)
            report(*value);
    });
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::finish);
}

// The text already shown is not checked again; the new limits apply from the next entry.
void NumberEdit::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void NumberEdit::showValue(double value)
{
    // A negative m_decimals means no rounding. With 2, the unit is 100 and 3.756 becomes 3.76.
    if (m_decimals >= 0) {
        const double unit = std::pow(10.0, m_decimals);
        value = std::round(value * unit) / unit;
    }
    m_shown = value;
    m_mixed = false;
    // Typing in progress is left alone. m_shown is already up to date, so finish() can still put
    // the right value in.
    if (hasFocus() && isModified())
        return;
    setText(QString::number(value));
}

void NumberEdit::showMixed()
{
    m_mixed = true;
    if (hasFocus() && isModified())
        return;
    clear();
}

// Remembers the value as shown, so finish() writes back what was last reported. The flag sent
// along is true just for the first report since the field got focus, which lets a panel fold the
// later ones into one undo step.
void NumberEdit::report(double value)
{
    const bool first = !m_stretchStarted;
    m_stretchStarted = true;
    m_shown = value;
    m_mixed = false;
    Q_EMIT edited(value, first);
}

// Settles the text when editing ends. In a range of 0 to 500, typing 700 has reported 7 and 70,
// and here reports 500. Text that is no number gives way to the last shown value, and "1,5" is
// rewritten as "1.5".
void NumberEdit::finish()
{
    const auto value = typedNumber(text());
    // Without the isModified() test, merely leaving a field whose value lies outside the range
    // would count as an edit.
    if (isModified() && value && (*value < m_min || *value > m_max))
        report(std::clamp(*value, m_min, m_max));
    // Must be worked out before the flag is cleared on the next line. A mixed field left without a
    // typed number goes blank again.
    const bool typed = isModified() && value;
    setModified(false);
    if (m_mixed && !typed)
        clear();
    else
        setText(QString::number(m_shown));
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    m_stretchStarted = false;
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class emits editingFinished here, and finish() may still report a clamped value.
    // Ending the stretch first would make that report start a new undo step.
    QLineEdit::focusOutEvent(event);
    m_stretchStarted = false;
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Text that is no number, such as an empty field, steps from the last shown value.
        double value = typedNumber(text()).value_or(m_shown);
        value = std::clamp(value + (event->key() == Qt::Key_Up ? m_step : -m_step), m_min, m_max);
        // Removes binary noise: 0.1 + 0.2 gives 0.30000000000000004, which becomes 0.3.
        value = std::round(value * 1000) / 1000;
        // setText() does not emit textEdited, so the step is reported by hand.
        setText(QString::number(value));
        report(value);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

ColorSwatches::ColorSwatches(bool allowTransparent, QWidget* parent)
    : QWidget(parent), m_allowTransparent(allowTransparent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    QStringList values;
    // The transparent swatch comes first, which setTexts() relies on when it names the front one.
    if (allowTransparent)
        values << QString::fromLatin1(kTransparent);
    for (const std::string& color : colorPalette())
        values << QString::fromStdString(color);
    int index = 0;
    for (const QString& value : values) {
        auto* swatch = new QToolButton(this);
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(kSwatchSize, kSwatchSize));
        swatch->setProperty("swatchValue", value);
        swatch->setToolTip(value);
        swatch->setAccessibleName(value);
        connect(swatch, &QToolButton::clicked, this, [this, value] { choose(value); });
        // Fills rows of nine: index 10 lands in row 1, column 1.
        grid->addWidget(swatch, index / kSwatchColumns, index % kSwatchColumns);
        m_swatches << swatch;
        ++index;
    }
    m_custom = new QToolButton(this);
    m_custom->setAutoRaise(true);
    m_custom->setText(QStringLiteral("…"));
    m_custom->setFixedSize(kSwatchSize + 6, kSwatchSize + 6);
    connect(m_custom, &QToolButton::clicked, this, [this] {
        // The dialog needs a real colour to start from: transparent starts at white, and a value
        // that is no colour at black.
        const QColor initial(m_value == QLatin1String(kTransparent) ? QStringLiteral("#ffffff") : m_value);
        // A cancelled dialog changes nothing. The chosen colour is kept as #rrggbb, without alpha.
        if (const auto color = colorDialogHook()(this, initial.isValid() ? initial : QColor(Qt::black)))
            choose(color->name(QColor::HexRgb));
    });
    grid->addWidget(m_custom, index / kSwatchColumns, index % kSwatchColumns);
    grid->setColumnStretch(kSwatchColumns, 1);
    // Draws the swatch icons for the first time, so it comes after all the buttons exist.
    setValue(QStringLiteral("#000000"));
}

void ColorSwatches::setTexts(const QString& transparentText, const QString& customText)
{
    if (m_allowTransparent && !m_swatches.isEmpty()) {
        m_swatches.front()->setToolTip(transparentText);
        m_swatches.front()->setAccessibleName(transparentText);
    }
    m_custom->setToolTip(customText);
    m_custom->setAccessibleName(customText);
}

void ColorSwatches::setValue(const QString& value)
{
    m_value = value;
    for (QToolButton* swatch : m_swatches) {
        const QString v = swatch->property("swatchValue").toString();
        swatch->setIcon(
            swatchIcon(v, QSize(kSwatchSize, kSwatchSize), v.compare(value, Qt::CaseInsensitive) == 0));
    }
    // A value that matches no swatch, ignoring case, is shown on the custom button with the ring;
    // otherwise that button goes back to its dots.
    const bool custom = std::none_of(m_swatches.begin(), m_swatches.end(), [&](QToolButton* s) {
        return s->property("swatchValue").toString().compare(value, Qt::CaseInsensitive) == 0;
    });
    const QString shown = value == QLatin1String(kTransparent) ? QStringLiteral("#ffffff") : value;
    m_custom->setIcon(custom ? swatchIcon(shown, QSize(kSwatchSize, kSwatchSize), true) : QIcon());
    m_custom->setText(custom ? QString() : QStringLiteral("…"));
}

void ColorSwatches::choose(const QString& value)
{
    setValue(value);
    Q_EMIT chosen(value);
}

ColorButton::ColorButton(bool allowTransparent, QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(22, 22));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* menu = new QMenu(this);
    auto* action = new QWidgetAction(menu);
    auto* holder = new QWidget(menu);
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(6, 6, 6, 6);
    m_swatches = new ColorSwatches(allowTransparent, holder);
    layout->addWidget(m_swatches);
    action->setDefaultWidget(holder);
    menu->addAction(action);
    setMenu(menu);
    // A click inside a widget embedded in a menu does not close the menu, so it is closed here.
    // The value is set before the signal, so receivers already see the new one.
    connect(m_swatches, &ColorSwatches::chosen, this, [this, menu](const QString& value) {
        menu->close();
        setValue(value);
        Q_EMIT chosen(value);
    });
    setValue(QStringLiteral("#000000"));
}

void ColorButton::setTexts(const QString& title, const QString& transparentText, const QString& customText)
{
    setToolTip(title);
    setAccessibleName(title);
    m_swatches->setTexts(transparentText, customText);
}

void ColorButton::setValue(const QString& value)
{
    m_value = value;
    // The swatches' setter emits nothing, so this does not loop back through the chosen handler.
    m_swatches->setValue(value);
    paintSwatchIcon();
}

void ColorButton::paintSwatchIcon()
{
    setIcon(swatchIcon(m_value, QSize(22, 22), false));
}

} // namespace tagsmith::ui
