/*
 * Starts the built program as a child process and judges it by its exit code and what it writes to
 * standard output and standard error. Input files go into a temporary directory, one per test, so
 * nothing is shared between tests. Most cases evaluate a template with `eval`; the others export
 * twice and more to follow a stored counter, or render images and compare their bytes. Time zone,
 * date and locale are pinned where a result depends on them.
 */
#include "test_support.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// An exit code of -1 stands for a child that did not end normally. The cases expect 0, 1 or 2, so
// a crash cannot pass for an expected failure.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the local settings in `home` (the counters of an export live there).
Run runTagsmith(const QStringList& args, const QString& home = {})
{
    QProcess p;
    auto environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets a Qt program start on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // A fixed zone keeps dates and times independent of the machine that runs the tests.
    environment.insert("TZ", "Europe/Berlin");
    // Without a home the child inherits XDG_DATA_HOME, so a test that depends on stored counters
    // must pass its own.
    if (!home.isEmpty())
        environment.insert("XDG_DATA_HOME", home);
    p.setProcessEnvironment(environment);
    p.start(test::tagsmithBinary(), args);
    p.waitForFinished(60000);
    // QProcess gives a meaningful exit code only after a normal exit, hence the check of the
    // status first.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    // An EXPECT rather than an ASSERT, because gtest's fatal assertions return without a value and
    // this function returns a string.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The local QFile closes and flushes when the function returns, so the child process sees the
    // complete file.
    return file.fileName();
}

TEST(CommandEval, PrintsTheResultForARow)
{
    QTemporaryDir dir;
    // Milk has no street on purpose: joining street and city must then give "Springfield" without
    // a leading comma.
    const QString rows = writeFile(
        dir, "rows.csv", "name,price,street,city\nMilk,4.5,,Springfield\nTea,2,Elm St,Shelbyville\n");
    struct Case {
        QStringList args;
        QString out;
    };
    // Some results are chosen for their edge. One month after 31 January 2024 is clamped to 29
    // February, as 2024 is a leap year. 2.675 has no exact binary form and lies slightly below its
    // decimal value, yet must round to 2.68. After "--" a template may begin with a dash, so
    // "-{1+1}" is text and not an option. Without --row the first row is used.
    const Case cases[] = {
        {{"{name} – {money(price, \"EUR\", \"de-DE\")}", "--data", rows},
         QStringLiteral("Milk – 4,50\u00a0€")},
        {{"{join(\", \", street, city)}", "--data", rows, "--row", "1"}, "Springfield"},
        {{"{join(\", \", street, city)} {row()}", "--data", rows, "--row", "2"}, "Elm St, Shelbyville 2"},
        {{"{fmt(1234.5, \"#,##0.00\", \"en-US\")}"}, "1,234.50"},
        {{"{fmt(1234.5, \"#,##0.00\")}", "--locale", "de-DE"}, "1.234,50"},
        {{"{round(2.675, 2)}"}, "2.68"},
        {{"{fmt_date(add_months(date(\"2024-01-31\"), 1), \"dd.MM.yyyy\")}"}, "29.02.2024"},
        {{"{fmt_date(today() + 30, \"yyyy-MM-dd\")}", "--now", "2025-03-01"}, "2025-03-31"},
        {{"{now()}", "--now", "2025-03-01T14:30"}, "2025-03-01T14:30:00"},
        {{"--", "-{1+1}"}, "-2"},
        {{"plain text"}, "plain text"},
    };
    for (const auto& c : cases) {
        const auto run = runTagsmith(QStringList{"eval"} + c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out, c.out + '\n') << c.args.join(' ').toStdString();
    }
}

