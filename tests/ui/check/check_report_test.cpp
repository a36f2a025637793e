#include "../export/pdf_probe.h"
#include "canvas/canvas_fixture.h"
#include "cups_test_server.h"
#include "editor/print_check_monitor.h"
#include "host/printing.h"
#include "sheet_fixture.h"
#include "ui/check/check_badge.h"
#include "ui/check/check_report_dialog.h"
#include "ui/check/fix_list_dialog.h"
#include "ui/export/export_controller.h"
#include "ui/print/print_controller.h"
#include "ui/shell/step_bar.h"
#include "ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

namespace tagsmith::ui::testing {
namespace {

Json eanElement()
{
    return Json{{"id", "ean"},
                {"type", "barcode"},
                {"x", 0.05},
                {"y", 0.05},
                {"w", 0.9},
                {"h", 0.6},
                {"field", "ean"},
                {"barcodeFormat", "ean13"},
                {"style", Json::object()}};
}

Template eanDesign(Json extra = Json::array())
{
    Json elements = Json::array({eanElement()});
    for (auto& element : extra)
        elements.push_back(element);
    return Template(
        Json{{"id", "ean-labels"}, {"name", "EAN"}, {"width", 60}, {"height", 40}, {"elements", elements}});
}

// Rows 2 and 4 carry a wrong check digit, row 5 none at all (the encoder adds it).
ProductList eanRows()
{
    const char* values[] = {"4006381333931", "4006381333932", "9520123456788", "9520123456781",
                            "400638133393"};
    ProductList rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i + 1)}, {"ean", values[i]}}});
    return rows;
}

// A document with the check monitor the window has, and a window to put dialogs over.
class CheckWindowFixture : public SheetFixture {
protected:
    explicit CheckWindowFixture(const Template& design = eanDesign()) : SheetFixture(0, design)
    {
        document.setProducts(eanRows());
        checks.setDelay(0);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    EditorServices checkedServices()
    {
        EditorServices s = services();
        s.checks = &checks;
        return s;
    }

    bool waitForReport()
    {
        return QTest::qWaitFor([this] { return checks.report() != nullptr; }, 10000);
    }

    QTreeWidgetItem* groupItem(QTreeWidget* tree, const QString& start)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(start))
                return tree->topLevelItem(i);
        return nullptr;
    }

    void clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    PrintCheckMonitor checks{document, locale, &settings};
};

using CheckReportTest = CheckWindowFixture;

TEST_F(CheckReportTest, GroupsFindingsAndShowsTheirRowAndElement)
{
    ASSERT_TRUE(waitForReport());
    CheckReportDialog report(checkedServices(), CheckPurpose::Review, &window);
    report.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
    EXPECT_EQ(report.summary()->text(), QStringLiteral("2 errors in 5 labels."));
    QTreeWidget* tree = report.findings();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0),
              QStringLiteral("B3 · barcode ‘ean’ · row 2 · Expected check digit 1"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0),
              QStringLiteral("B3 · barcode ‘ean’ · row 4 · Expected check digit 8"));
    EXPECT_TRUE(tree->topLevelItem(2)->text(0).startsWith(QStringLiteral("B4 · barcode ‘ean’ · row 5")));
    EXPECT_FALSE(report.goOnButton());

    // A click on a line selects its row (the grid turns to its page) and its element.
    QSignalSpy shown(&checks, &PrintCheckMonitor::rowShown);
    document.setViewMode(ViewMode::Sheet);
    clickItem(tree, tree->topLevelItem(1));
    EXPECT_EQ(document.state().ui().selectedProductId, std::optional<std::string>("row-4"));
    EXPECT_EQ(document.state().ui().selectedElementId, std::optional<std::string>("ean"));
    EXPECT_EQ(document.state().ui().viewMode, ViewMode::Single);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toString(), QStringLiteral("row-4"));
    // The keyboard does the same: Up, then Enter.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(document.state().ui().selectedProductId, std::optional<std::string>("row-2"));
}

