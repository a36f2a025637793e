// Spreadsheet cells arrive as the spreadsheet shows them, with their typed values beside them
// for field templates. The workbooks are written by openpyxl and xlwt, and written again by
// LibreOffice (make_fixtures.py).
#include "data/file_import.h"
#include "data/number_formats.h"
#include "fields/field_template.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

std::string filled(const std::string& text, const ProductRow& row)
{
    static const FieldJob job = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    const auto result = evaluateFieldTemplate(*compileFieldTemplate(text), {&row, nullptr, &job});
    return result.error ? "! " + fieldErrorMessage(*result.error, QStringLiteral("en")).toStdString()
                        : result.text;
}

TEST(ShownCells, WorkbooksGiveTheirCellsAsTheSheetShowsThem)
{
    const std::vector<Cells> expected = {
        {"Day 1", "1900-01-01", "02134", "$1,299.50", "12.5%", "1,234.50 €", "6:00 PM", "1/1/2024 12:00",
         "1/1/2024"},
        {"Day 59", "1900-02-28", "00501", "$9.50", "100.0%", "-3.00 €", "8:00 AM", "2/29/2024 6:00",
         "2/29/2024"},
        {"Day 60", "#VALUE!", "12345", "$0.00", "0.0%", "0.00 €", "12:00 AM", "1/1/1900 12:00", "1/1/1900"},
        {"Day 61", "1900-03-01", "00000", "-$2.50", "-50.0%", "1,000,000.00 €", "12:00 AM", "3/1/1900 0:00",
         "3/1/1900"},
        {"Day 45292", "2024-01-01", "99999", "$0.00", "33.3%", "0.01 €", "12:00 PM", "1/1/2024 0:00",
         "1/1/2024"},
    };
    for (const char* file : {"shown_cells.xlsx", "shown_cells.xls", "shown_cells_libreoffice.xlsx",
                             "shown_cells_libreoffice.xls"}) {
        SCOPED_TRACE(file);
        const auto record = readImportFile(dataFixture(QString::fromLatin1(file)));
        ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
        EXPECT_EQ(cellTexts(*record), expected);
    }
}

TEST(ShownCells, TemplatesComputeWithTheTypedValues)
{
    for (const char* file : {"shown_cells.xlsx", "shown_cells.xls"}) {
        SCOPED_TRACE(file);
        const auto rows = importFromFile(dataFixture(QString::fromLatin1(file)));
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        ASSERT_EQ(rows->size(), 5u);
        const ProductRow& first = (*rows)[0];
        // A plain bound field prints the shown text; a template's hole too; arithmetic and
        // the date functions take the typed value.
        EXPECT_EQ(first.value("zip"), "02134");
        EXPECT_EQ(filled("{zip}|{zip + 1}|{price * 2}|{num(share)}|{euro}", first),
                  "02134|2135|2599|0.125|1,234.50 €");
        EXPECT_EQ(filled("{fmt_date(day, \"dd.MM.yyyy\")}|{fmt_date(stamp, \"yyyy-MM-dd HH:mm\")}|{day + 30}",
                         first),
                  "01.01.1900|2024-01-01 12:00|1900-01-31");
        EXPECT_EQ(filled("{fmt_date(short, \"EEEE\")}|{fmt_date(time, \"HH:mm\")}", first), "Monday|18:00");
        EXPECT_EQ(filled("{fmt_date(day, \"yyyy-MM-dd\")}", (*rows)[1]), "1900-02-28");
        EXPECT_EQ(filled("{fmt_date(day, \"yyyy-MM-dd\")}", (*rows)[3]), "1900-03-01");
        EXPECT_EQ(filled("{fmt_date(day, \"yyyy-MM-dd\")}", (*rows)[4]), "2024-01-01");
        EXPECT_EQ(filled("{day}", (*rows)[2]),
                  "! The spreadsheet cell holds day 60, 29 February 1900, a day that did not exist.");
        // A cell edited after the import is read as its new text, not as the stale value.
        ProductRow edited = first;
        edited.setText("zip", "10115");
        EXPECT_EQ(filled("{zip + 1}", edited), "10116");
    }
}

