/*
 * Runs the print check over small designs and product lists, then follows its findings into fixes,
 * report text, undo steps and the live monitor. The helpers build the usual path: a Template and
 * rows become a CheckRequest, checkPrintRun() turns that into a CheckReport, and withRule() picks
 * findings out of it. Fixes are worked out from a report but applied to rows or a design
 * separately, so several tests apply them and look at the result. The monitor test needs the event
 * loop, because its reports arrive later than the change that causes them.
 */
#include "editor/check_fixes.h"
#include "editor/check_report_text.h"
#include "editor/editor_document.h"
#include "editor/label_checks.h"
#include "editor/print_check_monitor.h"
#include "i18n/locale_choice.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

using namespace tagsmith;

namespace {

// Position and size are fractions of the label: on 60 x 40 mm the code is 54 mm wide and 20 mm
// high, and ends at 0.55 of the height.
Json eanElement()
{
    return Json{{"id", "ean"},
                {"type", "barcode"},
                {"x", 0.05},
                {"y", 0.05},
                {"w", 0.9},
                {"h", 0.5},
                {"field", "ean"},
                {"barcodeFormat", "ean13"},
                {"style", Json::object()}};
}

// Starts at 0.6 of the height, below the barcode, so the two do not overlap.
Json nameElement()
{
    return Json{{"id", "name"}, {"type", "text"}, {"x", 0.05},       {"y", 0.6},
                {"w", 0.9},     {"h", 0.35},      {"field", "name"}, {"style", {{"fontSize", 9}}}};
}

Template design(Json elements = Json::array({eanElement(), nameElement()}))
{
    return Template(
        Json{{"id", "t"}, {"name", "T"}, {"width", 60}, {"height", 40}, {"elements", std::move(elements)}});
}

// Rows get the ids r1, r2 and so on in the order given; a test below selects "r2" by that name.
ProductList rowsOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    ProductList rows;
    int i = 0;
    for (const auto& [ean, name] : values)
        rows.push_back(ProductRow{Json{{"id", "r" + std::to_string(++i)}, {"ean", ean}, {"name", name}}});
    return rows;
}

// The sheet is a fixed grid, four labels to a page by default, and the expected pages and slots
// rest on that. The layout is computed from the same template, so the label size agrees with the
// design.
PrintSettings sheetFor(const Template& t, int rows = 2, int cols = 2)
{
    SheetLayout sheet;
    sheet.layout = LayoutStrategy::manual(rows, cols);
    return buildPrintSettings(t, sheet, computeSheetLayout(t, sheet), 1, MarginMode::Computed);
}

// The request owns its rows through a shared pointer to a constant list, so a caller that passes a
// copy can go on using its own.
CheckRequest requestFor(const Template& t, ProductList rows, int copies = 1)
{
    CheckRequest request;
    request.design = t;
    request.rows = std::make_shared<const ProductList>(std::move(rows));
    request.paper = sheetFor(t);
    request.copies = copies;
    return request;
}

// The result points into the report. It holds only while the report lives and its findings are not
// added to or removed; copy a finding before changing the list.
std::vector<const CheckFinding*> withRule(const CheckReport& report, CheckRule rule)
{
    std::vector<const CheckFinding*> found;
    for (const CheckFinding& f : report.findings)
        if (f.rule == rule)
            found.push_back(&f);
    return found;
}

// Throws if the language is missing, which fails the test at once instead of comparing wrong
// texts.
Translations english()
{
    return translationsFor(QStringLiteral("en")).value();
}

} // namespace

// Each copy of a row is a label of its own: its copy, page and slot.
TEST(LabelChecks, EveryCopyIsCheckedAtItsPlace)
{
    // Two rows at three copies make six labels. The first code is sound; the second should end in
    // 1, so each of its three copies gives a finding.
    const CheckReport report =
        checkPrintRun(requestFor(design(), rowsOf({{"4006381333931", "A"}, {"4006381333932", "B"}}), 3));
    EXPECT_EQ(report.summary.labelsChecked, 6);
    EXPECT_EQ(report.summary.rowsChecked, 2);
    const auto b3 = withRule(report, CheckRule::B3);
    ASSERT_EQ(b3.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Rows, copies, pages and slots in a finding count from 1.
        EXPECT_EQ(b3[std::size_t(i)]->row, 2);
        EXPECT_EQ(b3[std::size_t(i)]->copy, i + 1);
    }
    // Labels 4 and 5 fill page 1 (2 x 2), label 6 starts page 2.
    EXPECT_EQ(b3[0]->page, 1);
    EXPECT_EQ(b3[0]->slot, 4);
    EXPECT_EQ(b3[2]->page, 2);
    EXPECT_EQ(b3[2]->slot, 2);
    EXPECT_EQ(b3[0]->fix->column, "ean");
}

