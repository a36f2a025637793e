#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tagsmith::ui {

enum class ToastKind { Success, Error, Info };

struct Toast {
    ToastKind kind = ToastKind::Info;
    QString title;
    QString description;
    QString actionText; // empty: no action button
    std::function<void()> action;
    int durationMs = 4000;
};

// Short notices stacked in the bottom right corner of the window, or of the part of it that
// is on the screen: at most three at a time (a fourth pushes the oldest out), each gone after
// its duration or when its action runs.
// The shell makes one per window; any widget reaches it through showToast().
class ToastArea : public QWidget {
    Q_OBJECT

public:
    explicit ToastArea(QWidget* window);

    void show(const Toast& toast);
    // The toasts on screen, oldest first (tests read them).
    std::vector<Toast> visibleToasts() const;
    // Clicks the action button of the newest toast that has one (tests and keyboard users).
    bool triggerNewestAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // The part of the window that is on its screen, in the window's coordinates.
    QRect visibleArea() const;
    void remove(QWidget* frame);

    QVBoxLayout* m_layout;
    std::vector<std::pair<QWidget*, Toast>> m_toasts;
};

// Shows a toast in the window of `from`; without a toast area the notice goes to the log.
void showToast(QWidget* from, const Toast& toast);

} // namespace tagsmith::ui
