/*
 * Switches a tool button between icon with text and icon alone as its bar gains or loses room. The
 * button watches its parent's events, and fit() compares the bar's width with what its layout
 * would need if this button showed its text.
 */
#include "ui/print/print_button.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace tagsmith::ui {

PrintButton::PrintButton(QAction* print, QWidget* bar) : QToolButton(bar)
{
    setObjectName(QStringLiteral("printButton"));
    setDefaultAction(print);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->installEventFilter(this);
}

bool PrintButton::eventFilter(QObject* watched, QEvent* event)
{
    // A LayoutRequest counts as well as a Resize: a neighbour whose size hint changes alters the
    // room left while the bar keeps its width.
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fit();
    return QToolButton::eventFilter(watched, event);
}

int PrintButton::widthWithText() const
{
    // As QToolButton measures itself beside its icon, whatever it shows now.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    const QFontMetrics metrics = fontMetrics();
    QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    text.setWidth(text.width() + metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
    const QSize content(option.iconSize.width() + 4 + text.width(),
                        std::max(option.iconSize.height(), text.height()));
    option.rect.setSize(content);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this).width();
}

void PrintButton::fit()
{
    const QLayout* layout = parentWidget()->layout();
    if (!layout)
        return;
    // The layout's hint includes this button as it looks now, so that width is taken out and the
    // width with text put in. A hint of 300 with the button at 30 leaves 270; with 90 for icon and
    // text the bar must be 360 wide. Because widthWithText() ignores the current style, the result
    // does not flip with each switch.
    const int others = layout->sizeHint().width() - sizeHint().width();
    setToolButtonStyle(others + widthWithText() <= parentWidget()->width() ? Qt::ToolButtonTextBesideIcon
                                                                           : Qt::ToolButtonIconOnly);
}

} // namespace tagsmith::ui
