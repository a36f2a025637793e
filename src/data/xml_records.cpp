/*
 * Turns an XML document into a table of records in two passes. The first streams the bytes into a
 * flat list of elements linked by indices, checking the element and depth limits as it goes. The
 * second picks which elements count as items and feeds each one's attributes, child text and child
 * attributes to a builder, which adds a column whenever a new key turns up. The builder needs a
 * record started before a value is set or looked up, and the cell limit is tested after each item.
 * A failure in either pass is returned in place of the records.
 */
#include "data/xml_records.h"

#include "data/import_messages.h"

#include <QSet>
#include <QXmlStreamReader>

#include <unordered_map>

namespace tagsmith {

namespace {

// The parsed document as a flat list of elements in document order; each element knows its
// children and the range of text pieces inside it, so an element's whole text is a join.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    // Links are indices into Document::elements rather than pointers, because the vector may move
    // its elements as it grows. -1 means none.
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    // Half-open range in Document::texts. Text of nested elements falls inside it: in
    // <a>x<b>y</b>z</a>, a covers three pieces and b only the middle one.
    int textBegin = 0;
    int textEnd = 0;
};

struct Document {
    std::vector<Element> elements; // elements[0] is the root
    std::vector<QString> texts;
};

Result<Document> parseDocument(const QByteArray& bytes, const ImportLimits& limits)
{
    Document doc;
    QXmlStreamReader xml(bytes);
    // Qualified names are compared as written ("media:content"), as the items rule wants.
    xml.setNamespaceProcessing(false);
    // Qt would expand entities declared in the document's own DTD; ours are off, so a document
    // that declares any is refused rather than read with parts silently missing. External
    // entities are never fetched.
    xml.setEntityExpansionLimit(0);
    // Elements whose end tag has not been read yet, outermost first.
    std::vector<int> open;
    QSet<QString> names;
    QString lastWhitespace;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty())
                return limitError(QStringLiteral("the document declares entities in its DTD, which are not "
                                                 "expanded for safety"));
            break;
        case QXmlStreamReader::StartElement: {
            if (qint64(doc.elements.size()) >= limits.maxXmlElements)
                return limitError(QStringLiteral("the document has more than %1 elements, more than can be "
                                                 "imported at once")
                                      .arg(limits.maxXmlElements));
            // The new element is not in `open` yet, so the size counts its ancestors: with a limit
            // of 2, a root and its child pass and a grandchild is refused.
            if (int(open.size()) >= limits.maxXmlDepth)
                return limitError(
                    QStringLiteral("the document nests elements more than %1 deep").arg(limits.maxXmlDepth));
            const int index = int(doc.elements.size());
            Element element;
            // Tag names repeat: one shared copy of each. Attributes are copied out one by one,
            // since the reader's own list would keep its whole reserved buffer per element.
            element.name = *names.insert(xml.qualifiedName().toString());
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                element.attributes.append(attribute);
            element.textBegin = int(doc.texts.size());
            doc.elements.push_back(std::move(element));
            // lastChild lets the new element be linked without walking its siblings. The parent is
            // looked up only after push_back, which could have left an earlier reference dangling.
            if (!open.empty()) {
                Element& parent = doc.elements[std::size_t(open.back())];
                if (parent.lastChild < 0)
                    parent.firstChild = index;
                else
                    doc.elements[std::size_t(parent.lastChild)].nextSibling = index;
                parent.lastChild = index;
            }
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            doc.elements[std::size_t(open.back())].textEnd = int(doc.texts.size());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (open.empty())
                break;
            // The line breaks and indents between elements repeat: they share one copy.
            if (xml.isWhitespace() && xml.text() == lastWhitespace) {
                // QString is implicitly shared, so this adds a reference and not another buffer.
                doc.texts.push_back(lastWhitespace);
            } else {
                doc.texts.push_back(xml.text().toString());
                if (xml.isWhitespace())
                    lastWhitespace = doc.texts.back();
            }
            break;
        default:
            break;
        }
    }
    // After an error atEnd() is true, so the loop ends and the failure shows up here. Input that
    // stops early counts as an error too.
    if (xml.hasError())
        return Error{QString::fromLatin1(importMessage::kInvalidXml), {}};
    // chooseItems reads elements[0], so a document without a root must not get past this point.
    if (doc.elements.empty())
        return Error{QString::fromLatin1(importMessage::kInvalidXml), {}};
    return doc;
}

// Joins the pieces in document order, nested ones included: <b>1<i>2</i></b> gives "12". Trimming
// is left to the caller.
QString textOf(const Document& doc, const Element& element)
{
    QString text;
    for (int i = element.textBegin; i < element.textEnd; ++i)
        text += doc.texts[std::size_t(i)];
    return text;
}

std::vector<int> childrenOf(const Document& doc, int index)
{
    std::vector<int> children;
    for (int c = doc.elements[std::size_t(index)].firstChild; c >= 0;
         c = doc.elements[std::size_t(c)].nextSibling)
        children.push_back(c);
    return children;
}

