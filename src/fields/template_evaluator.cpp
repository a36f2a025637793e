/*
 * Fills a compiled template for one label. evaluateFieldTemplate goes through the parts in order,
 * copies literals and has an Evaluator compute each hole by recursion over the template's nodes.
 * Every step hands back an Outcome, a value or an error, and an error met on the way up ends the
 * evaluation and discards the text built so far. Values keep their kind between steps, and
 * fieldText turns them into text only when they are joined or printed. Nothing is remembered from
 * label to label: counters are computed from the position and the job, so labels can be evaluated
 * in any order.
 */
#include "fields/template_syntax.h"

#include "core/typed_cells.h"

#include <cmath>

namespace tagsmith {

using namespace field_syntax;

namespace field_syntax {

// A text has at least as many bytes as characters, so one of up to 10,000 bytes passes without a
// count. 6,000 two-byte characters are 12,000 bytes; they are counted and pass too.
Outcome checkedText(std::string text)
{
    // A character takes at most four bytes: below that the count need not be made.
    if (text.size() > std::size_t(kMaxResultCharacters) &&
        characterCount(text) > std::size_t(kMaxResultCharacters))
        return fieldError(FieldErrorId::ResultTooLong).with("max", double(kMaxResultCharacters));
    return FieldValue::ofText(std::move(text));
}

// Catches overflow after each operation: 1e308 * 10 is infinite and gives an error, so no infinity
// or NaN reaches the next step.
Outcome checkedNumber(double number)
{
    if (!std::isfinite(number))
        return fieldError(FieldErrorId::NumberTooLarge);
    return FieldValue::ofNumber(number);
}

// Cuts a value to 40 characters for quoting in an error message.
std::string shortText(const FieldValue& value)
{
    std::string text = fieldText(value);
    if (characterCount(text) <= 40)
        return text;
    std::size_t cut = 0;
    for (int count = 0; cut < text.size() && count < 40; ++count) {
        ++cut;
        // Moves past the rest of a multi-byte character, so that the cut falls between characters
        // and the message stays valid UTF-8.
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            ++cut;
    }
    return text.substr(0, cut) + "…";
}

// The one way into arithmetic. The result is a fresh number without shown text, so a cell
// displayed as "007" counts as 7 and its sum prints without the zeros.
Outcome toNumber(const FieldValue& value)
{
    switch (value.kind) {
    case FieldKind::Number:
        return FieldValue::ofNumber(value.number);
    case FieldKind::Boolean:
        return FieldValue::ofNumber(value.number);
    case FieldKind::Empty:
        return fieldError(FieldErrorId::EmptyInArithmetic);
    case FieldKind::Date:
    case FieldKind::DateTime:
        return fieldError(FieldErrorId::DateAsNumber).with("text", fieldText(value));
    case FieldKind::Text:
        // Only plainly written numbers pass; "1,299" is an error that quotes the text.
        if (const auto number = parsePlainNumber(value.text))
            return FieldValue::ofNumber(*number);
        return fieldError(FieldErrorId::NotANumber).with("text", shortText(value));
    }
    return fieldError(FieldErrorId::NotANumber);
}

bool isTruthy(const FieldValue& value)
{
    switch (value.kind) {
    case FieldKind::Empty:
        return false;
    case FieldKind::Number:
    case FieldKind::Boolean:
        return value.number != 0;
    case FieldKind::Date:
    case FieldKind::DateTime:
        return true;
    case FieldKind::Text: {
        // A column of yes/no values arrives as the texts "true" and "false" (or 1 and 0).
        std::string lower;
        // Drops spaces and lowers ASCII letters, so " FALSE " is false. Apart from an empty text,
        // only "false" and "0" are false; the text "0.0" is true although the number 0.0 is not.
        for (const char c : value.text)
            if (c != ' ')
                lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return !(lower.empty() || lower == "false" || lower == "0");
    }
    }
    return false;
}

} // namespace field_syntax

namespace {

bool isDate(const FieldValue& v)
{
    return v.kind == FieldKind::Date || v.kind == FieldKind::DateTime;
}

std::int64_t millisecondsOf(const FieldValue& v)
{
    return v.kind == FieldKind::Date ? v.instant * kMillisecondsPerDay : v.instant;
}

// Checks a computed date, since the factories take any count; a date-time is judged by its day.
Outcome dateInRange(FieldValue date)
{
    const std::int64_t day = date.kind == FieldKind::Date ? date.instant : dayOf(date.instant);
    if (!isDayInRange(day))
        return fieldError(FieldErrorId::DateOutOfRange);
    return date;
}

// A date moved by a number of days: whole days keep a date a date.
Outcome shiftDate(const FieldValue& date, double days)
{
    // Years 1 to 9999 span about 3.65 million days, so a longer shift could not end in range. The
    // limit also keeps the conversions to integers below from overflowing.
    if (!std::isfinite(days) || std::abs(days) > 4e6)
        return fieldError(FieldErrorId::DateOutOfRange);
    // 2024-01-01 plus 1 stays a date, while plus 1.5 becomes the date-time 2024-01-02T12:00:00. A
    // date-time remains one even when moved by whole days.
    if (date.kind == FieldKind::Date && days == std::floor(days))
        return dateInRange(FieldValue::ofDate(date.instant + std::int64_t(days)));
    return dateInRange(
        FieldValue::ofDateTime(millisecondsOf(date) + std::llround(days * kMillisecondsPerDay)));
}

// a + b or a - b, where either may be a date.
Outcome addOrSubtract(const FieldValue& a, char op, const FieldValue& b)
{
    if (isDate(a) && isDate(b) && op == '-') {
        // The difference is in days and may have a fraction: 2024-01-02T12:00 minus 2024-01-01 is
        // 1.5. Subtracting as integers first keeps it exact to the millisecond.
        const double days = double(millisecondsOf(a) - millisecondsOf(b)) / double(kMillisecondsPerDay);
        return FieldValue::ofNumber(days);
    }
    if (isDate(a) && !isDate(b)) {
        // The other side goes through toNumber, so a text "30" moves the date by 30 days and an
        // empty value is an error.
        const Outcome n = toNumber(b);
        if (failed(n))
            return n;
        const double days = std::get<FieldValue>(n).number;
        return shiftDate(a, op == '+' ? days : -days);
    }
    if (isDate(b) && op == '+' && !isDate(a)) {
        const Outcome n = toNumber(a);
        if (failed(n))
            return n;
        return shiftDate(b, std::get<FieldValue>(n).number);
    }
    // Besides plain numbers, a date plus a date and a number minus a date arrive here; toNumber
    // refuses the date, and that is their error.
    const Outcome x = toNumber(a);
    if (failed(x))
        return x;
    const Outcome y = toNumber(b);
    if (failed(y))
        return y;
    const double l = std::get<FieldValue>(x).number, r = std::get<FieldValue>(y).number;
    return checkedNumber(op == '+' ? l + r : l - r);
}

Outcome multiplyOrDivide(const FieldValue& a, char op, const FieldValue& b)
{
    const Outcome x = toNumber(a);
    if (failed(x))
        return x;
    const Outcome y = toNumber(b);
    if (failed(y))
        return y;
    const double l = std::get<FieldValue>(x).number, r = std::get<FieldValue>(y).number;
    // Both sides are already numbers here, so an empty divisor has been reported as empty and not
    // as zero.
    if (op == '/' && r == 0)
        return fieldError(FieldErrorId::DivisionByZero);
    return checkedNumber(op == '*' ? l * r : l / r);
}

// -1, 0 or 1; or why the two cannot be ordered.
std::variant<int, FieldError> order(const FieldValue& a, const FieldValue& b, bool equalityOnly)
{
    // Needs nothing but "<", so it serves doubles, millisecond counts and strings alike.
    const auto sign = [](auto l, auto r) { return l < r ? -1 : (r < l ? 1 : 0); };
    const auto mismatch = [&]() -> std::variant<int, FieldError> {
        // With == and != values that do not match are simply unequal: "abc" == 5 is false, but
        // "abc" < 5 is an error. The 2 must not reach an ordering comparison, where it would read
        // as greater.
        if (equalityOnly)
            return 2; // unequal, whatever the order
        return fieldError(FieldErrorId::CannotCompare).with("left", shortText(a)).with("right", shortText(b));
    };
    if (a.kind == FieldKind::Empty || b.kind == FieldKind::Empty) {
        if (a.kind == b.kind)
            return 0;
        // An empty value equals the empty text and sorts before every other text.
        const FieldValue& other = a.kind == FieldKind::Empty ? b : a;
        if (other.kind == FieldKind::Text && other.text.empty())
            return 0;
        // A value with shown text is treated like a text here, so an empty cell sorts before a
        // spreadsheet number. Against a plain number it can be tested for equality but not
        // ordered.
        if (other.kind == FieldKind::Text || other.shown)
            return a.kind == FieldKind::Empty ? -1 : 1;
        return mismatch();
    }
    // Booleans take part as 0 and 1, so true == 1 holds.
    const bool aNumber = a.kind == FieldKind::Number || a.kind == FieldKind::Boolean;
    const bool bNumber = b.kind == FieldKind::Number || b.kind == FieldKind::Boolean;
    if (aNumber && bNumber)
        return sign(a.number, b.number);
    // Both become milliseconds, so a date equals the date-time at its midnight.
    if (isDate(a) && isDate(b))
        return sign(millisecondsOf(a), millisecondsOf(b));
    // A number against a text that holds one compares as numbers; a date against a text in
    // ISO form as dates. Two texts compare as texts ("007" is not "7").
    if ((aNumber && b.kind == FieldKind::Text) || (bNumber && a.kind == FieldKind::Text)) {
        const auto other = parsePlainNumber(aNumber ? b.text : a.text);
        if (!other)
            return mismatch();
        // The arguments keep a on the left whichever side held the text. 10 against "9" gives 1;
        // compared as texts the order would be the reverse.
        return aNumber ? sign(a.number, *other) : sign(*other, b.number);
    }
    if ((isDate(a) && b.kind == FieldKind::Text) || (isDate(b) && a.kind == FieldKind::Text)) {
        const auto other = parseIsoDate(isDate(a) ? b.text : a.text);
        if (!other)
            return mismatch();
        return isDate(a) ? sign(millisecondsOf(a), millisecondsOf(*other))
                         : sign(millisecondsOf(*other), millisecondsOf(b));
    }
    // Texts compare byte by byte, with no regard to language: "10" comes before "9" and "B" before
    // "a".
    if (a.kind == FieldKind::Text && b.kind == FieldKind::Text)
        return sign(a.text, b.text);
    return mismatch();
}

// Computes nodes for one template and one scope. It keeps references to both, so they must outlive
// it.
class Evaluator {
public:
    Evaluator(const FieldTemplate& compiled, const FieldScope& scope) : m_template(compiled), m_scope(scope)
    {
    }

