/*
 * Turns a template such as "No. {serial(1)} {name}" into a FieldTemplate: a list of parts, each
 * either literal text or the index of an expression root in one flat node array.
 * compileFieldTemplate checks the length, runs one Parser over the text and returns an object even
 * when the text does not parse, with syntaxError set. parseTemplate walks the literal text and
 * enters parseHole at each single brace; from there a recursive descent pulls tokens from lex()
 * and appends nodes, children first. The position, the nesting depth and the first error are
 * shared by the parsing methods, so a returned index counts only while failed() is false. The free
 * functions at the end read the finished result.
 */
#include "fields/template_syntax.h"

#include "core/typed_cells.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tagsmith {

using namespace field_syntax;

namespace {

// End comes first and is the default of a Lexeme, so lex() can return an untouched one at the end
// of the source. CloseBrace ends a hole; a '}' inside quotes or square brackets never becomes this
// token, because those are read whole.
enum class Token : std::uint8_t {
    End,
    Number,
    Text,
    Name,
    Column,
    Open,
    Close,
    Comma,
    Operator,
    CloseBrace,
    Bad,
};

struct Lexeme {
    Token token = Token::End;
    std::size_t start = 0; // byte offsets
    std::size_t end = 0;
    std::string text; // Text and Column: the unescaped value; Name and Operator: as written
    double number = 0;
};

// One code point of UTF-8 at `at`: its value and length; length 0 for bytes that are not UTF-8.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at)
{
    // Going through unsigned char matters: where char is signed, bytes from 0x80 up would compare
    // as negative. The caller must pass an `at` inside the text, since the first byte is read
    // without a check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return {first, 1};
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // forms, so all of them get length 0.
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (first >= 0xF5 || length == 0 || at + length > text.size())
        return {0, 0};
    // The mask strips the length bits from the first byte. For C3 A9 the length is 2, the mask
    // 0xFF >> 3 = 0x1F leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t value = first & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0, 0};
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // The byte pattern alone would let these through: longer spellings of small values,
    // surrogates, and values past the end of Unicode.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {0, 0};
    return {value, length};
}

bool isNameStart(char32_t c)
{
    // Setting bit 0x20 maps A-Z onto a-z, so one range test serves both cases. From 0x80 up, Qt's
    // Unicode tables decide.
    return c == '_' || (c < 0x80 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : QChar::isLetter(c));
}

bool isNamePart(char32_t c)
{
    // Non-spacing marks may continue a name but not start it, so a letter written as a base letter
    // plus a combining accent does not split the name.
    return isNameStart(c) || (c >= '0' && c <= '9') || (c >= 0x80 && QChar::isLetterOrNumber(c)) ||
           (c >= 0x80 && QChar::category(c) == QChar::Mark_NonSpacing);
}

// Changes ASCII letters only; UTF-8 bytes from 0x80 up pass through and the length stays the same.
// Keywords, function names and serial argument names are compared in this form, while column names
// keep their case.
std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return result;
}

// One Parser serves one parseTemplate() call, as neither the error nor the output is reset.
// Binding from loosest to tightest: or, and, not, a comparison, &, + and -, * and /, a sign, then
// a single value, call or parenthesis.
class Parser {
public:
    // Both arguments are kept by reference, so the source text and the template must outlive the
    // parser.
    Parser(std::string_view source, FieldTemplate& out) : m_source(source), m_out(out) {}

