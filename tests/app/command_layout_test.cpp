/*
 * Checks the `layout` command, which reports how the texts of a label are fitted and broken into
 * lines, as JSON or as plain text. A small design and its rows are written to a temporary
 * directory, the program runs on them as a child process, and the report is compared with the
 * geometry of the label. The same report is also requested under other display platforms and
 * scales, where its bytes must not change. For that reason the environment is built separately and
 * handed to each run.
 */
#include "core/json.h"
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// Output stays as raw bytes, so that two runs can be compared without any decoding in between.
struct LayoutRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program is a parameter because the X server case starts a wrapper, which then starts the
// binary under test.
LayoutRun run(const QString& program, const QStringList& args, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QProcessEnvironment environmentWith(const QString& platform, const QString& scale = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    // A scale factor set in the developer's own session would otherwise leak into the runs that
    // are meant to be unscaled.
    environment.remove("QT_SCALE_FACTOR");
    if (!scale.isEmpty())
        environment.insert("QT_SCALE_FACTOR", scale);
    // The X keyboard library hands strndup a name without its closing zero, which the
    // sanitized build's strndup takes for a read past the end.
    if (platform == "xcb")
        environment.insert("ASAN_OPTIONS", (environment.value("ASAN_OPTIONS") + ":intercept_strndup=0"));
    return environment;
}

LayoutRun runLayout(const QStringList& args,
                    const QProcessEnvironment& environment = environmentWith("offscreen"))
{
    return run(test::tagsmithBinary(), QStringList{"layout"} + args, environment);
}

// A 40 x 10 mm label with a shrinking name and a plain price, and four rows of names.
struct Files {
    // Must stay the first member: the initializers of the two paths below call it, and members are
    // initialized in order of declaration. It also removes the files when the object goes.
    QTemporaryDir dir;
    QString design = dir.filePath("design.json");
    QString rows = dir.filePath("rows.csv");

    Files()
    {
        // The box is 40 mm wide and 0.7 × 14 = 9.8 mm high. Text may shrink from 12 to 6 points
        // and take two lines before the ellipsis applies.
        const Json name = {{"id", "name"},
                           {"type", "text"},
                           {"x", 0},
                           {"y", 0},
                           {"w", 1},
                           {"h", 0.7},
                           {"field", "name"},
                           {"style",
                            {{"fontFamily", "Liberation Sans"},
                             {"fontSize", 12},
                             {"textAlign", "center"},
                             {"fit", "shrink"},
                             {"minFontSize", 6},
                             {"maxLines", 2},
                             {"overflow", "ellipsis"}}}};
        // No fit is set here, so this text must keep its 7 points.
        const Json price = {{"id", "price"},    {"type", "text"},
                            {"x", 0},           {"y", 0.7},
                            {"w", 1},           {"h", 0.3},
                            {"field", "price"}, {"style", {{"fontFamily", "Lora"}, {"fontSize", 7}}}};
        QFile file(design);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(
            Json{{"id", "fit"}, {"name", "Fit"}, {"width", 40}, {"height", 14}, {"elements", {name, price}}}
                .dump()));
        file.close();
        QFile csv(rows);
        csv.open(QIODevice::WriteOnly);
        // The long names are quoted because they contain commas, which would otherwise split them
        // into further columns.
        csv.write("name,price\n"
                  "Milk,1.09\n"
                  "\"Organic whole milk, lactose free, from grass fed cows, 1 L\",2.49\n"
                  "\"Crème fraîche, épaisse et onctueuse, pot de 200 g, Normandie\",1.99\n");
    }
};

} // namespace