    // Children are indices into the same node list, and an index is used unchecked, so it has to
    // come from this template.
    Outcome evaluate(int index)
    {
        const Node& node = m_template.nodes[std::size_t(index)];
        switch (node.kind) {
        case NodeKind::Constant:
            return node.constant;
        case NodeKind::Field:
            return field(node);
        case NodeKind::Call:
            return call(node);
        case NodeKind::If: {
            const Outcome condition = evaluate(node.children[0]);
            if (failed(condition))
                return condition;
            // Only the chosen branch is evaluated, so an error in the other one does not surface.
            // Without an else branch a false condition gives an empty value, which prints as
            // nothing.
            if (isTruthy(std::get<FieldValue>(condition)))
                return evaluate(node.children[1]);
            return node.children.size() > 2 ? evaluate(node.children[2]) : FieldValue::empty();
        }
        case NodeKind::Default: {
            Outcome value = evaluate(node.children[0]);
            if (failed(value))
                return value;
            const FieldValue& v = std::get<FieldValue>(value);
            // Only emptiness calls for the fallback: 0 and false are kept, and an error in the
            // first child has already been returned. The fallback is not evaluated unless needed.
            if (v.isEmpty() || (v.kind == FieldKind::Text && v.text.empty()))
                return evaluate(node.children[1]);
            return value;
        }
        case NodeKind::Serial: {
            // Without a position the label counts as the first of a run of one, so the counter
            // shows its first value.
            static const LabelPosition first;
            return counterValue(m_template.counters[std::size_t(node.counter)],
                                m_scope.position ? *m_scope.position : first, m_scope.job);
        }
        case NodeKind::Negate: {
            const Outcome value = evaluate(node.children[0]);
            if (failed(value))
                return value;
            const Outcome number = toNumber(std::get<FieldValue>(value));
            if (failed(number))
                return number;
            return FieldValue::ofNumber(-std::get<FieldValue>(number).number);
        }
        case NodeKind::Not: {
            const Outcome value = evaluate(node.children[0]);
            if (failed(value))
                return value;
            return FieldValue::ofBool(!isTruthy(std::get<FieldValue>(value)));
        }
        case NodeKind::Arithmetic:
            return arithmetic(node);
        case NodeKind::Join:
            return join(node);
        case NodeKind::Compare:
            return compare(node);
        case NodeKind::And:
        case NodeKind::Or: {
            const bool isAnd = node.kind == NodeKind::And;
            // One loop serves both operators: "and" stops at the first false child, "or" at the
            // first true one, and later children are not evaluated. For 0 or "x", the 0 does not
            // stop the loop, "x" does, and the result is the boolean true and not "x".
            for (const int child : node.children) {
                const Outcome value = evaluate(child);
                if (failed(value))
                    return value;
                if (isTruthy(std::get<FieldValue>(value)) != isAnd)
                    return FieldValue::ofBool(!isAnd);
            }
            return FieldValue::ofBool(isAnd);
        }
        }
        return FieldValue::empty();
    }

private:
    Outcome field(const Node& node)
    {
        // A scope without a row and a row without the column both give an empty value, not an
        // error, so a default can take over.
        if (!m_scope.row)
            return FieldValue::empty();
        const auto cell = m_scope.row->field(node.name);
        if (!cell)
            return FieldValue::empty();
        switch (cell->kind()) {
        // Nested data has no printable form here and reads as empty, like null.
        case RowField::Kind::Null:
        case RowField::Kind::Container:
            return FieldValue::empty();
        case RowField::Kind::True:
        case RowField::Kind::False:
            return FieldValue::ofBool(cell->kind() == RowField::Kind::True);
        case RowField::Kind::Integer:
        case RowField::Kind::Unsigned:
        case RowField::Kind::Float:
            return FieldValue::ofNumber(cell->json().get<double>());
        case RowField::Kind::Text:
            break;
        }
        const std::string_view text = *cell->textView();
        if (text.empty())
            return FieldValue::empty();
        if (const auto typed = m_scope.row->field(node.companionKey)) {
            if (const auto view = typed->textView()) {
                // The companion column holds the typed form of the cell. It counts only while its
                // shown text equals the visible one; if the text has changed since, the typed
                // value is stale and the text is used.
                if (auto decoded = decodeTypedCell(*view); decoded && decoded->shown == text)
                    return typedValue(*decoded);
            }
        }
        return FieldValue::ofText(std::string(text));
    }

