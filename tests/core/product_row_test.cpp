/*
 * Checks that product rows carry arbitrary JSON records without loss. Lists go in through
 * rowsFromJson and come out through rowsToJson or toJson, and their text is compared so that key
 * order and number kinds count. Other tests cover the text shown for a value, edits on copied rows
 * and equality. The first two tests share one set of stored rows.
 */
#include "core/document_model.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagsmith;

namespace {

// Every kind of value a stored row may hold, with keys a reader would not expect.
const char* const kStoredRows = R"([
 {"id":"r1","name":"Tea \"Earl\" Grey\n","price":4.5,"qty":12,"neg":-3,"big":18446744073709551615,
  "whole":5.0,"tiny":1e-300,"on":true,"off":false,"none":null,"meals":["vegan","nuts"],
  "_imageFile":{"name":"a.png","size":10},"":"empty key","ünï":"ü€😀"},
 {"zeta":"first","id":"r2","alpha":"later"},
 {}
])";

} // namespace

TEST(ProductRow, StoredRowsRoundTripWithKeysOrderAndKinds)
{
    const Json stored = Json::parse(kStoredRows);
    const ProductList rows = rowsFromJson(stored);
    ASSERT_EQ(rows.size(), 3u);
    const Json back = rowsToJson(rows);
    EXPECT_EQ(back.dump(), stored.dump());
    // Kinds, not only texts: a number stays a number, a float a float, a bool a bool.
    const Json& first = back[0];
    EXPECT_TRUE(first["price"].is_number_float());
    EXPECT_TRUE(first["whole"].is_number_float());
    EXPECT_TRUE(first["qty"].is_number_integer());
    EXPECT_TRUE(first["big"].is_number_unsigned());
    EXPECT_EQ(first["neg"].get<int>(), -3);
    EXPECT_TRUE(first["on"].is_boolean());
    EXPECT_TRUE(first["none"].is_null());
    EXPECT_TRUE(first["meals"].is_array());
    // The second row starts with "zeta" although "alpha" would sort first, so sorted keys would
    // fail here.
    EXPECT_EQ(back[1].begin().key(), "zeta");
}

TEST(ProductRow, ValuesReadAsTextTheWayCellsShowThem)
{
    const ProductRow row = rowsFromJson(Json::parse(kStoredRows))[0];
    struct Case {
        const char* key;
        std::optional<std::string> text;
    };
    // Null, arrays, objects and missing keys have no text at all, which differs from empty text.
    // The float 5.0 reads as "5" here, though writing the row out keeps it a float.
    const Case cases[] = {
        {"id", "r1"},       {"price", "4.5"},  {"qty", "12"},       {"neg", "-3"},
        {"whole", "5"},     {"tiny", "1e-300"}, {"on", "true"},      {"off", "false"},
        {"none", {}},       {"meals", {}},     {"_imageFile", {}}, {"missing", {}},
        {"", "empty key"},  {"ünï", "ü€😀"},   {"big", "18446744073709551615"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row.value(c.key), c.text) << c.key;
    EXPECT_EQ(row.id(), "r1");
    EXPECT_EQ((ProductRow{Json{{"id", 7}}}.id()), ""); // an id that is not text is no id
    EXPECT_EQ(row.get("meals"), Json::parse(R"(["vegan","nuts"])"));
    // The field with the empty key counts too; it is one of the 15.
    EXPECT_EQ(row.size(), 15u);
    std::vector<std::string> keys;
    for (const RowField& field : row)
        keys.emplace_back(field.key());
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "ünï");
}

TEST(ProductRow, ChangesKeepPlacesAndLeaveCopiesAlone)
{
    const ProductList rows = rowsFromJson(Json::parse(R"([{"id":"a","name":"A","price":"1"},{"id":"b"}])"));
    ProductRow edited = rows[0];
    edited.setText("name", "Renamed");
    edited.set("qty", 3);
    edited.setText("", "blank key");
    EXPECT_TRUE(edited.erase("price"));
    // The second call finds nothing left to erase and says so by returning false.
    EXPECT_FALSE(edited.erase("price"));
    // "name" keeps its place with its new text, "price" leaves no gap, and new keys follow in the
    // order they were set.
    EXPECT_EQ(edited.toJson().dump(), R"({"id":"a","name":"Renamed","qty":3,"":"blank key"})");
    EXPECT_EQ(rows[0].toJson().dump(), R"({"id":"a","name":"A","price":"1"})");
    // The other row of the same list gains the same key without disturbing the first.
    ProductRow other = rows[1];
    other.set("qty", Json(2.5));
    EXPECT_EQ(other.toJson().dump(), R"({"id":"b","qty":2.5})");
    EXPECT_EQ(edited.value("qty"), "3");

    ProductRow empty;
    EXPECT_TRUE(empty.empty());
    empty.setText("id", "new");
    EXPECT_EQ(empty.toJson().dump(), R"({"id":"new"})");
    // JSON that is not an object makes a row without fields instead of failing.
    EXPECT_EQ(ProductRow{Json::array({1, 2})}.toJson().dump(), "{}");
}

TEST(ProductRow, EqualityIsByFieldsInOrder)
{
    const ProductRow a{Json{{"id", "1"}, {"n", 2}}};
    EXPECT_EQ(a, ProductRow(Json{{"id", "1"}, {"n", 2}}));
    EXPECT_EQ(a, ProductRow(Json{{"id", "1"}, {"n", 2.0}})); // the same number
    EXPECT_NE(a, ProductRow(Json{{"n", 2}, {"id", "1"}}));
    EXPECT_NE(a, ProductRow(Json{{"id", "1"}, {"n", "2"}}));
    ProductRow b = a;
    // Changing the copy must not reach a, and putting the old text back makes the two equal again:
    // equality looks at contents, not at a history of edits.
    b.setText("id", "2");
    EXPECT_NE(a, b);
    b.setText("id", "1");
    EXPECT_EQ(a, b);
}

TEST(ProductRow, ExtremeNumbersSurvive)
{
    const Json record{{"max", std::numeric_limits<std::int64_t>::max()},
                      {"min", std::numeric_limits<std::int64_t>::min()},
                      {"pi", 3.141592653589793},
                      {"huge", 1.7976931348623157e308}};
    const ProductRow row{record};
    EXPECT_EQ(row.toJson(), record);
    // The JSON comparison above treats 2 and 2.0 as equal, so the text is compared as well to
    // catch a number that changed its kind.
    EXPECT_EQ(row.toJson().dump(), record.dump());
    // The smallest 64-bit integer has no positive counterpart, so a conversion that dropped the
    // sign first would overflow.
    EXPECT_EQ(row.value("min"), "-9223372036854775808");
    EXPECT_EQ(row.value("pi"), "3.141592653589793");
}