TEST(CommandLayout, PrintsEachTextsSizeLinesAndLineBoxes)
{
    const Files files;
    // Row 2 is the long milk name, which does not fit at 12 points and so forces both shrinking
    // and a line break.
    const auto out = runLayout({"--template", files.design, "--data", files.rows, "--row", "2", "--json"});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const Json record = Json::parse(out.out.toStdString());
    EXPECT_EQ(record["template"], "fit");
    ASSERT_EQ(record["texts"].size(), 2);
    const Json& name = record["texts"][0];
    EXPECT_EQ(name["id"], "name");
    EXPECT_EQ(name["fitted"], true);
    EXPECT_LT(name["fontSize"].get<double>(), 12);
    EXPECT_EQ(name["fits"], true);
    // Fatal, since the next check indexes the second line. Joining the lines with one space must
    // give back the whole name, which shows that nothing was cut off by an ellipsis.
    ASSERT_EQ(name["lines"].size(), 2);
    EXPECT_EQ(name["lines"][0]["text"].get<std::string>() + " " + name["lines"][1]["text"].get<std::string>(),
              "Organic whole milk, lactose free, from grass fed cows, 1 L");
    for (const Json& line : name["lines"]) {
        EXPECT_GE(line["x"].get<double>(), 0);
        EXPECT_LE(line["x"].get<double>() + line["width"].get<double>(), 40);
        // Centred text has its middle at half the label's width, 40 / 2 = 20 mm, whatever the
        // width of the line.
        EXPECT_NEAR(line["x"].get<double>() + line["width"].get<double>() / 2, 20, 0.001);
        EXPECT_GE(line["y"].get<double>(), 0);
        // The lower edge of the box, 9.8 mm; the price begins there.
        EXPECT_LE(line["y"].get<double>() + line["height"].get<double>(), 14 * 0.7);
    }
    const Json& price = record["texts"][1];
    EXPECT_EQ(price["fitted"], false);
    EXPECT_EQ(price["fontSize"], 7);
    EXPECT_EQ(price["lines"][0]["text"], "2.49");

    // Row 1 covers the opposite case and the plain text form: "Milk" fits at its full 12 points on
    // one line.
    const auto text = runLayout({"--template", files.design, "--data", files.rows, "--row", "1"});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.startsWith("name: 12 pt, 1 line, fits\n")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(": Milk\n"));
}

// Measured in points from the font files, never in screen pixels: the same bytes on the
// offscreen platform, on an X server at 144 dpi and at twice the scale.
TEST(CommandLayout, TheSameOnEveryPlatformAndScale)
{
    const Files files;
    // One short name that stays at full size, one long name, and one with accented letters.
    for (const QString row : {"1", "2", "3"}) {
        SCOPED_TRACE(row.toStdString());
        const QStringList args = {"--template", files.design, "--data", files.rows, "--row", row, "--json"};
        const auto offscreen = runLayout(args);
        ASSERT_EQ(offscreen.exitCode, 0) << offscreen.err.toStdString();
        const auto scaled = runLayout(args, environmentWith("offscreen", "2"));
        ASSERT_EQ(scaled.exitCode, 0) << scaled.err.toStdString();
        EXPECT_EQ(scaled.out, offscreen.out);
        // xvfb-run starts a temporary X server around the command: -a picks a free display number
        // and -s passes the screen size and resolution to the server.
        const auto xcb =
            run("xvfb-run",
                QStringList{"-a", "-s", "-screen 0 1366x768x24 -dpi 144", test::tagsmithBinary(), "layout"} +
                    args,
                environmentWith("xcb"));
        ASSERT_EQ(xcb.exitCode, 0) << xcb.err.toStdString();
        EXPECT_EQ(xcb.out, offscreen.out);
    }
}

TEST(CommandLayout, BadUsageAndBadInput)
{
    const Files files;
    const auto noTemplate = runLayout({"--json"});
    EXPECT_EQ(noTemplate.exitCode, 2);
    EXPECT_TRUE(noTemplate.err.contains("--template is required"));
    // Rows count from 1, so 0 is wrong usage and gives 2. Row 9 is well formed and turns out to be
    // missing only once the data is read, which gives 1.
    const auto badRow = runLayout({"--template", files.design, "--data", files.rows, "--row", "0"});
    EXPECT_EQ(badRow.exitCode, 2);
    const auto pastEnd = runLayout({"--template", files.design, "--data", files.rows, "--row", "9"});
    EXPECT_EQ(pastEnd.exitCode, 1);
    EXPECT_TRUE(pastEnd.err.contains("row 9 asked for")) << pastEnd.err.toStdString();
    // Help that was asked for is a success and goes to standard output, unlike the usage error
    // above.
    const auto help = runLayout({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: tagsmith layout"));
}