TEST(CommandEval, ErrorsExitWithTheMessage)
{
    QTemporaryDir dir;
    const QString rows = writeFile(dir, "rows.csv", "name\nMilk\n");
    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    // Exit code 2 marks a bad template or bad usage, 1 marks data that cannot be delivered. The
    // nested template has 1 + 1000 + 1 + 1000 + 1 = 2003 characters, below the limit of 4096, so
    // it is the depth that gets refused.
    const Case cases[] = {
        {{"{frobnicate(1)}"}, 2, "There is no function “frobnicate”."},
        {{"{name + 1}", "--data", rows}, 2, "“Milk” is not a number."},
        {{QString(5000, 'a')}, 2, "longer than 4096 characters"},
        {{"{" + QString(1000, '(') + "1" + QString(1000, ')') + "}"}, 2, "deeper than 32 levels"},
        {{"{name}"}, 2, "give the rows with --data"},
        {{"{1}", "--now", "soon"}, 2, "--now takes a date"},
        {{"{1}", "--locale", "!!"}, 2, "--locale takes a language code"},
        {{}, 2, "the template is missing"},
        {{"{1}", "{2}"}, 2, "unexpected argument '{2}'"},
        {{"{name}", "--data", rows, "--row", "5"}, 1, "row 5 asked for"},
        {{"{name}", "--data", dir.filePath("missing.csv")}, 1, "missing.csv"},
    };
    for (const auto& c : cases) {
        const auto run = runTagsmith(QStringList{"eval"} + c.args);
        // The cut to 80 characters keeps the 5000-character template from flooding the failure
        // message.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').left(80).toStdString();
        EXPECT_TRUE(run.err.contains("tagsmith eval: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CommandExportCounters, AContinuingCounterGoesOnFromTheLastExport)
{
    QTemporaryDir dir;
    const QString rows = writeFile(dir, "rows.csv", "name\nA\nB\nC\n");
    const QString design = writeFile(dir, "design.json",
                                     R"({"id": "boxes", "name": "Boxes", "width": 60, "height": 40,
                      "elements": [{"id": "t", "type": "text", "x": 0.1, "y": 0.3, "w": 0.8, "h": 0.4,
                                    "staticText": "{serial(name=\"box\", continue=true, width=3)}"}]})");
    // A fresh data directory means that the counter starts at 1; passing it to each run is what
    // carries the count on.
    const QString home = dir.filePath("home");
    const QStringList args{"export", "--data",   rows, "--template",
                           design,   "--single", "-o", dir.filePath("out.pdf")};
    const auto first = runTagsmith(args, home);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Counter box: 001 to 003")) << first.out.toStdString();
    const auto second = runTagsmith(args, home);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("Counter box: 004 to 006")) << second.out.toStdString();
    // An export that fails keeps the numbers for the next one.
    const auto failed = runTagsmith(QStringList(args).replaceInStrings(rows, dir.filePath("none.csv")), home);
    // The data path was swapped in a copy of the arguments, as replaceInStrings changes the list
    // it is called on and the next run needs the original.
    EXPECT_EQ(failed.exitCode, 1);
    // Three rows use three numbers per export. Had the failed run used up its share, this one
    // would start at 010.
    const auto third = runTagsmith(args, home);
    EXPECT_TRUE(third.out.contains("Counter box: 007 to 009")) << third.out.toStdString();
}

TEST(CommandRenderFields, NowAndLocaleFillTheLabel)
{
    QTemporaryDir dir;
    const QString design = writeFile(dir, "design.json",
                                     R"({"id": "d", "name": "D", "width": 40, "height": 20,
                      "elements": [{"id": "t", "type": "text", "x": 0, "y": 0, "w": 1, "h": 1,
                                    "staticText": "{fmt_date(today(), \"d MMMM yyyy\")}"}]})");
    const auto render = [&](const QStringList& extra, const QString& name) {
        const auto run = runTagsmith(
            QStringList{"render", "--template", design, "--dpi", "100", "-o", dir.filePath(name)} + extra);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // The same date must give identical bytes whatever the file name; only then do the differences
    // below show that the locale or the date reached the label.
    const QByteArray a = render({"--now", "2020-01-02"}, "a.png");
    EXPECT_EQ(a, render({"--now", "2020-01-02"}, "b.png"));
    EXPECT_NE(a, render({"--now", "2020-01-02", "--locale", "fr-FR"}, "c.png"));
    EXPECT_NE(a, render({"--now", "2020-01-03"}, "d.png"));
    EXPECT_EQ(
        runTagsmith({"render", "--template", design, "--now", "x", "-o", dir.filePath("e.png")}).exitCode, 2);
}

} // namespace
