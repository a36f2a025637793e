/*
 * Stacks short notices in the lower right corner of a window, oldest on top. show() builds a frame
 * for each toast and starts its timer; the timer, the action button and the arrival of newer
 * toasts all end in remove(). m_toasts is the record of what is shown, and place() works out the
 * area's size and position from it, so it runs after a change to the list and when the window
 * moves or resizes. showToast() finds the right area for a widget.
 */
#include "ui/common/toast_area.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>

namespace tagsmith::ui {
namespace {

constexpr int kMaxToasts = 3;
constexpr int kToastWidth = 360;
constexpr int kMargin = 16;

QString accentFor(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Success:
        return QStringLiteral("#16a34a");
    case ToastKind::Error:
        return QStringLiteral("#dc2626");
    case ToastKind::Info:
        return QStringLiteral("#2563eb");
    }
    return QStringLiteral("#2563eb");
}

} // namespace

ToastArea::ToastArea(QWidget* window) : QWidget(window), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("toastArea"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // The stretch comes before all the frames, so spare height gathers above them and the toasts
    // sit at the bottom.
    m_layout->addStretch();
    // The area is in no layout of the window, so it has to watch the window's events to follow its
    // size.
    window->installEventFilter(this);
    QWidget::hide();
}

void ToastArea::show(const Toast& toast)
{
    // Room is made before the new toast is added: with three showing, the oldest goes first.
    while (int(m_toasts.size()) >= kMaxToasts)
        remove(m_toasts.front().first);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("toast"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    // The #toast selector keeps the border and background to the frame; without it the labels and
    // the button inside would take them on too.
    frame->setStyleSheet(QStringLiteral("#toast { border: 1px solid palette(mid); border-left: 4px solid %1;"
                                        " border-radius: 6px; background: palette(base); }")
                             .arg(accentFor(toast.kind)));
    frame->setAccessibleName(toast.title);
    frame->setAccessibleDescription(toast.description);

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 10, 10, 10);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(toast.title, frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    texts->addWidget(title);
    if (!toast.description.isEmpty()) {
        auto* description = new QLabel(toast.description, frame);
        description->setWordWrap(true);
        texts->addWidget(description);
    }
    row->addLayout(texts, 1);
    if (!toast.actionText.isEmpty()) {
        auto* button = new QPushButton(toast.actionText, frame);
        button->setAccessibleName(toast.actionText);
        const std::function<void()> action = toast.action;
        // The action is captured as a copy because `toast` belongs to the caller and may be gone
        // by the time of the click.
        connect(button, &QPushButton::clicked, this, [this, frame, action] {
            if (action)
                action();
            // The action may itself show a toast and so push this one out; remove() then finds no
            // entry and does nothing.
            remove(frame);
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    m_layout->addWidget(frame);
    m_toasts.emplace_back(frame, toast);
    // The frame is the timer's context, so the timer of a toast deleted earlier does not fire.
    QTimer::singleShot(toast.durationMs, frame, [this, frame] { remove(frame); });
    place();
    // The class name is needed because show(const Toast&) hides the plain QWidget::show().
    QWidget::show();
    raise();
}

std::vector<Toast> ToastArea::visibleToasts() const
{
    std::vector<Toast> out;
    for (const auto& entry : m_toasts)
        out.push_back(entry.second);
    return out;
}

bool ToastArea::triggerNewestAction()
{
    // Goes from newest to oldest and passes over toasts without a button, so an older toast's
    // action can be the one that runs.
    for (auto it = m_toasts.rbegin(); it != m_toasts.rend(); ++it) {
        if (auto* button = it->first->findChild<QPushButton*>()) {
            // The click leads to remove(), which erases from m_toasts and leaves `it` invalid, so
            // the function has to return right after.
            button->click();
            return true;
        }
    }
    return false;
}

bool ToastArea::eventFilter(QObject* watched, QEvent* event)
{
    // A move matters as well as a resize, since visibleArea() depends on where the window lies on
    // its screen.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

QRect ToastArea::visibleArea() const
{
    const QWidget* window = parentWidget();
    QRect visible = window->rect();
    // A window reaching past the screen's edge (or under a panel) still shows its toasts whole.
    if (const QScreen* screen = window->screen(); screen && window->isWindow()) {
        const QRect free = screen->availableGeometry();
        // The screen's free area is moved into window coordinates first. A window 1000 px wide at
        // x = 1500, on a screen free from 0 to 1920, sees that area start at -1500, which leaves
        // the window's first 420 px as visible.
        const QRect onScreen = visible.intersected(QRect(window->mapFromGlobal(free.topLeft()), free.size()));
        // When the part on screen has no room beyond the margins, the whole window is used
        // instead.
        if (onScreen.width() > 2 * kMargin && onScreen.height() > 2 * kMargin)
            visible = onScreen;
    }
    return visible;
}

void ToastArea::place()
{
    const QRect visible = visibleArea();
    // An area 1000 px wide gives the full 360, one of 300 gives 268, and a tiny one still gives 1
    // rather than a negative width.
    const int width = std::clamp(visible.width() - 2 * kMargin, 1, kToastWidth);
    setFixedWidth(width);
    // Wrapped texts need the height they take at the toasts' width: the plain size hint is of
    // one line each, which cut a long toast off.
    int height = 0;
    for (const auto& entry : m_toasts) {
        const QWidget* frame = entry.first;
        const int wrapped = frame->hasHeightForWidth() ? frame->heightForWidth(width) : -1;
        height += (height > 0 ? m_layout->spacing() : 0) + std::max(wrapped, frame->sizeHint().height());
    }
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. In an area of 1000 by
    // 700 at the origin, toasts 360 wide and 80 high stand at x = 624, y = 604.
    setGeometry(visible.right() + 1 - width - kMargin, visible.bottom() + 1 - height - kMargin, width,
                height);
}

void ToastArea::remove(QWidget* frame)
{
    const auto it =
        std::find_if(m_toasts.begin(), m_toasts.end(), [frame](const auto& e) { return e.first == frame; });
    // A frame can be reported twice, by its button and by being pushed out, so an unknown one is
    // ignored.
    if (it == m_toasts.end())
        return;
    m_toasts.erase(it);
    frame->hide();
    // This may run inside a click on the frame's own button, so the frame is hidden at once and
    // deleted only later from the event loop.
    frame->deleteLater();
    if (m_toasts.empty())
        QWidget::hide();
    else
        place();
}

void showToast(QWidget* from, const Toast& toast)
{
    // A dialog's notices show in the window it belongs to.
    ToastArea* area = nullptr;
    // Climbs from the widget's window to the window of that window's parent until one holds a
    // ToastArea. A null `from`, or a chain without an area, leaves the toast to the log.
    for (QWidget* window = from ? from->window() : nullptr; window && !area;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        area = window->findChild<ToastArea*>();
    if (!area) {
        qInfo().noquote() << "[toast]" << toast.title << toast.description;
        return;
    }
    area->show(toast);
}

} // namespace tagsmith::ui
