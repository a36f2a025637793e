/*
 * Turns the fields of imported rows into grid columns, labels and new template elements. Column
 * lists are gathered from the rows or from the fields a design already uses, then put in order by
 * one shared sort with a caller's rank. A suggested layout takes the columns no element uses yet,
 * guesses an element kind from the name and a sample value, computes a position from the slot
 * number and merges the new JSON elements into a new design. The design passed in is left as it
 * was, and callers get the result back by value.
 */
#include "data/column_rules.h"

#include "data/finish_import.h"
#include "data/import_messages.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_set>

namespace tagsmith {

namespace {

// Matches parts of words and is case-sensitive, so callers pass lowered or normalized text: "name"
// is also found in "filename".
bool containsAny(const std::string& text, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

// Sorts keys by a rank, then in the locale's alphabetical order; equal keys keep their order.
template <typename Rank> void sortColumns(std::vector<std::string>& columns, const QLocale& locale, Rank rank)
{
    QCollator collator(locale);
    std::vector<std::pair<std::string, QString>> keyed;
    keyed.reserve(columns.size());
    for (auto& c : columns) {
        // The text must be made before the next line moves the key away. Converting once here also
        // spares the comparison below from doing it for each pair.
        QString text = QString::fromStdString(c);
        keyed.emplace_back(std::move(c), std::move(text));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const int ra = rank(a.first);
        const int rb = rank(b.first);
        if (ra != rb)
            return ra < rb;
        return collator.compare(a.second, b.second) < 0;
    });
    columns.clear();
    for (auto& [key, text] : keyed)
        columns.push_back(std::move(key));
}

// A whole run of other characters becomes one hyphen: "Unit Price ($)" gives "Unit-Price-".
// Different columns can give the same part ("a b" and "a/b"), so this alone does not make an id
// unique.
std::string elementIdPart(const std::string& column)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    return QString::fromStdString(column).replace(unsafe, QStringLiteral("-")).toStdString();
}

// Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters pass through
// untouched.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

Json columnElement(const Template& design, const std::string& column, const std::string& kind,
                   const std::string& sample, int slot, const std::string& id)
{
    const ElementGeometry g = columnElementGeometry(kind, design, slot);
    const bool text = kind == "text";
    const bool coded = kind == "barcode" || kind == "qrcode";
    Json element = Json::object();
    element["id"] = id;
    element["type"] = kind;
    element["x"] = g.x;
    element["y"] = g.y;
    element["w"] = g.w;
    element["h"] = g.h;
    element["field"] = column;
    // An empty sample shows the column's own name, so the new element is not blank.
    element["staticText"] = sample.empty() ? column : sample;
    // Without a web address as sample, an image element gets no "src" key at all.
    if (kind == "image" && isWebAddress(sample))
        element["src"] = sample;
    if (coded)
        element["barcodeFormat"] = kind == "qrcode" ? "qrcode" : "code128";
    Json style = Json::object();
    style["color"] = "#111827";
    style["fontSize"] = text ? 12 : 9;
    const std::string lower = lowerAscii(column);
    style["fontWeight"] = text && containsAny(lower, {"name", "title"}) ? "bold" : "normal";
    style["textAlign"] = text ? "left" : "center";
    style["verticalAlign"] = "middle";
    if (coded) {
        style["backgroundColor"] = "#ffffff";
        // Of the two coded kinds, only the barcode shows its text; a QR code gets false.
        style["showText"] = kind == "barcode";
    }
    element["style"] = std::move(style);
    return element;
}

// Gives a copy to append to. A missing "elements" entry, or one that is not an array, counts as an
// empty list.
Json elementsOf(const Template& design)
{
    const auto it = design.json().find("elements");
    return it != design.json().end() && it->is_array() ? *it : Json::array();
}

// Keeps the rank order of bindableColumns, which lists the bound fields too; they are taken out
// again here.
std::vector<std::string> unboundBindableColumns(const Template& design, const ProductList& rows,
                                                const QLocale& locale)
{
    const auto bound = boundFieldsOf(design);
    std::vector<std::string> result;
    for (auto& column : bindableColumns(rows, design, locale))
        if (std::find(bound.begin(), bound.end(), column) == bound.end())
            result.push_back(std::move(column));
    return result;
}

} // namespace

// Each field once, in the order of the elements that use it; elements without a field are skipped.
std::vector<std::string> boundFieldsOf(const Template& design)
{
    std::vector<std::string> fields;
    for (const auto& element : design.elements())
        if (const auto field = element.field();
            field && std::find(fields.begin(), fields.end(), *field) == fields.end())
            fields.push_back(*field);
    return fields;
}