    // Gives the typed value the cell's display text, so a hole prints what the spreadsheet shows
    // while arithmetic and dates use the real value.
    static Outcome typedValue(const TypedCell& cell)
    {
        FieldValue value;
        switch (cell.kind) {
        case TypedCell::Kind::Number:
            value = FieldValue::ofNumber(cell.number);
            break;
        case TypedCell::Kind::Date:
            value = FieldValue::ofDate(cell.instant);
            break;
        case TypedCell::Kind::DateTime:
            value = FieldValue::ofDateTime(cell.instant);
            break;
        // This kind has no value to fall back on, so reading the cell fails the template unless
        // the branch that reads it is skipped.
        case TypedCell::Kind::Error:
            return fieldError(FieldErrorId::CellFebruary29);
        }
        value.text = cell.shown;
        value.shown = true;
        return value;
    }

    Outcome call(const Node& node)
    {
        std::vector<FieldValue> args;
        args.reserve(node.children.size());
        // Arguments are evaluated from left to right before the function runs, and the first
        // failure is returned in its place. Unlike If and Default, a call cannot skip an argument.
        for (const int child : node.children) {
            Outcome value = evaluate(child);
            if (failed(value))
                return value;
            args.push_back(std::move(std::get<FieldValue>(value)));
        }
        return node.function->body(args, m_scope);
    }

