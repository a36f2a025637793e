/*
 * Parses XML feeds and catalogues from memory and compares the headers and cells, or the reason
 * for refusing. Most tests call parseXmlRecords directly, with inline documents or fixture bytes;
 * the last one goes through importFromFile to show what the file route changes in messages and
 * column names. Between them the cases fix how items are found, how attributes and repeated tags
 * become columns, what a DTD may contain and where the limits apply.
 */
#include "data/file_import.h"
#include "data/xml_records.h"

#include "data_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// The what text is printed with a failure, and none in a record marks a header for which that item
// has no value.
struct XmlCase {
    const char* what;
    QByteArray document;
    std::vector<std::string> headers;
    std::vector<Cells> records;
};

} // namespace

TEST(XmlRecords, ReadsFeedsAndCatalogues)
{
    // An attribute of the item becomes a column under its own name, one of a child as
    // tag_attribute, such as price_currency. Headers are gathered from all items: guid occurs only
    // in the second RSS item and still gets a column. A later child overwrites an earlier one
    // unless it is empty, so 1, 2 and an empty p give "2". Text is trimmed at its ends, so " x "
    // reads as "x".
    const XmlCase cases[] = {
        {"RSS: one record per item; media:content fills image before the enclosure",
         fixtureBytes(QStringLiteral("feed_rss.xml")),
         {"title", "link", "description", "g:price", "media:content_url", "image", "media:content_medium",
          "enclosure_url", "enclosure_length", "enclosure_type", "guid", "guid_isPermaLink"},
         {{"Desk lamp", "https://shop.example/lamp", "A <b>bright</b> lamp", "19.99 USD",
           "https://shop.example/lamp.jpg", "https://shop.example/lamp.jpg", "image",
           "https://shop.example/lamp-large.jpg", "1000", "image/jpeg", none, none},
          {"Chair", none, none, none, none, "https://shop.example/chair.png", none,
           "https://shop.example/chair.png", none, "image/png", "chair-1", "false"}}},
        {"Atom: one record per entry",
         fixtureBytes(QStringLiteral("feed_atom.xml")),
         {"title", "link_href", "link_rel", "id", "media:thumbnail_url", "image"},
         {{"Version 2", "https://example.org/v2", "alternate", "urn:uuid:1", "https://example.org/v2.png",
           "https://example.org/v2.png"},
          {"Version 1", "https://example.org/v1", none, "urn:uuid:2", none, none}}},
        {"the root's only child holds the items; the declared Latin-1 encoding is honoured",
         fixtureBytes(QStringLiteral("products.xml")),
         {"id", "status", "name", "price", "price_currency", "image_src", "image"},
         {{"p1", "active", "Café table", "120", "EUR", "https://shop.example/table.jpg",
           "https://shop.example/table.jpg"},
          {"p2", none, "Stool", "35.5", "EUR", none, none}}},
        {"the root's children are the items",
         "<rows><row a=\"1\"><b> x </b></row><row><b/><b>y</b></row></rows>",
         {"a", "b"},
         {{"1", "x"}, {none, "y"}}},
        {"names compare case-sensitively",
         "<feed><ITEM><a>1</a></ITEM><ITEM><a>2</a></ITEM></feed>",
         {"a"},
         {{"1"}, {"2"}}},
        {"a later child of the same tag overwrites",
         "<r><item><p>1</p><p>2</p><p/></item></r>",
         {"p"},
         {{"2"}}},
        {"a child's whole text, nested elements included",
         "<r><item><d>a<b>b</b>c</d></item></r>",
         {"d"},
         {{"abc"}}},
        {"a src on a child that names no picture is only an attribute",
         "<r><item><link src=\"u\"/></item></r>",
         {"link_src"},
         {{"u"}}},
        {"no items", "<empty/>", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = parseXmlRecords(c.document);
        ASSERT_TRUE(record.ok()) << record.error().message.toStdString();
        EXPECT_EQ(record->headers, c.headers);
        EXPECT_EQ(cellTexts(*record), c.records);
    }
}

TEST(XmlRecords, MalformedXmlIsInvalid)
{
    // A mismatched tag, plain text and an empty document share one message. A lone root element
    // without children is different: it parses to no records.
    for (const QByteArray& text : {QByteArray("<a><b></a>"), QByteArray("not xml"), QByteArray()}) {
        const auto record = parseXmlRecords(text);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message, QStringLiteral("Invalid XML format"));
    }
}

