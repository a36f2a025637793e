/*
 * Follows imported data through its last step, where headers and typed cells become product rows,
 * and checks the messages shown when that fails. Some tests start from a file or pasted text and
 * cover the whole way; others hand finishImport a record built in place to test a single rule.
 * Rows get random ids, so comparisons remove the id first. Errors carry both an English message
 * and a translation key, and the last test turns such errors into German.
 */
#include "data/file_import.h"
#include "data/finish_import.h"
#include "data/import_messages.h"

#include "data_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// Keeps the order of the row's fields, which a comparison of JSON objects may not show.
std::vector<std::string> keysOf(const ProductRow& row)
{
    std::vector<std::string> keys;
    for (const RowField& field : row)
        keys.emplace_back(field.key());
    return keys;
}

// Works on a copy, so the row under test keeps its id.
Json withoutId(const ProductRow& row)
{
    Json copy = row.toJson();
    copy.erase("id");
    return copy;
}

} // namespace

TEST(FinishImport, SynonymColumnsFillTheCanonicalKeysAfterTheSourceColumns)
{
    const auto rows = importFromFile(dataFixture("synonyms.csv"));
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 2u);
    // The id comes first, then the file's own columns, and the derived keys are appended at the
    // end. The file's ID column appears only as source_id, because id is taken by the generated
    // one.
    EXPECT_EQ(keysOf((*rows)[0]), (std::vector<std::string>{"id", "Product Name", "UPC", "Retail Price",
                                                            "source_id", "name", "sku", "price"}));
    EXPECT_EQ(withoutId((*rows)[0]),
              Json::parse(R"({"Product Name":"Apple","UPC":"0001","Retail Price":"1.50",
        "source_id":"A-1","name":"Apple","sku":"0001","price":"1.50"})"));
    // "0" is a value; an empty ID cell makes no source_id.
    EXPECT_EQ(withoutId((*rows)[1]), Json::parse(R"({"Product Name":"Pear","UPC":"0002","Retail Price":"0",
        "name":"Pear","sku":"0002","price":"0"})"));
}

TEST(FinishImport, RowIdsAreFreshVersionFourUuids)
{
    // The 4 that opens the third group is the version, and 8, 9, a or b at the start of the fourth
    // is the variant. Only lower-case digits match.
    const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const auto first = importFromFile(dataFixture("synonyms.csv"));
    const auto second = importFromFile(dataFixture("synonyms.csv"));
    ASSERT_TRUE(first.ok() && second.ok());
    for (const auto& row : *first)
        EXPECT_TRUE(uuid.match(QString::fromStdString(row.id())).hasMatch()) << row.id();
    EXPECT_NE((*first)[0].id(), (*first)[1].id());
    // Importing the same file again must give new ids, not ids derived from the content.
    EXPECT_NE((*first)[0].id(), (*second)[0].id());
}

TEST(FinishImport, BuildsRowsByTheCellAndHeaderRules)
{
    struct Case {
        const char* what;
        std::vector<std::string> headers;
        std::vector<CellValue> cells;
        const char* expected; // the row without its id
    };
    // The first column that matches a synonym decides, even when it is empty: with an empty
    // "Title", the filled "Description" does not become the name. When two headers trim to the
    // same key, the later value wins but the key keeps its first position. "Id" and "ID " both map
    // to source_id, so 7 is replaced by "x". Numbers are written as plain text before they fill
    // the canonical keys, which is why the EAN appears in full as the sku.
    const Case cases[] = {
        {"cells become text",
         {"n", "f", "t", "b", "big"},
         {42.0, 9.99, std::string("x"), true, 1e21},
         R"({"n":"42","f":"9.99","t":"x","b":"true","big":"1e+21"})"},
        {"empty text and absent cells make no key",
         {"a", "b", "c"},
         {std::string(""), std::monostate{}, std::string("0")},
         R"({"c":"0"})"},
        // A no-break space after "Price" (copied from a web page) or an ideographic space before
        // "Name" is white space like any other.
        {"headers are trimmed of Unicode white space",
         {"Price\u00a0", "\u3000Name", "\ufeffSKU\u2009"},
         {std::string("1.50"), std::string("Tea"), std::string("T-1")},
         R"({"Price":"1.50","Name":"Tea","SKU":"T-1","name":"Tea","sku":"T-1","price":"1.50"})"},
        {"headers are trimmed and empty ones dropped",
         {" Size ", "  ", ""},
         {std::string("L"), std::string("x"), std::string("y")},
         R"({"Size":"L"})"},
        {"a later header of the same trimmed key overwrites in place",
         {"Color", "x", " Color"},
         {std::string("red"), std::string("1"), std::string("blue")},
         R"({"Color":"blue","x":"1"})"},
        {"an empty first synonym column leaves name unset",
         {"Title", "Description"},
         {std::string(""), std::string("Long text")},
         R"({"Description":"Long text"})"},
        {"an existing name is kept",
         {"name", "Title"},
         {std::string("Own"), std::string("Other")},
         R"({"name":"Own","Title":"Other"})"},
        {"an empty name column is the first synonym, so name stays unset",
         {"name", "Title"},
         {std::string(""), std::string("Other")},
         R"({"Title":"Other"})"},
        {"a synonym fills a name the data lacks",
         {"Title", "name"},
         {std::string("Other"), std::monostate{}},
         R"({"Title":"Other","name":"Other"})"},
        {"numbers fill canonical keys as text",
         {"Amount", "EAN"},
         {1299.0, 4006381333931.0},
         R"({"Amount":"1299","EAN":"4006381333931","sku":"4006381333931","price":"1299"})"},
        {"other scripts match no synonym", {"名前"}, {std::string("りんご")}, R"({"名前":"りんご"})"},
        {"an id column of any case becomes source_id",
         {"Id", "ID "},
         {7.0, std::string("x")},
         R"({"source_id":"x"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a record with one row, so the result must have exactly one row as well.
        auto rows = finishImport(ImportRecord{c.headers, {c.cells}});
        ASSERT_TRUE(rows.ok());
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(withoutId((*rows)[0]), Json::parse(c.expected));
    }
}

TEST(FinishImport, NoRecordsIsAnEmptyFile)
{
    // A record without headers and one with headers but no rows are both reported as an empty
    // file.
    for (const auto& record : {ImportRecord{}, ImportRecord{{"name", "price"}, {}}}) {
        const auto rows = finishImport(record);
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message, QStringLiteral("File appears to be empty"));
        EXPECT_EQ(rows.error().key, QStringLiteral("editor.product_list.toast_empty_file"));
    }
}

