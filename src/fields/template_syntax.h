#pragma once

// The syntax tree of a field template, shared by the parser, the evaluator and the function
// table. Not for use outside src/fields: callers see field_template.h.

#include "fields/field_errors.h"
#include "fields/field_template.h"
#include "fields/field_value.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tagsmith::field_syntax {

using Outcome = std::variant<FieldValue, FieldError>;

inline bool failed(const Outcome& outcome)
{
    return std::holds_alternative<FieldError>(outcome);
}

struct FunctionInfo;

enum class NodeKind : std::uint8_t {
    Constant, // a number, a text in quotes, true or false
    Field,    // a column of the row
    Call,     // a function of the table
    If,       // if(c, a, b): only the branch taken is worked out
    Default,  // default(x, y): y only when x is empty
    Serial,   // serial(...): a counter of `FieldTemplate::counters`
    Negate,
    Not,
    Arithmetic, // a chain of + and - (or of * and /) from left to right
    Join,       // a chain of &
    Compare,
    And,
    Or,
};

enum class CompareOp : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Node {
    NodeKind kind = NodeKind::Constant;
    int at = 0;                // character where the node starts, from 1
    std::vector<int> children; // indices into FieldTemplate::nodes
    std::vector<char> ops;     // Arithmetic: '+' '-' '*' '/' before each child after the first
    CompareOp compare = CompareOp::Equal;
    FieldValue constant;
    std::string name;         // Field: the column; Call: the function as written
    std::string companionKey; // Field: the row key of the column's typed cell value
    const FunctionInfo* function = nullptr;
    int counter = -1; // Serial: index into FieldTemplate::counters
};

struct Part {
    std::string literal; // text printed as it is
    int expression = -1; // or the root of a hole
};

} // namespace tagsmith::field_syntax

namespace tagsmith {

struct FieldTemplate {
    std::vector<field_syntax::Part> parts;
    std::vector<field_syntax::Node> nodes;
    std::vector<CounterSpec> counters;
    std::optional<FieldError> syntaxError;
    bool usesPosition = false; // row(), copy(), page(), serial() and the like
    bool usesTime = false;     // today(), now()
};

} // namespace tagsmith

namespace tagsmith::field_syntax {

// What a function of the table computes from its evaluated arguments.
using FunctionBody = Outcome (*)(std::span<const FieldValue> args, const FieldScope& scope);

struct FunctionInfo {
    const char* name; // lower case
    int minArgs;
    int maxArgs; // -1: any number
    FunctionBody body;
    bool position = false; // reads the label's print position
    bool time = false;     // reads the job's frozen time
};

// The function of that name (any letter case), or none. if, default and serial are not in
// the table: the evaluator works them out itself.
const FunctionInfo* findFunction(std::string_view name);
// Every function name, for the editor's menu: those of the table and the three above.
std::vector<std::string> functionNames();

// Shared by the evaluator and the functions.
Outcome toNumber(const FieldValue& value); // a Number, or why the value is not one
bool isTruthy(const FieldValue& value);
Outcome checkedText(std::string text);          // a Text, or ResultTooLong
Outcome checkedNumber(double number);           // a Number, or NumberTooLarge
std::string shortText(const FieldValue& value); // for messages: at most 40 characters

} // namespace tagsmith::field_syntax