    void parseTemplate()
    {
        std::string literal;
        std::size_t i = 0;
        while (i < m_source.size() && !m_error) {
            const char c = m_source[i];
            // Doubled braces are tested before single ones. "{{{a}}}" gives a literal '{', then
            // the hole a, which takes the first '}' after it, and the two left over give a literal
            // '}'.
            if (c == '{' && i + 1 < m_source.size() && m_source[i + 1] == '{') {
                literal += '{';
                i += 2;
            } else if (c == '}' && i + 1 < m_source.size() && m_source[i + 1] == '}') {
                literal += '}';
                i += 2;
            } else if (c == '}') {
                fail(fieldError(FieldErrorId::LoneBrace), i);
            } else if (c == '{') {
                if (!literal.empty())
                    m_out.parts.push_back(Part{std::move(literal), -1});
                // A moved-from string has an unspecified value, so it is emptied before text after
                // the hole is collected.
                literal.clear();
                m_pos = i + 1;
                const int root = parseHole(i);
                if (m_error)
                    return;
                m_out.parts.push_back(Part{{}, root});
                // A successful parseHole leaves m_pos just past the closing brace, which is where
                // literal text resumes.
                i = m_pos;
            } else {
                // Copying byte by byte keeps UTF-8 intact, because a brace byte never occurs
                // inside a longer sequence.
                literal += c;
                ++i;
            }
        }
        if (!m_error && !literal.empty())
            m_out.parts.push_back(Part{std::move(literal), -1});
    }

    std::optional<FieldError> error() const { return m_error; }

private:
    // The character (from 1) at a byte offset.
    int characterAt(std::size_t offset) const
    {
        return int(characterCount(m_source.substr(0, std::min(offset, m_source.size())))) + 1;
    }

    void fail(FieldError error, std::size_t offset)
    {
        // The first error wins. Outer levels may report again while the recursion unwinds, and
        // that must not hide the original cause or its position.
        if (m_error)
            return;
        error.at = characterAt(offset);
        m_error = std::move(error);
    }

    bool failed() const { return m_error.has_value(); }

    // --- tokens -------------------------------------------------------------------------

