/*
 * Turns a JSON list of objects into headers and equally wide rows of cells. The document is parsed
 * whole, its shape is checked from the outside in, and the cell limit is tested before the first
 * record is built. The first object fixes the columns, and later objects are looked up by those
 * keys. An error message is worded to follow on from "the document is" or "the list holds".
 */
#include "data/json_records.h"

#include "core/json_text.h"

#include <cmath>

namespace tagsmith {

namespace {

CellValue cellOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // Integers beyond what a double holds exactly (long barcodes) keep their digits.
        const double asDouble = value.get<double>();
        // The bound is 2 to the power 53: 4006381333931 stays a number, while 12345678901234567890
        // becomes text.
        if (std::abs(asDouble) <= 9007199254740992.0)
            return asDouble;
        return value.dump();
    }
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::null:
    case Json::value_t::discarded:
        return std::monostate{};
    default:
        return value.dump();
    }
}

QString kindOf(const Json& value)
{
    if (value.is_object())
        return QStringLiteral("a record");
    if (value.is_array())
        return QStringLiteral("a list");
    if (value.is_string())
        return QStringLiteral("a text");
    if (value.is_number())
        return QStringLiteral("a number");
    if (value.is_boolean())
        return QStringLiteral("true or false");
    return QStringLiteral("null");
}

} // namespace

Result<ImportRecord> parseJsonRecords(const QByteArray& document, const ImportLimits& limits)
{
    auto text = parseJsonText(std::string_view(document.constData(), std::size_t(document.size())));
    if (!text)
        return Error{QStringLiteral("the document is ") + text.error().message, {}};
    const Json parsed = std::move(text).value();
    if (!parsed.is_array())
        return Error{QStringLiteral("the document is %1, not a list of records").arg(kindOf(parsed)), {}};

    ImportRecord result;
    // An empty list is a success with no headers and no records; returning here also keeps front()
    // from being called on it.
    if (parsed.empty())
        return result;
    if (!parsed.front().is_object())
        return Error{QStringLiteral("the list holds %1, not records").arg(kindOf(parsed.front())), {}};
    for (const auto& item : parsed.front().items())
        result.headers.push_back(item.key());
    // Counting at least one column keeps the limit working when the first object is empty. With 6
    // headers, 1,000,000 records make 6,000,000 cells, above the default of 5,000,000.
    const qint64 columns = std::max<qint64>(qint64(result.headers.size()), 1);
    if (qint64(parsed.size()) * columns > limits.maxCells)
        return limitError(
            QStringLiteral("the document has more than %1 cells (records times fields), which is "
                           "more than can be imported at once")
                .arg(limits.maxCells));

    result.records.reserve(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const Json& item = parsed[i];
        if (!item.is_object())
            return Error{
                QStringLiteral("item %1 of the list is %2, not a record").arg(i + 1).arg(kindOf(item)), {}};
        // Cells start out absent, so a key this item lacks needs no handling and the record keeps
        // its full width.
        std::vector<CellValue> record(result.headers.size());
        for (std::size_t h = 0; h < result.headers.size(); ++h)
            if (const auto it = item.find(result.headers[h]); it != item.end())
                record[h] = cellOf(*it);
        result.records.push_back(std::move(record));
    }
    return result;
}

} // namespace tagsmith
