/*
 * Draws the row of workflow steps and keeps it in line with the session. StepBar builds four
 * buttons, sends clicks on the first three to the session and passes the export click on as a
 * signal. A click does not change a button's step state directly: signals from the session and the
 * document lead to refresh(), which reads the states and hints again and pushes them into the
 * buttons. A locale change goes through retranslate(), which sets the fixed labels and then calls
 * refresh().
 */
#include "ui/shell/step_bar.h"

#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QFrame>

namespace tagsmith::ui {
namespace {

constexpr int kBadge = 28;
constexpr int kGap = 8;
constexpr int kPadding = 8;

QColor completedColor() { return QColor(0x16, 0xa3, 0x4a); }

} // namespace

StepButton::StepButton(int number, QWidget* parent) : QAbstractButton(parent), m_number(number)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StepButton::setState(StepState state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

// Measures the name in bold even when it is drawn in regular weight, so the button keeps its width
// when it becomes active. A name 80 px wide gives 8 + 28 + 8 + 80 + 8 = 132 by 28 + 12 = 40.
QSize StepButton::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
    return QSize(kPadding + kBadge + kGap + textWidth + kPadding, kBadge + 2 * 6);
}

void StepButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool active = m_state == StepState::Active;
    const bool done = m_state == StepState::Completed;

    // The active step gets the stronger tint (alpha 40 instead of 20), and only focus adds an
    // outline. The 1 px inset leaves room for that outline inside the widget.
    if (active || underMouse() || hasFocus()) {
        QColor back = pal.color(QPalette::Highlight);
        back.setAlpha(active ? 40 : 20);
        p.setPen(hasFocus() ? QPen(pal.color(QPalette::Highlight), 1.5) : Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0, height() / 2.0);
    }

    const QRectF badge(kPadding, (height() - kBadge) / 2.0, kBadge, kBadge);
    QColor fill = done ? completedColor() : active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button);
    p.setPen(done || active ? Qt::NoPen : QPen(pal.color(QPalette::Mid), 1));
    p.setBrush(fill);
    p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));

    const QColor onBadge = done || active ? QColor(Qt::white) : pal.color(QPalette::ButtonText);
    // Completed is tested first, so a finished export step shows the check mark instead of the
    // printer. The 7 px inset leaves a 14 px icon in the 28 px badge.
    if (done) {
        uiIcon(u"check", onBadge).paint(&p, badge.adjusted(7, 7, -7, -7).toRect());
    } else if (m_printer) {
        uiIcon(u"printer", onBadge).paint(&p, badge.adjusted(7, 7, -7, -7).toRect());
    } else {
        QFont numberFont = font();
        numberFont.setBold(true);
        p.setFont(numberFont);
        p.setPen(onBadge);
        p.drawText(badge, Qt::AlignCenter, QString::number(m_number));
    }

    QFont label = font();
    label.setBold(active);
    p.setFont(label);
    p.setPen(isEnabled() ? (m_state == StepState::Pending ? pal.color(QPalette::PlaceholderText)
                                                          : pal.color(QPalette::WindowText))
                         : pal.color(QPalette::Disabled, QPalette::WindowText));
    // Must use the same paddings as sizeHint(): at a width of 132 the badge ends at 36, the text
    // starts at 44 and gets 132 - 36 - 8 - 8 = 80 px.
    const QRectF textRect(badge.right() + kGap, 0, width() - badge.right() - kGap - kPadding, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
}