// A single `item` anywhere makes every `entry` irrelevant, and names must match whole, prefix
// included. With neither tag present, a root without element children gives no items and so no
// records.
std::vector<int> chooseItems(const Document& doc)
{
    for (const char* tag : {"item", "entry"}) {
        std::vector<int> found;
        for (int i = 0; i < int(doc.elements.size()); ++i)
            if (doc.elements[std::size_t(i)].name == QLatin1String(tag))
                found.push_back(i);
        if (!found.empty())
            return found;
    }
    std::vector<int> items = childrenOf(doc, 0);
    // A lone child with children of its own is taken as a wrapper, and only one such level is
    // opened. A lone child without element children stays the single item.
    if (items.size() == 1 && doc.elements[std::size_t(items.front())].firstChild >= 0)
        items = childrenOf(doc, items.front());
    return items;
}

bool namesPicture(const QString& tag)
{
    return tag == QLatin1String("enclosure") || tag.contains(QLatin1String("image")) ||
           tag.contains(QLatin1String("media"));
}

// Builds records whose header set grows as items reveal new keys.
class RecordBuilder {
public:
    explicit RecordBuilder(const ImportLimits& limits) : m_limits(limits) {}

    void startRecord() { m_result.records.emplace_back(); }

    // Writes to the last record. With three headers so far, a new key gets column 3 and the record
    // grows to four cells; earlier records stay shorter than the header list. A key set twice in
    // one record keeps the later value.
    void set(const QString& key, const QString& value)
    {
        const std::string name = key.toStdString();
        auto [it, added] = m_columns.try_emplace(name, m_result.headers.size());
        if (added)
            m_result.headers.push_back(name);
        auto& record = m_result.records.back();
        if (record.size() <= it->second)
            record.resize(it->second + 1);
        record[it->second] = value.toStdString();
    }

    // A cell that was set to an empty string counts as present; a column the record does not reach
    // does not.
    bool has(const QString& key) const
    {
        const auto it = m_columns.find(key.toStdString());
        if (it == m_columns.end())
            return false;
        const auto& record = m_result.records.back();
        return it->second < record.size() && !std::holds_alternative<std::monostate>(record[it->second]);
    }

    Status checkLimit() const
    {
        // Counts the full grid, short records included: 1000 records with 20 headers make 20000
        // cells. At least one column is assumed, so records without any field still count towards
        // the limit.
        if (qint64(m_result.records.size()) * qint64(std::max<std::size_t>(m_result.headers.size(), 1)) >
            m_limits.maxCells)
            return limitError(
                QStringLiteral("the document has more than %1 cells (items times fields), which is "
                               "more than can be imported at once")
                    .arg(m_limits.maxCells));
        return Done{};
    }

    ImportRecord take() { return std::move(m_result); }

private:
    // Held by reference, so the limits must outlive the builder.
    const ImportLimits& m_limits;
    ImportRecord m_result;
    std::unordered_map<std::string, std::size_t> m_columns;
};

} // namespace

Result<ImportRecord> parseXmlRecords(const QByteArray& document, const ImportLimits& limits)
{
    auto parsed = parseDocument(document, limits);
    if (!parsed)
        return parsed.error();
    const Document& doc = *parsed;

    RecordBuilder builder(limits);
    for (const int itemIndex : chooseItems(doc)) {
        const Element& item = doc.elements[std::size_t(itemIndex)];
        builder.startRecord();
        // The item's own attributes go first, so a child's text under the same key replaces them:
        // <item id="1"><id>2</id></item> ends with "2".
        for (const auto& attribute : item.attributes)
            builder.set(attribute.qualifiedName().toString(), attribute.value().toString());
        for (const int childIndex : childrenOf(doc, itemIndex)) {
            const Element& child = doc.elements[std::size_t(childIndex)];
            const QString& tag = child.name;
            const QString text = textOf(doc, child).trimmed();
            // Blank text sets nothing: an empty child neither adds a column nor clears an earlier
            // value.
            if (!text.isEmpty())
                builder.set(tag, text);
            for (const auto& attribute : child.attributes) {
                const QString name = attribute.qualifiedName().toString();
                builder.set(tag + QLatin1Char('_') + name, attribute.value().toString());
                // Only the first picture address is taken, and not when `image` already has a
                // value. <enclosure url="a.jpg"/> fills both enclosure_url and image; the text of
                // a later <image> child still replaces the latter.
                if ((name == QLatin1String("url") || name == QLatin1String("href") ||
                     name == QLatin1String("src")) &&
                    namesPicture(tag) && !builder.has(QStringLiteral("image")))
                    builder.set(QStringLiteral("image"), attribute.value().toString());
            }
        }
        if (auto status = builder.checkLimit(); !status)
            return status.error();
    }
    return builder.take();
}

} // namespace tagsmith
