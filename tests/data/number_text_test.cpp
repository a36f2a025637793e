#include "core/json.h"
#include "core/key_value_store.h"
#include "data/file_import.h"

#include "data_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

// Numbers become the text the data's original format shows: the shortest digits that read
// back to the same number, in plain decimals except where JavaScript writes an exponent.
TEST(NumberText, ShortestDigitsInPlainDecimals)
{
    for (const auto& c : kNumberTexts)
        EXPECT_EQ(formatNumber(c.value), c.text);
    const NumberText more[] = {
        {0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e-7, "1e-7"},
        {-1.25e-9, "-1.25e-9"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123e-20, "1.23e-18"},
        {5e-324, "5e-324"},
        {0.00000123, "0.00000123"},
    };
    for (const auto& c : more)
        EXPECT_EQ(formatNumber(c.value), c.text);
}

TEST(NumberText, WorkbookNumbersReachTheRowsAsPlainDecimals)
{
    for (const char* file : {"numbers.xlsx", "numbers.xls"}) {
        SCOPED_TRACE(file);
        const auto rows = importFromFile(dataFixture(QString::fromLatin1(file)));
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        ASSERT_EQ(rows->size(), std::size(kNumberTexts));
        for (std::size_t i = 0; i < rows->size(); ++i)
            EXPECT_EQ((*rows)[i].value("price"), kNumberTexts[i].text) << "n" << i;
    }
}

// Rows saved with numeric values (an earlier version, a hand-over) read back, and are drawn,
// with the same texts.
TEST(NumberText, StoredNumericValuesReadAndDrawAsPlainDecimals)
{
    QTemporaryDir dir;
    Json list = Json::array();
    for (const auto& c : kNumberTexts)
        list.push_back(Json{{"id", "r"}, {"price", c.value}});
    {
        KeyValueStore store(dir.filePath("keyval-store.sqlite"));
        ASSERT_TRUE(store.setJson(kProductsKey, list));
    }
    KeyValueStore store(dir.filePath("keyval-store.sqlite"));
    const auto stored = store.getJson(kProductsKey);
    ASSERT_TRUE(stored && *stored);
    const ProductList rows = rowsFromJson(**stored);
    ASSERT_EQ(rows.size(), std::size(kNumberTexts));
    const TemplateElement priceText{Json{{"type", "text"}, {"field", "price"}, {"staticText", "-"}}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("price"), kNumberTexts[i].text) << i;
        EXPECT_EQ(elementTextValue(priceText, &rows[i]), kNumberTexts[i].text) << i;
    }
}
