/*
 * Helpers shared by the import readers and the code that builds rows: turning a typed cell into
 * text, marking failures caused by a size limit, and giving repeated headers distinct names.
 */
#include "data/import_record.h"

#include "core/json.h"

#include <unordered_set>

namespace tagsmith {

std::optional<std::string> cellText(const CellValue& cell)
{
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell))
        return formatNumber(*number);
    if (const auto* flag = std::get_if<bool>(&cell))
        return *flag ? "true" : "false";
    // A formatted cell whose pointer is null counts as absent, like an empty cell.
    if (const auto* formatted = std::get_if<FormattedCell>(&cell); formatted && *formatted)
        return (*formatted)->shown;
    return std::nullopt;
}

namespace {
const QString kLimitMarker = QStringLiteral("tagsmith.import.limit");
} // namespace

Error limitError(const QString& description)
{
    return {description, kLimitMarker};
}

bool isLimitError(const Error& error)
{
    // The mark lives in the error's key, so an error rebuilt with another key no longer counts as
    // a limit error.
    return error.key == kLimitMarker;
}

void makeHeadersUnique(std::vector<std::string>& headers)
{
    // Generated names avoid every name of the header row, so a header the file really has
    // ("Price_1") is never the one renamed.
    const std::unordered_set<std::string> given(headers.begin(), headers.end());
    std::unordered_set<std::string> used;
    used.reserve(headers.size() * 2);
    for (auto& name : headers) {
        if (name.empty() || used.insert(name).second)
            continue;
        // For "Price", "Price_1", "Price" the last one skips "Price_1", which the header row has,
        // and becomes "Price_2".
        for (int k = 1;; ++k) {
            std::string candidate = name + "_" + std::to_string(k);
            if (!given.count(candidate) && used.insert(candidate).second) {
                name = std::move(candidate);
                break;
            }
        }
    }
}

} // namespace tagsmith
