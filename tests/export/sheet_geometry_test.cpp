// Sheets read from gLabels template files print every label where the file puts it: the
// fixtures' numbers, converted here by hand from their units, against the ink of the exported
// PDF at 600 dpi.

#include "catalog/my_sheets.h"
#include "core/json.h"
#include "core/key_value_store.h"
#include "pdf_probe.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tagsmith {
namespace {

constexpr double kInch = 25.4;
// All expected sizes are in millimetres, so every number taken from a fixture in another unit goes
// through these two factors: 36 points are half an inch, 12.7 mm.
constexpr double kPoint = 25.4 / 72;

struct ProgramRun {
    // Stays -1 for a run that crashed, so a check for exit code 0 or 1 cannot pass on it.
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with its own store and configuration folder, and the fixtures as the system's
// installed gLabels database.
class SheetsProgram : public ::testing::Test {
protected:
    SheetsProgram()
    {
        // run() points XDG_DATA_DIRS at the share folder, so the path below it has to be the one
        // where gLabels 3 installs its templates. The folder must exist before the copies, as
        // QFile::copy() creates none.
        const QString installed = folder.filePath(QStringLiteral("share/libglabels-3.0/templates"));
        QDir().mkpath(installed);
        for (const char* name : {"units.xml", "shapes.xml"})
            QFile::copy(test::fixturePath(QStringLiteral("sheets/") + QLatin1String(name)),
                        installed + QLatin1Char('/') + QLatin1String(name));
        QDir().mkpath(folder.filePath(QStringLiteral("data")));
        QDir().mkpath(folder.filePath(QStringLiteral("config")));
        QFile design(designPath());
        // ASSERT_TRUE returns from the function and does not compile in a constructor, hence
        // EXPECT. The file is flushed and closed when the constructor ends, before a test can
        // start the program on it.
        EXPECT_TRUE(design.open(QIODevice::WriteOnly));
        // Black labels: the ink of each is the label.
        design.write(R"({"id": "ink", "name": "Ink", "width": 60, "height": 40, "elements": [],
                         "background": {"color": "#000000"}})");
    }

    // Runs the program to its end and returns what it left behind. Both streams are read after the
    // wait, when they are complete.
    ProgramRun run(const QStringList& args) const
    {
        QProcess process;
        // The rest of the environment is kept, so that the program still finds its libraries; the
        // variables set below replace what the machine has.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")));
        environment.insert("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")));
        // Replaced, not extended: templates installed on the machine running the test would
        // otherwise join the list and upset the counts of installed and refused sheets.
        environment.insert("XDG_DATA_DIRS", folder.filePath(QStringLiteral("share")));
        process.setProcessEnvironment(environment);
        process.start(test::tagsmithBinary(), args);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString designPath() const { return folder.filePath(QStringLiteral("ink.json")); }
    // The store the program opens under the XDG_DATA_HOME set in run(). A test writes to it before
    // the program has ever run, so the folder is made here.
    QString storePath() const
    {
        const QString dir = folder.filePath(QStringLiteral("data/Tagsmith/Tagsmith"));
        QDir().mkpath(dir);
        return dir + QStringLiteral("/keyval-store.sqlite");
    }

    // Each test gets its own fixture object and thus its own folder, removed afterwards, so sheets
    // saved by one test are not seen by another.
    QTemporaryDir folder;
};

// What a template must come to on paper, in millimetres from the page's top left corner. x0 and y0
// are where the first label starts; dx and dy run from the start of one label to the start of the
// next, so 60 mm labels with a dx of 65 have gaps of 5 mm.
struct Grid {
    const char* id;
    double paperWidth, paperHeight;
    int rows, cols;
    double x0, y0, width, height, dx, dy;
};

