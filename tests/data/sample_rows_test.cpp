/*
 * Runs the sample row generator on designs built in memory and compares what it returns. Each test
 * hands a state and a design to generateSampleRows, then reads the rows, the selected id and the
 * page from the returned state. Ids are stripped before rows are compared, so the expected JSON
 * holds columns alone. The first two tests start from an empty state, the last one from a state
 * with rows of its own and then from an empty state and an empty design.
 */
#include "data/data_manager_state.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// Turns each pair into a text element bound to the field. An empty text leaves the staticText key
// out altogether, so such a field is a column without any wording to vary.
Template designWith(std::initializer_list<std::pair<const char*, const char*>> fieldsAndTexts)
{
    Json list = Json::array();
    for (const auto& [field, text] : fieldsAndTexts) {
        Json element{{"id", std::string("e-") + field}, {"type", "text"}, {"field", field}};
        if (*text)
            element["staticText"] = text;
        list.push_back(element);
    }
    return Template(Json{{"id", "t"}, {"elements", list}});
}

// Erases from a copy, so the row itself keeps its id for checks such as the one on selectedId.
Json withoutId(const ProductRow& row)
{
    Json copy = row.toJson();
    copy.erase("id");
    return copy;
}

} // namespace

TEST(SampleRows, BuiltInSamplesForTheBoundColumns)
{
    const auto state = generateSampleRows(DataManagerState{}, designWith({{"name", ""}, {"price", ""}}));
    ASSERT_EQ(state.rows.size(), 5u);
    // Prices step by 5.50 per row: 10.00, 15.50, 21.00, 26.50, 32.00.
    const char* const expected[] = {
        R"({"name":"Sample Product 1","price":"10.00"})", R"({"name":"Sample Product 2","price":"15.50"})",
        R"({"name":"Sample Product 3","price":"21.00"})", R"({"name":"Sample Product 4","price":"26.50"})",
        R"({"name":"Sample Product 5","price":"32.00"})",
    };
    for (std::size_t c = 0; c < 5; ++c)
        EXPECT_EQ(withoutId(state.rows[c]), Json::parse(expected[c]));
    EXPECT_EQ(state.selectedId, state.rows[0].id()); // nothing was selected before
    EXPECT_EQ(state.currentPage, 1);
}

TEST(SampleRows, StaticTextsOfTheDesignVaryByRow)
{
    const Template design = designWith({{"name", "Apple"},
                                        {"price", "$4.00"},
                                        {"address", "12 Main St, Apt 4"},
                                        {"city", "Springfield"},
                                        {"color", "Red"},
                                        {"cost", "free"},
                                        {"quantity", ""},
                                        {"weight", ""},
                                        {"origin", ""},
                                        {"productCode", ""},
                                        {"sku", ""},
                                        {"unit", ""},
                                        {"currency", ""},
                                        {"description", ""},
                                        {"other", ""}});
    const auto state = generateSampleRows(DataManagerState{}, design);
    ASSERT_EQ(state.rows.size(), 5u);
    // The dollar sign leaves the price and turns up as the currency. The address number 12 becomes
    // 123 here and 323 in the third row. Fields without a text get a built-in sample.
    EXPECT_EQ(withoutId(state.rows[0]),
              Json::parse(R"({"name":"Apple","price":"4.00","sku":"SKU-1000","address":"123 Main St, Apt 4",
        "city":"Springfield","color":"Red","cost":"free","currency":"$","description":"Description for item 1",
        "origin":"USA","other":"Value 1","productCode":"PC-500","quantity":1,"unit":"pcs","weight":"1kg"})"));
    // Index 2 is two steps of 1.00 above the design's price, so 4.00 becomes 6.00; index 4 below
    // gives 8.00. "free" holds no number and stays as it is.
    const Json third = withoutId(state.rows[2]);
    EXPECT_EQ(third["name"], "Apple Pro");
    EXPECT_EQ(third["price"], "6.00");
    EXPECT_EQ(third["address"], "323 Main St, Apt 4");
    EXPECT_EQ(third["city"], "Los Angeles, CA 90001");
    EXPECT_EQ(third["color"], "Red 3");
    EXPECT_EQ(third["cost"], "free");
    EXPECT_EQ(third["quantity"], 3);
    EXPECT_EQ(third["weight"], "2kg");
    EXPECT_EQ(withoutId(state.rows[4])["origin"], "USA");
    EXPECT_EQ(withoutId(state.rows[4])["price"], "8.00");
}

TEST(SampleRows, AppendToExistingRowsAndShowTheLastPage)
{
    DataManagerState state;
    for (int i = 0; i < 8; ++i)
        state.rows.push_back(
            ProductRow{Json{{"id", std::to_string(i)}, {"name", "Own"}, {"_label_no", "1/2"}}});
    state.selectedId = "5";
    state.snapshot = ExpansionSnapshot{{}, "qty", 2};
    const auto after = generateSampleRows(state, Template());
    // Eight rows of its own plus five samples. The samples come after the existing rows, so the
    // first new one is at index 8.
    ASSERT_EQ(after.rows.size(), 13u);
    // With an empty design the columns come from the existing rows: name is filled, _label_no is
    // not.
    EXPECT_EQ(withoutId(after.rows[8]), Json::parse(R"({"name":"Sample Product 1"})"));
    EXPECT_EQ(after.selectedId, "0"); // setProducts selects the first row
    EXPECT_EQ(after.currentPage, 2);
    EXPECT_TRUE(after.snapshot);

    const auto bare = generateSampleRows(DataManagerState{}, Template());
    ASSERT_EQ(bare.rows.size(), 5u);
    EXPECT_EQ(bare.rows[0].size(), 1u); // no columns at all: only the ids
}
