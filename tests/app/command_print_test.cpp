// `tagsmith print` and `tagsmith printers` against a real CUPS server whose printers keep their
// jobs: what reaches the printer is read back and laid over the exported PDF.

#include "cups_test_server.h"
#include "export/pdf_probe.h"
#include "test_support.h"

#include "core/key_value_store.h"
#include "editor/printer_calibrations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tagsmith {
namespace {

// As long as the child has not ended normally the exit code is -1, which no test here expects.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Avery 5160 on Letter: 3 x 10 labels of 66.675 x 25.4 mm, slot 1 at (3.969, 12.7), 3.969 mm
// between columns.
QRectF avery5160Slot(int slot)
{
    // The slot is counted from 0, row by row. Slot 4 gives row 1 and column 1, so its left edge is
    // 3.969 + 70.644 = 74.613 mm and its top 12.7 + 25.4 = 38.1 mm.
    const int row = slot / 3, col = slot % 3;
    return QRectF(3.969 + col * (66.675 + 3.969), 12.7 + row * 25.4, 66.675, 25.4);
}

QString rowsCsv(const QTemporaryDir& folder, int count)
{
    const QString path = folder.filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("name,sku\n");
        // arg() replaces both occurrences of %1, so row 7 becomes "Label 7,SKU7".
        for (int i = 1; i <= count; ++i)
            file.write(QStringLiteral("Label %1,SKU%1\n").arg(i).toUtf8());
    }
    return path;
}

