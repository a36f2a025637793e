/*
 * Dims the window, leaves a clear hole over one widget at a time and explains that widget in a
 * popover. start(), next(), previous() and a locale change lead to showStep(), which sets the
 * texts, places the popover and asks for a repaint. placePopover() and paintEvent() each take the
 * hole from targetRect() anew, so its position is not stored. endTour() deletes the overlay, so
 * each object serves a single tour.
 */
#include "ui/shell/tour_overlay.h"

#include "i18n/message_catalog.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMouseEvent>

#include <algorithm>

namespace tagsmith::ui {
namespace {

constexpr int kHolePadding = 6;
constexpr int kPopoverWidth = 320;
constexpr int kPopoverGap = 12;

} // namespace

// The window must not be null: it is the parent, the size reference and the object whose events
// are filtered. The labels and buttons take m_popover as their parent, so the class must declare
// it before them. A target deleted during the tour reads as null through its QPointer.
TourOverlay::TourOverlay(EditorServices services, std::vector<QPointer<QWidget>> targets, QWidget* window)
    : QWidget(window), m_services(services), m_targets(std::move(targets)), m_popover(new QFrame(this)),
      m_title(new QLabel(m_popover)), m_text(new QLabel(m_popover)), m_progress(new QLabel(m_popover)),
      m_previous(new QPushButton(m_popover)), m_next(new QPushButton(m_popover)),
      m_close(new QPushButton(m_popover))
{
    setObjectName(QStringLiteral("tourOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    m_popover->setObjectName(QStringLiteral("tourPopover"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    m_popover->setAutoFillBackground(true);
    m_popover->setBackgroundRole(QPalette::Base);
    m_popover->setStyleSheet(QStringLiteral(
        "#tourPopover { border: 1px solid palette(mid); border-radius: 8px; background: palette(base); }"));
    m_popover->setFixedWidth(kPopoverWidth);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    m_progress->setForegroundRole(QPalette::PlaceholderText);
    m_close->setIcon(uiIcon(u"x"));
    m_close->setFlat(true);
    m_close->setFixedSize(28, 28);
    m_next->setDefault(true);

    auto* column = new QVBoxLayout(m_popover);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(m_title, 1);
    head->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(m_text);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_progress);
    foot->addStretch();
    foot->addWidget(m_previous);
    foot->addWidget(m_next);
    column->addLayout(foot);

    connect(m_previous, &QPushButton::clicked, this, &TourOverlay::previous);
    connect(m_next, &QPushButton::clicked, this, &TourOverlay::next);
    connect(m_close, &QPushButton::clicked, this, &TourOverlay::endTour);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &TourOverlay::retranslate);
    window->installEventFilter(this);
    // Marks the overlay as explicitly hidden, so showing the window does not show it before
    // start().
    hide();
}

void TourOverlay::start()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    showStep(0);
}

QString TourOverlay::currentTitle() const { return m_title->text(); }
QString TourOverlay::progressText() const { return m_progress->text(); }

void TourOverlay::next()
{
    if (m_step + 1 >= stepCount())
        endTour();
    else
        showStep(m_step + 1);
}

void TourOverlay::previous()
{
    if (m_step > 0)
        showStep(m_step - 1);
}

void TourOverlay::retranslate() { showStep(m_step); }

void TourOverlay::showStep(int step)
{
    // The inner max() keeps the upper bound at 0 or more even without steps, as std::clamp needs.
    m_step = std::clamp(step, 0, std::max(0, stepCount() - 1));
    const LocaleController& locale = m_services.locale;
    const std::vector<TourStep> steps = tourSteps(locale.translations());
    if (m_step < int(steps.size())) {
        m_title->setText(steps[std::size_t(m_step)].title);
        m_text->setText(steps[std::size_t(m_step)].text);
    }
    m_progress->setText(QStringLiteral("%1 / %2").arg(m_step + 1).arg(stepCount()));
    m_previous->setText(uiText(locale, "shell.tour_previous", u"Previous"));
    m_previous->setEnabled(m_step > 0);
    const bool last = m_step + 1 >= stepCount();
    m_next->setText(last ? uiText(locale, "shell.tour_done", u"Done") : uiText(locale, "shell.tour_next", u"Next"));
    m_close->setToolTip(uiText(locale, "shell.close", u"Close"));
    m_close->setAccessibleName(m_close->toolTip());
    m_previous->setAccessibleName(m_previous->text());
    m_next->setAccessibleName(m_next->text());
    m_popover->setAccessibleName(m_title->text());
    m_popover->setAccessibleDescription(m_text->text());
    // The popover's size depends on its texts, so it is placed after they are set.
    placePopover();
    update();
    m_next->setFocus();
}

