/*
 * Slides a framed panel up over the lower part of its window and hides it again, driven by the
 * session's open flag. The close button and Esc just clear that flag; the session's signal then
 * reaches follow, which does the showing and hiding. setArea supplies the space to cover and has
 * to be called before the first opening, since follow computes its target from it.
 */
#include "ui/shell/data_manager_sheet.h"

#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tagsmith::ui {

// Reparents the content into this frame, so Qt deletes it together with the sheet. The sheet
// starts hidden and waits for the session's signal.
DataManagerSheet::DataManagerSheet(EditorServices services, QWidget* content, QWidget* window)
    : QFrame(window), m_services(services), m_content(content), m_title(new QLabel(this)),
      m_close(new QToolButton(this)), m_rise(new QPropertyAnimation(this, "geometry", this))
{
    setObjectName(QStringLiteral("dataManagerSheet"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#dataManagerSheet { border: 1px solid palette(mid); border-bottom: none;"
                                 " border-top-left-radius: 12px; border-top-right-radius: 12px;"
                                 " background: palette(window); }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    head->addWidget(m_title, 1);
    m_close->setIcon(uiIcon(u"x"));
    m_close->setAutoRaise(true);
    m_close->setObjectName(QStringLiteral("dataManagerClose"));
    head->addWidget(m_close);
    column->addLayout(head);
    content->setParent(this);
    column->addWidget(content, 1);

    m_rise->setDuration(180);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_close, &QToolButton::clicked, this, [this] { m_services.session.setDataManagerOpen(false); });
    connect(&m_services.session, &EditorSession::dataManagerOpenChanged, this, &DataManagerSheet::follow);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &DataManagerSheet::retranslate);
    retranslate();
    hide();
}

// QRect::bottom() is top + height - 1, hence the + 1. For a 1000 x 800 window and an area from y
// 50 with height 700, the height is 680 and the top is 749 + 1 - 680 = 70. A lower area caps the
// height.
QRect DataManagerSheet::openGeometry(const QRect& area, const QSize& window)
{
    const double share = window.width() >= 640 ? 0.85 : 0.80;
    const int height = std::min(area.height(), int(window.height() * share));
    return QRect(area.left(), area.bottom() + 1 - height, area.width(), height);
}

void DataManagerSheet::setArea(const QRect& area)
{
    m_area = area;
    // A hidden sheet just remembers the area for follow. During the rise the animation sets the
    // geometry on each step and would overwrite a value set here.
    if (isVisible() && m_rise->state() != QAbstractAnimation::Running)
        setGeometry(openGeometry(m_area, parentWidget()->size()));
}

void DataManagerSheet::retranslate()
{
    m_title->setText(uiText(m_services.locale, "editor.window.data_manager_title", u"Edit Product Data"));
    setAccessibleName(m_title->text());
    m_close->setToolTip(uiText(m_services.locale, "shell.close", u"Close"));
    m_close->setAccessibleName(m_close->toolTip());
}

void DataManagerSheet::follow(bool open)
{
    // Stopped first in both cases, so a close during the rise leaves no animation moving a hidden
    // sheet.
    m_rise->stop();
    if (!open) {
        hide();
        return;
    }
    const QRect target = openGeometry(m_area, parentWidget()->size());
    QRect start = target;
    // Starts at full size with its top on the area's last pixel row, so the rise changes the
    // position and not the layout. The geometry is set before show, which avoids a flash at the
    // old place.
    start.moveTop(m_area.bottom());
    setGeometry(start);
    show();
    raise();
    m_rise->setStartValue(start);
    m_rise->setEndValue(target);
    m_rise->start();
    // Keys the content does not handle travel up to this widget, which is how Esc reaches
    // keyPressEvent.
    m_content->setFocus();
}

void DataManagerSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_services.session.setDataManagerOpen(false);
        // Returning without the base class leaves the event accepted, so Esc does not go on to the
        // window.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tagsmith::ui
