/*
 * Runs `tagsmith check` and `tagsmith export` as separate processes and judges them by exit
 * status, output and the files they leave. Each test makes its own Files folder, writes a design
 * and CSV rows into it, and passes the paths on the command line. For rule tests checkJson runs
 * the check and parses the report, from which issuesOf and issuesOfRow pick the findings of one
 * element. Rows, copies, pages and slots are counted from 1 in those reports. The later tests
 * cover exit statuses, the fixing of values and the export's own check level.
 */
#include "core/json.h"
#include "test_support.h"

#include "../export/pdf_probe.h"
#include "../render/barcode_decode.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <tuple>

using namespace tagsmith;

namespace {

// An exitCode of -1 stands for a run that did not end normally; no test expects it, so a crash
// cannot pass for a result.
struct CommandRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

CommandRun runTagsmith(const QString& command, const QStringList& args)
{
    QProcess process;
    // The child keeps the caller's environment apart from two settings: offscreen lets it run
    // without a display, and UTC keeps the machine's time zone out of the results.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TZ", "UTC");
    process.setProcessEnvironment(environment);
    process.start(test::tagsmithBinary(), QStringList{command} + args);
    process.waitForFinished(120000);
    // Qt's exit code means nothing after a crash, so the exit status is looked at first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// Builds one element of a design. The position and size are fractions of the label, so 0.5 is half
// its width or height. Keys in extra replace the basic ones whole: a style given there takes the
// place of the empty style and is not merged with it.
Json element(const char* id, const char* type, double x, double y, double w, double h,
             Json extra = Json::object())
{
    Json e{{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"style", Json::object()}};
    for (auto& [key, value] : extra.items())
        e[key] = value;
    return e;
}

// A design and its rows written to a folder of their own.
struct Files {
    // Deletes the folder and its contents when the Files object goes, so the object must live
    // until the last run that reads from it.
    QTemporaryDir dir;

    // Writing a name again replaces the earlier file. The QFile closes on return, which flushes
    // the bytes before another process opens the path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // The file name is fixed, so a second design in the same folder overwrites the first. Width
    // and height are in millimetres.
    QString design(const Json& elements, double width = 60, double height = 40) const
    {
        return write("design.json", QByteArray::fromStdString(Json{
                                        {"id", "check"},
                                        {"name", "Check"},
                                        {"width", width},
                                        {"height", height},
                                        {"elements", elements}}.dump()));
    }
};

// Statuses 0, 1 and 2 all come with a report, as they differ only in what was found; 3 means the
// check could not run. Output that is not JSON yields a discarded value instead of an exception,
// which is why callers can test is_object() first.
Json checkJson(const QStringList& args)
{
    const CommandRun run = runTagsmith("check", args + QStringList{"--format", "json"});
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2) << run.err.toStdString();
    return Json::parse(run.out.toStdString(), nullptr, false);
}

// Keeps the report's order, which tests rely on when they index the result. Findings without an
// element have a null id and never match.
std::vector<Json> issuesOf(const Json& report, const std::string& elementId)
{
    std::vector<Json> found;
    for (const Json& issue : report["issues"])
        if (issue["element_id"] == elementId)
            found.push_back(issue);
    return found;
}

// A finding about the whole column has a null row and is left out for any row number.
std::vector<Json> issuesOfRow(const Json& report, int row, const std::string& elementId)
{
    std::vector<Json> found;
    for (const Json& issue : issuesOf(report, elementId))
        if (issue["row"] == row)
            found.push_back(issue);
    return found;
}

} // namespace

