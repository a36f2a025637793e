/*
 * Checks the rules that turn imported product rows into grid columns, labels and label elements.
 * Two helpers build a design and a row list from literals, so each test states its whole input.
 * The first tests cover choosing, ordering, naming and classifying columns and finding a sample
 * value. The later ones place elements from those answers, often feeding the design returned by
 * one call into the next. The timestamp is passed in as a plain number, which lets the tests
 * compare whole element ids.
 */
#include "data/column_rules.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// Elements get ids e0, e1 and so on, plus a type and a field but no position or size. The default
// 60 by 40 matters: the fractions expected below, such as 34/60 and 11/40, are worked out from it.
Template designBoundTo(std::initializer_list<std::pair<const char*, const char*>> elements, double w = 60,
                       double h = 40)
{
    Json list = Json::array();
    int i = 0;
    for (const auto& [type, field] : elements)
        list.push_back(Json{{"id", "e" + std::to_string(i++)}, {"type", type}, {"field", field}});
    return Template(Json{{"id", "t"}, {"width", w}, {"height", h}, {"elements", list}});
}

ProductList rowsOf(std::initializer_list<const char*> jsonRows)
{
    ProductList rows;
    for (const char* r : jsonRows)
        rows.push_back(ProductRow{Json::parse(r)});
    return rows;
}

using Columns = std::vector<std::string>;

} // namespace

TEST(ColumnRules, GridColumnsPutNamePriceSkuFirstThenCollate)
{
    const Template bound = designBoundTo({{"text", "name"}, {"text", "price"}, {"barcode", "barcode"}});
    // Without rows the columns come from the bindings alone.
    EXPECT_EQ(gridColumns({}, bound), (Columns{"name", "price", "barcode"}));
    const auto rows = rowsOf({R"({"id":"1","Zeta":"z","sku":"s","_imageFile":{},"_label_no":"1/2"})",
                              R"({"id":"2","alpha":"a","name":"n","_hidden":"x"})"});
    // With rows, the bound price and barcode are not shown because no row has them. Keys are
    // gathered from all rows, so name from the second row comes first, while id and the underscore
    // keys are left out. The locale is fixed because the rest is collated: alpha precedes Zeta,
    // where a plain byte comparison would put the capital first.
    EXPECT_EQ(gridColumns(rows, bound, QLocale(QLocale::English)), (Columns{"name", "sku", "alpha", "Zeta"}));
}

