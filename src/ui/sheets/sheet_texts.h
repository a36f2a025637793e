#pragma once

#include "catalog/glabels_templates.h"
#include "i18n/locale_choice.h"
#include "layout/label_sheet.h"

#include <QString>

namespace tagsmith::ui {

// A broken sheet rule in the interface language, its millimetres rounded to 0.01.
QString sheetProblemText(const LocaleController& locale, const SheetProblem& problem);
// Why a gLabels template cannot be printed, in the interface language; the detail (what the
// file says, in its own words) follows in brackets.
QString refusalReasonText(const LocaleController& locale, const GlabelsTemplate& refused);
// "63.5 x 38.1 mm, 3 x 7 on A4" for lists.
QString sheetSummary(const LabelSheet& sheet);

} // namespace tagsmith::ui