TEST(FinishImport, NormalizesColumnNames)
{
    // After trimming and lower-casing, each run of characters other than a to z and digits becomes
    // one underscore. "Price ($)" ends in the run " ($)" and gives "price_", and a name in another
    // script shrinks to "_", which matches no synonym.
    const std::pair<const char*, const char*> cases[] = {
        {"Product Name", "product_name"},
        {"UPC Code", "upc_code"},
        {"Price ($)", "price_"},
        {"  SKU  ", "sku"},
        {"Crème", "cr_me"},
        {"名前", "_"},
        {"a--b__c", "a_b_c"},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(normalizeColumnName(header), expected) << header;
}

TEST(PastedCsv, IsReadStrictlyWhileTheSameFileImports)
{
    const QString text = QString::fromUtf8(fixtureBytes(QStringLiteral("missing_field.csv")));
    const auto pasted = importPastedCsv(text);
    ASSERT_FALSE(pasted.ok());
    EXPECT_EQ(pasted.error().message,
              QStringLiteral("Failed to parse CSV: line 3 has 2 values but the header row has 3 columns"));
    EXPECT_EQ(pasted.error().key, QStringLiteral("editor.product_list.toast_parse_error"));

    const auto file = importFromFile(dataFixture("missing_field.csv"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file->size(), 3u);
    // The missing cell leaves the key out entirely instead of storing an empty text.
    EXPECT_FALSE((*file)[1].contains("price"));

    struct Case {
        QString text;
        const char* message;
        const char* key;
    };
    // Blank text is refused with its own message before parsing, while a header without rows gets
    // the same error as an empty file.
    const Case cases[] = {
        {QStringLiteral(" \n\t "), "Paste CSV text first", "editor.product_list.paste_csv_empty"},
        {QStringLiteral("name,sku\n"), "File appears to be empty", "editor.product_list.toast_empty_file"},
    };
    for (const auto& c : cases) {
        const auto rows = importPastedCsv(c.text);
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message.toStdString(), c.message);
        EXPECT_EQ(rows.error().key.toStdString(), c.key);
    }
    // Rows copied from a spreadsheet arrive tab-separated, surrounded by blank space.
    const auto spreadsheet = importPastedCsv(QStringLiteral("\n name\tprice\nApple\t1.50\n\n"));
    // Strict reading succeeds only because the blank lines around the table do no harm. The header
    // " name" also starts with a space.
    ASSERT_TRUE(spreadsheet.ok());
    EXPECT_EQ((*spreadsheet)[0].value("price"), "1.50");
}

TEST(ImportMessages, FailuresAndToastsInTheChosenLanguage)
{
    const auto german = translationsFor(QStringLiteral("de"));
    ASSERT_TRUE(german.ok());
    // Only the fixed part of the message is translated; the detail from the parser follows in
    // English.
    EXPECT_EQ(localizedError(importMessage::csvParse(QStringLiteral("line 3 has 2 values")), *german),
              QStringLiteral("CSV konnte nicht gelesen werden: line 3 has 2 values"));
    // Without a detail, the colon is left out as well.
    EXPECT_EQ(localizedError(importMessage::csvParse({}), *german),
              QStringLiteral("CSV konnte nicht gelesen werden"));
    EXPECT_EQ(localizedError(importMessage::excel(), *german),
              QStringLiteral("Excel-Datei konnte nicht gelesen werden"));
    // This failure reads the same in German as in English.
    EXPECT_EQ(localizedError(importMessage::xml(), *german), QStringLiteral("Failed to parse XML"));
    // The count is filled into the translated sentence, and the same toast still gives its English
    // text below.
    EXPECT_EQ(localizedText(importSuccessToast(3).message, *german),
              QStringLiteral("3 Artikel erfolgreich importiert"));
    EXPECT_EQ(importSuccessToast(3).message.englishText(), QStringLiteral("Imported 3 items successfully"));
}
