/*
 * Draws the row of four workflow steps and keeps it fitting the width it gets by shortening names,
 * connecting lines and trailing buttons in five levels. Clicks go to the session, except the
 * export step's, which leaves as the bar's own signal. Changes of steps, products or language come
 * back through refresh(), which updates the buttons and then calls fit(). fit() measures the
 * levels with widthAt() from the roomiest down and hands the first that fits to
 * applyCompactness(). Those two must follow the same rules for each level, or the measured width
 * is not the one shown.
 */
#include "ui/shell/step_bar.h"

#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/ui_text.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace tagsmith::ui {
namespace {

constexpr int kBadge = 28;
constexpr int kGap = 8;
constexpr int kPadding = 8;
constexpr int kMargin = 8;
constexpr int kSpacing = 4;
constexpr int kLongLine = 24;
constexpr int kShortLine = 10;
constexpr int kShortestLine = 6;
// The levels run from 0 to 4. Level 0 has full names, long lines and trailing buttons with text; 1
// has short lines and trailing icons only; 2 has short names; 3 keeps a short name on the active
// step alone, with the shortest lines; 4 shows badges only.
constexpr int kLevels = 5;

QColor completedColor()
{
    return QColor(0x16, 0xa3, 0x4a);
}

} // namespace

StepButton::StepButton(int number, QWidget* parent) : QAbstractButton(parent), m_number(number)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With a fixed policy the layout gives the button exactly its sizeHint(), which is what makes
    // the sums in widthAt() come true.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A repaint is enough here: widthFor() already reserves room for the bold face of the active step,
// so the state does not change the button's width.
void StepButton::setState(StepState state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void StepButton::setShortText(const QString& text)
{
    m_shortText = text;
    updateGeometry();
    update();
}

void StepButton::setForm(Form form)
{
    // An unchanged form must not reach updateGeometry(): that posts a layout request to the bar,
    // which answers with fit() and so with setForm() again. Stopping here lets the exchange
    // settle.
    if (form == m_form)
        return;
    m_form = form;
    updateGeometry();
    update();
}

// Empty in Badge form, which tells paintEvent() to stop after the badge. A Short button without a
// short name falls back to its full text.
QString StepButton::shownText() const
{
    switch (m_form) {
    case Form::Full:
        return text();
    case Form::Short:
        return m_shortText.isEmpty() ? text() : m_shortText;
    case Form::Badge:
        return {};
    }
    return text();
}

// Takes the form as an argument so the bar can measure a level without switching the button to it.
// A badge alone needs 8 + 28 + 8 = 44 px; a name with an advance of 60 px needs 8 + 28 + 8 + 60 +
// 2 + 8 = 114 px.
int StepButton::widthFor(Form form) const
{
    if (form == Form::Badge)
        return kPadding + kBadge + kPadding;
    // Measured in bold whatever the state, so the steps do not shift when another one becomes
    // active.
    QFont bold = font();
    bold.setBold(true);
    const QString shown = form == Form::Short && !m_shortText.isEmpty() ? m_shortText : text();
    // Two pixels more than the advance: eliding measures a little wider than the advance does.
    return kPadding + kBadge + kGap + QFontMetrics(bold).horizontalAdvance(shown) + 2 + kPadding;
}

QSize StepButton::sizeHint() const
{
    return QSize(widthFor(m_form), kBadge + 2 * 6);
}

void StepButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool active = m_state == StepState::Active;
    const bool done = m_state == StepState::Completed;

    // The pill behind the button marks the active step more strongly than hover or focus. Its
    // outline appears for keyboard focus alone, and the inset of 1 px keeps the 1.5 px pen inside
    // the widget.
    if (active || underMouse() || hasFocus()) {
        QColor back = pal.color(QPalette::Highlight);
        back.setAlpha(active ? 40 : 20);
        p.setPen(hasFocus() ? QPen(pal.color(QPalette::Highlight), 1.5) : Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0, height() / 2.0);
    }

    const QRectF badge(kPadding, (height() - kBadge) / 2.0, kBadge, kBadge);
    QColor fill = done     ? completedColor()
                  : active ? pal.color(QPalette::Highlight)
                           : pal.color(QPalette::Button);
    p.setPen(done || active ? Qt::NoPen : QPen(pal.color(QPalette::Mid), 1));
    p.setBrush(fill);
    // The half pixel inset keeps the 1 px outline of a pending badge within its 28 px square.
    p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));

    const QColor onBadge = done || active ? QColor(Qt::white) : pal.color(QPalette::ButtonText);
    // The check mark comes first, so a completed step shows it even where the printer icon would
    // otherwise stand. Both icons get 28 - 2 * 7 = 14 px.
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
    const QString shown = shownText();
    if (shown.isEmpty())
        return;
    // Leaves width() - 52 px for the name. At the 114 px of the example in widthFor() that is 62
    // px, the advance of 60 and the two spare pixels.
    const QRectF textRect(badge.right() + kGap, 0, width() - badge.right() - kGap - kPadding, height());
    // Elided rather than cut should the bar ever be narrower than its narrowest form.
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(label).elidedText(shown, Qt::ElideRight, int(textRect.width())));
}