// "Fix all" lists what changes before anything is written; Apply writes it as one undo step.
TEST_F(CheckReportTest, FixAllListsTheChangesThenWritesThemAsOneStep)
{
    ASSERT_TRUE(waitForReport());
    CheckReportDialog report(checkedServices(), CheckPurpose::Review, &window);
    report.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
    QPushButton* fix = report.fixButton(0);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->text(), QStringLiteral("Fix all"));
    EXPECT_FALSE(report.fixButton(2)) << "B4 has nothing to fix";
    const ProductList before = document.state().products();
    QTest::mouseClick(fix, Qt::LeftButton);
    auto* list = report.findChild<FixListDialog*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QTableWidget* changes = list->changes();
    ASSERT_EQ(changes->rowCount(), 1);
    EXPECT_EQ(changes->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(changes->item(0, 1)->text(), QStringLiteral("ean"));
    EXPECT_EQ(changes->item(0, 2)->text(), QStringLiteral("4006381333932"));
    EXPECT_EQ(changes->item(0, 3)->text(), QStringLiteral("4006381333931"));
    EXPECT_EQ(document.state().products()[1].value("ean"), "4006381333932")
        << "nothing is written before Apply";
    EXPECT_EQ(list->applyButton()->text(), QStringLiteral("Apply the fix"));
    QTest::mouseClick(list->applyButton(), Qt::LeftButton);
    EXPECT_EQ(document.state().products()[1].value("ean"), "4006381333931");
    EXPECT_EQ(document.state().products()[3].value("ean"), "9520123456781");
    ASSERT_TRUE(document.state().undoStep());
    EXPECT_EQ(*document.state().undoStep(), EditStep::FixData);

    // The report follows: checked again, one wrong check digit is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.groups().size() == 2; }, 10000));
    EXPECT_EQ(report.findings()->topLevelItem(0)->text(0),
              QStringLiteral("B3 · barcode ‘ean’ · row 4 · Expected check digit 8"));
    document.undo();
    EXPECT_EQ(document.state().products(), before);
}

// The badge beside the Export step says what the check found and opens the report.
TEST_F(CheckReportTest, TheBadgeCountsAndOpensTheReport)
{
    CheckBadge badge(checkedServices(), &window);
    badge.move(10, 10);
    ASSERT_TRUE(waitForReport());
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(badge.text(), QStringLiteral("2 errors"));
    EXPECT_EQ(badge.accessibleName(), badge.text());
    QTest::mouseClick(&badge, Qt::LeftButton);
    auto* report = window.findChild<CheckReportDialog*>();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isVisible());
    EXPECT_FALSE(report->goOnButton());

    // Clean rows but an empty one: a warning only.
    ProductList rows = eanRows();
    rows.resize(1);
    rows.push_back(ProductRow{Json{{"id", "empty"}, {"ean", ""}}});
    document.setProducts(rows);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return checks.report() && badge.text() == QStringLiteral("1 warning"); }, 10000))
        << badge.text().toStdString();
    rows.pop_back();
    document.setProducts(rows);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checks.report() && !badge.isVisible(); }, 10000));
}

