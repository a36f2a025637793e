/*
 * Switches a row of tool buttons together between text beside icon and icon alone. Adding a
 * button, resizing the row and a layout request all lead to refit(), which compares the width the
 * texts would need with the width the row has. That need is measured as if the texts were shown,
 * whatever the buttons show now, so a row of icons can find its way back to texts.
 */
#include "ui/common/button_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace tagsmith::ui {

int widthBesideIcon(const QToolButton* button)
{
    // The option is filled by hand because the button's own size hint follows its current style,
    // and with icons alone that would leave the text out.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    option.features = button->menu() ? QStyleOptionToolButton::MenuButtonPopup : QStyleOptionToolButton::None;
    if (button->menu() && button->popupMode() == QToolButton::InstantPopup)
        option.features = QStyleOptionToolButton::HasMenu;
    const QFontMetrics metrics = button->fontMetrics();
    QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
    text.setWidth(text.width() + metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
    // A 16 px icon beside a 50 px text, with spaces 4 px wide, gives 16 + 4 + (50 + 8) = 78 px,
    // before the style adds its frame below.
    QSize content(option.iconSize.width() + 4 + text.width(),
                  std::max(option.iconSize.height(), text.height()));
    if (button->menu() && button->popupMode() == QToolButton::InstantPopup)
        content.rwidth() += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
    return button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, button).width();
}

ButtonRow::ButtonRow(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // The stretch stays the last item, since addButton() inserts in front of it; it takes the
    // spare width and keeps the buttons packed to the left.
    m_layout->addStretch(1);
}

void ButtonRow::addButton(QToolButton* button)
{
    button->setParent(this);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_layout->insertWidget(m_layout->count() - 1, button);
    m_buttons.push_back(button);
    refit();
}

int ButtonRow::widthWithTexts() const
{
    int total = 0;
    int shown = 0;
    for (const QToolButton* button : m_buttons) {
        // isHidden() asks about the button itself, so a button is not left out merely because the
        // window around it is not shown yet.
        if (button->isHidden())
            continue;
        total += widthBesideIcon(button);
        ++shown;
    }
    // Three shown buttons have two gaps, 16 px at a spacing of 8; std::max keeps a row with none
    // shown at 0 instead of -8.
    return total + std::max(0, shown - 1) * m_layout->spacing();
}

QSize ButtonRow::minimumSizeHint() const
{
    // Icons alone: the row asks for no more than that, so it never pushes the window wider.
    int total = 0;
    int shown = 0;
    for (const QToolButton* button : m_buttons) {
        if (button->isHidden())
            continue;
        total += button->iconSize().width() + 16;
        ++shown;
    }
    return {total + std::max(0, shown - 1) * m_layout->spacing(), QWidget::minimumSizeHint().height()};
}

void ButtonRow::refit()
{
    // New button styles ask for a new layout, which can lead back here; the flag ends such a
    // nested call at once.
    if (m_fitting)
        return;
    m_fitting = true;
    // Texts that fit exactly stay: a need of 320 px in a row of 320 shows them, in a row of 319 it
    // does not.
    m_iconsOnly = widthWithTexts() > width();
    for (QToolButton* button : m_buttons) {
        button->setToolButtonStyle(m_iconsOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        // The text, not shown, is still what the button says to a pointer and to a reader.
        button->setToolTip(m_iconsOnly ? button->text() : QString());
    }
    m_fitting = false;
}

void ButtonRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refit();
}

bool ButtonRow::event(QEvent* event)
{
    // A button shown or hidden (Delete Selected) changes what the texts need.
    if (event->type() == QEvent::LayoutRequest)
        refit();
    return QWidget::event(event);
}

} // namespace tagsmith::ui