TEST(XmlRecords, EntitiesAreNeitherExpandedNorFetched)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    // The file really exists, so a parser that followed the entity would find it and put its text
    // between "a" and "b".
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TOP-SECRET");
    file.close();

    const QByteArray external = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() +
                                "\">]><r><item><t>a&x;b</t></item></r>";
    // Each level repeats the one before ten times: a is 10 characters, b is 100 and c is 1000.
    // That is enough to show expansion without straining the test.
    const QByteArray laughs =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r><item><t>&c;</t></item></r>";
    // A single one-letter entity is refused as well: the declaration itself is the reason, not the
    // size or source of its value.
    const QByteArray simple = "<!DOCTYPE r [<!ENTITY a \"x\">]><r><item><t>&a;</t></item></r>";
    for (const QByteArray& text : {external, laughs, simple}) {
        const auto record = parseXmlRecords(text);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(
            record.error().message,
            QStringLiteral("the document declares entities in its DTD, which are not expanded for safety"));
    }
    // A DTD without entity declarations (an external DTD of an old feed) is fine; its
    // undeclared entities read as nothing.
    const auto feed =
        parseXmlRecords("<!DOCTYPE rss SYSTEM \"http://127.0.0.1:9/rss.dtd\"><rss><item><t>a&nbsp;b</t>"
                        "</item></rss>");
    ASSERT_TRUE(feed.ok());
    EXPECT_EQ(cellTexts(*feed), (std::vector<Cells>{{"ab"}}));
    // The five predefined entities and character references are ordinary text.
    const auto plain = parseXmlRecords("<r><item><t>a &amp; b &lt; &#67;</t></item></r>");
    ASSERT_TRUE(plain.ok());
    // Character reference 67 is the letter C.
    EXPECT_EQ(cellTexts(*plain), (std::vector<Cells>{{"a & b < C"}}));
}

TEST(XmlRecords, LimitsStopHugeDocuments)
{
    struct Case {
        ImportLimits limits;
        const char* message;
    };
    // One limit is changed per object, and all three are held against the same document.
    ImportLimits elements;
    elements.maxXmlElements = 4;
    ImportLimits depth;
    depth.maxXmlDepth = 2;
    ImportLimits cells;
    cells.maxCells = 3;
    const Case cases[] = {
        {elements, "the document has more than 4 elements, more than can be imported at once"},
        {depth, "the document nests elements more than 2 deep"},
        {cells, "the document has more than 3 cells (items times fields), which is more than can be imported "
                "at once"},
    };
    // It has 6 elements (r, two items, a, b, a) against a limit of 4, and a sits at depth 3
    // against 2. Cells are counted as items times fields, 2 x 2 = 4 against 3, although only three
    // values are present.
    const QByteArray document = "<r><item><a>1</a><b>2</b></item><item><a>3</a></item></r>";
    for (const auto& c : cases) {
        const auto record = parseXmlRecords(document, c.limits);
        ASSERT_FALSE(record.ok());
        EXPECT_EQ(record.error().message.toStdString(), c.message);
    }
}

TEST(XmlRecords, LocalXmlFailuresUseTheBuiltInText)
{
    QTemporaryDir dir;
    // The capital letters in the extension must not keep the file from being read as XML.
    QFile file(dir.filePath(QStringLiteral("broken.XML")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<items><item>");
    file.close();
    const auto rows = importFromFile(file.fileName());
    ASSERT_FALSE(rows.ok());
    // The parser's own "Invalid XML format" is replaced on this route. The key is empty, unlike
    // that of the workbook error, so the text has no catalog entry to be looked up by.
    EXPECT_EQ(rows.error().message, QStringLiteral("Failed to parse XML"));
    EXPECT_TRUE(rows.error().key.isEmpty());

    const auto feed = importFromFile(dataFixture("feed_rss.xml"));
    ASSERT_TRUE(feed.ok());
    ASSERT_EQ(feed->size(), 2u);
    // The row columns come from the feed's own fields: name from title, and the second image from
    // the enclosure address, as that item has no media:content.
    EXPECT_EQ((*feed)[0].value("name"), "Desk lamp");
    EXPECT_EQ((*feed)[1].value("image"), "https://shop.example/chair.png");
}