    void skipSpace()
    {
        while (m_pos < m_source.size()) {
            const char c = m_source[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                ++m_pos;
            else if (static_cast<unsigned char>(c) == 0xC2 && m_pos + 1 < m_source.size() &&
                     static_cast<unsigned char>(m_source[m_pos + 1]) == 0xA0)
                m_pos += 2; // a no-break space typed in a hole
            else
                break;
        }
    }

    Lexeme lex()
    {
        skipSpace();
        Lexeme l;
        l.start = m_pos;
        if (m_pos >= m_source.size()) {
            l.end = m_pos;
            return l;
        }
        const char c = m_source[m_pos];
        const auto single = [&](Token token) {
            l.token = token;
            l.text = std::string(1, c);
            l.end = ++m_pos;
            return l;
        };
        switch (c) {
        case '(':
            return single(Token::Open);
        case ')':
            return single(Token::Close);
        case ',':
            return single(Token::Comma);
        case '}':
            return single(Token::CloseBrace);
        case '+':
        case '-':
        case '*':
        case '/':
        case '&':
            return single(Token::Operator);
        case '=':
        case '!':
        case '<':
        case '>': {
            // '\0' stands for "nothing follows", so an operator at the very end of the source
            // stays one character long.
            const char next = m_pos + 1 < m_source.size() ? m_source[m_pos + 1] : '\0';
            std::string op(1, c);
            if (next == '=' || (c == '<' && next == '>'))
                op += next;
            if (op == "!") {
                // A '!' alone is no operator; negation is the word "not". As with the stray
                // characters further down, m_pos stays on it, so a caller must stop at a Bad token
                // instead of reading on.
                l.token = Token::Bad;
                l.end = m_pos + 1;
                return l;
            }
            m_pos += op.size();
            l.token = Token::Operator;
            l.text = op;
            l.end = m_pos;
            return l;
        }
        case '"':
        case '\'':
            return lexText(c);
        case '[':
            return lexColumn();
        default:
            break;
        }
        // A '.' starts a number only when a digit follows, so ".5" is a number and a lone '.' ends
        // up as Bad.
        if ((c >= '0' && c <= '9') || (c == '.' && m_pos + 1 < m_source.size() &&
                                       m_source[m_pos + 1] >= '0' && m_source[m_pos + 1] <= '9'))
            return lexNumber();
        const auto [point, length] = codePointAt(m_source, m_pos);
        if (length == 0) {
            l.token = Token::Bad;
            l.end = m_pos + 1;
            return l;
        }
        if (!isNameStart(point)) {
            l.token = Token::Bad;
            l.end = m_pos + length;
            return l;
        }
        std::size_t end = m_pos + length;
        while (end < m_source.size()) {
            const auto [next, size] = codePointAt(m_source, end);
            // Bytes that are not UTF-8 end the name without an error here; they become the next
            // token, which is Bad.
            if (size == 0 || !isNamePart(next))
                break;
            end += size;
        }
        l.token = Token::Name;
        l.text = std::string(m_source.substr(m_pos, end - m_pos));
        l.end = m_pos = end;
        return l;
    }

    Lexeme lexNumber()
    {
        Lexeme l;
        l.start = m_pos;
        std::size_t end = m_pos;
        const auto digits = [&] {
            while (end < m_source.size() && m_source[end] >= '0' && m_source[end] <= '9')
                ++end;
        };
        digits();
        if (end < m_source.size() && m_source[end] == '.') {
            ++end;
            digits();
        }
        // The exponent is taken only if a digit really follows the 'e' and its sign. "2e3" is one
        // number, while "2em" gives the number 2 and leaves the name "em" for the next token.
        if (end < m_source.size() && (m_source[end] == 'e' || m_source[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < m_source.size() && (m_source[exponent] == '+' || m_source[exponent] == '-'))
                ++exponent;
            if (exponent < m_source.size() && m_source[exponent] >= '0' && m_source[exponent] <= '9') {
                end = exponent;
                digits();
            }
        }
        double value = 0;
        // from_chars ignores the locale, so '.' is the decimal point on every system. A value out
        // of range, such as 1e999, sets ec and yields Bad, which keeps number constants finite.
        const auto [stop, ec] = std::from_chars(m_source.data() + m_pos, m_source.data() + end, value);
        l.token = ec == std::errc() && stop == m_source.data() + end && std::isfinite(value) ? Token::Number
                                                                                             : Token::Bad;
        l.number = value;
        l.end = m_pos = end;
        return l;
    }

    Lexeme lexText(char quote)
    {
        Lexeme l;
        l.start = m_pos;
        std::size_t i = m_pos + 1;
        while (i < m_source.size() && m_source[i] != quote) {
            char c = m_source[i];
            if (c == '\\' && i + 1 < m_source.size()) {
                const char e = m_source[++i];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            l.text += c;
            ++i;
        }
        if (i >= m_source.size()) {
            // The error points at the opening quote, not at the end of the text where the problem
            // shows. Moving m_pos to the end leaves nothing more to read.
            fail(fieldError(FieldErrorId::UnclosedQuote), m_pos);
            l.token = Token::Bad;
            l.end = m_pos = m_source.size();
            return l;
        }
        l.token = Token::Text;
        l.end = m_pos = i + 1;
        return l;
    }

    Lexeme lexColumn()
    {
        Lexeme l;
        l.start = m_pos;
        std::size_t i = m_pos + 1;
        for (;;) {
            if (i >= m_source.size()) {
                fail(fieldError(FieldErrorId::UnclosedColumn), m_pos);
                l.token = Token::Bad;
                l.end = m_pos = m_source.size();
                return l;
            }
            // A doubled bracket is a literal one: "[a]]b]" names the column "a]b". Nothing else is
            // an escape here, and spaces inside the brackets belong to the name.
            if (m_source[i] == ']') {
                if (i + 1 < m_source.size() && m_source[i + 1] == ']') {
                    l.text += ']';
                    i += 2;
                    continue;
                }
                break;
            }
            l.text += m_source[i++];
        }
        l.token = Token::Column;
        l.end = m_pos = i + 1;
        return l;
    }

    // Reads a token and puts the position back, but not the error: an unclosed quote or bracket
    // met while looking ahead already counts as a failure. This is why callers test failed() even
    // after a mere peek.
    Lexeme peek()
    {
        const std::size_t saved = m_pos;
        Lexeme l = lex();
        m_pos = saved;
        return l;
    }

    // The entries of `ops` must be lower case, since words from the source are lowered before the
    // comparison. A quoted "and" is a Text token and never matches.
    bool peekOperator(std::initializer_list<std::string_view> ops)
    {
        const Lexeme l = peek();
        if (l.token != Token::Operator && l.token != Token::Name)
            return false;
        const std::string text = l.token == Token::Name ? lowered(l.text) : l.text;
        for (const auto op : ops)
            if (text == op)
                return true;
        return false;
    }

    void unexpected(const Lexeme& l)
    {
        if (failed())
            return;
        // End has to be ruled out first, because its start lies at the end of the source and
        // codePointAt would read past it. A Bad token is then split into bytes that are not UTF-8,
        // which cannot be quoted in a message, and readable text, which can.
        if (l.token == Token::End)
            fail(fieldError(FieldErrorId::BraceMissing), l.start);
        else if (l.token == Token::Bad && codePointAt(m_source, l.start).second == 0)
            fail(fieldError(FieldErrorId::UnreadableCharacter), l.start);
        else
            fail(fieldError(FieldErrorId::Unexpected)
                     .with("text",
                           std::string(m_source.substr(l.start, std::max<std::size_t>(1, l.end - l.start)))),
                 l.start);
    }

    // --- the tree -----------------------------------------------------------------------

    int addNode(Node node, std::size_t offset)
    {
        // The cap covers the whole template, not one hole, since all holes share the node array.
        if (int(m_out.nodes.size()) >= kMaxTemplateNodes) {
            fail(fieldError(FieldErrorId::TooComplex).with("max", double(kMaxTemplateNodes)), offset);
            return -1;
        }
        node.at = characterAt(offset);
        m_out.nodes.push_back(std::move(node));
        // Children are added before their parent, so the indices in a node's `children` are lower
        // than its own. The index stays valid when the array grows; a reference into it may not.
        return int(m_out.nodes.size()) - 1;
    }

    // Counts one level of recursion for as long as the object lives, which bounds the call stack
    // for input like a long run of "((((". The constructor can only record the failure, so the
    // code that creates one must test failed() before going deeper. The destructor gives the level
    // back on every return path.
    class Nesting {
    public:
        Nesting(Parser& parser, std::size_t offset) : m_parser(parser)
        {
            if (++m_parser.m_depth > kMaxTemplateDepth)
                m_parser.fail(fieldError(FieldErrorId::TooDeep).with("max", double(kMaxTemplateDepth)),
                              offset);
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    // Returns the root node of the hole, or -1 after an error. Empty and unclosed holes are
    // reported at the opening brace, as in "{name", where the token after the name is End.
    int parseHole(std::size_t braceOffset)
    {
        skipSpace();
        if (m_pos < m_source.size() && m_source[m_pos] == '}') {
            fail(fieldError(FieldErrorId::EmptyHole), braceOffset);
            return -1;
        }
        if (m_pos >= m_source.size()) {
            fail(fieldError(FieldErrorId::UnclosedHole), braceOffset);
            return -1;
        }
        const int root = expression();
        if (failed())
            return -1;
        const Lexeme l = lex();
        if (l.token == Token::CloseBrace)
            return root;
        if (l.token == Token::End)
            fail(fieldError(FieldErrorId::UnclosedHole), braceOffset);
        else
            unexpected(l);
        return -1;
    }

    // Entry point for a hole, a parenthesis and each function argument, and each entry costs one
    // nesting level. A call adds one more: in {f(a)} the hole is level 1, the call 2 and its
    // argument 3.
    int expression()
    {
        const Nesting nesting(*this, m_pos);
        if (failed())
            return -1;
        return chain(NodeKind::Or, {"or"},
                     [this] { return chain(NodeKind::And, {"and"}, [this] { return negation(); }); });
    }

    // A run of one operator level: one child alone is itself, more make one node.
    template <typename Operand>
    int chain(NodeKind kind, std::initializer_list<std::string_view> ops, Operand operand)
    {
        // m_pos may still stand before spaces here; it only serves as the position of the node
        // made below.
        const std::size_t start = m_pos;
        int first = operand();
        if (failed() || !peekOperator(ops))
            return first;
        Node node;
        node.kind = kind;
        node.children.push_back(first);
        while (!failed() && peekOperator(ops)) {
            const Lexeme op = lex();
            // ops[i] belongs before children[i + 1]: 10 - 2 + 3 gives children 10, 2, 3 and ops
            // '-', '+', to be worked out from the left as 11. For the word operators this is only
            // their first letter.
            node.ops.push_back(op.text[0]);
            // A failed operand puts -1 into the list, but the loop then stops and the node is
            // dropped, so the -1 never reaches the tree.
            node.children.push_back(operand());
        }
        return failed() ? -1 : addNode(std::move(node), start);
    }

    // Sits above comparison(), so "not a = b" means not (a = b). Recursing into itself allows "not
    // not a", which is why each "not" counts as a nesting level.
    int negation()
    {
        if (peekOperator({"not"})) {
            const Lexeme op = lex();
            const Nesting nesting(*this, op.start);
            if (failed())
                return -1; // too deep: no further down
            const int operand = negation();
            if (failed())
                return -1;
            Node node;
            node.kind = NodeKind::Not;
            node.children.push_back(operand);
            return addNode(std::move(node), op.start);
        }
        return comparison();
    }

    // Takes at most one comparison. In "a < b < c" the second '<' is left unread, and the caller
    // that expects a closing token reports it as unexpected.
    int comparison()
    {
        const std::size_t start = m_pos;
        const int left = join();
        if (failed() || !peekOperator({"=", "==", "!=", "<>", "<", "<=", ">", ">="}))
            return left;
        const Lexeme op = lex();
        const int right = join();
        if (failed())
            return -1;
        Node node;
        node.kind = NodeKind::Compare;
        node.compare = op.text == "=" || op.text == "=="    ? CompareOp::Equal
                       : op.text == "!=" || op.text == "<>" ? CompareOp::NotEqual
                       : op.text == "<"                     ? CompareOp::Less
                       : op.text == "<="                    ? CompareOp::LessEqual
                       : op.text == ">"                     ? CompareOp::Greater
                                                            : CompareOp::GreaterEqual;
        node.children = {left, right};
        return addNode(std::move(node), start);
    }

    // '&' binds looser than arithmetic, so "a" & 1 + 2 joins the text with 3. Both arithmetic
    // levels make the same kind of node, but one node never mixes + or - with * or /.
    int join()
    {
        return chain(NodeKind::Join, {"&"}, [this] {
            return chain(NodeKind::Arithmetic, {"+", "-"}, [this] {
                return chain(NodeKind::Arithmetic, {"*", "/"}, [this] { return unary(); });
            });
        });
    }

    int unary()
    {
        if (peekOperator({"-", "+"})) {
            const Lexeme op = lex();
            const Nesting nesting(*this, op.start);
            if (failed())
                return -1; // too deep: no further down
            const int operand = unary();
            // A leading plus adds no node; the operand is returned as it is.
            if (failed() || op.text == "+")
                return operand;
            // A negative number written out stays a constant (serial(step=-1)).
            Node& inner = m_out.nodes[std::size_t(operand)];
            // `inner` refers into the node array and must not be used after addNode, which can
            // move the array. Changing the constant in place also means "-1" takes up a single
            // node, which serial() relies on.
            if (inner.kind == NodeKind::Constant && inner.constant.kind == FieldKind::Number) {
                inner.constant.number = -inner.constant.number;
                return operand;
            }
            Node node;
            node.kind = NodeKind::Negate;
            node.children.push_back(operand);
            return addNode(std::move(node), op.start);
        }
        return primary();
    }

    int constant(FieldValue value, std::size_t offset)
    {
        Node node;
        node.kind = NodeKind::Constant;
        node.constant = std::move(value);
        return addNode(std::move(node), offset);
    }

    int field(std::string name, std::size_t offset)
    {
        if (name.empty()) {
            fail(fieldError(FieldErrorId::ValueMissing), offset);
            return -1;
        }
        Node node;
        node.kind = NodeKind::Field;
        // The key has to be made before `name` is moved from on the next line.
        node.companionKey = typedCellKey(name);
        node.name = std::move(name);
        return addNode(std::move(node), offset);
    }

    int primary()
    {
        const Lexeme l = lex();
        switch (l.token) {
        case Token::Number:
            return constant(FieldValue::ofNumber(l.number), l.start);
        case Token::Text: {
            FieldValue text;
            text.kind = FieldKind::Text; // "" stays a text: it is written on purpose
            text.text = l.text;
            return constant(std::move(text), l.start);
        }
        case Token::Column:
            return field(l.text, l.start);
        case Token::Open: {
            // Parentheses add no node of their own; they only restart at the loosest level.
            const int inner = expression();
            if (failed())
                return -1;
            if (const Lexeme close = lex(); close.token != Token::Close) {
                if (close.token == Token::End || close.token == Token::CloseBrace)
                    fail(fieldError(FieldErrorId::ParenMissing), close.start);
                else
                    unexpected(close);
                return -1;
            }
            return inner;
        }
        case Token::Name: {
            const std::string lower = lowered(l.text);
            // A name is a call only when '(' follows, with or without spaces between. Otherwise it
            // is true, false or a column, so a column called "and" or "true" has to be written in
            // square brackets.
            if (peek().token == Token::Open)
                return call(l, lower);
            if (lower == "true" || lower == "false")
                return constant(FieldValue::ofBool(lower == "true"), l.start);
            if (lower == "and" || lower == "or" || lower == "not") {
                unexpected(l);
                return -1;
            }
            return field(l.text, l.start);
        }
        case Token::End:
        case Token::CloseBrace:
        case Token::Close:
        case Token::Comma:
            // These tokens can only end or separate an expression, as in {a + }, so the message
            // speaks of a missing value and not of an odd character.
            fail(fieldError(FieldErrorId::ValueMissing), l.start);
            return -1;
        default:
            unexpected(l);
            return -1;
        }
    }

    bool checkArgumentCount(const std::string& name, int count, int min, int max, std::size_t offset)
    {
        if (count >= min && (max < 0 || count <= max))
            return true;
        // The unlimited case comes first so that a negative max is never shown as a bound in a
        // message.
        if (max < 0)
            fail(fieldError(FieldErrorId::ArgumentsAtLeast).with("name", name).with("min", double(min)),
                 offset);
        else if (min == max)
            fail(fieldError(FieldErrorId::ArgumentCount).with("name", name).with("count", double(min)),
                 offset);
        else
            fail(fieldError(FieldErrorId::ArgumentRange)
                     .with("name", name)
                     .with("min", double(min))
                     .with("max", double(max)),
                 offset);
        return false;
    }

    int call(const Lexeme& nameLexeme, const std::string& lower)
    {
        lex(); // (
        const Nesting nesting(*this, nameLexeme.start);
        if (failed())
            return -1;
        const bool isSerial = lower == "serial";
        const FunctionInfo* function = nullptr;
        // if, default and serial are not in the function table, so `function` stays null for them.
        // The lookup happens before any argument is read, so an unknown name is reported ahead of
        // mistakes inside its parentheses.
        if (lower != "if" && lower != "default" && !isSerial) {
            function = findFunction(lower);
            if (!function) {
                fail(fieldError(FieldErrorId::UnknownFunction).with("name", nameLexeme.text),
                     nameLexeme.start);
                return -1;
            }
        }
        std::vector<int> args;
        std::vector<std::pair<std::string, std::size_t>> names; // serial: the name of each argument given
        if (peek().token == Token::Close) {
            lex();
        } else {
            for (;;) {
                std::string argumentName;
                const std::size_t argumentStart = m_pos;
                // Two tokens are needed to tell "width=3" from an expression that starts with a
                // name, so the name is read on trial.
                if (const Lexeme first = peek(); first.token == Token::Name) {
                    const std::size_t saved = m_pos;
                    lex();
                    const Lexeme next = peek();
                    if (next.token == Token::Operator && next.text == "=" && isSerial) {
                        lex();
                        argumentName = lowered(first.text);
                    } else if (next.token == Token::Operator && next.text == "=" && function) {
                        fail(fieldError(FieldErrorId::NamedArgument).with("name", first.text), first.start);
                        return -1;
                    } else {
                        // No named argument, so the name is read again as part of the expression.
                        m_pos = saved;
                    }
                }
                args.push_back(expression());
                // `names` grows in step with `args`, and serial() uses the same index for both. An
                // empty name means the argument goes by its position.
                names.emplace_back(std::move(argumentName), argumentStart);
                if (failed())
                    return -1;
                const Lexeme separator = lex();
                if (separator.token == Token::Close)
                    break;
                if (separator.token != Token::Comma) {
                    if (separator.token == Token::End || separator.token == Token::CloseBrace)
                        fail(fieldError(FieldErrorId::ParenMissing), separator.start);
                    else
                        unexpected(separator);
                    return -1;
                }
            }
        }
        Node node;
        node.name = nameLexeme.text;
        if (isSerial)
            return serial(std::move(node), args, names, nameLexeme.start);
        if (lower == "if") {
            if (!checkArgumentCount(nameLexeme.text, int(args.size()), 2, 3, nameLexeme.start))
                return -1;
            node.kind = NodeKind::If;
        } else if (lower == "default") {
            if (!checkArgumentCount(nameLexeme.text, int(args.size()), 2, 2, nameLexeme.start))
                return -1;
            node.kind = NodeKind::Default;
        } else {
            if (!checkArgumentCount(nameLexeme.text, int(args.size()), function->minArgs, function->maxArgs,
                                    nameLexeme.start))
                return -1;
            node.kind = NodeKind::Call;
            node.function = function;
            // The flags are only ever switched on, so one such call marks the whole template.
            m_out.usesPosition = m_out.usesPosition || function->position;
            m_out.usesTime = m_out.usesTime || function->time;
        }
        node.children = std::move(args);
        return addNode(std::move(node), nameLexeme.start);
    }

    // serial() takes constants only, so the counters of a design are known before any label
    // is drawn (the export stores where the continuing ones ended).
    int serial(Node node, const std::vector<int>& args,
               const std::vector<std::pair<std::string, std::size_t>>& names, std::size_t offset)
    {
        // The order in which unnamed arguments are assigned. Named ones do not use up a place:
        // serial(5, width=3, 2) sets start to 5, width to 3 and step to 2.
        static constexpr std::string_view kOrder[] = {"start", "step", "width",   "every",
                                                      "reset", "name", "continue"};
        CounterSpec counter;
        std::size_t positional = 0;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string name = names[i].first;
            if (name.empty()) {
                if (positional >= std::size(kOrder)) {
                    // Called for its error message: an eighth unnamed argument means more than
                    // seven in all, so the check is bound to fail.
                    checkArgumentCount(node.name, int(args.size()), 0, int(std::size(kOrder)), offset);
                    return -1;
                }
                name = std::string(kOrder[positional++]);
            }
            const Node& argument = m_out.nodes[std::size_t(args[i])];
            // Each argument that passes is exactly one node, because a sign is folded into its
            // number and parentheses add none. Removing args.size() nodes from the end, further
            // down, therefore takes out these arguments and nothing else. A bare word is a column,
            // so reset=row is refused here and reset="row" is accepted.
            if (argument.kind != NodeKind::Constant) {
                fail(fieldError(FieldErrorId::ConstantArgument), names[i].second);
                return -1;
            }
            if (!applySerialArgument(counter, name, argument.constant, names[i].second))
                return -1;
        }
        if (counter.continues && counter.name.empty()) {
            fail(fieldError(FieldErrorId::SerialNeedsName), offset);
            return -1;
        }
        // The argument constants are folded into the counter.
        m_out.nodes.resize(m_out.nodes.size() - args.size());
        node.kind = NodeKind::Serial;
        // The index is taken before the push, so it points at the counter added on the next line.
        node.counter = int(m_out.counters.size());
        m_out.counters.push_back(counter);
        m_out.usesPosition = true;
        return addNode(std::move(node), offset);
    }

    // Stores one constant in the counter, or records an error and returns false. A name given
    // twice is not an error: the later value replaces the earlier one.
    bool applySerialArgument(CounterSpec& counter, const std::string& name, const FieldValue& value,
                             std::size_t offset)
    {
        const auto number = [&](double& into) {
            if (value.kind != FieldKind::Number) {
                fail(fieldError(FieldErrorId::NotANumber).with("text", fieldText(value)), offset);
                return false;
            }
            into = value.number;
            return true;
        };
        const auto whole = [&](std::int64_t min, std::int64_t max, std::int64_t& into) {
            // The range is tested on the double, before the cast, because converting a double that
            // does not fit an integer is undefined.
            if (value.kind != FieldKind::Number || value.number != std::floor(value.number) ||
                value.number < double(min) || value.number > double(max)) {
                fail(fieldError(FieldErrorId::WholeNumber)
                         .with("name", "serial")
                         .with("min", double(min))
                         .with("max", double(max))
                         .with("text", fieldText(value)),
                     offset);
                return false;
            }
            into = std::int64_t(value.number);
            return true;
        };
        if (name == "start")
            return number(counter.start);
        if (name == "step")
            return number(counter.step);
        if (name == "width") {
            std::int64_t width = 0;
            if (!whole(0, 64, width))
                return false;
            counter.width = int(width);
            return true;
        }
        if (name == "every")
            return whole(1, 1'000'000'000, counter.every);
        if (name == "reset") {
            // The value is compared without regard to ASCII case, so "Row" works, while the error
            // message shows it as written.
            const std::string text = lowered(fieldText(value));
            if (text == "never" || text == "row" || text == "page") {
                counter.reset = text == "never" ? CounterSpec::Reset::Never
                                : text == "row" ? CounterSpec::Reset::Row
                                                : CounterSpec::Reset::Page;
                return true;
            }
            fail(fieldError(FieldErrorId::SerialReset).with("text", fieldText(value)), offset);
            return false;
        }
        if (name == "name") {
            counter.name = fieldText(value);
            return true;
        }
        if (name == "continue") {
            counter.continues = isTruthy(value);
            return true;
        }
        fail(fieldError(FieldErrorId::UnknownArgument).with("name", name), offset);
        return false;
    }

    std::string_view m_source;
    FieldTemplate& m_out;
    // A byte offset, not a character number; fail() and addNode() convert offsets through
    // characterAt().
    std::size_t m_pos = 0;
    int m_depth = 0;
    std::optional<FieldError> m_error;
};

} // namespace

// A cheap test for any '{', including the doubled one that only prints a brace. It does not tell
// whether the text parses.
bool holdsFieldTemplate(std::string_view text)
{
    return text.find('{') != std::string_view::npos;
}

FieldTemplatePtr compileFieldTemplate(std::string_view text)
{
    auto compiled = std::make_shared<FieldTemplate>();
    // The limit is in characters, not bytes, and is checked before parsing, so the parser never
    // sees a longer text.
    if (characterCount(text) > std::size_t(kMaxTemplateCharacters)) {
        compiled->syntaxError = fieldError(FieldErrorId::TooLong).with("max", double(kMaxTemplateCharacters));
        return compiled;
    }
    Parser parser(text, *compiled);
    parser.parseTemplate();
    if (auto error = parser.error()) {
        compiled->syntaxError = std::move(error);
        // The parser stops in the middle of its work, so half-built parts and nodes are dropped;
        // with an error set, these three lists are empty.
        compiled->parts.clear();
        compiled->nodes.clear();
        compiled->counters.clear();
    }
    return compiled;
}

const std::optional<FieldError>& syntaxErrorOf(const FieldTemplate& compiled)
{
    return compiled.syntaxError;
}

bool usesPrintPosition(const FieldTemplate& compiled)
{
    return compiled.usesPosition;
}

bool usesTime(const FieldTemplate& compiled)
{
    return compiled.usesTime;
}

// The reference points into `compiled` and is valid only as long as that template lives. A serial
// node's `counter` is an index into this list.
const std::vector<CounterSpec>& countersOf(const FieldTemplate& compiled)
{
    return compiled.counters;
}

// Each column is listed once, in the order of its first use, because nodes are added while reading
// from left to right. Names are compared exactly, so "Name" and "name" are two entries.
std::vector<std::string> fieldNamesOf(const FieldTemplate& compiled)
{
    std::vector<std::string> names;
    for (const Node& node : compiled.nodes)
        if (node.kind == NodeKind::Field && std::find(names.begin(), names.end(), node.name) == names.end())
            names.push_back(node.name);
    return names;
}

} // namespace tagsmith