// Gives the hole in window coordinates, which equal the overlay's because it covers the window
// from (0, 0). A target at (100, 50) sized 200 x 40 gives (94, 44) sized 212 x 52. A missing or
// hidden target gives a null rectangle, which centres the popover and leaves the whole window
// dimmed.
QRect TourOverlay::targetRect() const
{
    if (m_step >= stepCount())
        return {};
    const QWidget* target = m_targets[std::size_t(m_step)];
    if (!target || !target->isVisible())
        return {};
    const QPoint topLeft = target->mapTo(parentWidget(), QPoint(0, 0));
    return QRect(topLeft, target->size()).adjusted(-kHolePadding, -kHolePadding, kHolePadding, kHolePadding);
}

void TourOverlay::placePopover()
{
    m_popover->adjustSize();
    const QSize size = m_popover->sizeHint().expandedTo(QSize(kPopoverWidth, 0));
    const QRect hole = targetRect();
    QPoint at;
    // Tries below, then right, and falls back to above. In a 1000 x 700 window with a 320 x 150
    // popover, a hole with its bottom at 95 needs 95 + 12 + 150 = 257 and fits below. With its
    // bottom at 705 and its right edge at 405 it fails that test, but 405 + 12 + 320 = 737 fits at
    // the right.
    if (hole.isNull()) {
        at = rect().center() - QPoint(size.width() / 2, size.height() / 2);
    } else if (hole.bottom() + kPopoverGap + size.height() < height()) {
        at = QPoint(hole.center().x() - size.width() / 2, hole.bottom() + kPopoverGap); // below
    } else if (hole.right() + kPopoverGap + size.width() < width()) {
        at = QPoint(hole.right() + kPopoverGap, hole.center().y() - size.height() / 2); // right
    } else {
        at = QPoint(hole.center().x() - size.width() / 2, hole.top() - kPopoverGap - size.height()); // above
    }
    // Keeps 8 px to the window's edges, which matters for the fallback above, where room is not
    // tested. In a window too small for the popover, max() keeps the bounds in order and the
    // position becomes 8.
    at.setX(std::clamp(at.x(), 8, std::max(8, width() - size.width() - 8)));
    at.setY(std::clamp(at.y(), 8, std::max(8, height() - size.height() - 8)));
    m_popover->setGeometry(QRect(at, size));
}

void TourOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath dim;
    dim.addRect(rect());
    const QRect hole = targetRect();
    if (!hole.isNull()) {
        QPainterPath cut;
        cut.addRoundedRect(hole, 8, 8);
        dim = dim.subtracted(cut);
    }
    p.fillPath(dim, QColor(0, 0, 0, 110));
    if (!hole.isNull()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRoundedRect(hole, 8, 8);
    }
}

void TourOverlay::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: endTour(); return;
    case Qt::Key_Right: next(); return;
    case Qt::Key_Left: previous(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void TourOverlay::mousePressEvent(QMouseEvent* event)
{
    // Clicks on the dimmed window do nothing: the tour is modal until closed.
    event->accept();
}

bool TourOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay is in no layout, so it follows the window's size here. The base call returns
    // false, which lets the window handle its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placePopover();
    }
    return QWidget::eventFilter(watched, event);
}

void TourOverlay::endTour()
{
    hide();
    Q_EMIT finished();
    // Deletion is deferred because this can run inside the clicked signal of one of the overlay's
    // own buttons, which must survive until that signal returns.
    deleteLater();
}

} // namespace tagsmith::ui
