/*
 * Lays out a print run from command-line options, checks its labels and reports the findings as
 * text or JSON. runCheck drives the sequence: parse, layOutRun, checkLaidOutRun, then reportJson
 * or printText on standard output, and last the optional corrected copy of the rows. The finished
 * CheckReport feeds all later steps: the printed findings, the fixes written out and the exit
 * status. Messages about the command itself go to standard error, which keeps the JSON output
 * parseable.
 */
#include "app/commands.h"
#include "app/export_arguments.h"
#include "app/export_run.h"

#include "core/file_replace.h"
#include "core/json.h"
#include "data/csv_writer.h"
#include "editor/check_fixes.h"
#include "editor/check_report_text.h"
#include "editor/label_checks.h"
#include "export/pdf_export.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QSaveFile>

#include <set>

#include <cstdio>

namespace tagsmith::app {

namespace {

// Hands back the exit code it was given, so a caller can report and leave in one return statement.
int fail(int exitCode, const QString& message)
{
    std::fprintf(stderr, "tagsmith check: %s\n", qPrintable(message));
    if (exitCode == 3)
        std::fputs("Run 'tagsmith check --help' for the options.\n", stderr);
    return exitCode;
}

// A locale without a catalog falls back to English instead of failing, because the findings matter
// more than their language.
Translations textsIn(const QString& locale)
{
    auto texts = translationsFor(locale);
    return texts ? std::move(texts).value() : Translations{QStringLiteral("en")};
}

std::string text(std::string_view view)
{
    return std::string(view);
}

// A count or a place, null where the finding has none.
Json numberOrNull(std::int64_t value)
{
    // Places count from 1, so 4 stays 4 while 0 or a negative number becomes null.
    return value > 0 ? Json(value) : Json(nullptr);
}

// An empty string and a missing one look the same in the JSON: both are null.
Json textOrNull(const std::string& value)
{
    return value.empty() ? Json(nullptr) : Json(value);
}

Json reportJson(const CheckReport& report, const Translations& translations)
{
    const CheckSummary& s = report.summary;
    Json summary = Json::object();
    summary["rows_checked"] = s.rowsChecked;
    summary["labels_checked"] = s.labelsChecked;
    summary["errors"] = s.errors;
    summary["warnings"] = s.warnings;
    summary["infos"] = s.infos;
    Json issues = Json::array();
    for (const CheckFinding& finding : report.findings) {
        Json issue = Json::object();
        issue["rule"] = text(checkRuleId(finding.rule));
        issue["severity"] = text(severityName(finding.severity()));
        issue["row"] = numberOrNull(finding.row);
        issue["copy"] = numberOrNull(finding.copy);
        issue["page"] = numberOrNull(finding.page);
        issue["slot"] = numberOrNull(finding.slot);
        // The element is an index where 0 is valid, hence the test for >= 0 instead of
        // numberOrNull's > 0.
        issue["element_id"] = finding.element >= 0 ? Json(finding.elementId) : Json(nullptr);
        issue["field"] = textOrNull(finding.field);
        issue["value"] = textOrNull(finding.value);
        issue["message"] = formatMessageText(finding.message, translations).toStdString();
        if (finding.fix) {
            Json fix = Json::object();
            fix["value"] = finding.fix->value;
            fix["kind"] = text(fixKindName(finding.fix->kind));
            issue["fix"] = std::move(fix);
        } else {
            // The key is written even without a fix, so that each issue has the same set of keys.
            issue["fix"] = nullptr;
        }
        issues.push_back(std::move(issue));
    }
    Json all = Json::object();
    all["summary"] = std::move(summary);
    all["issues"] = std::move(issues);
    return all;
}

// "row 4, copy 1 (page 1, slot 4): B3 error, barcode ‘sku’: Expected check digit 1 [fix: 4006381333931]"
void printText(const CheckReport& report, const Template& design, const Translations& translations)
{
    // The place is built from what the finding has. Row 0, copy 3, page 1, slot 4 gives "label 3
    // (page 1, slot 4): "; with no row, copy or page the line starts at the rule id.
    for (const CheckFinding& finding : report.findings) {
        QString where;
        if (finding.row > 0)
            where = QStringLiteral("row %1, copy %2").arg(finding.row).arg(finding.copy);
        else if (finding.copy > 0)
            where = QStringLiteral("label %1").arg(finding.copy);
        if (finding.page > 0)
            where += (where.isEmpty() ? QString() : QStringLiteral(" ")) +
                     QStringLiteral("(page %1, slot %2)").arg(finding.page).arg(finding.slot);
        if (!where.isEmpty())
            where += QStringLiteral(": ");
        // The ids and severities are string views, so their lengths are passed explicitly. Exactly
        // two characters of the rule id are taken: an id of another length needs a change here.
        QString line = where + QString::fromLatin1(checkRuleId(finding.rule).data(), 2) + QLatin1Char(' ') +
                       QString::fromLatin1(severityName(finding.severity()).data(),
                                           qsizetype(severityName(finding.severity()).size())) +
                       QStringLiteral(", ") + elementDescription(design, finding.element, translations) +
                       QStringLiteral(": ") + formatMessageText(finding.message, translations);
        if (finding.fix)
            line += QStringLiteral(" [fix: %1]").arg(QString::fromStdString(finding.fix->value));
        std::printf("%s\n", qUtf8Printable(line));
    }
    const CheckSummary& s = report.summary;
    std::printf("%lld %s, %lld %s checked: %lld %s, %lld %s, %lld %s\n",
                static_cast<long long>(s.rowsChecked), s.rowsChecked == 1 ? "row" : "rows",
                static_cast<long long>(s.labelsChecked), s.labelsChecked == 1 ? "label" : "labels",
                static_cast<long long>(s.errors), s.errors == 1 ? "error" : "errors",
                static_cast<long long>(s.warnings), s.warnings == 1 ? "warning" : "warnings",
                static_cast<long long>(s.infos), s.infos == 1 ? "info" : "infos");
}

// Names that match no kind are skipped without a message, and repeated names collapse in the set.
std::set<FixKind> fixKinds(const QStringList& names)
{
    std::set<FixKind> kinds;
    for (const QString& name : names)
        for (const FixKind kind : {FixKind::CheckDigit, FixKind::Pad, FixKind::Upper})
            if (name.toStdString() == fixKindName(kind))
                kinds.insert(kind);
    return kinds;
}

} // namespace

CheckReport checkLaidOutRun(const LaidOutRun& run, const FieldJob& job, int pictureBudgetMs)
{
    // The cache is a local that the request only points to, so it has to outlive checkPrintRun. It
    // is filled before the check starts, within the given time budget.
    PictureCache pictures;
    PreloadOptions preload;
    preload.budgetMs = pictureBudgetMs;
    pictures.preload(pictureAddresses(run.design, run.rows), preload);
    CheckRequest request;
    request.design = run.design;
    request.rows = std::make_shared<const ProductList>(run.rows);
    request.paper = run.paper;
    request.copies = run.copies;
    request.requestedQuantity = run.requestedQuantity;
    request.job = std::make_shared<const FieldJob>(job);
    request.pictures = &pictures;
    return checkPrintRun(request);
}

// Off never fails and Warning fails on errors or warnings; any other level fails on errors alone.
// With 0 errors and 2 warnings, only Warning returns true.
bool checkFails(const CheckSummary& summary, CheckLevel level)
{
    return (level != CheckLevel::Off && summary.errors > 0) ||
           (level == CheckLevel::Warning && summary.warnings > 0);
}

// Returns 0 when the run passes, 1 when warnings fail it, 2 when there are errors, and 3 when the
// arguments, the layout or the written file fail.
int runCheck(const QStringList& args)
{
    const auto parsed = parseExportArguments(args, RunCommand::Check);
    if (std::holds_alternative<HelpWanted>(parsed)) {
        std::fputs(qPrintable(checkUsage()), stdout);
        return 0;
    }
    if (const auto* problem = std::get_if<ArgumentsProblem>(&parsed))
        return fail(3, problem->message);
    const auto& options = std::get<ExportArguments>(parsed);
    const auto run = layOutRun(options);
    if (!run)
        return fail(3, run.error().message);
    // The option is in whole seconds and the budget in milliseconds: 5 becomes 5000. The default
    // takes the same path, which drops any part of a second.
    const int budget = options.pictureTimeoutSeconds.value_or(kDefaultPictureBudgetMs / 1000) * 1000;
    const CheckReport report = checkLaidOutRun(*run, options.fields.job(), budget);
    const Translations translations = textsIn(options.fields.locale);
    if (options.jsonReport)
        std::printf("%s\n", reportJson(report, translations).dump(2).c_str());
    else
        printText(report, run->design, translations);

    // The report is already printed here and describes the rows before fixing. A failed write
    // therefore still returns 3 after a complete report.
    if (!options.writeData.isEmpty()) {
        const auto fixes = rowFixes(run->rows, report.findings, fixKinds(options.fixes));
        // QSaveFile writes to a temporary file, so the target keeps its old content unless the
        // commit succeeds.
        QSaveFile file(options.writeData);
        if (!file.open(QIODevice::WriteOnly) || file.write(csvText(withRowFixes(run->rows, fixes))) < 0 ||
            !commitSaveFile(file))
            return fail(3,
                        QStringLiteral("cannot write '%1': %2").arg(options.writeData, file.errorString()));
        std::fprintf(stderr, "tagsmith check: %lld %s fixed in %s\n", static_cast<long long>(fixes.size()),
                     fixes.size() == 1 ? "value" : "values", qPrintable(options.writeData));
    }
    // Errors give 2 at every level, even Off, and even if the fixes just written would cure them.
    // That leaves checkFails to decide on warnings: 0 errors and 3 warnings give 1 at level
    // Warning, otherwise 0.
    if (report.summary.errors > 0)
        return 2;
    return checkFails(report.summary, options.check) ? 1 : 0;
}

} // namespace tagsmith::app
