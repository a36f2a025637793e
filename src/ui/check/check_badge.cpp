#include "ui/check/check_badge.h"

#include "editor/check_report_text.h"
#include "editor/print_check_monitor.h"
#include "i18n/message_format.h"
#include "ui/check/check_report_dialog.h"
#include "ui/common/ui_text.h"

namespace tagsmith::ui {

CheckBadge::CheckBadge(EditorServices services, QWidget* parent) : QToolButton(parent), m_services(services)
{
    setObjectName(QStringLiteral("checkBadge"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] { showCheckReport(m_services, window()); });
    if (m_services.checks) {
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, &CheckBadge::refresh);
        connect(m_services.checks, &PrintCheckMonitor::progressChanged, this, &CheckBadge::refresh);
    }
    connect(&m_services.locale, &LocaleController::localeChanged, this, &CheckBadge::refresh);
    refresh();
}

void CheckBadge::refresh()
{
    const PrintCheckMonitor* checks = m_services.checks;
    const CheckReport* report = checks ? checks->report() : nullptr;
    const LocaleController& locale = m_services.locale;
    QString text;
    QString colour;
    if (report && (report->summary.errors > 0 || report->summary.warnings > 0)) {
        text = summaryText(report->summary, locale.translations());
        colour = report->summary.errors > 0 ? QStringLiteral("#dc2626") : QStringLiteral("#b45309");
    } else if (!report && checks && checks->awaited()) {
        text = formatMessage(uiText(locale, "preflight.badge.checking", u"Checking… {progress}%"),
                             locale.locale(), {{QStringLiteral("progress"), checks->progress()}});
    }
    setVisible(!text.isEmpty());
    setText(text);
    setStyleSheet(colour.isEmpty()
                      ? QString()
                      : QStringLiteral("QToolButton { color: %1; font-weight: 600; }").arg(colour));
    setAccessibleName(text);
    setToolTip(uiText(locale, "preflight.badge.tooltip", u"Open the check of every label"));
}

} // namespace tagsmith::ui
