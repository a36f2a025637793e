/*
 * Checks how a JSON document becomes a table of headers and cells, and how documents of another
 * shape are refused with a message that says what was found. Positions in the messages count from
 * 1.
 */
#include "data/json_records.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

TEST(JsonRecords, AListOfRecordsWithTheFirstRecordsKeys)
{
    // The first record alone sets the columns, in its own key order, so "z" of the second record
    // is dropped. Null and missing keys both give an empty cell, and nested values stay as JSON
    // text.
    const auto record =
        parseJsonRecords(R"([{"b":1,"a":"x","c":null,"d":{"k":[1,2]}},{"a":"y","z":true},{}])");
    ASSERT_TRUE(record.ok());
    EXPECT_EQ(record->headers, (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(cellTexts(*record),
              (std::vector<Cells>{
                  {"1", "x", none, R"({"k":[1,2]})"}, {none, "y", none, none}, {none, none, none, none}}));
}

TEST(JsonRecords, OtherDocumentsAreDescribed)
{
    struct Case {
        QByteArray document;
        const char* message;
    };
    // The unclosed list is 8 characters long, so its error is at character 9. In the last case the
    // list and the record already use 2 levels after 9 characters; the 511th bracket that follows
    // is level 513, at character 520.
    const Case cases[] = {
        {"{\"a\":1}", "the document is a record, not a list of records"},
        {"[1,2]", "the list holds a number, not records"},
        {"[{\"a\":1},\"x\"]", "item 2 of the list is a text, not a record"},
        {"\"text\"", "the document is a text, not a list of records"},
        {"[{\"a\":1}", "the document is not valid JSON (error at character 9)"},
        {"", "the document is not valid JSON (error at character 1)"},
        // Copying or writing out a value this deep would run out of stack.
        {QByteArray(200000, '[') + QByteArray(200000, ']'),
         "the document is nested more than 512 levels deep (at character 513)"},
        {"[{\"name\":" + QByteArray(1000000, '[') + QByteArray(1000000, ']') + "}]",
         "the document is nested more than 512 levels deep (at character 520)"},
    };
    for (const auto& c : cases) {
        const auto record = parseJsonRecords(c.document);
        ASSERT_FALSE(record.ok()) << c.message;
        EXPECT_EQ(record.error().message.toStdString(), c.message);
    }
    // An empty list is valid and simply holds no records.
    EXPECT_TRUE(parseJsonRecords("[]").ok());
}