// One CUPS server serves the whole suite, while each test gets its own folder. Printers, kept jobs
// and stored settings therefore carry over from test to test: tests compare job counts with a
// count taken beforehand, and remove the settings they store.
class CommandPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new test::CupsTestServer;
        // start() returns a description of what went wrong, empty on success. It is kept so that
        // SetUp can report it.
        problem = new QString(server->start());
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete problem;
        server = nullptr;
    }
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not start.
    void SetUp() override { ASSERT_TRUE(problem->isEmpty()) << problem->toStdString(); }

    static CommandRun run(const QStringList& args, const QString& cupsServer = {})
    {
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Points the child's CUPS client at the test server, or at another address when a test
        // wants a print service that does not answer.
        environment.insert("CUPS_SERVER", cupsServer.isEmpty() ? server->address() : cupsServer);
        // The same directory that settingsStore() opens, which is how a test hands a calibration
        // to the program.
        environment.insert("XDG_DATA_HOME", server->dataHome());
        process.setProcessEnvironment(environment);
        process.start(test::tagsmithBinary(), args);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static int jobIdIn(const QString& out)
    {
        // Reads the number from the "as job N" message; 0 means that the output had none.
        const auto match = QRegularExpression(QStringLiteral("as job (\\d+)")).match(out);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // The settings store the program reads under the server's XDG_DATA_HOME.
    static std::unique_ptr<LocalSettings> settingsStore()
    {
        // Creates the directory with its parents, since the program may not have run yet; an
        // existing directory is fine too.
        QDir().mkpath(server->dataHome() + QStringLiteral("/Tagsmith/Tagsmith"));
        return std::make_unique<LocalSettings>(server->dataHome() +
                                               QStringLiteral("/Tagsmith/Tagsmith/keyval-store.sqlite"));
    }

    // Prints, waits for the printer to keep the job, and gives its path and CUPS's number.
    static std::pair<QString, int> printAndKeep(const QString& queue, const QStringList& args)
    {
        // Must be counted before printing. The wait is for one job more than this, so a job kept
        // by an earlier test is not mistaken for the new one.
        const int before = int(server->keptJobs(queue).size());
        const auto result = run(QStringList{"print", "--printer", queue} + args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const auto kept = server->waitForKeptJob(queue, before + 1);
        EXPECT_TRUE(kept.has_value()) << "the printer kept no job";
        // The path is empty if no job arrived, so callers can check it before they read the file.
        return {kept.value_or(QString()), jobIdIn(result.out)};
    }

    QTemporaryDir folder;
    static test::CupsTestServer* server;
    static QString* problem;
};

test::CupsTestServer* CommandPrint::server = nullptr;
QString* CommandPrint::problem = nullptr;

TEST_F(CommandPrint, TheAverySheetLandsWhereThePdfPutsIt)
{
    // Corner marks, which the die-cut sheet leaves out unless asked for, show where each slot is.
    const QStringList layout{
        "--data", rowsCsv(folder, 40), "--sheet", "avery-5160-compatible", "--start-slot",
        "5",      "--cut-lines",       "corner"};
    // Export and print get the same layout options, so a difference between the two files comes
    // from the way through the printer.
    const auto exported =
        run(QStringList{"export"} + layout + QStringList{"-o", folder.filePath("sheet.pdf")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    // Done by hand rather than with printAndKeep(), because the messages and warnings of the run
    // are checked as well.
    const int before = int(server->keptJobs("office").size());
    const auto printed = run(QStringList{"print", "--printer", "office"} + layout);
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.startsWith(
        QStringLiteral("Sent 'Tagsmith – Standard Address Label – 40 labels' to office as job")))
        << printed.out.toStdString();
    // The office printer cannot print the outer 6.35 mm; the sheet's side margins are 3.97 mm.
    EXPECT_TRUE(
        printed.err.contains("warning: The left column lies in the printer's unprintable margin of 6.35 mm."))
        << printed.err.toStdString();
    EXPECT_TRUE(printed.err.contains("warning: The right column lies")) << printed.err.toStdString();
    // The top margin of 12.7 mm is wider than the unprintable 6.35 mm, so no warning may name the
    // top row.
    EXPECT_FALSE(printed.err.contains("top row"));

    const auto kept = server->waitForKeptJob("office", before + 1);
    ASSERT_TRUE(kept) << "the printer kept no job";
    const int job = jobIdIn(printed.out);
    // With scaling left to the printer, the page could be shrunk to its printable area and the
    // labels would miss the die cuts.
    EXPECT_EQ(server->jobAttribute("office", job, "print-scaling"), QStringLiteral("none"));
    EXPECT_EQ(server->jobAttribute("office", job, "job-name"),
              QStringLiteral("Tagsmith – Standard Address Label – 40 labels"));
    // The queue's default paper is A4; the job asks for the sheet's Letter.
    EXPECT_EQ(server->jobAttribute("office", job, "media"), QStringLiteral("Letter"));

    const auto info = test::readPdfInfo(*kept);
    // Starting at slot 5 leaves 26 places on the first page; the other 14 of the 40 labels need a
    // second one.
    ASSERT_EQ(info.pages, 2);
    for (const auto& boxes : info.boxes) {
        // Letter is 8.5 × 11 inches, which is 612 × 792 points.
        EXPECT_NEAR(boxes.mediaBox.width(), 612, 0.5);
        EXPECT_NEAR(boxes.mediaBox.height(), 792, 0.5);
    }
    // One pixel is about 0.085 mm, well below the tolerance of 0.2 mm used for the comparison.
    constexpr int dpi = 300;
    int labels = 0;
    for (int page = 1; page <= 2; ++page) {
        const QImage pdf = test::rasterPage(folder.filePath("sheet.pdf"), page, dpi);
        const QImage job = test::rasterPage(*kept, page, dpi);
        ASSERT_FALSE(pdf.isNull());
        ASSERT_FALSE(job.isNull());
        for (int slot = 0; slot < 30; ++slot) {
            // The extra millimetre on each side takes in marks drawn on the slot's edge and leaves
            // room for a small shift. It can also catch marks of a neighbouring slot.
            const QRectF area = avery5160Slot(slot).adjusted(-1, -1, 1, 1);
            const auto inPdf = test::inkBoundsMm(pdf, dpi, area);
            const auto inJob = test::inkBoundsMm(job, dpi, area);
            // Ink must be present in both files or in neither, which also covers the skipped slots
            // at the start and the unused ones at the end.
            ASSERT_EQ(inPdf.has_value(), inJob.has_value()) << "page " << page << " slot " << slot + 1;
            if (!inPdf)
                continue;
            if (inPdf->height() > 20) // a label, not the neighbour's cut marks at the edge
                ++labels;
            // Comparing two opposite corners reveals a change of size as well as a shift.
            for (const auto& [a, b] : {std::pair{inPdf->topLeft(), inJob->topLeft()},
                                       std::pair{inPdf->bottomRight(), inJob->bottomRight()}}) {
                EXPECT_NEAR(a.x(), b.x(), 0.2) << "page " << page << " slot " << slot + 1;
                EXPECT_NEAR(a.y(), b.y(), 0.2) << "page " << page << " slot " << slot + 1;
            }
        }
    }
    // Guards against a loop that passes because it found nothing to compare.
    EXPECT_EQ(labels, 40);
    // Slot 5 of page 1 holds the first label, where the sheet puts it.
    const auto first =
        test::inkBoundsMm(test::rasterPage(*kept, 1, dpi), dpi, avery5160Slot(4).adjusted(-1, -1, 1, 1));
    ASSERT_TRUE(first);
    // The comparison above only shows that both files agree; this ties the printed one to the
    // measures of the sheet itself.
    EXPECT_NEAR(first->left(), avery5160Slot(4).left(), 0.2);
    EXPECT_NEAR(first->top(), avery5160Slot(4).top(), 0.2);
}

TEST_F(CommandPrint, RollLabelsPrintOneToAPageOfTheLabelsSize)
{
    const auto [kept, job] = printAndKeep("labels", {"--sheet", "62x29", "--copies", "3"});
    ASSERT_FALSE(kept.isEmpty());
    const auto info = test::readPdfInfo(kept);
    ASSERT_EQ(info.pages, 3);
    for (const auto& boxes : info.boxes) {
        // The tolerance is half a point, about 0.18 mm, which allows for page sizes rounded to
        // whole points.
        EXPECT_NEAR(test::pointsToMm(boxes.mediaBox.width()), 62, 0.5 * 25.4 / 72);
        EXPECT_NEAR(test::pointsToMm(boxes.mediaBox.height()), 29, 0.5 * 25.4 / 72);
    }
    EXPECT_EQ(server->jobAttribute("labels", job, "print-scaling"), QStringLiteral("none"));
}

TEST_F(CommandPrint, RefusalsSendNothing)
{
    struct Case {
        const char* what;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"a roll label on a queue that offers only A4",
         {"print", "--printer", "a4only", "--sheet", "62x29"},
         "tagsmith print: The printer 'a4only' does not accept 62 × 29 mm paper"},
        {"A4 labels on the roll printer",
         {"print", "--printer", "labels", "--sheet", "avery-7162-compatible"},
         "tagsmith print: The printer 'labels' does not accept 210 × 297 mm paper"},
        {"an unknown printer",
         {"print", "--printer", "nowhere", "--paper", "A4"},
         "tagsmith print: There is no printer named 'nowhere'."},
    };
    // Taken before the runs, since earlier tests may have left jobs in these queues.
    const int officeJobs = server->jobCount("office"), a4Jobs = server->jobCount("a4only"),
              labelJobs = server->jobCount("labels");
    for (const Case& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        // Full equality, not a search: a refusal prints its one message and no warning beside it.
        EXPECT_EQ(result.err.trimmed(), c.message) << c.what;
        EXPECT_TRUE(result.out.isEmpty()) << c.what;
    }
    // The queues are counted again, as an error message alone would not prove that nothing was
    // sent.
    EXPECT_EQ(server->jobCount("a4only"), a4Jobs);
    EXPECT_EQ(server->jobCount("office"), officeJobs);
    EXPECT_EQ(server->jobCount("labels"), labelJobs);
}

TEST_F(CommandPrint, ACalibratedJobMovesAsComputed)
{
    const auto store = settingsStore();
    // Horizontal and vertical values differ, and so do the signs of the offsets, so swapped axes
    // or a wrong sign cannot cancel out.
    const PrintCalibration calibration{1.5, -2.0, 1.01, 0.99};
    // Stored for the office printer under the size of Letter paper in millimetres, the paper this
    // sheet uses.
    ASSERT_TRUE(PrinterCalibrations(*store).save({"office", "215.9x279.4", "", calibration}));
    const QStringList layout{"--data", rowsCsv(folder, 6), "--sheet", "avery-5160-compatible", "--cut-lines",
                             "corner"};

    // Printing picks up the stored calibration without being asked. The second job switches it off
    // and serves as the baseline.
    const auto [calibrated, job] = printAndKeep("office", layout);
    const auto [plain, plainJob] = printAndKeep("office", layout + QStringList{"--calibration", "off"});
    // An export is not tied to a printer, so the calibration is requested by the printer's name.
    const auto exported =
        run(QStringList{"export"} + layout +
            QStringList{"--calibration-for", "office", "-o", folder.filePath("calibrated.pdf")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Removed only after all three runs have used it, and before the checks, so that a failed
    // assertion below does not leave it to later tests.
    ASSERT_TRUE(PrinterCalibrations(*store).remove("office", "215.9x279.4", ""));

    // A pixel of 0.0635 mm is needed here because the tolerance is only 0.1 mm.
    constexpr int dpi = 400;
    const QImage moved = test::rasterPage(calibrated, 1, dpi);
    const QImage asLaidOut = test::rasterPage(plain, 1, dpi);
    const QImage calibratedPdf = test::rasterPage(folder.filePath("calibrated.pdf"), 1, dpi);
    // Scales first and then shifts. The corner (3.969, 12.7) goes to 3.969 × 1.01 + 1.5 = 5.509
    // and 12.7 × 0.99 − 2 = 10.573 mm.
    const QTransform map(calibration.scaleX, 0, 0, calibration.scaleY, calibration.offsetXMm,
                         calibration.offsetYMm);
    for (int slot = 0; slot < 6; ++slot) {
        for (const QPointF corner : {avery5160Slot(slot).topLeft(), avery5160Slot(slot).bottomRight()}) {
            // Each label's cut marks meet at its corners.
            const auto original = test::lineCrossingMm(asLaidOut, dpi, corner, 1.5);
            ASSERT_TRUE(original) << "slot " << slot + 1;
            EXPECT_NEAR(original->x(), corner.x(), 0.1) << "slot " << slot + 1;
            EXPECT_NEAR(original->y(), corner.y(), 0.1) << "slot " << slot + 1;
            // Computed from the corner as measured in the plain job, so a small offset common to
            // both prints does not count as a calibration error.
            const QPointF expected = map.map(*original);
            const auto inJob = test::lineCrossingMm(moved, dpi, expected, 1.5);
            const auto inPdf = test::lineCrossingMm(calibratedPdf, dpi, expected, 1.5);
            ASSERT_TRUE(inJob && inPdf) << "slot " << slot + 1;
            for (const QPointF got : {*inJob, *inPdf}) {
                EXPECT_NEAR(got.x(), expected.x(), 0.1) << "slot " << slot + 1;
                EXPECT_NEAR(got.y(), expected.y(), 0.1) << "slot " << slot + 1;
            }
        }
    }
}

TEST_F(CommandPrint, AnUnreadableCalibrationPrintsWithoutOne)
{
    const auto store = settingsStore();
    ASSERT_TRUE(store->setValue(kPrinterCalibrationKey, "{not a list"));
    const auto result = run({"print", "--printer", "office", "--paper", "A4", "--copies", "1"});
    // Removed before the checks, so that the broken value cannot reach another test.
    store->remove(kPrinterCalibrationKey);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Exactly one warning: the unreadable value must be reported, but not repeated within a run.
    EXPECT_EQ(result.err.count("warning: The stored printer calibrations cannot be read"), 1)
        << result.err.toStdString();
}

TEST_F(CommandPrint, PrintersAreListedWithTheirPaperAndState)
{
    // A job of an earlier test could still be in progress, and its printer would then not be
    // listed as idle.
    ASSERT_TRUE(server->waitUntilIdle());
    const auto listed = run({"printers"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // Columns are separated by tabs. The roll size reads 62.09 × 28.93 mm because it is held in
    // whole points: 176 × 25.4 / 72 = 62.09 and 82 × 25.4 / 72 = 28.93.
    EXPECT_EQ(listed.out.toStdString(), std::string("a4only\t210x297 mm\tidle\n"
                                                    "labels\t62.09x28.93 mm\tidle\n"
                                                    "office\t210x297 mm\tidle\n"));

    // A print service without printers: both commands say so.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port has to be read while the socket still listens; once it is closed, serverPort()
    // gives 0.
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    // Now nothing answers at that address, which stands in for a print service that is not
    // running.
    closed.close();
    const auto none = run({"printers"}, nowhere);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err.trimmed(), QStringLiteral("tagsmith printers: No printer is installed."));
    const auto print = run({"print", "--printer", "office"}, nowhere);
    EXPECT_EQ(print.exitCode, 1);
    EXPECT_EQ(print.err.trimmed(), QStringLiteral("tagsmith print: No printer is installed."));
}

} // namespace
} // namespace tagsmith