// The barcode rules on real values, one row each: what an EAN-13 and a GS1-128 element report.
TEST(CommandCheck, BarcodeRulesOnRealValues)
{
    Files files;
    const QString design = files.design(Json::array(
        {element("ean", "barcode", 0.05, 0.05, 0.9, 0.45, {{"field", "ean"}, {"barcodeFormat", "ean13"}}),
         element("gs1", "barcode", 0.05, 0.55, 0.9, 0.4, {{"field", "gs1"}, {"barcodeFormat", "gs1-128"}})}));
    // severity and fix belong to the EAN column and are compared only when eanRule is set; for the
    // GS1 column the table holds just the rule.
    struct Case {
        const char* ean;
        const char* gs1;
        const char* eanRule; // nullptr: none
        const char* severity;
        const char* fix;
        const char* gs1Rule;
    };
    // The digits decide the rule. 400638133393 calls for check digit 1, so a final 2 is B3 with a
    // fix, while the twelve digits alone give the info B4. Eleven digits are B2, with a leading
    // zero offered as the fix. In the GS1 column, 13 digits after (01) are one too few, and
    // SKU-1001, having no parentheses, raises nothing.
    const Case cases[] = {
        {"4006381333931", "(01)09506000134352(17)251231", nullptr, nullptr, nullptr, nullptr},
        {"4006381333932", "(01)09506000134352", "B3", "error", "4006381333931", nullptr},
        {"400638133393", "(01)09506000134352(17)251332", "B4", "info", nullptr, "B5"},
        {"40063813339A", "(01)09506000134353", "B1", "error", nullptr, "B5"},
        {"", "(01)0950600013435", "F1", "warning", nullptr, "B5"},
        {"40063813339310", "SKU-1001", "B2", "error", nullptr, nullptr},
        {"40063813339", "", "B2", "error", "040063813339", "F1"},
    };
    // Rows are written in table order, so the row number in the report is the table index plus
    // one. No value holds a comma or quote, so none needs quoting.
    QByteArray csv = "ean,gs1\n";
    for (const Case& c : cases)
        csv += QByteArray(c.ean) + "," + c.gs1 + "\n";
    const Json report = checkJson({"--data", files.write("rows.csv", csv), "--template", design});
    ASSERT_TRUE(report.is_object());
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        SCOPED_TRACE("row " + std::to_string(row));
        const auto ean = issuesOfRow(report, row, "ean");
        if (!c.eanRule) {
            // GoogleTest evaluates the streamed message only on failure, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(ean.empty()) << ean.front().dump();
        } else {
            // The rules stop at the first failure, and an empty value says only that.
            ASSERT_EQ(ean.size(), 1u);
            EXPECT_EQ(ean[0]["rule"], c.eanRule);
            EXPECT_EQ(ean[0]["severity"], c.severity);
            EXPECT_EQ(ean[0]["field"], "ean");
            EXPECT_EQ(ean[0]["copy"], 1);
            if (c.fix)
                EXPECT_EQ(ean[0]["fix"]["value"], c.fix);
            else
                EXPECT_TRUE(ean[0]["fix"].is_null());
        }
        const auto gs1 = issuesOfRow(report, row, "gs1");
        if (!c.gs1Rule) {
            EXPECT_TRUE(gs1.empty()) << gs1.front().dump();
        } else {
            ASSERT_EQ(gs1.size(), 1u);
            EXPECT_EQ(gs1[0]["rule"], c.gs1Rule);
        }
    }
    // Taking the first finding relies on the size assertions in the loop, which end the test when
    // a finding is missing.
    EXPECT_EQ(issuesOfRow(report, 2, "ean")[0]["message"], "Expected check digit 1");
    EXPECT_EQ(issuesOfRow(report, 7, "ean")[0]["message"], "EAN-13 needs 12 or 13 digits, got 11");
    // Month 13 of (17): zint builds the symbol with a warning only; here it is an error.
    EXPECT_EQ(issuesOfRow(report, 3, "gs1")[0]["message"], "AI (17): there is no month 13");
    EXPECT_EQ(issuesOfRow(report, 4, "gs1")[0]["fix"]["value"], "(01)09506000134352");
    EXPECT_EQ(report["summary"]["rows_checked"], 7);
    EXPECT_EQ(report["summary"]["labels_checked"], 7);
    // Errors: four in the EAN column (rows 2, 4, 6 and 7) and three B5 (rows 3, 4 and 5). The two
    // warnings are the empty values of rows 5 and 7, and the info is the B4 of row 3. A new case
    // changes these totals.
    EXPECT_EQ(report["summary"]["errors"], 7);
    EXPECT_EQ(report["summary"]["warnings"], 2);
    EXPECT_EQ(report["summary"]["infos"], 1);
}

