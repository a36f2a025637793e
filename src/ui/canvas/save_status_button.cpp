/*
 * Shows whether the design is saved and saves it, or retries failed writes, on a click. Signals
 * from the session and the persistence layer lead to refresh(), which caches the dirty flag and
 * the failure, picks the icon and lets retranslate() choose the words. A failure takes precedence
 * over unsaved changes in the icon, the text and the click.
 */
#include "ui/canvas/save_status_button.h"

#include "editor/persistence.h"
#include "ui/canvas/canvas_style.h"
#include "ui/common/store_toast.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"

#include <QDateTime>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace tagsmith::ui {

namespace {

QIcon dotIcon(QColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

// A red disc with an exclamation mark: changes are waiting because they could not be stored.
QIcon warningIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(notSavedColor());
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(7, 3.5, 2, 6.5), 1, 1);
    painter.drawEllipse(QRectF(7, 11, 2, 2));
    return QIcon(pixmap);
}

} // namespace

// Persistence is optional and may be null, so its signal is connected only when it exists. The
// closing refresh() sets the first icon and text, as the signals report changes and not the
// initial state.
SaveStatusButton::SaveStatusButton(EditorServices services, QWidget* parent)
    : QToolButton(parent), m_services(services), m_pulse(new QTimer(this))
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    m_pulse->setInterval(700);
    // Alternates between the full colour and 45% opacity every 700 ms, so a full cycle takes 1.4
    // seconds.
    connect(m_pulse, &QTimer::timeout, this, [this] {
        m_bright = !m_bright;
        QColor color = unsavedDotColor();
        if (!m_bright)
            color.setAlphaF(0.45);
        setIcon(dotIcon(color));
    });
    connect(this, &QToolButton::clicked, this, &SaveStatusButton::save);
    connect(&m_services.session, &EditorSession::dirtyChanged, this, &SaveStatusButton::refresh);
    if (m_services.persistence)
        connect(m_services.persistence, &Persistence::saveFailureChanged, this, &SaveStatusButton::refresh);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &SaveStatusButton::retranslate);
    refresh();
}

// Reads both states afresh instead of relying on signal arguments, so it can serve either signal.
// The pulse must stop on a failure, or its next tick would paint the dot over the warning icon.
// Setting m_bright makes a new pulse start from the full colour shown here.
void SaveStatusButton::refresh()
{
    m_dirty = m_services.session.isDirty();
    m_failure = m_services.persistence ? m_services.persistence->saveFailure() : std::nullopt;
    m_bright = true;
    if (m_dirty && !m_failure)
        m_pulse->start();
    else
        m_pulse->stop();
    if (m_failure)
        setIcon(warningIcon());
    else
        setIcon(dotIcon(m_dirty ? unsavedDotColor() : syncedDotColor()));
    retranslate();
}

// Works from the cached m_failure and m_dirty, so a language change needs no new query; after a
// state change refresh() must update them first.
void SaveStatusButton::retranslate()
{
    const LocaleController& locale = m_services.locale;
    if (m_failure) {
        setText(uiText(locale, "editor.store.status_not_saved", u"Not saved"));
        setToolTip(
            withStoreCause(locale, "editor.store.click_retry", u"{cause} Click to try again.", *m_failure));
    } else if (m_dirty) {
        setText(uiText(locale, "editor.actions.status_unsaved", u"Unsaved"));
        setToolTip(uiText(locale, "editor.actions.status_click_save", u"Click to save"));
    } else {
        setText(uiText(locale, "editor.actions.status_synced", u"Synced"));
        setToolTip(uiText(locale, "editor.actions.status_all_saved", u"All changes saved"));
    }
    setAccessibleName(text());
    setAccessibleDescription(toolTip());
}

// With a failure pending, a click retries the waiting writes and does not save the design.
// m_failure is set only when persistence exists, which is why the pointer is used here without a
// check.
void SaveStatusButton::save()
{
    if (m_failure) {
        // Try every waiting write again now; the status follows the outcome.
        m_services.persistence->flush();
        // Asks again after the flush, because the cause may have gone or changed since m_failure
        // was cached.
        if (const std::optional<Error> still = m_services.persistence->saveFailure())
            showToast(this, storeFailureToast(*still, m_services.locale));
        return;
    }
    // Asks the session directly, so clicking while synced does nothing.
    if (!m_services.session.isDirty())
        return;
    const Status status = m_services.session.saveCurrentDesign(QDateTime::currentMSecsSinceEpoch());
    if (!status.ok())
        showToast(this, storeFailureToast(status.error(), m_services.locale));
    refresh();
}

} // namespace tagsmith::ui
