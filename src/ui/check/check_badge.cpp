#include "ui/check/check_badge.h"

#include "editor/check_report_text.h"
#include "editor/print_check_monitor.h"
#include "i18n/message_format.h"
#include "ui/check/check_markers.h"
#include "ui/check/check_report_dialog.h"
#include "ui/common/ui_text.h"

#include <QEvent>
#include <QLayout>
#include <QLocale>
#include <QStyleOptionToolButton>

namespace tagsmith::ui {

CheckBadge::CheckBadge(EditorServices services, QWidget* parent) : QToolButton(parent), m_services(services)
{
    setObjectName(QStringLiteral("checkBadge"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // The step labels give way before the badge does: cut, it would read "rrors, 1 warni".
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QToolButton::clicked, this, [this] { showCheckReport(m_services, window()); });
    if (m_services.checks) {
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, &CheckBadge::refresh);
        connect(m_services.checks, &PrintCheckMonitor::progressChanged, this, &CheckBadge::refresh);
    }
    connect(&m_services.locale, &LocaleController::localeChanged, this, &CheckBadge::refresh);
    if (parent)
        parent->installEventFilter(this);
    refresh();
}

void CheckBadge::refresh()
{
    const PrintCheckMonitor* checks = m_services.checks;
    const CheckReport* report = checks ? checks->report() : nullptr;
    const LocaleController& locale = m_services.locale;
    m_words.clear();
    m_count.clear();
    QString colour;
    if (report && (report->summary.errors > 0 || report->summary.warnings > 0)) {
        const CheckSummary& summary = report->summary;
        m_words = summaryText(summary, locale.translations());
        m_count = QLocale(locale.locale()).toString(qint64(summary.errors + summary.warnings));
        const CheckSeverity worst = summary.errors > 0 ? CheckSeverity::Error : CheckSeverity::Warning;
        setIcon(checkSeverityIcon(worst));
        colour = summary.errors > 0 ? QStringLiteral("#dc2626") : QStringLiteral("#b45309");
    } else if (!report && checks && checks->awaited()) {
        m_words = formatMessage(uiText(locale, "preflight.badge.checking", u"Checking… {progress}%"),
                                locale.locale(), {{QStringLiteral("progress"), checks->progress()}});
        m_count = QLocale(locale.locale()).toString(checks->progress()) + QStringLiteral(" %");
        setIcon(QIcon());
    }
    setVisible(!m_words.isEmpty());
    setStyleSheet(colour.isEmpty()
                      ? QString()
                      : QStringLiteral("QToolButton { color: %1; font-weight: 600; }").arg(colour));
    setAccessibleName(m_words);
    const QString tip = uiText(locale, "preflight.badge.tooltip", u"Open the check of every label");
    setToolTip(m_words.isEmpty() ? tip : m_words + QStringLiteral("\n") + tip);
    fit();
}

bool CheckBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fit();
    return QToolButton::eventFilter(watched, event);
}

int CheckBadge::widthOfWords() const
{
    // As QToolButton measures itself, showing the words alone in their bold face.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    QSize content = metrics.size(Qt::TextShowMnemonic, m_words);
    content.setWidth(content.width() + metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
    option.rect.setSize(content);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this).width();
}

void CheckBadge::fit()
{
    const QWidget* bar = parentWidget();
    const QLayout* layout = bar ? bar->layout() : nullptr;
    bool roomy = true;
    if (layout && !m_words.isEmpty()) {
        const int others = layout->sizeHint().width() - (isVisible() ? sizeHint().width() : 0);
        roomy = others + widthOfWords() <= bar->width();
    }
    // The words alone where they fit, else the disc of the worst finding beside the count.
    const QString shown = roomy ? m_words : m_count;
    if (text() != shown) {
        setToolButtonStyle(roomy ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        setText(shown);
    }
}

} // namespace tagsmith::ui
