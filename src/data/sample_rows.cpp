/*
 * Appends five example rows to the grid so a design can be seen with data. The columns come from
 * gridColumns, and each value is built from the static text the design has for that column, or
 * from a built-in pattern when it has none. The sample number c, from 0 to 4, drives the variation
 * and indexes the tables below, so those sized by kSampleCount must grow with it.
 */
#include "data/column_rules.h"
#include "data/data_manager_state.h"
#include "data/finish_import.h"

#include <QRegularExpression>

#include <array>
#include <map>

namespace tagsmith {

namespace {

constexpr int kSampleCount = 5;
constexpr std::array<const char*, kSampleCount> kSuffixes = {"", " Plus", " Pro", " Max", " Ultra"};
constexpr std::array<double, kSampleCount> kPriceFactors = {1, 1.2, 1.5, 1.8, 2};
// One entry fewer than the samples, because sample 0 keeps the design's own text; sample c uses
// entry c - 1.
constexpr std::array<const char*, kSampleCount - 1> kPlaces = {"New York, NY 10001", "Los Angeles, CA 90001",
                                                               "Chicago, IL 60601", "Houston, TX 77001"};
constexpr std::array<const char*, 4> kOrigins = {"USA", "China", "Japan", "Germany"};

// The comparison is case-sensitive, so callers pass lower-cased text and lower-case words.
bool contains(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// A sample value derived from the design's own static text for the column.
std::string fromStaticText(const QString& column, const QString& given, int c)
{
    const QString l = column.toLower();
    // The tests run in order and the first hit decides: "street_name" is treated as a name, not as
    // an address. "Tea" becomes "Tea", "Tea Plus", "Tea Pro" and so on.
    if (contains(l, {"name", "title"}))
        return (c == 0 ? given : given + QLatin1String(kSuffixes[std::size_t(c)])).toStdString();
    if (contains(l, {"price", "cost"})) {
        // The first number in the text ("$4.00" -> 4), scaled; the currency sign is dropped.
        static const QRegularExpression number(QStringLiteral("[0-9.]*[0-9][0-9.]*"));
        const auto match = number.match(given);
        if (!match.hasMatch())
            return given.toStdString();
        // The first pattern may catch several dots; this one keeps the leading part that is a
        // valid number, so "1.2.3" is read as 1.2. For "$4.00" the samples are 4.00, 4.80, 6.00,
        // 7.20 and 8.00.
        static const QRegularExpression decimal(QStringLiteral("^[0-9]*\\.?[0-9]*"));
        const double value = decimal.match(match.captured()).captured().toDouble();
        return QString::number(value * kPriceFactors[std::size_t(c)], 'f', 2).toStdString();
    }
    if (contains(l, {"address", "street"})) {
        static const QRegularExpression digits(QStringLiteral("[0-9]+"));
        QString result = given;
        // Only the first run of digits is replaced, in sample 0 too: "12 Main St" becomes "123
        // Main St", then "223 Main St". Text without digits is the same in all samples.
        if (const auto match = digits.match(given); match.hasMatch())
            result.replace(match.capturedStart(), match.capturedLength(), QString::number(123 + 100 * c));
        return result.toStdString();
    }
    if (contains(l, {"city", "state", "zip"}))
        return c == 0 ? given.toStdString() : std::string(kPlaces[std::size_t(c - 1)]);
    // Other columns get a counter from the second sample on: "Blue", "Blue 2", "Blue 3".
    return (c == 0 ? given : given + QLatin1Char(' ') + QString::number(c + 1)).toStdString();
}

// Values for columns without static text. The price runs 10.00, 15.50, 21.00, 26.50, 32.00, and
// the weight from 1kg to 3kg in steps of a half.
Json builtInSample(const std::string& column, int c)
{
    if (column == "name")
        return "Sample Product " + std::to_string(c + 1);
    if (column == "price")
        return QString::number(10 + 5.5 * c, 'f', 2).toStdString();
    if (column == "quantity")
        return 1 + c;
    if (column == "unit")
        return "pcs";
    if (column == "currency")
        return "$";
    if (column == "sku")
        return "SKU-" + std::to_string(1000 + c);
    if (column == "productCode")
        return "PC-" + std::to_string(500 + c);
    if (column == "weight")
        return formatNumber(1 + 0.5 * c) + "kg";
    if (column == "description")
        return "Description for item " + std::to_string(c + 1);
    // There are four origins for five samples, so the last one wraps round to the first.
    if (column == "origin")
        return kOrigins[std::size_t(c % 4)];
    return "Value " + std::to_string(c + 1);
}

} // namespace

DataManagerState generateSampleRows(DataManagerState state, const Template& design, const QLocale& locale)
{
    const auto columns = gridColumns(state.rows, design, locale);
    std::map<std::string, std::string> staticTexts;
    for (const auto& element : design.elements()) {
        const auto field = element.field();
        const auto text = optText(element.json, "staticText");
        // If several elements share a field, the last one with text wins; empty texts are ignored
        // so the built-in pattern applies.
        if (field && text && !text->empty())
            staticTexts[*field] = *text;
    }
    // Has to be read before replaceRows, which selects a row itself and would make this true every
    // time.
    const bool hadSelection = state.selectedId.has_value();

    ProductList rows = state.rows;
    std::optional<std::string> firstSample;
    for (int c = 0; c < kSampleCount; ++c) {
        Json row = Json::object();
        row["id"] = newRowId();
        if (!firstSample)
            firstSample = row["id"].get<std::string>();
        for (const auto& column : columns) {
            // The fresh id is already set; filling this column would overwrite it and break
            // selection and ticks.
            if (column == "id")
                continue;
            const auto given = staticTexts.find(column);
            row[column] = given != staticTexts.end()
                              ? Json(fromStaticText(QString::fromStdString(column),
                                                    QString::fromStdString(given->second), c))
                              : builtInSample(column, c);
        }
        rows.push_back(ProductRow{std::move(row)});
    }
    state = replaceRows(std::move(state), std::move(rows));
    // Shows the last page, where the appended rows end.
    state.currentPage = std::max(1, pageCount(state.rows.size()));
    if (!hadSelection)
        state.selectedId = firstSample;
    return state;
}

} // namespace tagsmith