TEST_F(SheetsProgram, ImportedSheetsPutEveryLabelWhereTheTemplateSays)
{
    // Rows come before columns here. In the first entry the last label starts at 12.5 + 2 * 65 =
    // 142.5 mm across and 20 + 3 * 45 = 155 mm down. With a single column dx is multiplied by 0
    // alone, so 0 will do.
    const std::vector<Grid> grids = {
        {"testa-mm-3x4", 210, 297, 4, 3, 12.5, 20, 60, 40, 65, 45},
        {"testa-in-2x5", 8.5 * kInch, 11 * kInch, 5, 2, 0.15625 * kInch, 0.5 * kInch, 4 * kInch, 2 * kInch,
         4.1875 * kInch, 2.1 * kInch},
        {"testa-pt-4x6", 8.5 * kInch, 14 * kInch, 6, 4, 36 * kPoint, 54 * kPoint, 126 * kPoint, 144 * kPoint,
         135 * kPoint, 153 * kPoint},
        {"testa-cm.2x2", 200, 150, 2, 2, 15, 10, 80, 60, 90, 70},
        {"testa-pc-1x3", 148, 210, 3, 1, 36 * kPoint, 72 * kPoint, 360 * kPoint, 144 * kPoint, 0,
         156 * kPoint},
        {"rundum-r-40", 210, 297, 6, 4, 15, 20, 40, 40, 47, 45},
        {"other-brand-ob-40", 210, 297, 6, 4, 15, 20, 40, 40, 47, 45},
        {"rundum-e-70x35", 8.5 * kInch, 11 * kInch, 6, 2, 0.75 * kInch, 0.75 * kInch, 2.75 * kInch,
         1.375 * kInch, 4 * kInch, 1.625 * kInch},
    };
    constexpr int dpi = 600;
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.id);
        const QString pdf = folder.filePath(QLatin1String(g.id) + QStringLiteral(".pdf"));
        // As many copies as the page has labels, 12 for 4 rows of 3, so that each place has ink
        // and no second page begins. Cut lines are off because their ink would widen the bounds
        // measured below.
        const ProgramRun exported =
            run({"export", "--template", designPath(), "--sheet", QLatin1String(g.id), "--copies",
                 QString::number(g.rows * g.cols), "--cut-lines", "none", "-o", pdf});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const auto info = test::readPdfInfo(pdf);
        ASSERT_EQ(info.pages, 1);
        EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.width()), g.paperWidth, 0.01);
        EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.height()), g.paperHeight, 0.01);
        // At 600 dpi a pixel is about 0.042 mm, so the tolerance of 0.1 mm below is a little over
        // two pixels.
        const QImage page = test::rasterPage(pdf, 1, dpi);
        ASSERT_FALSE(page.isNull());
        for (int row = 0; row < g.rows; ++row) {
            for (int col = 0; col < g.cols; ++col) {
                const QRectF label(g.x0 + col * g.dx, g.y0 + row * g.dy, g.width, g.height);
                // Searched 1 mm beyond the label, so that an edge lying too far out is measured
                // and not clipped. The margin must stay below the narrowest gap of the grids, 2.54
                // mm between the rows of testa-in-2x5, or a neighbour's ink would count.
                const auto ink = test::inkBoundsMm(page, dpi, label.adjusted(-1, -1, 1, 1), 128);
                ASSERT_TRUE(ink) << "row " << row << " column " << col;
                for (const auto& [found, wanted] : {std::pair{ink->left(), label.left()},
                                                    {ink->top(), label.top()},
                                                    {ink->right(), label.right()},
                                                    {ink->bottom(), label.bottom()}})
                    EXPECT_NEAR(found, wanted, 0.1) << "row " << row << " column " << col;
            }
        }
    }
}

TEST_F(SheetsProgram, ListsMySheetsAndTheInstalledOnesAndTakesTheirIds)
{
    {
        // The block closes the store before the program opens the same file.
        KeyValueStore store(storePath());
        LabelSheet shelf;
        shelf.id = "shelf-3x8";
        shelf.name = "Shelf 3x8";
        shelf.rows = 8;
        shelf.cols = 3;
        shelf.labelHeight = 33.9;
        // A pitch equal to the height makes the rows touch: eight of them reach from 12.9 to 284.1
        // mm.
        shelf.pitchY = 33.9;
        shelf.marginTop = 12.9;
        ASSERT_TRUE(writeMySheets(store, {shelf}));
    }
    const ProgramRun listed = run({"sheets", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const Json sheets = Json::parse(listed.out.toStdString());
    ASSERT_EQ(sheets["mySheets"].size(), 1u);
    EXPECT_EQ(sheets["mySheets"][0]["id"], "shelf-3x8");
    // These counts belong to units.xml and shapes.xml together; a template added to either changes
    // one of them.
    EXPECT_EQ(sheets["installed"].size(), 11u);
    ASSERT_EQ(sheets["notSupported"].size(), 6u);
    // Looked up by id, so the order of the list does not matter. An id that is not listed gives an
    // empty reason and fails the comparison.
    std::map<std::string, std::string> why;
    for (const Json& refused : sheets["notSupported"])
        why[refused["id"]] = refused["reason"];
    EXPECT_EQ(why["rundum-cd-2"], "refused_cd");
    EXPECT_EQ(why["rundum-mixed"], "refused_layouts");

    // The search ignores case and also finds ids that go on after the match. The space after each
    // expected id matters: without it rundum-r-40b alone would satisfy the first check.
    const ProgramRun found = run({"sheets", "--search", "RUNDUM r-40"});
    ASSERT_EQ(found.exitCode, 0);
    EXPECT_TRUE(found.out.contains(QStringLiteral("rundum-r-40 ")));
    EXPECT_TRUE(found.out.contains(QStringLiteral("rundum-r-40b ")));
    EXPECT_FALSE(found.out.contains(QStringLiteral("rundum-e-70x35")));
    EXPECT_TRUE(found.out.contains(QStringLiteral("2 of 2 templates can be printed")));

    const QString pdf = folder.filePath(QStringLiteral("shelf.pdf"));
    const ProgramRun mine = run({"export", "--template", designPath(), "--sheet", "shelf-3x8", "-o", pdf});
    ASSERT_EQ(mine.exitCode, 0) << mine.err.toStdString();
    EXPECT_EQ(test::readPdfInfo(pdf).pages, 1);

    // A sheet listed as not supported is refused by export like an id that does not exist.
    const ProgramRun refused =
        run({"export", "--template", designPath(), "--sheet", "rundum-cd-2", "-o", pdf});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("unknown sheet 'rundum-cd-2'")))
        << refused.err.toStdString();
}

