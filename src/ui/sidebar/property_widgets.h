#pragma once

#include <QColor>
#include <QLineEdit>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace tagsmith::ui {

// The colour chooser opened by "Custom colour": QColorDialog unless a test answers instead
// (none means cancelled).
using ColorDialogHook = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
ColorDialogHook& colorDialogHook();
void resetColorDialogHook();

// A number typed in a line ("9.5" or "9,5"): values within [min, max] apply while typing, an
// entry outside is held back and clamped when editing ends, text that is not a number is
// ignored. Up and Down
// step by `step`. `edited(value, firstOfStretch)` marks the first change since the field got
// focus, so one stretch of typing can be one undo step.
class NumberEdit : public QLineEdit {
    Q_OBJECT

public:
    NumberEdit(double min, double max, double step = 1, QWidget* parent = nullptr);

    // Shows a value unless the user is typing in the field; rounded to `decimals` places when
    // set (millimetres show two).
    void showValue(double value);
    // Shows nothing: the selected elements differ in this value. Typing sets them all.
    void showMixed();
    void setRange(double min, double max);
    void setDecimals(int decimals) { m_decimals = decimals; }

Q_SIGNALS:
    void edited(double value, bool firstOfStretch);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void report(double value);
    void finish();

    double m_min;
    double m_max;
    double m_step;
    int m_decimals = -1;
    bool m_stretchStarted = false;
    double m_shown = 0;
    bool m_mixed = false;
};

// Colour swatches: optionally "transparent" first, the palette, then a button for any other
// colour through the colour dialog. The current value is ringed.
class ColorSwatches : public QWidget {
    Q_OBJECT

public:
    ColorSwatches(bool allowTransparent, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return m_value; }
    // Accessible names and tooltips: "Transparent" and "Custom colour" in the interface language.
    void setTexts(const QString& transparentText, const QString& customText);

Q_SIGNALS:
    void chosen(const QString& value);

private:
    void choose(const QString& value);

    bool m_allowTransparent;
    QString m_value;
    QList<QToolButton*> m_swatches;
    QToolButton* m_custom;
};

// A compact colour button showing the current colour; it opens the swatches as a popup.
class ColorButton : public QToolButton {
    Q_OBJECT

public:
    ColorButton(bool allowTransparent, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return m_value; }
    void setTexts(const QString& title, const QString& transparentText, const QString& customText);
    ColorSwatches* swatches() const { return m_swatches; }

Q_SIGNALS:
    void chosen(const QString& value);

private:
    void paintSwatchIcon();

    QString m_value;
    ColorSwatches* m_swatches;
};

// Sets a select's entries (text, value) unless it holds exactly these already, so a refresh
// inside the select's own signal leaves it alone. Keeps the current value when it is still there.
void setComboItems(QComboBox* combo, const QList<std::pair<QString, QVariant>>& items);

// A select that may be narrower than its longest entry (the sidebar is narrow; the list
// shows entries in full).
QComboBox* compactCombo(QComboBox* combo);

// Small pieces the property panels are built from: a checkable icon button named `name`; a
// row of widgets; a caption that names its field (and gives it the accessible name); a
// select showing the entry with this value (none, or a value it lacks: no entry, for
// elements that differ).
QToolButton* sidebarToggle(const QString& icon, const QString& name, QWidget* parent);
QWidget* widgetRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true);
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent);
void selectData(QComboBox* combo, const std::optional<QString>& value);

// The picture of a colour for swatches: a filled rounded square, crossed out for transparent,
// a dash for an empty value (elements of different colours).
QIcon swatchIcon(const QString& value, const QSize& size, bool ringed);

} // namespace tagsmith::ui