    Outcome arithmetic(const Node& node)
    {
        Outcome total = evaluate(node.children[0]);
        // A chain is worked off from left to right, with ops[i - 1] standing before child i: 10 -
        // 3 + 2 goes 10, 7, 9. Precedence has to be in the shape of the tree, as this loop knows
        // none. A failed total ends the loop and is returned below.
        for (std::size_t i = 1; i < node.children.size() && !failed(total); ++i) {
            const Outcome next = evaluate(node.children[i]);
            if (failed(next))
                return next;
            const char op = node.ops[i - 1];
            const FieldValue& left = std::get<FieldValue>(total);
            const FieldValue& right = std::get<FieldValue>(next);
            total =
                op == '+' || op == '-' ? addOrSubtract(left, op, right) : multiplyOrDivide(left, op, right);
        }
        return total;
    }

    Outcome join(const Node& node)
    {
        std::string text;
        for (const int child : node.children) {
            const Outcome value = evaluate(child);
            if (failed(value))
                return value;
            text += fieldText(std::get<FieldValue>(value));
            // Past 40,000 bytes there must be more than 10,000 characters. Stopping here saves
            // building a huge text, and checkedText below still reports the error.
            if (text.size() > std::size_t(4 * kMaxResultCharacters))
                break; // too long however it is counted
        }
        return checkedText(std::move(text));
    }