StepBar::StepBar(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("stepBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(kSpacing);
    // This stretch and the one after the loop keep the steps centred; addTrailingButton() relies
    // on the second being the last item of the row.
    row->addStretch();
    for (int i = 0; i < 4; ++i) {
        auto* button = new StepButton(i + 1, this);
        // The index in m_buttons has to equal the value of the WorkflowStep: widthAt() and
        // applyCompactness() compare it with the active step, and applyCompactness() casts it back
        // to fetch the hint.
        m_buttons[std::size_t(i)] = button;
        if (i > 0) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFixedWidth(kLongLine);
            line->setForegroundRole(QPalette::Mid);
            row->addWidget(line);
            m_lines.push_back(line);
        }
        row->addWidget(button);
    }
    row->addStretch();
    stepButton(WorkflowStep::Export)->setShowsPrinter(true);
    stepButton(WorkflowStep::Data)->setObjectName(QStringLiteral("stepData"));
    stepButton(WorkflowStep::Design)->setObjectName(QStringLiteral("stepDesign"));
    stepButton(WorkflowStep::PrintLayout)->setObjectName(QStringLiteral("stepPrintLayout"));
    stepButton(WorkflowStep::Export)->setObjectName(QStringLiteral("stepExport"));

    EditorSession& session = m_services.session;
    connect(stepButton(WorkflowStep::Data), &QAbstractButton::clicked, &session,
            &EditorSession::openDataManager);
    connect(stepButton(WorkflowStep::Design), &QAbstractButton::clicked, &session,
            &EditorSession::showDesign);
    connect(stepButton(WorkflowStep::PrintLayout), &QAbstractButton::clicked, &session,
            &EditorSession::showPrintLayout);
    connect(stepButton(WorkflowStep::Export), &QAbstractButton::clicked, this, &StepBar::exportRequested);

    connect(&session, &EditorSession::stepsChanged, this, &StepBar::refresh);
    connect(&m_services.document, &EditorDocument::productsChanged, this, &StepBar::refresh);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &StepBar::retranslate);
    // Gives the buttons their first texts and states and, through refresh(), the first fit, so it
    // has to come after the buttons exist.
    retranslate();
}

// The Data and Export hints depend on the current row count and export progress, so the text is
// built anew on each call; refresh() also uses the Export one as the button's name while an export
// runs.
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
    case WorkflowStep::Design:
        return uiText(locale, "actions.step_design_hint", u"Adjust content and style");
    case WorkflowStep::PrintLayout:
        return uiText(locale, "actions.step_preview_hint", u"Preview the print layout");
    case WorkflowStep::Export:
        if (m_services.session.exporting())
            return formatMessage(uiText(locale, "actions.generating", u"Generating {progress}%..."),
                                 locale.locale(),
                                 {{QStringLiteral("progress"), m_services.session.exportProgress()}});
        return uiText(locale, "actions.step_export_hint", u"Download the final PDF");
    }
    return {};
}

