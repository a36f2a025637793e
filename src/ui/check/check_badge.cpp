/*
 * Shows the outcome of the label check as a toolbar button that opens the full report. The
 * monitor's report and progress signals, and a language change, lead to refresh(), which sets the
 * action's text and icon, the colour and the visibility. With nothing to say the badge hides
 * itself. paintEvent() swaps in a disc with a count when the button has no room for words.
 */
#include "ui/check/check_badge.h"

#include "editor/check_report_text.h"
#include "editor/print_check_monitor.h"
#include "i18n/message_format.h"
#include "ui/check/check_markers.h"
#include "ui/check/check_report_dialog.h"
#include "ui/common/ui_text.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tagsmith::ui {

namespace {

// The severity's disc with a count in it ("99+" past 99), drawn at twice the size for sharp
// screens.
QIcon countIcon(CheckSeverity severity, std::int64_t count)
{
    // The pixmap is 32 pixels wide with a ratio of 2, so the painter works in 16 logical units.
    // The ratio has to be set before the painter opens.
    constexpr int kSide = 16;
    QPixmap disc(kSide * 2, kSide * 2);
    disc.setDevicePixelRatio(2);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(checkSeverityColour(severity));
    const QRectF box(0.5, 0.5, kSide - 1, kSide - 1);
    painter.drawEllipse(box);
    QFont font;
    // The font shrinks as the text grows so that it stays within the disc: 7 is drawn at 10
    // pixels, 42 at 9 and "99+" at 7.
    font.setPixelSize(count > 99 ? 7 : count > 9 ? 9 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, count > 99 ? QStringLiteral("99+") : QString::number(count));
    return QIcon(disc);
}

} // namespace

CheckBadge::CheckBadge(EditorServices services, QWidget* parent)
    : QToolButton(parent), m_services(services), m_action(new QAction(this))
{
    setObjectName(QStringLiteral("checkBadge"));
    // The button takes its text, icon and tooltip from the action, so refresh() sets them there,
    // and a click triggers the action.
    setDefaultAction(m_action);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(m_action, &QAction::triggered, this, [this] { showCheckReport(m_services, window()); });
    if (m_services.checks) {
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, &CheckBadge::refresh);
        connect(m_services.checks, &PrintCheckMonitor::progressChanged, this, &CheckBadge::refresh);
    }
    connect(&m_services.locale, &LocaleController::localeChanged, this, &CheckBadge::refresh);
    refresh();
}

// Chooses between problems found, a check in progress and nothing to show. In the last case words
// stays empty, which hides the button at the end. The monitor may be null, which also ends there.
void CheckBadge::refresh()
{
    const PrintCheckMonitor* checks = m_services.checks;
    const CheckReport* report = checks ? checks->report() : nullptr;
    const LocaleController& locale = m_services.locale;
    QString words;
    QString colour;
    if (report && (report->summary.errors > 0 || report->summary.warnings > 0)) {
        const CheckSummary& summary = report->summary;
        words = summaryText(summary, locale.translations());
        // One error is enough for the error look, while the count covers both kinds: 2 errors and
        // 5 warnings give an error disc with 7.
        const CheckSeverity worst = summary.errors > 0 ? CheckSeverity::Error : CheckSeverity::Warning;
        m_action->setIcon(checkSeverityIcon(worst));
        m_countIcon = countIcon(worst, summary.errors + summary.warnings);
        colour = summary.errors > 0 ? QStringLiteral("#dc2626") : QStringLiteral("#b45309");
    } else if (!report && checks && checks->awaited()) {
        words = formatMessage(uiText(locale, "preflight.badge.checking", u"Checking… {progress}%"),
                              locale.locale(), {{QStringLiteral("progress"), checks->progress()}});
        m_action->setIcon(checkSeverityIcon(CheckSeverity::Info));
        // There is no count yet, so the icon-only form shows the same icon as the normal one.
        m_countIcon = m_action->icon();
    }
    const QString tip = uiText(locale, "preflight.badge.tooltip", u"Open the check of every label");
    m_action->setText(words);
    m_action->setToolTip(words.isEmpty() ? tip : words + QStringLiteral("\n") + tip);
    // An empty sheet clears the colour and weight left from an earlier report with problems.
    setStyleSheet(colour.isEmpty()
                      ? QString()
                      : QStringLiteral("QToolButton { color: %1; font-weight: 600; }").arg(colour));
    setAccessibleName(words);
    setVisible(!words.isEmpty());
}

void CheckBadge::paintEvent(QPaintEvent*)
{
    // As QToolButton paints itself, with the count in the disc when the disc stands alone.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Beside text the plain severity icon is enough, as the words already sum up the result;
    // alone, the icon has to carry the number. Only the option is changed, so the action keeps its
    // icon.
    if (option.toolButtonStyle == Qt::ToolButtonIconOnly)
        option.icon = m_countIcon;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace tagsmith::ui