// In the step bar the badge gives way as the Print button does: where the bar is short of room
// it shows its disc alone (with the count in it), the words stay its accessible name and
// tooltip, and nothing in the bar is cut; wide again, the words come back.
TEST_F(CheckReportTest, TheBadgeShowsItsDiscAloneWhereTheStepBarIsShort)
{
    const ProductList errors = document.state().products();
    ProductList clean = errors;
    clean.resize(1);
    document.setProducts(clean);
    StepBar bar(checkedServices(), &window);
    auto* badge = new CheckBadge(checkedServices(), &bar);
    bar.addTrailingButton(badge);
    bar.resize(1400, 48);
    bar.show();
    ASSERT_TRUE(waitFor([&] { return checks.report() && badge->isHidden(); }));
    // The narrowest bar that shows everything in full while the badge is hidden...
    int full = 1400;
    while (full > 300) {
        bar.resize(full - 10, 48);
        QTest::qWait(0);
        if (bar.compactness() > 0)
            break;
        full -= 10;
    }
    bar.resize(full, 48);
    ASSERT_TRUE(waitFor([&] { return bar.compactness() == 0; }));

    // ...has no room for the badge's words: the bar gives way, the badge shows its disc alone.
    document.setProducts(errors);
    ASSERT_TRUE(waitFor([&] { return badge->isVisible() && bar.compactness() > 0; }))
        << "compactness " << bar.compactness();
    EXPECT_EQ(badge->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(badge->text(), QStringLiteral("2 errors"));
    EXPECT_EQ(badge->accessibleName(), QStringLiteral("2 errors"));
    EXPECT_TRUE(badge->toolTip().startsWith(QStringLiteral("2 errors\n")));
    QTest::qWait(50);
    EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge is never cut";
    int right = 0;
    for (const QWidget* child : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            right = std::max(right, child->geometry().right());
    EXPECT_LE(right, bar.width()) << "nothing runs past the bar";

    bar.resize(1400, 48);
    ASSERT_TRUE(waitFor([&] { return badge->toolButtonStyle() == Qt::ToolButtonTextBesideIcon; }));
    QTest::mouseClick(badge, Qt::LeftButton);
    EXPECT_TRUE(window.findChild<CheckReportDialog*>());
}

// An export with errors opens the report; Export anyway writes the PDF, the missing picture
// left out.
class CheckedExportTest : public CheckWindowFixture {
protected:
    CheckedExportTest()
        : CheckWindowFixture(eanDesign(Json::array({Json{{"id", "photo"},
                                                         {"type", "image"},
                                                         {"x", 0.05},
                                                         {"y", 0.7},
                                                         {"w", 0.3},
                                                         {"h", 0.25},
                                                         {"src", "file:///nowhere/logo.png"},
                                                         {"style", Json::object()}}}))),
          controller(checkedServices(), &window)
    {
    }
    ExportController controller;
};

TEST_F(CheckedExportTest, ErrorsOpenTheReportAndExportAnywayWritesThePdf)
{
    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    int questions = 0;
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        ++questions;
        return path;
    };
    controller.exportAction()->trigger();
    CheckReportDialog* report = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (report = window.findChild<CheckReportDialog*>()) != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
    EXPECT_EQ(questions, 0) << "nothing is exported while the report is open";
    EXPECT_FALSE(controller.busy());
    ASSERT_TRUE(report->goOnButton());
    EXPECT_EQ(report->goOnButton()->text(), QStringLiteral("Export anyway"));
    QTreeWidget* tree = report->findings();
    EXPECT_TRUE(groupItem(
        tree,
        QStringLiteral("I1 · picture · rows 1–5 · The picture “logo.png” is missing or cannot be read")))
        << tree->topLevelItem(0)->text(0).toStdString();
    EXPECT_TRUE(report->summary()->text().contains(QStringLiteral("print as they are")));

    QSignalSpy finished(&controller, &ExportController::exportFinished);
    QTest::mouseClick(report->goOnButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(test::readPdfInfo(path).pages, 1);
    EXPECT_TRUE(test::readPdfImages(path).empty()) << "the missing picture is left out";
    // The grey box of a code that cannot be drawn says why.
    QStringList words;
    for (const auto& word : test::readPdfWords(path))
        words << word.text;
    EXPECT_TRUE(words.join(' ').contains(QStringLiteral("Expected check digit 1")))
        << words.join(' ').toStdString();

    // Cancel in the report exports nothing.
    controller.exportAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (report = window.findChild<CheckReportDialog*>()) != nullptr && report->isVisible(); },
        10000));
    QTest::keyClick(report, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(controller.busy());
}