// Once there are rows, they alone decide the columns, and a bound field that no row has is left
// out. Fields that are not scalar stay in, unlike in bindableColumns.
std::vector<std::string> gridColumns(const ProductList& rows, const Template& design, const QLocale& locale)
{
    std::vector<std::string> columns;
    if (rows.empty()) {
        columns = boundFieldsOf(design);
    } else {
        std::unordered_set<std::string> seen;
        for (const auto& row : rows)
            for (const RowField& field : row)
                if (seen.insert(std::string(field.key())).second)
                    columns.emplace_back(field.key());
    }
    std::erase_if(columns, [](const std::string& key) { return key == "id" || isInternalKey(key); });
    // These are exact, case-sensitive matches: "name", "price" and "sku" lead, and "Name" sorts
    // among the rest.
    sortColumns(columns, locale, [](const std::string& key) {
        if (key == "name")
            return 0;
        if (key == "price")
            return 1;
        if (key == "sku")
            return 2;
        return 3;
    });
    return columns;
}

QString columnLabel(const std::string& key, const CatalogText& catalog)
{
    const QString placeholderKey = QString::fromLatin1(importMessage::kFamily) + QString::fromStdString(key) +
                                   QStringLiteral("_placeholder");
    // The fixed short words apply only when no catalog is given. With a catalog that lacks the
    // key, "quantity" falls through to the word splitting below.
    if (catalog) {
        if (auto text = catalog(placeholderKey))
            return *text;
    } else if (key == "quantity") {
        return QStringLiteral("Qty");
    } else if (key == "unit") {
        return QStringLiteral("Unit");
    } else if (key == "currency") {
        return QStringLiteral("Currency");
    }
    // A capital starts a word after a small letter or a digit ("productCode"), or ends a run
    // of capitals where a word follows ("SKUCode"); a run of capitals ("SKU", "ZIP") stays one
    // word, and a space that is there already is not doubled ("Product Name").
    const QString text = QString::fromStdString(key);
    const auto capital = [&](qsizetype i) {
        return text[i] >= QLatin1Char('A') && text[i] <= QLatin1Char('Z');
    };
    const auto small = [&](qsizetype i) {
        return text[i] >= QLatin1Char('a') && text[i] <= QLatin1Char('z');
    };
    QString spaced;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && capital(i)) {
            const bool afterWord = small(i - 1) || text[i - 1].isDigit();
            // In "SKUCode" the C follows a capital and precedes a small letter, which gives "SKU
            // Code". The size check keeps the look ahead inside the text, so the last capital of
            // "SKU" never splits off.
            const bool endsRun = capital(i - 1) && i + 1 < text.size() && small(i + 1);
            if (afterWord || endsRun)
                spaced += QLatin1Char(' ');
        }
        spaced += text[i];
    }
    return spaced.trimmed();
}

QString columnLabel(const std::string& key, const Translations& translations)
{
    // An empty text counts as no translation, so the label then comes from the key itself.
    return columnLabel(key, [&](const QString& keyPath) -> std::optional<QString> {
        QString text = lookupText(translations, keyPath.toStdString(), u"");
        return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
    });
}