TEST_F(SheetsProgram, FullCutLinesFollowTheSheetsRoundedCorners)
{
    constexpr double radius = 5;
    // The label's place on the page; the sheet saved below takes its margins and size from it.
    const QRectF label(20, 20, 60, 40);
    {
        KeyValueStore store(storePath());
        LabelSheet rounded;
        rounded.id = "rounded-1";
        rounded.name = "Rounded 1";
        rounded.rows = 1;
        rounded.cols = 1;
        rounded.labelWidth = label.width();
        rounded.labelHeight = label.height();
        rounded.cornerRadius = radius;
        rounded.marginLeft = label.left();
        rounded.marginTop = label.top();
        ASSERT_TRUE(writeMySheets(store, {rounded}));
    }
    // A label without ink of its own: what the page shows around it is the cut line.
    const QString blank = folder.filePath(QStringLiteral("blank.json"));
    {
        QFile design(blank);
        ASSERT_TRUE(design.open(QIODevice::WriteOnly));
        design.write(R"({"id": "blank", "name": "Blank", "width": 60, "height": 40, "elements": []})");
    }
    const QString pdf = folder.filePath(QStringLiteral("rounded.pdf"));
    const ProgramRun exported = run({"export", "--template", blank, "--sheet", "rounded-1", "--copies", "1",
                                     "--cut-lines", "full", "-o", pdf});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    constexpr int dpi = 600;
    const QImage page = test::rasterPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const double pixelsPerMm = dpi / kInch;
    // Each corner's square of the radius: past the arc (where a square corner's line runs) no
    // ink; on the arc, away from where it meets the straight edges, the dashed line's ink (the
    // 40 degrees of arc are longer than one dash and its gap).
    for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        // The signs point from the corner into the label. For 1, 1 the corner is 20, 20 and the
        // arc's centre 25, 25; for -1, 1 they are 80, 20 and 75, 25.
        const QPointF corner(sx > 0 ? label.left() : label.right(), sy > 0 ? label.top() : label.bottom());
        const QPointF centre = corner + QPointF(sx * radius, sy * radius);
        SCOPED_TRACE(testing::Message() << "corner " << corner.x() << ", " << corner.y());
        // Both start at white and keep the darkest pixel found. An arc on which nothing is drawn
        // stays near 255 and fails the last check.
        int outsideDarkest = 255, arcDarkest = 255;
        // For three of the corners the centre lies left of or above the corner, which gives a
        // negative size until normalized() turns it round. The extra 0.5 mm takes in the outer
        // half of the line.
        const QRectF square = QRectF(corner, centre).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        for (int y = int(square.top() * pixelsPerMm); y < int(square.bottom() * pixelsPerMm); ++y) {
            for (int x = int(square.left() * pixelsPerMm); x < int(square.right() * pixelsPerMm); ++x) {
                const QPointF at((x + 0.5) / pixelsPerMm, (y + 0.5) / pixelsPerMm);
                const QPointF fromCentre = at - centre;
                if (fromCentre.x() * sx > 0 || fromCentre.y() * sy > 0)
                    continue; // not towards the corner
                const double distance = std::hypot(fromCentre.x(), fromCentre.y());
                // The absolute values fold the four corners into one range of 0 to 90 degrees with
                // the diagonal at 45, so the same limits serve each of them.
                const double degrees =
                    std::atan2(std::abs(fromCentre.y()), std::abs(fromCentre.x())) * 180 / M_PI;
                const int grey = qGray(page.pixel(x, y));
                // The tip of a square corner would be 5 * 1.414 = 7.07 mm from the centre, well
                // past this limit; the 0.3 mm leave room for the line's own width. The 40 degrees
                // tested on the arc are about 3.5 mm long.
                if (distance > radius + 0.3)
                    outsideDarkest = std::min(outsideDarkest, grey);
                else if (std::abs(distance - radius) < 0.15 && degrees > 25 && degrees < 65)
                    arcDarkest = std::min(arcDarkest, grey);
            }
        }
        EXPECT_GT(outsideDarkest, 240);
        EXPECT_LT(arcDarkest, 128);
    }
}

} // namespace
} // namespace tagsmith
