/*
 * Checks that the placeholders in a design's text come out right in the exported PDF: counters,
 * copy and page positions, dates and error texts. A test puts the placeholders into a design with
 * one text, exports it and compares the words read back from the PDF in print order. The
 * continuing counter is followed further, from the export's result into the history record and
 * into the settings that the next job starts from.
 */
#include "export/export_recording.h"
#include "export/pdf_export.h"
#include "export_fixtures.h"
#include "pdf_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tagsmith {
namespace {

const Json kLetter = {{"size", "Letter"}, {"width", 215.9}, {"height", 279.4}};

// The text should fill in without spaces where a test expects one word a label, since words are
// what is read back from the PDF.
Template oneTextDesign(const std::string& staticText)
{
    return Template(Json{{"id", "fields"},
                         {"name", "Fields"},
                         {"width", 80},
                         {"height", 30},
                         {"elements", Json::array({{{"id", "t"},
                                                    {"type", "text"},
                                                    {"x", 0.02},
                                                    {"y", 0.3},
                                                    {"w", 0.96},
                                                    {"h", 0.4},
                                                    {"staticText", staticText},
                                                    {"style", {{"fontSize", 7}, {"fontFamily", "Arial"}}}}})},
                         {"background", {{"color", "#ffffff"}}}});
}

// Rows A, B and C with 2, 1 and 3 copies, the way the data manager expands a quantity column.
ProductList expandedRows()
{
    ProductList rows;
    const std::pair<const char*, int> copies[] = {{"A", 2}, {"B", 1}, {"C", 3}};
    int id = 0;
    for (const auto& [name, count] : copies) {
        for (int k = 1; k <= count; ++k) {
            Json row{{"id", "row-" + std::to_string(id++)}, {"name", name}};
            // Only rows with several copies get a label number: A gets "1/2" and "2/2", B gets
            // none. Every row has an id of its own, even the copies of one original.
            if (count > 1)
                row["_label_no"] = std::to_string(k) + "/" + std::to_string(count);
            rows.push_back(ProductRow{row});
        }
    }
    return rows;
}

struct Exported {
    PdfExport pdf;
    std::vector<QString> labels; // each label's one word, in print order
};

// Exports the rows once each and returns the words in print order. A failed export is reported as
// a test failure and gives an empty result, so callers go on to compare against no labels.
Exported exportLabels(const Template& design, const ProductList& rows, const PrintSettings& sheet,
                      std::shared_ptr<const FieldJob> job = nullptr)
{
    PdfExportRequest request;
    request.products = buildPrintList(rows, 1);
    request.options.customTemplate = design;
    request.options.paper = sheet;
    request.options.fieldJob = std::move(job);
    const auto pdf = generatePriceTagPDF(request);
    EXPECT_TRUE(pdf.ok());
    if (!pdf)
        return {};
    auto words = test::readPdfWords(test::writeTempFile(pdf->bytes));
    // Sorts by page, then from top to bottom, then from left to right. Tops are rounded to whole
    // millimetres because words on one line may differ slightly in height: 30.1 and 30.3 both
    // count as 30, and the left edge decides.
    std::sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
        return std::tuple(a.page, std::round(a.boxMm.top()), a.boxMm.left()) <
               std::tuple(b.page, std::round(b.boxMm.top()), b.boxMm.left());
    });
    Exported result{*pdf, {}};
    for (const auto& word : words)
        result.labels.push_back(word.text);
    return result;
}

TEST(FieldTemplatesExport, CountersAndPrintPositionFollowTheSheet)
{
    // Copies 2, 1 and 3 on a 2 x 2 sheet starting at slot 3: two labels on the first page,
    // four on the second.
    const auto design = oneTextDesign("{serial(width=4)}|{serial(reset=\"row\")}|{serial(reset=\"page\")}|"
                                      "{copy()}of{copies()}|r{row()}|p{page()}/{pages()}s{slot()}");
    const auto sheet = test::sheetFor(design, kLetter, 2, 2, 3);
    const auto exported = exportLabels(design, expandedRows(), sheet);
    EXPECT_EQ(exported.pdf.pageCount, 2);
    // Take the fourth label: the plain counter is at 4, the row counter is back at 1 because row C
    // begins, and the page counter is at 2 because this is the second label on page 2.
    const std::vector<QString> expected = {
        "0001|1|1|1of2|r1|p1/2s3", "0002|2|2|2of2|r1|p1/2s4", "0003|1|1|1of1|r2|p2/2s1",
        "0004|1|2|1of3|r3|p2/2s2", "0005|2|3|2of3|r3|p2/2s3", "0006|3|4|3of3|r3|p2/2s4",
    };
    EXPECT_EQ(exported.labels, expected);
    // The design has no continuing counter and uses no date, so there is neither a range nor a
    // time to report.
    EXPECT_TRUE(exported.pdf.counters.empty());
    EXPECT_FALSE(exported.pdf.frozenNow);

    // Copies made by the print quantity count as copies of their row too.
    PdfExportRequest request;
    request.products = buildPrintList(test::namedRows(2), 3);
    const auto copies = printCopies(request.products);
    ASSERT_EQ(copies.size(), 6u);
    // Two rows of three copies make six entries. Entries 0 to 2 belong to row 1, so entry 4 is the
    // second copy of row 2.
    EXPECT_EQ(copies[4].row, 2);
    EXPECT_EQ(copies[4].copy, 2);
    EXPECT_EQ(copies[4].copies, 3);
    ProductList expanded = expandedRows();
    const auto both = printCopies(buildPrintList(expanded, 2)); // A: 2 rows x 2 copies
    // The two expanded rows of A count as one row with 2 x 2 = 4 copies, in entries 0 to 3. Entry
    // 4 is then B, the second row.
    EXPECT_EQ(both[3].copy, 4);
    EXPECT_EQ(both[3].copies, 4);
    EXPECT_EQ(both[4].row, 2);
}

