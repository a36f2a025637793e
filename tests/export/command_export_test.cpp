#include "core/json.h"
#include "pdf_probe.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

struct CommandRun {
    // Stays -1 when the program could not be started. runExport also reports a crash as -1, so
    // neither can be mistaken for the 0, 1 or 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun runExport(const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt start on a machine without a display. The rest of the
    // environment is inherited.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(test::tagsmithBinary(), QStringList{"export"} + args);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    // Closing the channel gives the child end of file once the input is written. Without it, a run
    // with "--data -" would keep waiting for more rows.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // An exit code means something only after a normal exit, so a crash is turned into -1 here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The command's own message: the line it starts with "tagsmith export:".
QString commandMessage(const QString& err)
{
    // Other lines may share the error stream, such as warnings from Qt, so the tests look at this
    // line alone. The first match wins, and without a match the result is an empty string.
    for (const auto& line : err.split('\n'))
        if (line.startsWith(QLatin1String("tagsmith export:")))
            return line;
    return {};
}

class CommandExport : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, and QTemporaryDir deletes its folder
    // when destroyed, so files from one test cannot affect another.
    QTemporaryDir folder;
    QString out() const { return folder.filePath("out.pdf"); }
};

TEST_F(CommandExport, WritesTheRowsOnAnAverySheet)
{
    // The sheet has 30 slots. Starting at slot 29, two of the four labels fill slots 29 and 30 and
    // the other two go to a second page, hence 2 pages and 4 labels below.
    const auto run = runExport({"--data", test::fixturePath("export/rows.csv"), "--sheet",
                                "avery-5160-compatible", "--start-slot", "29", "-o", out()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Wrote %1: 2 pages, 4 labels").arg(out()));
    EXPECT_EQ(test::qpdfProblems(out()), QString());
    const auto info = test::readPdfInfo(out());
    EXPECT_EQ(info.pages, 2);
    ASSERT_FALSE(info.boxes.empty());
    // 215.9 mm is the width of US Letter, 8.5 inches.
    EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.width()), 215.9, 0.005);
    EXPECT_TRUE(info.printScalingNone);
    QStringList names;
    for (const auto& word : test::readPdfWords(out()))
        names << word.text;
    for (const auto* name : {"Apples", "Sourdough", "Eggs", "Milk"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // Nothing left beside the output (the temporary file was renamed into place).
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}

TEST_F(CommandExport, SheetChoices)
{
    struct Case {
        const char* what;
        QStringList args;
        // Bytes for the child's standard input, left empty except in the case that passes "--data
        // -".
        QByteArray input;
        int pages;
        QSizeF pageMm;
        // Only the end of the summary line, because the line begins with the output path, which
        // differs from run to run.
        QString summary;
    };
    const auto rows = test::fixturePath("export/rows.csv");
    const auto design = test::fixturePath("export/small-design.json");
    QFile csv(rows);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray csvText = csv.readAll();
    // The rows file gives four labels, so two copies make 8, and grids of 2x2 or 2x3 hold all four
    // on one page. Without data the sheet is filled: 60 x 40 mm labels fit 3 across (180 of 215.9
    // mm) and 6 down (240 of 279.4 mm), which makes 18.
    const Case cases[] = {
        {"roll labels: one page per label",
         {"--data", rows, "--template", design, "--sheet", "60x40"},
         {},
         4,
         {60, 40},
         "4 pages, 4 labels"},
        {"the design's own size, one per page",
         {"--data", rows, "--template", design, "--single", "--copies", "2"},
         {},
         8,
         {60, 40},
         "8 pages, 8 labels"},
        {"no data: one full sheet of the design's own texts",
         {"--template", design},
         {},
         1,
         {215.9, 279.4},
         "1 page, 18 labels"},
        {"rows from standard input",
         {"--data", "-", "--template", design, "--paper", "A4", "--grid", "2x2"},
         csvText,
         1,
         {210, 297},
         "1 page, 4 labels"},
        {"custom paper, landscape, margins and gaps",
         {"--data", rows, "--template", design, "--paper", "200x100", "--grid", "2x3", "--margins", "5,5,5,5",
          "--gaps", "2,2", "--cut-lines", "full"},
         {},
         1,
         {200, 100},
         "1 page, 4 labels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the PDF of the previous case, so that it cannot pass for the output of this one.
        QFile::remove(out());
        const auto run = runExport(c.args + QStringList{"-o", out()}, c.input);
        // An assertion here ends the whole test, since the checks below need a PDF. The trace
        // names the case that failed.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.trimmed().endsWith(c.summary)) << run.out.toStdString();
        EXPECT_EQ(test::qpdfProblems(out()), QString());
        const auto info = test::readPdfInfo(out());
        EXPECT_EQ(info.pages, c.pages);
        for (const auto& page : info.boxes) {
            EXPECT_NEAR(test::pointsToMm(page.mediaBox.width()), c.pageMm.width(), 0.005);
            EXPECT_NEAR(test::pointsToMm(page.mediaBox.height()), c.pageMm.height(), 0.005);
        }
    }
}

// A design file brings its sheet setup and its data source; options given on the command line
// win over the file, and --data over its source.
TEST_F(CommandExport, ADesignFilePrintsWithItsSheetAndItsRows)
{
    QFile design(test::fixturePath("export/small-design.json"));
    ASSERT_TRUE(design.open(QIODevice::ReadOnly));
    const Json record = Json::parse(design.readAll().toStdString());
    QFile::copy(test::fixturePath("export/rows.csv"), folder.filePath("rows.csv"));
    const Json file{{"format", "tagsmith-design"},
                    {"version", 1},
                    {"design", record},
                    {"sheet", Json{{"paper", Json{{"size", "A4"}, {"width", 210}, {"height", 297}}},
                                   {"layout", Json{{"type", "manual"}, {"rows", 2}, {"cols", 2}}},
                                   {"spacing", Json{{"marginTop", 10},
                                                    {"marginRight", 10},
                                                    {"marginBottom", 10},
                                                    {"marginLeft", 10},
                                                    {"gapX", 0},
                                                    {"gapY", 0}}},
                                   {"startSlot", 3},
                                   {"copies", 2},
                                   {"cutMarks", "none"}}},
                    {"source", Json{{"path", "rows.csv"}}}};
    const QString path = folder.filePath("shelf.tagsmith");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QByteArray::fromStdString(file.dump(2)));
    written.close();

    struct Case {
        const char* what;
        QStringList args;
        int pages;
        double pageWidthMm;
        QString summary;
    };
    const Case cases[] = {
        // 4 rows x 2 copies from slot 3 of 4: 2 + 4 + 2 labels.
        {"the file's sheet, start slot, copies and source", {}, 3, 210, "3 pages, 8 labels"},
        {"--copies and --start-slot win", {"--copies", "1", "--start-slot", "1"}, 1, 210, "1 page, 4 labels"},
        {"--sheet replaces the sheet", {"--sheet", "60x40"}, 8, 60, "8 pages, 8 labels"},
        {"--data wins over the source", {"--data", "-"}, 1, 210, "1 page, 2 labels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(out());
        const auto run =
            runExport(QStringList{"--template", path} + c.args + QStringList{"-o", out()}, "name\nOnly\n");
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.trimmed().endsWith(c.summary)) << run.out.toStdString();
        const auto info = test::readPdfInfo(out());
        EXPECT_EQ(info.pages, c.pages);
        ASSERT_FALSE(info.boxes.empty());
        EXPECT_NEAR(test::pointsToMm(info.boxes[0].mediaBox.width()), c.pageWidthMm, 0.005);
    }

    // A source that is gone stops the export and names it.
    QFile::remove(folder.filePath("rows.csv"));
    const auto gone = runExport({"--template", path, "-o", out()});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_TRUE(commandMessage(gone.err).contains(folder.filePath("rows.csv"))) << gone.err.toStdString();
    // A newer file is refused, saying so.
    QFile newer(path);
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write(R"({"format": "tagsmith-design", "version": 7, "design": {"elements": []}})");
    newer.close();
    const auto refused = runExport({"--template", path, "-o", out()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(commandMessage(refused.err).contains("newer version of Tagsmith"))
        << refused.err.toStdString();
}

TEST_F(CommandExport, BadInputAndBadUsageSayWhatAndWriteNothing)
{
    const auto rows = test::fixturePath("export/rows.csv");
    struct Case {
        QStringList args;
        int exitCode;
        // Text the command's message must contain, so that the user learns which file, option or
        // argument was at fault.
        QString mentions;
    };
    // The same option can fail either way: "--copies many" has a value that cannot be used and
    // exits with 1, while "--copies" without a value is wrong usage and exits with 2.
    const Case cases[] = {
        // Bad input: exit 1, naming the file or the option.
        {{"--data", folder.filePath("missing.csv")}, 1, "missing.csv"},
        {{"--data", folder.path()}, 1, folder.path()},
        {{"--data", test::fixturePath("export/broken.xlsx")}, 1, "broken.xlsx"},
        {{"--template", "no-such-design"}, 1, "no-such-design"},
        {{"--template", test::fixturePath("export/broken-design.json")}, 1, "broken-design.json"},
        {{"--template", folder.filePath("absent.json")}, 1, "absent.json"},
        {{"--sheet", "avery-0000-compatible"}, 1, "avery-0000-compatible"},
        {{"--copies", "0"}, 1, "--copies"},
        {{"--copies", "many"}, 1, "--copies"},
        {{"--start-slot", "-3"}, 1, "--start-slot"},
        {{"--grid", "3x"}, 1, "--grid"},
        {{"--paper", "0x100"}, 1, "--paper"},
        {{"--paper", "Tabloid"}, 1, "--paper"},
        {{"--paper", "A4", "--margins", "1,2,3"}, 1, "--margins"},
        {{"--paper", "A4", "--gaps", "1,x"}, 1, "--gaps"},
        {{"--cut-lines", "dotted"}, 1, "--cut-lines"},
        {{"--copies=0"}, 1, "--copies"},
        // Bad usage: exit 2.
        {{"--bogus"}, 2, "--bogus"},
        {{"--bogus=3"}, 2, "--bogus"},
        {{"--data", "-o"}, 2, "--data needs a value"},
        {{"stray"}, 2, "stray"},
        {{"--copies"}, 2, "--copies"},
        {{"--single=yes"}, 2, "--single"},
        {{"--", "--data"}, 2, "--data"},
        {{"--sheet", "avery-5160-compatible", "--paper", "A4"}, 2, "--sheet"},
        {{"--single", "--grid", "2x2"}, 2, "--single"},
        {{"--margins", "1,1,1,1"}, 2, "--margins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The output option comes last, so for the lone "--copies" the next argument is "-o". It
        // must not be taken as the value: that would be a bad number and exit with 1, not 2.
        const auto run = runExport(c.args + QStringList{"-o", out()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const auto message = commandMessage(run.err);
        EXPECT_TRUE(message.contains(c.mentions)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out()));
        // If a case did write a file, removing it keeps that failure from spreading to the cases
        // after it.
        QFile::remove(out());
    }

    // Without an output file: usage.
    const auto noOutput = runExport({"--data", rows});
    EXPECT_EQ(noOutput.exitCode, 2);
    EXPECT_TRUE(commandMessage(noOutput.err).contains("-o"));

    // A failing run leaves an existing file as it was.
    {
        // The inner scope closes the file, which puts its text on disk before the command runs.
        QFile existing(out());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("previous export");
    }
    EXPECT_EQ(runExport({"--data", folder.filePath("missing.csv"), "-o", out()}).exitCode, 1);
    QFile existing(out());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("previous export"));

    // An output folder that does not exist.
    const auto nowhere = runExport({"--data", rows, "-o", folder.filePath("no/such/folder/out.pdf")});
    // The arguments are well formed and only the folder is absent, so this counts as bad input,
    // not bad usage.
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(commandMessage(nowhere.err).contains("out.pdf"));
}

TEST_F(CommandExport, HostileInputsEndWithTheirCause)
{
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        // A fatal assertion returns without a value, which a lambda returning a file name does not
        // allow, so this one is non-fatal.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The members of a design without the enclosing braces, so that the deep design below can add
    // one more member to them.
    const QByteArray label = R"("width": 60, "height": 40, "elements": [{"id": "t", "type": "text", "x": 0,
        "y": 0, "w": 1, "h": 0.5, "field": "name"}, {"id": "p", "type": "image", "x": 0, "y": 0.5, "w": 1,
        "h": 0.5, "field": "image"}])";
    // Some fifty thousand levels: copying or writing the design out ran out of stack.
    const QString deep = write("deep.json", "{" + label + ", \"deep\": " + QByteArray(50'000, '[') +
                                                QByteArray(50'000, ']') + "}");
    // The width is just below the largest finite double, so it still parses as a number and has to
    // be refused for its size.
    const QString huge =
        write("huge.json", QByteArray(R"({"width": 1.79e308, "height": 40, "elements": []})"));
    const QString design = write("design.json", "{" + label + "}");
    const QString zero = folder.filePath("zero.csv");
    // A read of /dev/zero never reaches an end, and the link gives it a .csv name. The command has
    // to notice what the file is before trying to read all of it.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));

    struct Case {
        QStringList args;
        QString message;
    };
    // The expected position follows from the text: "{" and the 10 characters of the "deep" key
    // come before the brackets, so bracket n is character label.size() + 11 + n, counted from 1.
    // The outer object is level 1, which makes bracket 512 the first at level 513, at label.size()
    // + 523.
    const Case cases[] = {
        {{"--template", deep},
         QStringLiteral("tagsmith export: design file '%1' is nested more than 512 levels deep (at character "
                        "%2)")
             .arg(deep)
             .arg(label.size() + 523)},
        {{"--template", huge, "--single"},
         "tagsmith export: the design is 1.79e+308 x 40 mm; --single needs a label of at most 1000 mm a "
         "side"},
        {{"--template", design, "--data", zero},
         QStringLiteral(
             "tagsmith export: %1: An error occurred during file upload: 'zero.csv' is a device or "
             "a pipe, not a file that can be imported")
             .arg(zero)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = runExport(c.args + QStringList{"-o", out()});
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_EQ(commandMessage(run.err), c.message);
        EXPECT_FALSE(QFile::exists(out()));
    }

    // Picture addresses that never answer: within the budget the labels print without them,
    // and one warning says how many were left out.
    QTcpServer silent; // accepts connections (the system's backlog) and never answers
    // Listening without a port number lets the system pick a free one, so serverPort() has a value
    // to give only after this call.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(silent.serverPort());
    const QByteArray rows = "name,image\nApple," + address + "/a.png\nPear," + address + "/b.png\n";
    const auto run =
        runExport({"--template", design, "--data", "-", "--picture-timeout", "1", "-o", out()}, rows);
    // Pictures that fail to load are a warning and not an error: the exit code stays 0 and the PDF
    // is written.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(commandMessage(run.err),
              "tagsmith export: warning: 2 pictures did not load within 1 s and are left out "
              "(--picture-timeout gives them longer)");
    EXPECT_TRUE(QFile::exists(out()));
}

TEST_F(CommandExport, APasswordInAWebAddressIsNeverPrinted)
{
    // The command's error and the log lines above it both quoted the address whole.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    const auto run = runExport({"--data", "http://ana:s3cret@127.0.0.1:" + port + "/rows.csv", "-o", out()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(commandMessage(run.err), "tagsmith export: http://ana:***@127.0.0.1:" + port +
                                           "/rows.csv: Could not download the file: the server refused the "
                                           "connection");
    EXPECT_TRUE(run.err.contains("Web import of http://ana:***@127.0.0.1:")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
}

TEST_F(CommandExport, MoreRowsThanTheLabelLimitPrintOnceEach)
{
    // The label limit bounds copies only: 6001 rows ask for three copies and get one each.
    QByteArray csv = "name,sku\n";
    // The numbers exceed 32 bits, hence the LL suffix.
    for (int i = 1; i <= 6001; ++i)
        csv += "Row " + QByteArray::number(i) + "," + QByteArray::number(4006381000000LL + i) + "\n";
    const QString data = folder.filePath("many.csv");
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    // Closing flushes the rows to disk before the child process opens the file.
    file.close();
    const auto run =
        runExport({"--data", data, "--sheet", "avery-5160-compatible", "--copies", "3", "-o", out()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With 30 labels a sheet, 6001 labels fill 200 pages and put one label on page 201. Three
    // copies of each would have made 18003.
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Wrote %1: 201 pages, 6001 labels").arg(out()));
    EXPECT_EQ(test::qpdfProblems(out()), QString());
    EXPECT_EQ(test::readPdfInfo(out()).pages, 201);
    // Nothing but the PDF is left in the output's folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"many.csv", "out.pdf"}));
}

TEST_F(CommandExport, HelpListsTheOptions)
{
    const auto run = runExport({"--help"});
    // Help needs no output file, although other runs without "-o" exit with 2.
    EXPECT_EQ(run.exitCode, 0);
    for (const auto* option : {"--data", "--template", "--sheet", "--paper", "--grid", "--margins", "--gaps",
                               "--single", "--copies", "--start-slot", "--cut-lines", "-o"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option;
}

} // namespace
} // namespace tagsmith
