#pragma once

#include "core/product_row.h"
#include "fields/field_errors.h"
#include "fields/field_value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// A text with `{expr}` holes that is filled per label: "{city}, {state} {zip}",
// "€ {fmt(price, "#,##0.00")}", "{serial(width=4)}". `{{` and `}}` are braces.
struct FieldTemplate;
using FieldTemplatePtr = std::shared_ptr<const FieldTemplate>;

inline constexpr int kMaxTemplateCharacters = 4096;
inline constexpr int kMaxTemplateNodes = 512;
inline constexpr int kMaxTemplateDepth = 32;
inline constexpr int kMaxResultCharacters = 10'000;

// A text without "{" is no template: it prints as it is, "}" and all.
bool holdsFieldTemplate(std::string_view text);

// The parsed template; one whose syntax is wrong holds its error (syntaxErrorOf), and every
// evaluation gives that error. Never fails otherwise, whatever the text.
FieldTemplatePtr compileFieldTemplate(std::string_view text);
const std::optional<FieldError>& syntaxErrorOf(const FieldTemplate& compiled);

// Where a label sits in its print run, for row(), copy(), copies(), page(), pages(), slot()
// and the counters. All counts from 1 except the indices.
struct LabelPosition {
    std::int64_t index = 0;  // in print order, from 0
    std::int64_t labels = 1; // in the whole run
    std::int64_t row = 1;    // the data row the label prints
    std::int64_t copy = 1;   // which of that row's copies
    std::int64_t copies = 1; // how many copies of that row are printed
    std::int64_t page = 1;
    std::int64_t pages = 1;
    std::int64_t slot = 1;        // on its page, in reading order
    std::int64_t indexOnPage = 0; // among the labels of its page (skipped start slots do not count)
};

// A counter: serial(start, step, width, every, reset, name, continue).
struct CounterSpec {
    enum class Reset : std::uint8_t { Never, Row, Page };
    double start = 1;
    double step = 1;
    int width = 0;
    std::int64_t every = 1;
    Reset reset = Reset::Never;
    std::string name;
    bool continues = false; // a named counter that goes on from the last finished job

    friend bool operator==(const CounterSpec&, const CounterSpec&) = default;
};

// What stays the same for every label of one job (an export, a print, the canvas): the
// frozen time, the language that fmt, money and fmt_date default to, and where the
// continuing counters start.
struct FieldJob {
    std::int64_t now = 0; // wall-clock milliseconds since 1970-01-01T00:00
    QString locale = QStringLiteral("en");
    std::map<std::string, double> counterLast; // continuing counters: the last value printed
};

// A job at `now` in local time (the current moment when not valid).
FieldJob makeFieldJob(const QDateTime& now = {}, const QString& locale = QStringLiteral("en"));

// `--now` on the command line: "2025-03-01" (midnight) or "2025-03-01T14:30[:00]" (local
// time; with Z or an offset converted to local time). None when it is neither.
std::optional<QDateTime> parseNowOption(const QString& text);

struct FieldScope {
    const ProductRow* row = nullptr;
    const LabelPosition* position = nullptr; // none: the first label of a run of one
    const FieldJob* job = nullptr;           // none: now, in English
};

struct FieldResult {
    std::string text;
    std::optional<FieldError> error;
    bool ok() const { return !error.has_value(); }
};

FieldResult evaluateFieldTemplate(const FieldTemplate& compiled, const FieldScope& scope);

// Whether the template reads the print position (row(), page(), a counter...) or the time.
bool usesPrintPosition(const FieldTemplate& compiled);
bool usesTime(const FieldTemplate& compiled);
const std::vector<CounterSpec>& countersOf(const FieldTemplate& compiled);
// The columns the template reads, in order of first use.
std::vector<std::string> fieldNamesOf(const FieldTemplate& compiled);

// The value of a counter for a label, zero-padded to its width.
FieldValue counterValue(const CounterSpec& counter, const LabelPosition& position, const FieldJob* job);

// The names of every function, sorted, for the editor's menu.
std::vector<std::string> fieldFunctionNames();

} // namespace tagsmith