// A template that reads where the label prints is filled for each label: copy() differs.
TEST(LabelChecks, TemplatesOfThePrintPositionAreFilledPerLabel)
{
    Json code = eanElement();
    // The column holds twelve digits and copy() adds the thirteenth, so the copy number lands
    // where the check digit belongs.
    code["field"] = "{ean}{copy()}";
    const CheckReport report =
        checkPrintRun(requestFor(design(Json::array({code})), rowsOf({{"400638133393", "A"}}), 2));
    // 4006381333931 is sound, 4006381333932 has the wrong check digit.
    const auto b3 = withRule(report, CheckRule::B3);
    ASSERT_EQ(b3.size(), 1u);
    EXPECT_EQ(b3[0]->copy, 2);
    EXPECT_EQ(b3[0]->value, "4006381333932");
    EXPECT_FALSE(b3[0]->fix) << "a value a template makes has no column to go to";
}

TEST(LabelChecks, ProgressAndCancellation)
{
    ProductList rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(
            ProductRow{Json{{"id", std::to_string(i)}, {"ean", "4006381333931"}, {"name", "Tea"}}});
    std::vector<int> seen;
    // The progress callback may be called from several threads, so the list is guarded. For the
    // same reason the test looks for the highest value and not the last one.
    std::mutex lock;
    const CheckReport done = checkPrintRun(requestFor(design(), rows), [&](int percent) {
        const std::lock_guard guard(lock);
        seen.push_back(percent);
    });
    EXPECT_FALSE(done.cancelled);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 100);

    // The first 100 questions are answered with "go on" and the next with "stop", so the run is
    // cut off after it has started. The counter is atomic because the question may come from
    // several threads.
    std::atomic<int> asked{0};
    const CheckReport stopped = checkPrintRun(requestFor(design(), rows), {}, [&] { return ++asked > 100; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.findings.empty());
}

TEST(CheckFixes, OneFixPerCellAndNoneWhereFixesDisagree)
{
    // The first code has a wrong check digit, the second has eleven digits.
    const ProductList rows = rowsOf({{"4006381333932", "A"}, {"40063813339", "B"}});
    // Three copies of each row: every copy reports the same fix for the same cell.
    CheckReport report = checkPrintRun(requestFor(design(), rows, 3));
    auto fixes = rowFixes(rows, report.findings, {FixKind::CheckDigit, FixKind::Pad});
    // Six labels were checked, but their findings collapse into one fix for each of the two cells.
    ASSERT_EQ(fixes.size(), 2u);
    // The row of a fix is an index from 0, unlike the row of a finding, which counts from 1.
    EXPECT_EQ(fixes[0].row, 0u);
    EXPECT_EQ(fixes[0].before, "4006381333932");
    EXPECT_EQ(fixes[0].after, "4006381333931");
    // One leading zero brings the eleven digits to twelve.
    EXPECT_EQ(fixes[1].after, "040063813339");
    EXPECT_EQ(fixes[1].kind, FixKind::Pad);
    // The list of kinds is a filter: findings with another kind of fix are passed over.
    EXPECT_EQ(rowFixes(rows, report.findings, {FixKind::Pad}).size(), 1u);
    EXPECT_TRUE(rowFixes(rows, report.findings, {FixKind::Upper}).empty());

    // Returns a new list; the original rows are needed unchanged for the cases below.
    const ProductList fixed = withRowFixes(rows, fixes);
    EXPECT_EQ(fixed[0].value("ean"), "4006381333931");
    EXPECT_EQ(fixed[1].value("ean"), "040063813339");
    // A row changed since the check is left alone.
    ProductList edited = rows;
    edited[1].setText("ean", "12");
    // The second row no longer holds the value that was checked, so its fix is dropped while the
    // first row keeps its own.
    EXPECT_EQ(rowFixes(edited, report.findings, {FixKind::CheckDigit, FixKind::Pad}).size(), 1u);
    // Two findings that would set one cell differently leave it to the user.
    CheckFinding other = *withRule(report, CheckRule::B3).front();
    // Changes a copy; the report's own findings for that cell still propose 4006381333931. With
    // both in the list neither wins, and the cell gets no fix.
    other.fix->value = "4006381333930";
    report.findings.push_back(other);
    fixes = rowFixes(rows, report.findings, {FixKind::CheckDigit});
    EXPECT_TRUE(fixes.empty());
}