TEST(ColumnRules, LabelsComeFromTheCatalogOrTheSplitKey)
{
    struct Case {
        const char* key;
        const char* label;
        const char* header;
    };
    // Label is the catalog text or the split key, and header is that label with each word's first
    // letter raised. For example, productCode splits before the capital into "product Code", and
    // the header step then gives "Product Code". A digit stays with the word before it, so
    // item2Price becomes "item2 Price".
    const Case cases[] = {
        {"quantity", "Qty", "Qty"},
        {"Qty", "Qty", "Qty"},
        {"unit", "Unit", "Unit"},
        {"currency", "Currency", "Currency"},
        {"productCode", "product Code", "Product Code"},
        {"retail price", "retail price", "Retail Price"},
        // Runs of capitals are one word; a space already there is not doubled.
        {"SKU", "SKU", "SKU"},
        {"ZIP", "ZIP", "ZIP"},
        {"Product Name", "Product Name", "Product Name"},
        {"UPC Code", "UPC Code", "UPC Code"},
        {"SKUCode", "SKU Code", "SKU Code"},
        {"productID", "product ID", "Product ID"},
        {"shipTo2Address", "ship To2 Address", "Ship To2 Address"},
        {"item2Price", "item2 Price", "Item2 Price"},
        {"Retail Price (USD)", "Retail Price (USD)", "Retail Price (USD)"},
        {"A", "A", "A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnLabel(c.key).toStdString(), c.label) << c.key;
        EXPECT_EQ(columnHeaderText(columnLabel(c.key)).toStdString(), c.header) << c.key;
    }
    // A catalog that knows one key and returns nothing for the others, which shows the fallback:
    // unit comes back as the bare key, not as the "Unit" of the default catalog.
    const CatalogText german = [](const QString& key) -> std::optional<QString> {
        if (key == QLatin1String("editor.product_list.quantity_placeholder"))
            return QStringLiteral("Menge");
        return std::nullopt;
    };
    EXPECT_EQ(columnLabel("quantity", german), QStringLiteral("Menge"));
    EXPECT_EQ(columnLabel("unit", german), QStringLiteral("unit"));
    EXPECT_EQ(editFieldLabel("productCode"), QStringLiteral("Product Code"));
    // The edit field spells the name out, where the grid label for the same key is "Qty".
    EXPECT_EQ(editFieldLabel("quantity"), QStringLiteral("Quantity"));
}

TEST(ColumnRules, BindableColumnsKeepBindingsAndSkipHiddenKeys)
{
    const auto rows = rowsOf({R"({"id":"1","notes":"","_secret":"x","photo":{"a":1},"price":2,"title":"T"})",
                              R"({"id":"2","in_stock":true,"sku":"S"})"});
    // Ranked columns lead and the others follow alphabetically. The object value photo is left
    // out, but notes stays although its only value is empty.
    EXPECT_EQ(bindableColumns(rows, designBoundTo({})),
              (Columns{"title", "sku", "price", "in_stock", "notes"}));
    // A binding never disappears: a bound column the data lacks, or a hidden key, is offered.
    EXPECT_EQ(bindableColumns(rows, designBoundTo({{"text", "_secret"}, {"text", "gone"}})),
              (Columns{"title", "sku", "price", "_secret", "gone", "in_stock", "notes"}));
}

TEST(ColumnRules, RanksAndKindsFollowTheColumnName)
{
    struct Case {
        const char* name;
        const char* sample;
        int rank;
        const char* kind;
    };
    const Case cases[] = {
        {"Product Name", "", 1, "text"},
        {"postcode", "", 2, "barcode"},
        {"country_code", "", 2, "barcode"},
        {"Serial", "", 99, "barcode"},
        {"Retail Price", "9.99", 3, "text"},
        {"website", "", 99, "qrcode"},
        {"Tracking #", "", 99, "qrcode"},
        {"photo_url", "", 4, "image"},
        {"Logo URL", "https://cdn.example/logo.PNG", 4, "image"},
        {"notes", "https://example.com/page", 99, "qrcode"},
        {"notes", "HTTPS://example.com/a.jpeg?size=2", 99, "image"},
        {"notes", "http://.png", 99, "qrcode"},
        {"notes", "http://x.png", 99, "image"},
        {"notes", "ftp://example.com/a.png", 99, "text"},
        {"Avatar", "", 99, "image"},
        {"名前", "", 99, "text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnRank(c.name), c.rank) << c.name;
        EXPECT_EQ(guessColumnKind(c.name, c.sample), c.kind) << c.name << " / " << c.sample;
    }
}

TEST(ColumnRules, SampleTextComesFromTheSelectedOrFirstRow)
{
    const auto rows = rowsOf({R"({"id":"a","price":9.5,"obj":{"x":1}})", R"({"id":"b","price":"12"})"});
    EXPECT_EQ(sampleText(rows, std::string("b"), "price"), "12");
    // An id that matches no row falls back to the first row, whose number is turned into text.
    EXPECT_EQ(sampleText(rows, std::string("zzz"), "price"), "9.5");
    // An object has no sample text, and neither does an empty row list.
    EXPECT_EQ(sampleText(rows, std::nullopt, "obj"), "");
    EXPECT_EQ(sampleText({}, std::nullopt, "price"), "");
}

TEST(ColumnRules, PlacingAColumnAddsOneElementOrSelectsTheBoundOne)
{
    const Template design = designBoundTo({});
    const auto first = placeColumnElement(design, "sku", "barcode", "SKU-1", 1700000000000);
    ASSERT_TRUE(first.added);
    EXPECT_EQ(first.selectElementId, "barcode-sku-1700000000000-0");
    const Json element = first.design.json()["elements"][0];
    // The comparison is exact, including the doubles: w is 34/60 and h is 11/40, so a change that
    // alters the last digit of either fails here.
    const Json expected =
        Json::parse(R"({"id":"barcode-sku-1700000000000-0","type":"barcode","x":0.08,"y":0.08,
        "w":0.5666666666666667,"h":0.275,"field":"sku","staticText":"SKU-1","barcodeFormat":"code128",
        "style":{"color":"#111827","fontSize":9,"fontWeight":"normal","textAlign":"center","verticalAlign":"middle",
        "backgroundColor":"#ffffff","showText":true}})");
    EXPECT_EQ(element, expected);

    // The later timestamp would give a new id, so getting the first id back shows that the
    // existing element was selected.
    const auto again = placeColumnElement(first.design, "sku", "barcode", "SKU-1", 1700000000999);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.selectElementId, first.selectElementId);
    EXPECT_EQ(again.design.elements().size(), 1u);

    const auto logo =
        placeColumnElement(again.design, "Logo URL", "image", "https://cdn.example/logo.png", 1700000001000);
    const TemplateElement image = logo.design.elements().back();
    EXPECT_EQ(image.id(), "image-Logo-URL-1700000001000-0");
    EXPECT_EQ(image.src(), "https://cdn.example/logo.png");
    EXPECT_FALSE(image.barcodeFormat());
    EXPECT_NEAR(image.w(), 16.0 / 60, 1e-12);
    EXPECT_NEAR(image.h(), 16.0 / 60, 1e-12); // the same fraction: about 10.7 mm of the 40 mm height
    // The factor 1 is the number of elements already placed. With h at 0.2667 the step is
    // min(0.16, 0.3067) = 0.16, so y is 0.08 + 0.16 = 0.24, well under the limit of 0.6333.
    EXPECT_NEAR(image.y(), std::min(0.9 - image.h(), 0.08 + 1 * std::min(0.16, image.h() + 0.04)), 1e-12);

    const auto qr = placeColumnElement(Template(), "link", "qrcode", "", 5);
    EXPECT_EQ(qr.design.elements().back().staticText(), "link"); // no sample: the column name
    EXPECT_EQ(qr.design.elements().back().style().showText(), false);
}

