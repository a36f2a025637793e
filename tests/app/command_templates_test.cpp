/*
 * Checks the templates command from outside, by starting the program and reading its exit code and
 * both output streams. The JSON list and the text table must agree on 130 designs, and an unknown
 * option must be refused.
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
    // Stops the test on a wrong count, so the first entry is not read from an empty list.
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
    // Trimming removes the final line break, which would otherwise split off an empty last entry
    // and make the count 132.
    const QList<QByteArray> lines = table.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 131); // heading and one line per design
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
