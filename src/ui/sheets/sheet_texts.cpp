/*
 * Builds the display strings for label sheets: what is wrong with one, why a template is refused,
 * and a one-line summary. Lengths pass through shortMm, so they read alike in all three.
 */
#include "ui/sheets/sheet_texts.h"

#include "i18n/message_format.h"
#include "ui/common/ui_text.h"

#include <cmath>

namespace tagsmith::ui {

namespace {

// Rounds to two decimals, and the 'g' format then drops trailing zeros: 38.127 gives "38.13" and
// 63.50 gives "63.5".
QString shortMm(double value)
{
    return QString::number(std::round(value * 100) / 100, 'g', 8);
}

} // namespace

QString sheetProblemText(const LocaleController& locale, const SheetProblem& problem)
{
    MessageValues values;
    for (const auto& [name, value] : problem.values)
        values.emplace(QString::fromStdString(name), MessageValue(shortMm(value)));
    const QString english = QString::fromStdString(problem.english);
    return formatMessage(uiText(locale, "editor.sheets." + problem.key, english), locale.locale(), values,
                         english);
}

QString refusalReasonText(const LocaleController& locale, const GlabelsTemplate& refused)
{
    // A template that is not refused gives an empty string.
    if (!refused.refusal)
        return {};
    QString text = uiText(locale, "editor.sheets." + refusalKey(*refused.refusal),
                          QString::fromStdString(refusalText(*refused.refusal)));
    // A broken rule takes precedence; the detail is appended only when there is no such problem.
    if (refused.problem)
        text += QLatin1Char(' ') + sheetProblemText(locale, *refused.problem);
    else if (!refused.detail.empty())
        text += QStringLiteral(" (") + QString::fromStdString(refused.detail) + QLatin1Char(')');
    return text;
}

// Columns come before rows, and a custom paper shows its measurements instead of a name: "63.5 x
// 38.1 mm, 3 x 7, A4" or "63.5 x 38.1 mm, 3 x 7, 200 x 300 mm".
QString sheetSummary(const LabelSheet& s)
{
    const QString paper = s.paperSize == "Custom" ? shortMm(s.paperWidth) + QStringLiteral(" x ") +
                                                        shortMm(s.paperHeight) + QStringLiteral(" mm")
                                                  : QString::fromStdString(s.paperSize);
    return shortMm(s.labelWidth) + QStringLiteral(" x ") + shortMm(s.labelHeight) + QStringLiteral(" mm, ") +
           QString::number(s.cols) + QStringLiteral(" x ") + QString::number(s.rows) + QStringLiteral(", ") +
           paper;
}

} // namespace tagsmith::ui
