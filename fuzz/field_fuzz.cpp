// Field templates: a design's texts are anyone's input (a shared design file, a pasted
// text). The input is the template; after a NUL byte come a row's values, one per line,
// under the columns a, b, c, ... (a value may carry a typed spreadsheet value after a unit
// separator, its line break written as a record separator), and the label's place in a run
// comes from the last bytes.
#include "core/typed_cells.h"
#include "fields/field_template.h"
#include "fuzz_limits.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tagsmith;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view text = input.substr(0, input.find('\0'));
    Json row = Json::object();
    if (text.size() < input.size()) {
        std::string_view values = input.substr(text.size() + 1);
        for (char column = 'a'; !values.empty() && column <= 'z'; ++column) {
            const auto end = values.find('\n');
            // A unit separator splits a value from the typed cell value beside it ("n12\n0012").
            const std::string_view line = values.substr(0, end);
            const auto separator = line.find('\x1f');
            row[std::string(1, column)] = std::string(line.substr(0, separator));
            if (separator != std::string_view::npos) {
                std::string typed(line.substr(separator + 1));
                for (char& c : typed)
                    if (c == '\x1e')
                        c = '\n';
                row[typedCellKey(std::string(1, column))] = typed;
            }
            values = end == std::string_view::npos ? std::string_view() : values.substr(end + 1);
        }
    }
    const ProductRow productRow(row);
    LabelPosition position;
    if (size >= 2) {
        position.index = data[size - 1];
        position.indexOnPage = data[size - 1] % 7;
        position.copy = 1 + data[size - 2] % 3;
        position.copies = 3;
    }
    static const FieldJob job = [] {
        FieldJob j = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime(9, 30)), QStringLiteral("de-DE"));
        j.counterLast["a"] = 41;
        return j;
    }();
    const auto compiled = compileFieldTemplate(text);
    const FieldResult result = evaluateFieldTemplate(*compiled, {&productRow, &position, &job});
    if (result.error)
        (void)fieldErrorMessage(*result.error, QStringLiteral("de"));
    else if (characterCount(result.text) > std::size_t(kMaxResultCharacters))
        __builtin_trap(); // a result past the limit got through
    (void)fieldNamesOf(*compiled);
    return 0;
}
