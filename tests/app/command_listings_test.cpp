/*
 * Starts the built program as a child process and checks what its templates and sheets commands
 * print. Both commands are tested as JSON for exact values, as a text table for selected content,
 * and with an unknown option for the exit code. The size checks come first and stop a test when
 * they fail, because fixed indexes are read after them.
 */
#include "test_support.h"

#include "core/json.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

struct CommandRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 30 seconds, during which QProcess buffers both streams, so they can be read after
// the exit.
CommandRun runTagsmith(const QStringList& args)
{
    QProcess p;
    p.start(test::tagsmithBinary(), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

TEST(CommandTemplates, ListsTheCatalogueAsJsonAndAsATable)
{
    const CommandRun json = runTagsmith({"templates", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const Json list = Json::parse(json.out.toStdString());
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 130u);
    EXPECT_EQ(list[0]["id"], "address-standard");
    EXPECT_EQ(list[0]["suggestedLayout"], nullptr);
    for (const Json& t : list) {
        if (t["id"] == "avery-5160-compatible") {
            EXPECT_EQ(t["suggestedLayout"]["layout"]["rows"], 10);
            EXPECT_EQ(t["width"], 66.675);
        }
    }

    const CommandRun table = runTagsmith({"templates"});
    ASSERT_EQ(table.exitCode, 0);
    // Without trimming, the final line break would add an empty entry after the 130 designs and
    // the heading.
    const QList<QByteArray> lines = table.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 131); // heading and one line per design
    // The space after the id makes it match as a whole word, not as the start of a longer id.
    EXPECT_TRUE(lines[1].startsWith("address-standard "));
    EXPECT_TRUE(table.out.contains("avery-94500-compatible"));
    EXPECT_TRUE(table.out.contains("Letter, 8 x 6, round"));
}

TEST(CommandTemplates, RejectsUnknownOptions)
{
    const CommandRun bad = runTagsmith({"templates", "--bogus"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("unknown option"));
}

TEST(CommandSheets, ListsTheAveryPresetsAndTheRollSizes)
{
    const CommandRun json = runTagsmith({"sheets", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const Json sheets = Json::parse(json.out.toStdString());
    ASSERT_EQ(sheets["avery"].size(), 33u);
    EXPECT_EQ(sheets["avery"][0]["id"], "avery-5160-compatible");
    EXPECT_EQ(sheets["avery"][0]["rows"], 10);
    EXPECT_EQ(sheets["avery"][0]["marginRight"], 3.968);
    EXPECT_EQ(sheets["avery"][32]["id"], "avery-94500-compatible");
    EXPECT_EQ(sheets["avery"][32]["round"], true);
    ASSERT_EQ(sheets["thermal"].size(), 18u);
    EXPECT_EQ(sheets["thermal"][0]["id"], "4x6");
    // The width is in millimetres: 4 inches x 25.4 = 101.6.
    EXPECT_EQ(sheets["thermal"][0]["width"], 101.6);

    const CommandRun table = runTagsmith({"sheets"});
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_TRUE(table.out.contains("avery-7161-compatible"));
    EXPECT_TRUE(table.out.contains("2.363 / -0.035"));
    EXPECT_TRUE(table.out.contains("2.625x1-avery-5160"));
    EXPECT_EQ(runTagsmith({"sheets", "--bogus"}).exitCode, 2);
}