    Outcome compare(const Node& node)
    {
        const Outcome left = evaluate(node.children[0]);
        if (failed(left))
            return left;
        const Outcome right = evaluate(node.children[1]);
        if (failed(right))
            return right;
        // Tells order() whether a mismatch may count as unequal. The flag must match the switch
        // below, where only Equal and NotEqual can cope with the value 2.
        const bool equality = node.compare == CompareOp::Equal || node.compare == CompareOp::NotEqual;
        const auto ordered = order(std::get<FieldValue>(left), std::get<FieldValue>(right), equality);
        if (const auto* error = std::get_if<FieldError>(&ordered))
            return *error;
        const int c = std::get<int>(ordered);
        switch (node.compare) {
        case CompareOp::Equal:
            return FieldValue::ofBool(c == 0);
        case CompareOp::NotEqual:
            return FieldValue::ofBool(c != 0);
        case CompareOp::Less:
            return FieldValue::ofBool(c < 0);
        case CompareOp::LessEqual:
            return FieldValue::ofBool(c <= 0);
        case CompareOp::Greater:
            return FieldValue::ofBool(c > 0);
        case CompareOp::GreaterEqual:
            return FieldValue::ofBool(c >= 0);
        }
        return FieldValue::ofBool(false);
    }

    const FieldTemplate& m_template;
    const FieldScope& m_scope;
};

} // namespace

FieldResult evaluateFieldTemplate(const FieldTemplate& compiled, const FieldScope& scope)
{
    FieldResult result;
    // A template with a syntax error is answered before its parts are looked at.
    if (compiled.syntaxError) {
        result.error = compiled.syntaxError;
        return result;
    }
    Evaluator evaluator(compiled, scope);
    for (const Part& part : compiled.parts) {
        // A negative index marks a literal part.
        if (part.expression < 0) {
            result.text += part.literal;
        } else {
            Outcome value = evaluator.evaluate(part.expression);
            if (auto* error = std::get_if<FieldError>(&value)) {
                // The text is cleared so that a failed label cannot print half filled.
                result.text.clear();
                result.error = std::move(*error);
                return result;
            }
            result.text += fieldText(std::get<FieldValue>(value));
        }
        // Repeated after every part, because literals and several holes can exceed the limit
        // together though each is within it. The cheap byte test comes first.
        if (result.text.size() > std::size_t(kMaxResultCharacters) &&
            characterCount(result.text) > std::size_t(kMaxResultCharacters)) {
            result.text.clear();
            result.error = fieldError(FieldErrorId::ResultTooLong).with("max", double(kMaxResultCharacters));
            return result;
        }
    }
    return result;
}

FieldValue counterValue(const CounterSpec& counter, const LabelPosition& position, const FieldJob* job)
{
    // The count starts from 0 in each case: on the page, among the copies of the row (copies count
    // from 1, hence the - 1), or in the whole run.
    const std::int64_t i = counter.reset == CounterSpec::Reset::Page  ? position.indexOnPage
                           : counter.reset == CounterSpec::Reset::Row ? position.copy - 1
                                                                      : position.index;
    double base = counter.start;
    if (counter.continues && job) {
        if (const auto last = job->counterLast.find(counter.name); last != job->counterLast.end())
            base = last->second + counter.step;
    }
    FieldValue value =
        FieldValue::ofNumber(base + counter.step * double(i / std::max<std::int64_t>(1, counter.every)));
    if (counter.width > 0) {
        std::string digits = fieldText(value);
        // The sign is set aside so that zeros go after it, and it does not count toward the width:
        // at width 4, 7 gives "0007" and -7 gives "-0007". A number that is already wider is left
        // whole.
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.erase(0, 1);
        if (digits.size() < std::size_t(counter.width))
            digits.insert(0, std::size_t(counter.width) - digits.size(), '0');
        value.text = negative ? "-" + digits : digits;
        // The padding lives only in the shown text; the value stays a number, so adding 1 to
        // "0007" gives 8.
        value.shown = true;
    }
    return value;
}

} // namespace tagsmith