TEST(FieldTemplatesExport, AContinuingCounterReportsItsRangeAndTheFrozenTimeIsRecorded)
{
    const auto design =
        oneTextDesign("{serial(name=\"box\",continue=true,width=4)}|{fmt_date(today()+30,\"yyyy-MM-dd\")}");
    // A fixed time keeps the printed date the same on any day the test runs: 30 days after 1 March
    // 2025 is 31 March.
    FieldJob job = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // This is the last number already used, so the first label prints 42, padded to 0042.
    job.counterLast["box"] = 41;
    const auto sheet = test::sheetFor(design, kLetter, 2, 2);
    const auto exported =
        exportLabels(design, test::namedRows(3), sheet, std::make_shared<const FieldJob>(job));
    EXPECT_EQ(exported.labels,
              (std::vector<QString>{"0042|2025-03-31", "0043|2025-03-31", "0044|2025-03-31"}));
    ASSERT_EQ(exported.pdf.counters.size(), 1u);
    // The range holds the last value as a number, 44, next to the first and last texts as printed.
    EXPECT_EQ(exported.pdf.counters[0], (CounterRange{"box", 44, "0042", "0044"}));
    EXPECT_EQ(exported.pdf.frozenNow, "2025-03-01T00:00:00");

    // The date passed here is an invalid one, so the recorded time can only come from the export
    // itself.
    const ExportRecord record = makeExportRecord("labels.pdf", "fields", 3, exported.pdf, QDateTime());
    EXPECT_EQ(record.metadata["now"], "2025-03-01T00:00:00");
    EXPECT_EQ(formatExportCounters(record.metadata), QStringLiteral("box 0042–0044"));

    // What the next job starts from.
    struct Settings {
        std::map<QString, QString> values;
        std::optional<QString> value(const QString& key) const
        {
            const auto it = values.find(key);
            // A key that was never set gives no value, which is why no counter ends are found
            // before the first store.
            return it == values.end() ? std::nullopt : std::optional(it->second);
        }
        Status setValue(const QString& key, const QString& value)
        {
            values[key] = value;
            return Done{};
        }
    } settings;
    EXPECT_TRUE(storedCounterEnds(settings, design).empty());
    storeCounterEnds(settings, exported.pdf.counters);
    // What is stored is the last number used, not the next one. Put into counterLast, 44 lets the
    // next job begin at 45, just as 41 led to 42 above.
    EXPECT_EQ(settings.values[QStringLiteral("label_counter_box")], QStringLiteral("44"));
    EXPECT_EQ(storedCounterEnds(settings, design), (std::map<std::string, double>{{"box", 44}}));
}

TEST(FieldTemplatesExport, ARowThatCannotBeFilledPrintsItsErrorAndTheOthersPrint)
{
    const auto design = oneTextDesign("{fmt(name, \"0.00\")}");
    const auto rows = ProductList{ProductRow{Json{{"id", "a"}, {"name", "2.5"}}},
                                  ProductRow{Json{{"id", "b"}, {"name", "two"}}}};
    // One column puts the labels one above the other, so the words of the first come before those
    // of the second.
    const auto exported = exportLabels(design, rows, test::sheetFor(design, kLetter, 2, 1));
    QStringList words;
    for (const auto& word : exported.labels)
        words << word;
    // The error text has spaces and is read back as several words, so the words are joined again
    // before comparing. The text "2.5" is accepted as a number and formatted.
    EXPECT_EQ(words.join(' '), QStringLiteral("2.50 “two” is not a number."));
}

} // namespace
} // namespace tagsmith