// Ctrl+P with errors opens the report before the print dialog; Print anyway goes on to the
// printer, Cancel prints nothing.
class CheckedPrintTest : public CheckWindowFixture {
protected:
    void SetUp() override
    {
        QString problem;
        server = &test::processCupsServer(&problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        window.addAction(controller->printAction());
        host::printDialogHook() = [this](QWidget*, const host::PrintDialogRequest&) {
            ++asked;
            return true;
        };
        // The office printer's margin question, answered yes.
        host::dialogs().confirm = [](QWidget*, const host::ConfirmRequest&) { return true; };
    }
    void TearDown() override { host::resetPrintDialogHook(); }

    CheckReportDialog* pressPrint()
    {
        // The report that closed last took the activation with it.
        window.activateWindow();
        QTest::qWait(20);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        CheckReportDialog* report = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (report = window.findChild<CheckReportDialog*>()) && report->isVisible(); }, 10000);
        return report;
    }

    PrintController* controller = new PrintController(checkedServices(), &window);
    test::CupsTestServer* server = nullptr;
    int asked = 0;
};

TEST_F(CheckedPrintTest, ErrorsOpenTheReportAndPrintAnywayPrints)
{
    const int jobs = server->jobCount("office");
    const int kept = int(server->keptJobs("office").size());
    CheckReportDialog* report = pressPrint();
    ASSERT_TRUE(report);
    EXPECT_EQ(asked, 0) << "the printer is not asked for while the report is open";
    EXPECT_FALSE(controller->busy());
    QTest::keyClick(report, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(server->jobCount("office"), jobs);

    report = pressPrint();
    ASSERT_TRUE(report && report->goOnButton());
    EXPECT_EQ(report->goOnButton()->text(), QStringLiteral("Print anyway"));
    QSignalSpy finished(controller, &PrintController::printFinished);
    QTest::mouseClick(report->goOnButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(server->waitForKeptJob("office", kept + 1));
}

// The canvas marks the element with a finding for the row it shows; the tooltip says what.
class CanvasMarkerTest : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        document.setTemplate(eanDesign(), kFoldIntoLastStep);
        document.setProducts(eanRows());
    }
};

TEST_F(CanvasMarkerTest, TheElementOfTheShownRowCarriesItsFinding)
{
    PrintCheckMonitor checks(document, locale, nullptr);
    checks.setDelay(0);
    EditorServices s = services();
    s.checks = &checks;
    auto markedCanvas = std::make_unique<DesignCanvas>(s);
    markedCanvas->resize(1100, 700);
    markedCanvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(markedCanvas.get()));
    // Fitted now as the canvas fits itself a moment after it shows, so the outline read below
    // is where the element stays (on a loaded machine the canvas's own fit came after it).
    markedCanvas->fitToScreen();
    LabelView* marked = markedCanvas->labelView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checks.report() != nullptr; }, 10000));

    // Row 1 is sound: no mark.
    document.setSelectedProductId(std::string("row-1"));
    const QPolygonF outline = marked->elementOutline("ean");
    const QPoint corner = outline[3].toPoint();
    const auto tooltipAt = [&](QPoint pos) {
        QHelpEvent help(QEvent::ToolTip, pos, marked->mapToGlobal(pos));
        QApplication::sendEvent(marked, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(corner), QString());
    const QImage clean = marked->grab().toImage();

    // Row 2's check digit is wrong: a red mark on the element's corner, its message as tooltip.
    QTest::mouseMove(marked, corner);
    document.setSelectedProductId(std::string("row-2"));
    QTest::qWait(20);
    EXPECT_EQ(tooltipAt(corner), QStringLiteral("B3: Expected check digit 1"));
    const QImage markedImage = marked->grab().toImage();
    // Beside the white "!" in its middle.
    const QPoint disc = corner + QPoint(-4, 0);
    const QColor mark = markedImage.pixelColor(disc * markedImage.devicePixelRatio());
    EXPECT_GT(mark.red(), 180);
    EXPECT_LT(mark.green(), 80);
    EXPECT_NE(clean.pixelColor(disc * clean.devicePixelRatio()), mark);
    QToolTip::hideText();
}

} // namespace
} // namespace tagsmith::ui::testing
