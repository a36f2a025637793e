#include "data/csv_reader.h"
#include "data/csv_writer.h"

#include <gtest/gtest.h>

using namespace tagsmith;

// What is written reads back as it was, quotes, commas, line breaks and all, with the hidden
// keys left out and the columns in the order they first appear.
TEST(CsvWriter, WritesWhatReadsBackTheSame)
{
    const ProductList rows = {
        ProductRow{
            Json{{"id", "a"}, {"name", "Tea, \"green\""}, {"_label_no", "1/2"}, {"note", "two\nlines"}}},
        ProductRow{Json{{"id", "b"}, {"name", "Rice"}, {"price", 2.5}, {"flag", true}}},
        ProductRow{Json{{"id", "c"}, {"name", ""}, {"list", Json::array({1, 2})}}},
    };
    const QByteArray csv = csvText(rows);
    EXPECT_EQ(csv, "name,note,price,flag,list\r\n"
                   "\"Tea, \"\"green\"\"\",\"two\nlines\",,,\r\n"
                   "Rice,,2.5,true,\r\n"
                   ",,,,\r\n");
    const auto read = readCsv(csv, CsvMode::Strict);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    ASSERT_EQ(read->records.size(), 3u);
    EXPECT_EQ(cellText(read->records[0][0]), "Tea, \"green\"");
    EXPECT_EQ(cellText(read->records[0][1]), "two\nlines");
    EXPECT_EQ(cellText(read->records[1][2]), "2.5");
}

// A one-column row with an empty value keeps its line: an empty line, or one holding only "",
// is read as no row at all.
TEST(CsvWriter, AnEmptyValueOfTheOnlyColumnKeepsItsRow)
{
    const ProductList rows = {ProductRow{Json{{"ean", "4006381333931"}}}, ProductRow{Json{{"ean", ""}}}};
    const QByteArray csv = csvText(rows);
    EXPECT_EQ(csv, "ean\r\n4006381333931\r\n,\r\n");
    const auto read = readCsv(csv, CsvMode::Lenient);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->records.size(), 2u);
}