TEST(CheckFixes, DesignFixesShrinkMapAndCorrectTheDesignsOwnText)
{
    Json text = nameElement();
    text["h"] = 0.125; // 5 mm: two lines of 4.5 pt fit, three of 9 pt do not
    Json code = eanElement();
    // The code now comes from the design's fixed text and not from a column, so its correction has
    // to go into the design.
    code.erase("field");
    code["staticText"] = "4006381333932";
    Json bound = nameElement();
    bound["id"] = "addr";
    // The row below has the column "Address"; the different first letter is what F2 finds and
    // maps.
    bound["field"] = "address";
    ProductList rows = rowsOf({{"x", "Green tea from the hills of Darjeeling, first flush, picked by hand"}});
    rows[0].setText("Address", "1 Elm St");
    const Template t = design(Json::array({text, code, bound}));
    const CheckReport report = checkPrintRun(requestFor(t, rows));
    const auto t1 = withRule(report, CheckRule::T1);
    const auto b3 = withRule(report, CheckRule::B3);
    const auto f2 = withRule(report, CheckRule::F2);
    // Exactly one finding for each rule, so the first one taken below is the one meant.
    ASSERT_EQ(t1.size(), 1u);
    ASSERT_EQ(b3.size(), 1u);
    ASSERT_EQ(f2.size(), 1u);
    ASSERT_TRUE(t1[0]->fix);
    ASSERT_TRUE(b3[0]->fix);
    ASSERT_TRUE(f2[0]->fix);
    EXPECT_TRUE(isDesignFix(*t1[0]));
    EXPECT_TRUE(isDesignFix(*b3[0]));
    // Each call returns a changed design that the next one takes, so the three fixes add up. The
    // findings come from the check of the first design and still apply after the earlier fixes.
    const Template fixed = withDesignFix(withDesignFix(withDesignFix(t, *t1[0]), *b3[0]), *f2[0]);
    EXPECT_EQ(fixed.elements()[0].style().json.value("fit", ""), "shrink");
    EXPECT_EQ(fixed.elements()[1].staticText(), "4006381333931");
    EXPECT_EQ(fixed.elements()[2].field(), "Address");
    // A second run over the same rows shows that each fix removes its finding and brings back none
    // of the other two rules.
    const CheckReport again = checkPrintRun(requestFor(fixed, rows));
    EXPECT_TRUE(withRule(again, CheckRule::T1).empty());
    EXPECT_TRUE(withRule(again, CheckRule::B3).empty());
    EXPECT_TRUE(withRule(again, CheckRule::F2).empty());
}

TEST(CheckReportText, GroupsByRuleElementAndMessageWithTheirRows)
{
    ProductList rows;
    // Rows 4 and 17 to 19 get a wrong check digit and row 7 an empty name: a single row and a run
    // of three for the range text, and two rules for the grouping.
    for (int i = 1; i <= 20; ++i)
        rows.push_back(
            ProductRow{Json{{"id", std::to_string(i)},
                            {"ean", (i == 4 || (i >= 17 && i <= 19)) ? "4006381333932" : "4006381333931"},
                            {"name", i == 7 ? "" : "Tea"}}});
    const CheckReport report = checkPrintRun(requestFor(design(), rows));
    const Translations texts = english();
    const auto groups = groupFindings(report, texts);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].rule, CheckRule::B3); // errors first
    EXPECT_EQ(groups[0].rows, (std::vector<std::int64_t>{4, 17, 18, 19}));
    EXPECT_TRUE(groups[0].fixable());
    EXPECT_EQ(groupLine(groups[0], design(), texts),
              QStringLiteral("B3 · barcode ‘ean’ · rows 4, 17–19 · Expected check digit 1"));
    EXPECT_EQ(groupLine(groups[1], design(), texts),
              QStringLiteral("F1 · text ‘name’ · row 7 · The column “name” is empty in this row"));
    // The summary counts findings, not groups: the one B3 group stands for four errors.
    EXPECT_EQ(summaryText(report.summary, texts), QStringLiteral("4 errors, 1 warning"));
    // The limit counts the pieces written, not the rows. Two neighbours stay apart as "1, 2",
    // three become "4–6", and after the fourth piece, 9, the rest is an ellipsis.
    EXPECT_EQ(rowRangesText({1, 2, 4, 5, 6, 9, 11, 12, 13, 20, 22}, 4), QStringLiteral("1, 2, 4–6, 9, …"));
}