void StepBar::addTrailingButton(QToolButton* button)
{
    button->setParent(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Inserts before the closing stretch. The row starts with 9 items (two stretches, four
    // buttons, three lines), so the first trailing button goes to index 8 and the next, with 10
    // items, to index 9.
    row->insertWidget(row->count() - 1, button);
    m_trailing.push_back(button);
    fit();
}

void StepBar::retranslate()
{
    const LocaleController& locale = m_services.locale;
    stepButton(WorkflowStep::Data)->setText(uiText(locale, "actions.edit_data", u"Edit Data"));
    stepButton(WorkflowStep::Design)->setText(uiText(locale, "actions.design_label", u"Design Label"));
    stepButton(WorkflowStep::PrintLayout)->setText(uiText(locale, "actions.print_layout", u"Print Layout"));
    stepButton(WorkflowStep::Data)->setShortText(uiText(locale, "editor.window.step_data_short", u"Data"));
    stepButton(WorkflowStep::Design)
        ->setShortText(uiText(locale, "editor.window.step_design_short", u"Design"));
    stepButton(WorkflowStep::PrintLayout)
        ->setShortText(uiText(locale, "editor.window.step_layout_short", u"Layout"));
    // The export step gets its names in refresh(), since they depend on whether an export runs. It
    // comes last because it copies the texts into the accessible names and measures them.
    refresh();
}

void StepBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

bool StepBar::event(QEvent* event)
{
    // A button of the bar showed, hid or changed its text (the check's badge).
    if (event->type() == QEvent::LayoutRequest)
        fit();
    return QWidget::event(event);
}

// Computes the width the row would need at a level without changing a widget. The six gaps between
// steps and lines are counted as one per line and one per step after the first. At level 4 without
// trailing buttons that is 16 + 3 * (6 + 4) + 4 * 44 + 3 * 4 = 234 px.
int StepBar::widthAt(int compactness) const
{
    const int line = compactness == 0 ? kLongLine : compactness < 3 ? kShortLine : kShortestLine;
    int total = 2 * kMargin + int(m_lines.size()) * (line + kSpacing);
    const std::optional<WorkflowStep> active = m_services.session.activeStep();
    for (int i = 0; i < 4; ++i) {
        const StepButton* button = m_buttons[std::size_t(i)];
        const bool isActive = active && int(*active) == i;
        const StepButton::Form form = compactness < 2                ? StepButton::Form::Full
                                      : compactness == 2             ? StepButton::Form::Short
                                      : compactness == 3 && isActive ? StepButton::Form::Short
                                                                     : StepButton::Form::Badge;
        total += button->widthFor(form) + (i > 0 ? kSpacing : 0);
    }
    for (const QToolButton* trailing : m_trailing) {
        // The layout gives a hidden button no room, so it must not push the bar to a tighter
        // level.
        if (trailing->isHidden())
            continue;
        // A throwaway button is measured in the level's style, because switching the real one
        // would itself trigger a new layout. It takes over just the font and the default action,
        // so the width matches a button whose text and icon come from that action.
        QToolButton probe;
        probe.setFont(trailing->font()); // a style sheet's bold face included
        probe.setDefaultAction(trailing->defaultAction());
        probe.setAutoRaise(true);
        probe.setToolButtonStyle(compactness == 0 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        total += kSpacing + probe.sizeHint().width();
    }
    return total;
}

void StepBar::fit()
{
    // Applying a level changes widgets of the bar, which can lead back here; the flag ends such a
    // nested call.
    if (m_fitting)
        return;
    m_fitting = true;
    int compactness = 0;
    // If the levels need 640, 560 and 420 px and the bar has 450, the loop passes 0 and 1 and
    // stops at 2. Level 4 is taken without measuring, as there is nothing tighter to try.
    while (compactness < kLevels - 1 && widthAt(compactness) > width())
        ++compactness;
    applyCompactness(compactness);
    m_fitting = false;
}

void StepBar::applyCompactness(int compactness)
{
    m_compactness = compactness;
    const int line = compactness == 0 ? kLongLine : compactness < 3 ? kShortLine : kShortestLine;
    for (QFrame* frame : m_lines)
        frame->setFixedWidth(line);
    const std::optional<WorkflowStep> active = m_services.session.activeStep();
    for (int i = 0; i < 4; ++i) {
        StepButton* button = m_buttons[std::size_t(i)];
        const bool isActive = active && int(*active) == i;
        button->setForm(compactness < 2                ? StepButton::Form::Full
                        : compactness == 2             ? StepButton::Form::Short
                        : compactness == 3 && isActive ? StepButton::Form::Short
                                                       : StepButton::Form::Badge);
        // A name not shown in full is in the tooltip, before the hint.
        const QString tip = hint(WorkflowStep(i));
        // Comparing the texts covers a Short button that has no short name and so shows its full
        // one. With the texts given here, a Design badge gets "Design Label", the dash and "Adjust
        // content and style".
        button->setToolTip(button->form() == StepButton::Form::Full || button->shownText() == button->text()
                               ? tip
                               : button->text() + QStringLiteral(" \u2014 ") + tip);
    }
    for (QToolButton* trailing : m_trailing)
        trailing->setToolButtonStyle(compactness == 0 ? Qt::ToolButtonTextBesideIcon
                                                      : Qt::ToolButtonIconOnly);
}

void StepBar::refresh()
{
    const EditorSession& session = m_services.session;
    StepButton* exportStep = stepButton(WorkflowStep::Export);
    exportStep->setText(session.exporting() ? hint(WorkflowStep::Export)
                                            : uiText(m_services.locale, "actions.export_pdf", u"Export PDF"));
    exportStep->setShortText(session.exporting()
                                 ? QString::number(session.exportProgress()) + QLatin1Char('%')
                                 : uiText(m_services.locale, "editor.window.step_export_short", u"Export"));
    // Disabled during an export, so a click on this step cannot ask for a second one.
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
    // Has to follow the loop: the new texts and the active step decide the widths, and
    // applyCompactness() replaces the plain hints set above with tooltips that include names not
    // shown in full.
    fit();
    update();
}

} // namespace tagsmith::ui