TEST(ShownCells, A1904WorkbookCountsItsDaysFrom1904)
{
    for (const char* file : {"dates1904.xlsx", "dates1904.xls"}) {
        SCOPED_TRACE(file);
        const auto rows = importFromFile(dataFixture(QString::fromLatin1(file)));
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        EXPECT_EQ((*rows)[0].value("day"), "2028-01-02");
        EXPECT_EQ(filled("{fmt_date(day, \"d MMMM yyyy\")}", (*rows)[0]), "2 January 2028");
    }
}

TEST(NumberFormats, CodesAsASpreadsheetShowsThem)
{
    struct Case {
        const char* code;
        double value;
        const char* shown; // nullptr: the bare number, as the general format shows it
    };
    const Case cases[] = {
        {"General", 1299.5, nullptr},
        {"0", 7, nullptr},
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.001, "0.00"},
        {"#,##0", 1234567.89, "1,234,568"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
        {"0.00;-0.00;\"zero\"", 0, "zero"},
        {"\"high\";\"low\"", -2, "low"},
        // LibreOffice's boolean format makes a boolean cell.
        {"\"TRUE\";\"TRUE\";\"FALSE\"", -7, "true"},
        {"\"TRUE\";\"TRUE\";\"FALSE\"", 0, "false"},
        {"[>=100]\"big\" 0;\"small\" 0", 150, "big 150"},
        {"[>=100]\"big\" 0;\"small\" 0", 15, "small 15"},
        {"000-00-0000", 123456789, "123-45-6789"},
        {"0.0,,\" M\"", 12345678, "12.3 M"},
        {"#.##", 5, "5."},
        {"0.0#", 1.5, "1.5"},
        {"???.??", 1.5, "1.5"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"##0.0E+0", 12345, "12.3E+3"},
        {"# ?/?", 1.5, "1 1/2"},
        {"# ?" "?/?" "?", 0.3333, "1/3"}, // split: "??/" would be a trigraph
        {"?/8", 0.375, "3/8"},
        {"0%", 0.5, "50%"},
        {"\\$#,##0.00_);\\($#,##0.00\\)", -5, "($5.00)"},
        {"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", 1299, "$1,299.00"},
        {"[Red]0.00", 3, "3.00"},
        {"[$£-809]#,##0.00", 12, "£12.00"},
        {"@", 12, nullptr},
        {"dddd d mmmm yyyy", 45292, "Monday 1 January 2024"},
        {"ddd, mmm d, yy", 45292, "Mon, Jan 1, 24"},
        {"mmmmm", 45292, "J"},
        {"hh:mm:ss", 0.5000116, "12:00:01"},
        {"[h]:mm", 1.75, "42:00"},
        {"mm:ss.00", 0.000011574, "00:01.00"},
        {"h AM/PM", 0.0, "12 AM"},
        {"yyyy-mm-dd", -1, nullptr},
    };
    for (const auto& c : cases) {
        const CellValue cell = NumberFormat(c.code).cell(c.value, false);
        if (!c.shown) {
            EXPECT_TRUE(std::holds_alternative<double>(cell)) << c.code;
            continue;
        }
        EXPECT_EQ(cellText(cell), c.shown) << c.code << " " << c.value;
    }
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47})
        EXPECT_TRUE(isDateFormat(*builtinNumberFormat(id))) << id;
    for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 12, 37, 44, 48, 49})
        EXPECT_FALSE(isDateFormat(*builtinNumberFormat(id))) << id;
    EXPECT_FALSE(isDateFormat("\"dd\" 0.00 [Red]"));
    EXPECT_TRUE(isDateFormat("[$-409]d-mmm"));
    EXPECT_FALSE(builtinNumberFormat(30));
}

} // namespace