// Russian has different plural forms for 1, 2 and 5, so these counts reach three of them. A count
// of zero is left out of the text, and two zeros give the sentence for no problems.
TEST(CheckReportText, SummaryInEveryLanguageCountsWithItsPlurals)
{
    const auto texts = translationsFor(QStringLiteral("ru")).value();
    CheckSummary summary;
    summary.errors = 5;
    summary.warnings = 2;
    EXPECT_EQ(summaryText(summary, texts), QStringLiteral("5 ошибок, 2 предупреждения"));
    summary.errors = 0;
    summary.warnings = 1;
    EXPECT_EQ(summaryText(summary, texts), QStringLiteral("1 предупреждение"));
    summary.warnings = 0;
    EXPECT_EQ(summaryText(summary, texts), QStringLiteral("Проблем не найдено"));
}

// The fixes are a data edit: one undo step brings the rows back, redo writes them again, and
// the design's own steps stay as they were.
TEST(RowEdits, AreOneUndoStep)
{
    EditorDocument document(
        makeEditorState(design(), rowsOf({{"4006381333932", "A"}, {"40063813339", "B"}})));
    // The selected row is not the one edited, and it must stay selected through the edit and its
    // undo.
    document.setSelectedProductId(std::string("r2"));
    const ProductList before = document.state().products();
    ProductList fixed = before;
    fixed[0].setText("ean", "4006381333931");
    // Counts the signals: one for the edit and one more for the undo.
    QSignalSpy rowsChanged(&document, &EditorDocument::productsChanged);
    document.editRows(fixed, EditStep::FixData);
    EXPECT_EQ(rowsChanged.count(), 1);
    ASSERT_TRUE(document.state().undoStep());
    // The kind passed to editRows() is kept with the step and can be read back.
    EXPECT_EQ(*document.state().undoStep(), EditStep::FixData);
    EXPECT_EQ(document.state().ui().selectedProductId, std::optional<std::string>("r2"));
    document.undo();
    EXPECT_EQ(document.state().products()[0].value("ean"), "4006381333932");
    EXPECT_EQ(rowsChanged.count(), 2);
    EXPECT_EQ(document.state().ui().selectedProductId, std::optional<std::string>("r2"));
    document.redo();
    EXPECT_EQ(document.state().products()[0].value("ean"), "4006381333931");
    // A design step after it undoes the design only.
    document.editDesign(design(Json::array({eanElement()})), EditStep::Delete);
    document.undo();
    // Both elements are back, while the rows keep the value that redo wrote before the design
    // step.
    EXPECT_EQ(document.state().design().elements().size(), 2u);
    EXPECT_EQ(document.state().products()[0].value("ean"), "4006381333931");
}

// The window's monitor: a report once the burst of changes is over, none while it is stale,
// and a wait that gets the report of what the document holds when it is done.
TEST(PrintCheckMonitor, FollowsTheDocument)
{
    EditorDocument document(makeEditorState(design(), rowsOf({{"4006381333932", "A"}})));
    // The callback just reports success, so no language choice is written anywhere.
    LocaleController locale(std::nullopt, [](const QString&) -> Status { return Done{}; });
    PrintCheckMonitor monitor(document, locale, nullptr);
    // Drops the pause that waits for a burst to end. The report still comes through the event
    // loop, hence the wait below.
    monitor.setDelay(0);
    QSignalSpy changed(&monitor, &PrintCheckMonitor::reportChanged);
    ASSERT_TRUE(changed.wait(10000));
    ASSERT_TRUE(monitor.report());
    EXPECT_EQ(monitor.report()->summary.errors, 1);
    // Nothing was selected, so the first row is the shown one; it counts from 1, as in the
    // findings.
    EXPECT_EQ(monitor.shownRow(), 1);
    ASSERT_EQ(monitor.findingsOfShownRow().size(), 1u);

    ProductList fixed = document.state().products();
    fixed[0].setText("ean", "4006381333931");
    document.editRows(fixed, EditStep::FixData);
    EXPECT_FALSE(monitor.report()) << "a change makes the report stale at once";
    // Empty means the callback has not run, which must differ from a report with zero errors.
    std::optional<std::int64_t> errors;
    // Registered while there is no report, so it has to wait for the check of the corrected rows
    // and cannot be given the old count of 1.
    monitor.whenChecked(&monitor, [&](const CheckReport& report) { errors = report.summary.errors; });
    QElapsedTimer timer;
    timer.start();
    // Turns the event loop by hand until the callback has run. After ten seconds it gives up, and
    // the empty value then fails the comparison with 0.
    while (!errors && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(errors, 0);
}