StepBar::StepBar(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("stepBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    row->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* button = new StepButton(i + 1, this);
        // stepButton() uses the enum value as the index and refresh() casts 0 to 3 back to
        // WorkflowStep, so the enum's values must match this order.
        m_buttons[std::size_t(i)] = button;
        if (i > 0) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFixedWidth(24);
            line->setForegroundRole(QPalette::Mid);
            row->addWidget(line);
        }
        row->addWidget(button);
    }
    row->addStretch();
    // stepButton() returns null until the loop above has filled the array, so the setup from here
    // on must follow it.
    stepButton(WorkflowStep::Export)->setShowsPrinter(true);
    stepButton(WorkflowStep::Data)->setObjectName(QStringLiteral("stepData"));
    stepButton(WorkflowStep::Design)->setObjectName(QStringLiteral("stepDesign"));
    stepButton(WorkflowStep::PrintLayout)->setObjectName(QStringLiteral("stepPrintLayout"));
    stepButton(WorkflowStep::Export)->setObjectName(QStringLiteral("stepExport"));

    EditorSession& session = m_services.session;
    connect(stepButton(WorkflowStep::Data), &QAbstractButton::clicked, &session, &EditorSession::openDataManager);
    connect(stepButton(WorkflowStep::Design), &QAbstractButton::clicked, &session, &EditorSession::showDesign);
    connect(stepButton(WorkflowStep::PrintLayout), &QAbstractButton::clicked, &session,
            &EditorSession::showPrintLayout);
    connect(stepButton(WorkflowStep::Export), &QAbstractButton::clicked, this, &StepBar::exportRequested);

    connect(&session, &EditorSession::stepsChanged, this, &StepBar::refresh);
    connect(&m_services.document, &EditorDocument::productsChanged, this, &StepBar::refresh);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &StepBar::retranslate);
    retranslate();
}

// Gives the tooltip and accessible description, and also the export button's label while an export
// runs. The data and export hints depend on current state, so what is shown is as fresh as the
// last refresh().
QString StepBar::hint(WorkflowStep step) const
{
    const LocaleController& locale = m_services.locale;
    switch (step) {
    case WorkflowStep::Data: {
        const auto count = m_services.document.state().products().size();
        if (count == 0)
            return uiText(locale, "actions.step_import_hint_empty", u"Import your label data");
        return formatMessage(uiText(locale, "actions.step_import_hint_ready", u"{count} items ready"),
                             locale.locale(), {{QStringLiteral("count"), count}});
    }
    case WorkflowStep::Design: return uiText(locale, "actions.step_design_hint", u"Adjust content and style");
    case WorkflowStep::PrintLayout: return uiText(locale, "actions.step_preview_hint", u"Preview the print layout");
    case WorkflowStep::Export:
        if (m_services.session.exporting())
            return formatMessage(uiText(locale, "actions.generating", u"Generating {progress}%..."),
                                 locale.locale(),
                                 {{QStringLiteral("progress"), m_services.session.exportProgress()}});
        return uiText(locale, "actions.step_export_hint", u"Download the final PDF");
    }
    return {};
}

// Leaves the export label to refresh(), because that one changes while an export runs.
void StepBar::retranslate()
{
    const LocaleController& locale = m_services.locale;
    stepButton(WorkflowStep::Data)->setText(uiText(locale, "actions.edit_data", u"Edit Data"));
    stepButton(WorkflowStep::Design)->setText(uiText(locale, "actions.design_label", u"Design Label"));
    stepButton(WorkflowStep::PrintLayout)->setText(uiText(locale, "actions.print_layout", u"Print Layout"));
    refresh();
}

void StepBar::refresh()
{
    const EditorSession& session = m_services.session;
    StepButton* exportStep = stepButton(WorkflowStep::Export);
    // Set before the loop, which copies each button's text into its accessible name. At 40 percent
    // the English label reads "Generating 40%...", and the button stays disabled until a refresh
    // finds the export over.
    exportStep->setText(session.exporting() ? hint(WorkflowStep::Export)
                                            : uiText(m_services.locale, "actions.export_pdf", u"Export PDF"));
    exportStep->setEnabled(!session.exporting());
    for (int i = 0; i < 4; ++i) {
        const auto step = WorkflowStep(i);
        StepButton* button = stepButton(step);
        button->setState(session.stepState(step));
        button->setToolTip(hint(step));
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(hint(step));
        button->updateGeometry();
    }
    update();
}

} // namespace tagsmith::ui