// Every other rule, each on a label made to break it, through the report's JSON.
TEST(CommandCheck, TextColumnPictureAndLayoutRules)
{
    Files files;
    // The picture element below is 0.25 * 80 = 20 mm wide, so 20 pixels over it give 25.4 dpi,
    // reported as 25.
    QImage tiny(20, 20, QImage::Format_RGB32);
    tiny.fill(Qt::darkGreen);
    const QString coarsePath = files.dir.filePath("coarse.png");
    tiny.save(coarsePath);
    const QString coarse = QUrl::fromLocalFile(coarsePath).toString();
    const QString longText = QString("word ").repeated(40); // 200 characters
    const Json elements = Json::array({
        // T1: a 40 x 10 mm box at 10 pt; the same box shrinking to fit raises nothing.
        element("name", "text", 0, 0, 40.0 / 80, 10.0 / 60,
                {{"field", "name"}, {"style", {{"fontSize", 10}}}}),
        element("fitted", "text", 0.5, 0, 40.0 / 80, 10.0 / 60,
                {{"field", "name"}, {"style", {{"fontSize", 10}, {"fit", "shrink"}, {"minFontSize", 2}}}}),
        // F2: bound to a column the data writes otherwise.
        element("addr", "text", 0, 0.2, 0.5, 0.1, {{"field", "address"}, {"staticText", "123 Main Street"}}),
        // T3: a font without Japanese.
        element("jp", "text", 0.5, 0.2, 0.5, 0.1, {{"field", "jp"}, {"style", {{"fontFamily", "Lora"}}}}),
        // I1 and I2: a picture that is not there, and one of 20 pixels over 20 mm.
        element("photo", "image", 0, 0.35, 0.25, 1.0 / 3, {{"field", "photo"}}),
        // L1: past the right edge.
        element("edge", "shape", 0.9, 0.8, 0.3, 0.1),
        // B7: a serial marked unique; E1: a template that cannot be filled.
        element("serial", "barcode", 0.3, 0.4, 0.4, 0.2, {{"field", "serial"}, {"unique", true}}),
        element("price", "text", 0.3, 0.65, 0.4, 0.1, {{"staticText", "{num(price) * 2}"}}),
        // B6: a long Code 128 squeezed into 8 mm.
        element("tiny", "barcode", 0.75, 0.4, 0.1, 0.1,
                {{"staticText", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"}}),
    });
    // Must stay 80 x 60: the boxes above divide millimetres by these numbers, and the expected
    // overflow, resolution and paper messages depend on them.
    const QString design = files.design(elements, 80, 60);
    // Each row has its part. Row 1 holds the Japanese text and the missing picture, row 2 the text
    // too long for its box and a price that is no number, and row 3 repeats the serial of row 1.
    // The header says Address where the design says address.
    const QString csv = "name,Address,jp,photo,serial,price\n"
                        "Short,1 Elm St,日本,file:///nowhere/missing.png,S-1,2\n" +
                        longText.trimmed() + ",2 Oak St,abc," + coarse + ",S-2,abc\n" +
                        "Third,3 Ash St,abc," + coarse + ",S-1,4\n";
    const QString rows = files.write("rows.csv", csv.toUtf8());
    const Json report = checkJson({"--data", rows, "--template", design, "--paper", "100x100", "--grid",
                                   "1x2", "--margins", "0,0,0,0", "--gaps", "0,0"});
    ASSERT_TRUE(report.is_object());
    // Narrows an element's findings to one rule, since an element can break several: the photo
    // breaks I1 on one row and I2 on the others.
    const auto only = [&](const std::string& id, const char* rule) {
        std::vector<Json> found;
        for (const Json& issue : issuesOf(report, id))
            if (issue["rule"] == rule)
                found.push_back(issue);
        return found;
    };
    const auto t1 = only("name", "T1");
    ASSERT_EQ(t1.size(), 1u);
    EXPECT_EQ(t1[0]["row"], 2);
    EXPECT_EQ(t1[0]["severity"], "error");
    EXPECT_TRUE(issuesOf(report, "fitted").empty());

    const auto f2 = only("addr", "F2");
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0]["field"], "address");
    // The mismatch concerns the column, so it is reported once with no row, not three times; the
    // fix is the header as the data spells it.
    EXPECT_TRUE(f2[0]["row"].is_null());
    EXPECT_NE(f2[0]["message"].get<std::string>().find("“address”"), std::string::npos);
    EXPECT_EQ(f2[0]["fix"]["value"], "Address");

    const auto t3 = only("jp", "T3");
    ASSERT_EQ(t3.size(), 1u);
    EXPECT_EQ(t3[0]["row"], 1);

    const auto i1 = only("photo", "I1");
    ASSERT_EQ(i1.size(), 1u);
    EXPECT_EQ(i1[0]["row"], 1);
    EXPECT_NE(i1[0]["message"].get<std::string>().find("missing.png"), std::string::npos);
    const auto i2 = only("photo", "I2");
    // Rows 2 and 3 share the coarse picture; row 1 has no picture to measure.
    ASSERT_EQ(i2.size(), 2u);
    EXPECT_EQ(i2[0]["message"], "The picture prints at 25 dpi, below 150 dpi");

    const auto l1 = only("edge", "L1");
    // The box ends at 0.9 + 0.3 = 1.2 of the width, 16 mm past the label. That does not depend on
    // the data, so three rows still give one finding.
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_EQ(l1[0]["severity"], "warning");

    const auto b7 = only("serial", "B7");
    ASSERT_EQ(b7.size(), 1u);
    // The repetition is reported on the later row and points back to the first.
    EXPECT_EQ(b7[0]["row"], 3);
    EXPECT_EQ(b7[0]["message"], "“S-1” is also on row 1");

    const auto e1 = only("price", "E1");
    ASSERT_EQ(e1.size(), 1u);
    EXPECT_EQ(e1[0]["row"], 2);
    EXPECT_EQ(e1[0]["message"], "“abc” is not a number.");

    const auto b6 = only("tiny", "B6");
    // One finding per row, even though the text is static and the same on all three.
    EXPECT_EQ(b6.size(), 3u);

    // L2: an 80 mm label in the second column of 100 mm paper lies 60 mm past it.
    std::vector<Json> l2;
    // Filtered by rule alone, because this finding is about a slot of the paper and not about an
    // element.
    for (const Json& issue : report["issues"])
        if (issue["rule"] == "L2")
            l2.push_back(issue);
    ASSERT_EQ(l2.size(), 1u);
    EXPECT_EQ(l2[0]["slot"], 2);
    EXPECT_EQ(l2[0]["page"], 1);
    EXPECT_EQ(l2[0]["message"], "Slot 2 lies 60 mm beyond the paper");

    // By row, then element order, then rule.
    std::tuple<int, int, std::string> last{-1, -1, ""};
    std::map<std::string, int> order;
    for (std::size_t i = 0; i < elements.size(); ++i)
        order[elements[i]["id"]] = int(i);
    for (const Json& issue : report["issues"]) {
        // Null rows count as 0 and null elements as -1, so findings about the whole job or the
        // whole label must come before those on a row or an element. Equal keys are allowed, since
        // one rule can hit the same element on several copies of a row.
        const std::tuple<int, int, std::string> at{issue["row"].is_null() ? 0 : issue["row"].get<int>(),
                                                   issue["element_id"].is_null() ? -1
                                                                                 : order[issue["element_id"]],
                                                   issue["rule"].get<std::string>()};
        EXPECT_LE(last, at) << issue.dump();
        last = at;
    }
}

TEST(CommandCheck, CopiesPastTheLimitAndCopiesOfTheSameRow)
{
    Files files;
    const QString design = files.design(Json::array(
        {element("serial", "barcode", 0.1, 0.1, 0.8, 0.5, {{"field", "serial"}, {"unique", true}})}));
    const QString rows = files.write("rows.csv", "serial\nA-1\nA-2\n");
    // Copies are per row: two rows of 5000 ask for 10000 labels, and the limit of 5000 leaves 2500
    // for each.
    const Json limited = checkJson({"--data", rows, "--template", design, "--copies", "5000"});
    std::vector<Json> l3;
    for (const Json& issue : limited["issues"])
        if (issue["rule"] == "L3")
            l3.push_back(issue);
    ASSERT_EQ(l3.size(), 1u);
    EXPECT_EQ(l3[0]["message"],
              "10000 labels were asked for, but copies print at most 5000: 2500 copies of each row");
    EXPECT_EQ(limited["summary"]["labels_checked"], 5000);

    // Three copies of each row: the same serial three times, each on its own label.
    const Json copies = checkJson({"--data", rows, "--template", design, "--copies", "3"});
    std::vector<Json> b7;
    for (const Json& issue : copies["issues"])
        if (issue["rule"] == "B7")
            b7.push_back(issue);
    // The first copy of each row is not a repetition, so copies 2 and 3 of two rows make four
    // findings. Sorted by row, the last one is row 2, copy 3.
    ASSERT_EQ(b7.size(), 4u);
    EXPECT_EQ(b7[0]["row"], 1);
    EXPECT_EQ(b7[0]["copy"], 2);
    EXPECT_EQ(b7[0]["slot"], 2);
    EXPECT_EQ(b7[0]["message"], "“A-1” is also on copy 1 of this row");
    EXPECT_EQ(b7[3]["row"], 2);
    EXPECT_EQ(b7[3]["copy"], 3);
}

TEST(CommandCheck, ExitStatusSaysWhatWasFound)
{
    Files files;
    const QString design = files.design(Json::array(
        {element("ean", "barcode", 0.05, 0.05, 0.9, 0.6, {{"field", "ean"}, {"barcodeFormat", "ean13"}})}));
    const QString clean = files.write("clean.csv", "ean\n4006381333931\n");
    // The line with a lone comma is a row with an empty ean, which raises the warning F1.
    const QString warning = files.write("warning.csv", "ean\n4006381333931\n\n,\n");
    const QString error = files.write("error.csv", "ean\n4006381333932\n");
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Errors give 2 whatever the fail-on level here, warnings give 1 only when asked for, and 3
    // marks a call that cannot be carried out: no data, an unknown option or value, or a fix
    // without a file to write it to.
    const Case cases[] = {
        {{"--data", clean}, 0},
        {{"--data", warning}, 0},
        {{"--data", warning, "--fail-on", "warning"}, 1},
        {{"--data", error}, 2},
        {{"--data", error, "--fail-on", "warning"}, 2},
        {{"--data", files.dir.filePath("none.csv")}, 3},
        {{}, 3},
        {{"--data", clean, "--fail-on", "off"}, 3},
        {{"--data", clean, "--format", "xml"}, 3},
        {{"--data", clean, "--fix", "check-digit"}, 3},
        {{"--data", clean, "--fix", "rounding", "--write-data", files.dir.filePath("x.csv")}, 3},
        {{"--data", clean, "--frobnicate"}, 3},
    };
    for (const Case& c : cases) {
        // The design is added to every case, so the empty one lacks nothing but the data.
        const CommandRun run = runTagsmith("check", c.args + QStringList{"--template", design});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n"
                                            << run.err.toStdString();
    }
    const CommandRun text = runTagsmith("check", {"--data", error, "--template", design});
    EXPECT_TRUE(
        text.out.contains("row 1, copy 1 (page 1, slot 1): B3 error, barcode ‘ean’: Expected check digit 1 "
                          "[fix: 4006381333931]"))
        << text.out.toStdString();
    // Singular and plural are both covered: one row and one error, but zero warnings.
    EXPECT_TRUE(text.out.contains("1 row, 1 label checked: 1 error, 0 warnings, 0 infos"));
    const CommandRun german =
        runTagsmith("check", {"--data", error, "--template", design, "--locale", "de", "--format", "json"});
    EXPECT_TRUE(german.out.contains("Erwartete Prüfziffer 1")) << german.out.toStdString();
}

// The fixes go to a CSV file; checked again it has no wrong check digits, and the PDF of the
// fixed rows scans as the fixed values.
TEST(CommandCheck, FixedRowsCheckCleanAndScanAsFixed)
{
    Files files;
    // The Code 39 element is there for its lower-case values, which the upper fix must change; the
    // large EAN-13 is the one scanned at the end.
    const QString design = files.design(Json::array(
        {element("ean", "barcode", 0.05, 0.05, 0.9, 0.9, {{"field", "ean"}, {"barcodeFormat", "ean13"}}),
         element("code", "barcode", 0.05, 0.05, 0.05, 0.05,
                 {{"field", "code"}, {"barcodeFormat", "code39"}})}));
    const QString rows =
        files.write("rows.csv", "name,ean,code\n\"Tea, green\",4006381333932,ab-1\nRice,9520123456781,CD-2\n"
                                "Salt,9520123456788,ef\n");
    const QString fixed = files.dir.filePath("fixed.csv");
    const CommandRun first = runTagsmith(
        "check", {"--data", rows, "--template", design, "--fix", "check-digit,upper", "--write-data", fixed});
    // The status is 2 even though values were fixed and the file was written.
    EXPECT_EQ(first.exitCode, 2) << first.err.toStdString();
    // Two check digits (Tea and Rice) and two codes (ab-1 and ef). CD-2 and the EAN of Salt are
    // already right and are not counted.
    EXPECT_TRUE(first.err.contains("4 values fixed")) << first.err.toStdString();
    QFile written(fixed);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The rows as the program holds them: the sku the import took from the ean column stays.
    EXPECT_EQ(written.readAll(),
              "name,ean,code,sku\r\n\"Tea, green\",4006381333931,AB-1,4006381333932\r\n"
              "Rice,9520123456788,CD-2,9520123456781\r\nSalt,9520123456788,EF,9520123456788\r\n");

    // Looks for the check digit and character rules alone, so other findings, such as one about
    // size, would not fail the test.
    const Json again = checkJson({"--data", fixed, "--template", design});
    for (const Json& issue : again["issues"]) {
        EXPECT_NE(issue["rule"], "B3") << issue.dump();
        EXPECT_NE(issue["rule"], "B1") << issue.dump();
    }

    const QString pdf = files.dir.filePath("fixed.pdf");
    // With --single each label has a page of its own, so page n shows row n and can be compared
    // with the expected value n - 1.
    const CommandRun exported =
        runTagsmith("export", {"--data", fixed, "--template", design, "--single", "-o", pdf});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const char* expected[] = {"4006381333931", "9520123456788", "9520123456788"};
    for (int page = 1; page <= 3; ++page) {
        const QImage image = test::rasterPage(pdf, page, 400);
        ASSERT_FALSE(image.isNull());
        const auto decoded = test::decodeBarcode(image, ZXing::BarcodeFormat::EAN13);
        ASSERT_TRUE(decoded) << "page " << page;
        EXPECT_EQ(decoded->text, expected[page - 1]);
    }
}

TEST(CommandCheck, ExportRefusesWhatItsCheckLevelFinds)
{
    Files files;
    const QString design = files.design(Json::array(
        {element("ean", "barcode", 0.05, 0.05, 0.9, 0.6, {{"field", "ean"}, {"barcodeFormat", "ean13"}})}));
    const QString error = files.write("error.csv", "ean\n4006381333932\n");
    const QString warning = files.write("warning.csv", "ean\n4006381333931\n,\n");
    const QString pdf = files.dir.filePath("out.pdf");
    struct Case {
        QString rows;
        QStringList check;
        int exitCode;
    };
    // Without --check the export writes the file even when the data has an error. A refusal and an
    // unknown level both end with 1, unlike the check command with its 2 and 3.
    const Case cases[] = {
        {error, {}, 0},
        {error, {"--check", "off"}, 0},
        {error, {"--check", "error"}, 1},
        {warning, {"--check", "error"}, 0},
        {warning, {"--check", "warning"}, 1},
        {error, {"--check", "sometimes"}, 1},
    };
    for (const Case& c : cases) {
        // Removes the PDF of the case before; otherwise a refused export would seem to have
        // written one.
        QFile::remove(pdf);
        const CommandRun run =
            runTagsmith("export", QStringList{"--data", c.rows, "--template", design, "-o", pdf} + c.check);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.check.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.exitCode == 0) << c.check.join(' ').toStdString();
    }
    const CommandRun refused =
        runTagsmith("export", {"--data", error, "--template", design, "-o", pdf, "--check", "error"});
    EXPECT_TRUE(
        refused.err.contains("the check found 1 error and 0 warnings in 1 label; nothing was written"))
        << refused.err.toStdString();
}