TEST(ColumnRules, ElementsBelowTheLastSlotSitAtTheBottom)
{
    const Template label = designBoundTo({});
    EXPECT_NEAR(columnElementGeometry("text", label, 4).y, 0.72, 1e-12);
    // Slot 4 reaches 0.08 + 4 * 0.16 = 0.72 by itself. Slot 5 would be 0.88 and is held at 0.9
    // minus the height of 0.18, again 0.72.
    EXPECT_NEAR(columnElementGeometry("text", label, 5).y, 0.72, 1e-12);
    EXPECT_NEAR(columnElementGeometry("barcode", label, 9).y, 0.9 - 0.275, 1e-12);
    const Template wide = designBoundTo({}, 200, 20);
    // The width fraction shrinks as the label widens, keeping 34 units across, while the text
    // height stays at 0.18 of the label.
    EXPECT_NEAR(columnElementGeometry("text", wide, 0).w, 34.0 / 200, 1e-12);
    EXPECT_NEAR(columnElementGeometry("text", wide, 0).h, 0.18, 1e-12);
}

TEST(ColumnRules, SuggestedLayoutPlacesUnboundColumnsInRankOrder)
{
    const auto rows = rowsOf({R"({"id":"1","price":"4.00","sku":"A-1","name":"Apple"})"});
    const Template design = designBoundTo({});
    // The row lists price first, so the order expected below can only come from the ranks. The
    // last number in each id is the element's index within this call.
    const auto layout = addSuggestedLayout(design, rows, std::nullopt, 42);
    ASSERT_TRUE(layout);
    const auto elements = layout->design.elements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(layout->selectElementId, "text-name-42-0");
    struct Expect {
        const char* id;
        const char* type;
        double y;
        const char* weight;
    };
    const Expect expected[] = {{"text-name-42-0", "text", 0.08, "bold"},
                               {"barcode-sku-42-1", "barcode", 0.24, "normal"},
                               {"text-price-42-2", "text", 0.40, "normal"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(elements[i].id(), expected[i].id);
        EXPECT_EQ(elements[i].type(), expected[i].type);
        EXPECT_NEAR(elements[i].y(), expected[i].y, 1e-12);
        EXPECT_EQ(elements[i].style().fontWeight(), expected[i].weight);
    }
    EXPECT_EQ(elements[1].staticText(), "A-1");
    EXPECT_FALSE(canAddSuggestedLayout(layout->design, rows));
    // Once every column is bound there is nothing to add, and the result is empty instead of an
    // unchanged design.
    EXPECT_FALSE(addSuggestedLayout(layout->design, rows, std::nullopt, 43));

    // Seven columns: five now, the other two on the next press.
    const auto wide = rowsOf({R"({"id":"1","a":"1","b":"2","c":"3","d":"4","e":"5","f":"6","g":"7"})"});
    const auto firstFive = addSuggestedLayout(design, wide, std::nullopt, 1);
    ASSERT_TRUE(firstFive);
    EXPECT_EQ(firstFive->design.elements().size(), 5u);
    EXPECT_EQ(firstFive->design.elements()[4].id(), "text-e-1-4");
    const auto rest = addSuggestedLayout(firstFive->design, wide, std::nullopt, 2);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->design.elements().size(), 7u);
    // The index in the id restarts at 0 on each press, so the new timestamp is what sets the ids
    // apart. The vertical slot goes on counting from the elements already there.
    EXPECT_EQ(rest->design.elements()[5].id(), "text-f-2-0");
    EXPECT_NEAR(rest->design.elements()[5].y(), 0.72, 1e-12); // slot 5 sits at the bottom
}

TEST(ColumnRules, LabelsInTheChosenLanguage)
{
    const auto german = translationsFor(QStringLiteral("de"));
    ASSERT_TRUE(german.ok());
    EXPECT_EQ(columnLabel("quantity", *german), QStringLiteral("Menge"));
    // The loaded catalog has no text for productCode, so the split key is used as it is in
    // English.
    EXPECT_EQ(columnLabel("productCode", *german), QStringLiteral("product Code"));
}
