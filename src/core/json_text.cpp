#include "core/json_text.h"

#include <optional>

namespace tagsmith {

namespace {
// The offset of the first bracket that opens level maxDepth + 1, counting only brackets
// outside strings; none when the text stays within the depth. Invalid text is left to the
// parser to report.
std::optional<std::size_t> tooDeepAt(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}
} // namespace

Result<Json> parseJsonText(std::string_view text, int maxDepth)
{
    if (const auto at = tooDeepAt(text, maxDepth))
        return Error{
            QStringLiteral("nested more than %1 levels deep (at character %2)").arg(maxDepth).arg(*at + 1),
            {}};
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        return Error{QStringLiteral("not valid JSON (error at character %1)").arg(e.byte), {}};
    } catch (const Json::exception&) {
        // A number beyond what a double holds (1e400).
        return Error{QStringLiteral("not valid JSON (a number is out of range)"), {}};
    }
}

} // namespace tagsmith
