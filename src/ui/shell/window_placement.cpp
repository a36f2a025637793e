#include "ui/shell/window_placement.h"

#include "core/key_value_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tagsmith::ui {

namespace {

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kFirstWindowSize);
}

QSize boundedBy(const QSize& wanted, const QRect& available)
{
    return {std::min(wanted.width(), available.width()), std::min(wanted.height(), available.height())};
}

} // namespace

QSize firstWindowSize(const QRect& available)
{
    return boundedBy(kFirstWindowSize, available);
}

QSize minimumWindowSize(const QRect& available)
{
    return boundedBy(kMinimumWindowSize, available);
}

void fitMinimumToScreen(QWidget* window)
{
    window->setMinimumSize(minimumWindowSize(availableArea(window)));
}

void placeWindow(QWidget* window, LocalSettings* settings)
{
    fitMinimumToScreen(window);
    if (settings) {
        if (const auto stored = settings->value(QString::fromLatin1(kWindowPlacementSettingKey))) {
            // Qt puts a window whose screen is gone back onto one that is there.
            if (window->restoreGeometry(QByteArray::fromBase64(stored->toLatin1()))) {
                fitMinimumToScreen(window);
                return;
            }
        }
    }
    const QRect available = availableArea(window);
    const QSize size = firstWindowSize(available);
    window->resize(size);
    // The platform places new windows where it likes; ours starts whole on the screen.
    window->move(available.topLeft() +
                 QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2));
}

void rememberWindowPlacement(const QWidget* window, LocalSettings* settings)
{
    if (!settings)
        return;
    // A failure is logged by the store; the next start then opens at the first size.
    (void)settings->setValue(QString::fromLatin1(kWindowPlacementSettingKey),
                             QString::fromLatin1(window->saveGeometry().toBase64()));
}

} // namespace tagsmith::ui