// Raises only the first character of each word and leaves the others: "SKU code" becomes "SKU
// Code". A word that opens with a sign is left alone, as in "(net)".
QString columnHeaderText(const QString& label)
{
    QString result = label;
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

QString editFieldLabel(const std::string& key)
{
    // The catalog passed here finds nothing but is still a catalog, which skips the short words:
    // "quantity" becomes "Quantity", not "Qty".
    return columnHeaderText(columnLabel(key, [](const QString&) { return std::optional<QString>(); }));
}

std::vector<std::string> bindableColumns(const ProductList& rows, const Template& design,
                                         const QLocale& locale)
{
    // Bound fields go in unchecked, so they stay even when no row has them.
    std::vector<std::string> columns = boundFieldsOf(design);
    std::unordered_set<std::string> seen(columns.begin(), columns.end());
    // The insert into the seen set comes last in the test. Done earlier, a value that is not
    // scalar in one row would block the same column's scalar value in a later row.
    for (const auto& row : rows)
        for (const RowField& field : row)
            if (field.key() != "id" && !isInternalKey(field.key()) && field.isScalar() &&
                seen.insert(std::string(field.key())).second)
                columns.emplace_back(field.key());
    sortColumns(columns, locale, [](const std::string& key) { return columnRank(key); });
    return columns;
}

// The first match wins, so the order of the tests matters: a name with both "product" and "code"
// ranks 1, and one with "image" and "url" ranks 4. Unknown names go last.
int columnRank(std::string_view name)
{
    const std::string n = normalizeColumnName(name);
    if (containsAny(n, {"name", "title", "product"}))
        return 1;
    if (containsAny(n, {"sku", "barcode", "code", "upc", "ean", "gtin", "fnsku"}))
        return 2;
    if (containsAny(n, {"price", "amount"}))
        return 3;
    if (containsAny(n, {"url", "qr", "link"}))
        return 4;
    if (containsAny(n, {"image", "photo", "logo"}))
        return 5;
    return 99;
}

bool isWebAddress(std::string_view text)
{
    const std::string start = lowerAscii(std::string(text.substr(0, 8)));
    return start.starts_with("http://") || start.starts_with("https://");
}

std::string guessColumnKind(std::string_view name, std::string_view sampleText)
{
    // The pattern has no end anchor, so an address with a query after the picture's extension
    // still matches.
    static const QRegularExpression pictureAddress(
        QStringLiteral("^https?://.+\\.(png|jpg|jpeg|webp|gif|svg)"),
        QRegularExpression::CaseInsensitiveOption);
    const std::string n = normalizeColumnName(name);
    const QString sample = QString::fromUtf8(sampleText.data(), qsizetype(sampleText.size()));
    // Pictures are tested before links, so a column named for both "image" and "url" becomes an
    // image. Likewise "qr" is tested before "code", which keeps a QR code column from becoming a
    // barcode.
    if (containsAny(n, {"image", "photo", "logo", "avatar"}) || pictureAddress.match(sample).hasMatch())
        return "image";
    if (containsAny(n, {"qr", "url", "link", "website", "tracking"}) || isWebAddress(sampleText))
        return "qrcode";
    if (containsAny(n, {"barcode", "sku", "code", "upc", "ean", "gtin", "fnsku", "serial", "asset"}))
        return "barcode";
    return "text";
}

// Falls back to the first row when the selected id is not found; null only when there are no rows.
// The pointer leads into the caller's list and lasts only as long as that row stays in place.
const ProductRow* sampleRow(const ProductList& rows, const std::optional<std::string>& selectedId)
{
    if (rows.empty())
        return nullptr;
    if (selectedId)
        for (const auto& row : rows)
            if (row.id() == *selectedId)
                return &row;
    return &rows.front();
}

std::string sampleText(const ProductList& rows, const std::optional<std::string>& selectedId,
                       const std::string& column)
{
    const ProductRow* row = sampleRow(rows, selectedId);
    return row ? row->value(column).value_or(std::string()) : std::string();
}

// Sizes and positions are shares of the design's width and height, with an upper limit for small
// designs. On a 100 by 50 design a text is 0.34 wide and 0.16 high.
ElementGeometry columnElementGeometry(std::string_view kind, const Template& design, int slot)
{
    const double width = design.width();
    const double height = design.height();
    ElementGeometry g;
    if (kind == "barcode") {
        g.w = std::min(0.72, 34 / width);
        g.h = std::min(0.28, 11 / height);
    } else if (kind == "qrcode" || kind == "image") {
        // Dividing by the longer side keeps both width and height within 16 units.
        g.w = g.h = std::min(0.34, 16 / std::max(width, height));
    } else {
        g.w = std::min(0.72, 34 / width);
        g.h = std::min(0.18, 8 / height);
    }
    const double step = std::min(0.16, g.h + 0.04);
    g.x = 0.08;
    // Each slot moves down by one step until the limit holds the bottom edge at 0.9. For that text
    // the step is 0.16: slot 3 gives y = 0.56, while slot 5 would give 0.88 and is held at 0.74.
    g.y = std::min(0.9 - g.h, 0.08 + slot * step);
    return g;
}

ColumnPlacement placeColumnElement(const Template& design, const std::string& column, const std::string& kind,
                                   const std::string& sample, qint64 nowMs)
{
    // An element of the same kind for the same column is reused: the design comes back unchanged
    // with that element's id, and false says nothing was added.
    const auto elements = design.elements();
    for (const auto& element : elements)
        if (element.type() == kind && element.field() == column)
            return {design, element.id(), false};
    const std::string id = kind + "-" + elementIdPart(column) + "-" + std::to_string(nowMs) + "-0";
    Json list = elementsOf(design);
    list.push_back(columnElement(design, column, kind, sample, int(elements.size()), id));
    return {design.merged(Json{{"elements", std::move(list)}}), id, true};
}

std::optional<ColumnPlacement> addSuggestedLayout(const Template& design, const ProductList& rows,
                                                  const std::optional<std::string>& selectedId, qint64 nowMs,
                                                  const QLocale& locale)
{
    auto columns = unboundBindableColumns(design, rows, locale);
    if (columns.empty())
        return std::nullopt;
    // The columns are already in rank order, so the cut keeps the five that rank best.
    if (columns.size() > 5)
        columns.resize(5);
    // Slots go on after the existing elements: with two in the design, the new ones take slots 2,
    // 3 and so on.
    const int count = int(design.elements().size());
    Json list = elementsOf(design);
    std::string first;
    for (int j = 0; j < int(columns.size()); ++j) {
        const std::string& column = columns[std::size_t(j)];
        const std::string sample = sampleText(rows, selectedId, column);
        const std::string kind = guessColumnKind(column, sample);
        // The index at the end keeps ids apart when two columns share an id part within the same
        // millisecond.
        const std::string id =
            kind + "-" + elementIdPart(column) + "-" + std::to_string(nowMs) + "-" + std::to_string(j);
        if (j == 0)
            first = id;
        list.push_back(columnElement(design, column, kind, sample, count + j, id));
    }
    return ColumnPlacement{design.merged(Json{{"elements", std::move(list)}}), first, true};
}

bool canAddSuggestedLayout(const Template& design, const ProductList& rows)
{
    // The order does not matter for an emptiness test, so the default locale will do. The answer
    // is true exactly when addSuggestedLayout would return a placement.
    return !unboundBindableColumns(design, rows, QLocale()).empty();
}

} // namespace tagsmith
