/*
 * Supports writing field templates by hand: it spells column names, offers function snippets,
 * inserts them at the cursor, locates syntax errors and evaluates examples. Insertion depends on
 * cursorInHole, a small scanner that follows braces and quotes up to the cursor. The syntax check
 * and the examples both go through compileFieldTemplate instead, whose error places have to be
 * converted from characters to QString indices.
 */
#include "editor/template_editing.h"

#include <QDateTime>

namespace tagsmith {

namespace {

// Accepts ASCII letters, digits and underscores, with no digit in front, and refuses the five
// words listed at the end in any capitalisation. "Net_2" passes; "2net", "AND" and "" do not.
bool isPlainName(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char c : name) {
        const bool ascii =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ascii)
            return false;
    }
    std::string lower(name);
    // Only ASCII is left at this point, so adding 32 is enough to lower a capital letter.
    for (char& c : lower)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower != "and" && lower != "or" && lower != "not" && lower != "true" && lower != "false";
}

} // namespace

std::string fieldReference(std::string_view column)
{
    if (isPlainName(column))
        return std::string(column);
    // Doubling each "]" keeps a bracket in the name apart from the closing one: the column "a]b"
    // becomes "[a]]b]".
    std::string reference = "[";
    for (const char c : column) {
        reference += c;
        if (c == ']')
            reference += ']';
    }
    return reference + "]";
}

const std::vector<FunctionGroup>& functionGroups()
{
    static const std::vector<FunctionGroup> groups = {
        {"editor.field_templates.groups.text",
         u"Text",
         {{"upper(x)", "upper(\"Milk\")"},
          {"lower(x)", "lower(\"MILK\")"},
          {"trim(x)", "trim(\"  Milk  \")"},
          {"left(x, 3)", "left(\"Lemonade\", 5)"},
          {"right(x, 3)", "right(\"Lemonade\", 3)"},
          {"mid(x, 2, 3)", "mid(\"Lemonade\", 3, 3)"},
          {"len(x)", "len(\"Lemonade\")"},
          {"replace(x, \"-\", \" \")", "replace(\"A-24-07\", \"-\", \"/\")"},
          {"pad(x, 5, \"0\")", "pad(42, 5, \"0\")"},
          {"default(x, \"\")", "default(\"\", \"n/a\")"},
          {"join(\", \", a, b)", "join(\", \", \"\", \"Springfield\", \"IL\")"}}},
        {"editor.field_templates.groups.numbers",
         u"Numbers",
         {{"num(x)", "num(\" 12.50 \") * 2"},
          {"round(x, 2)", "round(2.675, 2)"},
          {"floor(x)", "floor(2.7)"},
          {"ceil(x)", "ceil(2.1)"},
          {"abs(x)", "abs(-3)"},
          {"min(a, b)", "min(3, 1, 2)"},
          {"max(a, b)", "max(3, 1, 2)"}}},
        {"editor.field_templates.groups.formatting",
         u"Formatting",
         {{"fmt(x, \"#,##0.00\")", "fmt(1234.5, \"#,##0.00\")"},
          {"money(x, \"EUR\")", "money(4.5, \"EUR\")"}}},
        {"editor.field_templates.groups.dates",
         u"Dates",
         {{"today()", "today()"},
          {"now()", "now()"},
          {"date(x)", "date(\"2024-01-31\")"},
          {"date(x, \"dd.MM.yyyy\")", "date(\"31.01.2024\", \"dd.MM.yyyy\")"},
          {"excel_date(x)", "excel_date(45292)"},
          {"add_days(today(), 30)", "add_days(\"2024-12-31\", 1)"},
          {"add_months(today(), 1)", "add_months(\"2024-01-31\", 1)"},
          {"fmt_date(today(), \"dd.MM.yyyy\")", "fmt_date(today(), \"d MMMM yyyy\")"}}},
        {"editor.field_templates.groups.codes",
         u"Codes",
         {{"checkdigit(x, \"gs1\")", "checkdigit(\"400638133393\", \"gs1\")"}}},
        {"editor.field_templates.groups.position",
         u"Print position",
         {{"row()", "row()"},
          {"copy()", "copy() & \" of \" & copies()"},
          {"copies()", "copies()"},
          {"page()", "page() & \" / \" & pages()"},
          {"pages()", "pages()"},
          {"slot()", "slot()"}}},
        {"editor.field_templates.groups.counters",
         u"Counters",
         {{"serial()", "serial()"},
          {"serial(width=4)", "serial(width=4)"},
          {"serial(start=100, step=10)", "serial(start=100, step=10)"},
          {"serial(reset=\"page\")", "serial(reset=\"page\")"},
          {"serial(name=\"box\", continue=true)", "serial(name=\"box\", width=6)"}}},
        {"editor.field_templates.groups.conditions",
         u"Conditions",
         {{"if(x > 10, \"yes\", \"no\")", "if(12 > 10, \"bulk\", \"single\")"},
          {"x & \" \" & y", "\"Best\" & \" \" & \"before\""},
          {"x = y and not z", "3 > 2 and not false"}}},
    };
    return groups;
}

bool cursorInHole(const QString& text, int cursor)
{
    // Two states are carried along: whether a hole is open and, inside it, which quote character
    // opened the current string. A brace within a string does not count, so after {"} the cursor
    // is still in the hole.
    bool inHole = false;
    QChar quote;
    for (int i = 0; i < cursor && i < text.size(); ++i) {
        const QChar c = text[i];
        if (inHole) {
            if (!quote.isNull()) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'}') {
                inHole = false;
            }
        } else if (c == u'{' || c == u'}') {
            // A pair counts as doubled only when both braces lie before the cursor. With the
            // cursor between the two of "{{", the first one opens a hole. A single "}" outside a
            // hole changes nothing.
            if (i + 1 < text.size() && text[i + 1] == c && i + 1 < cursor)
                ++i; // a doubled brace is a brace
            else if (c == u'{')
                inHole = true;
        }
    }
    return inHole;
}

Insertion insertIntoTemplate(const QString& text, int cursor, const QString& snippet)
{
    // A cursor outside the text is moved to its nearest end, so the two halves below always add up
    // to the whole text. Inserting "price" into "a" at 1 gives "a{price}" with the cursor at 8;
    // into "{}" at 1 it gives "{price}" with the cursor at 6.
    cursor = std::clamp(cursor, 0, int(text.size()));
    const QString piece =
        cursorInHole(text, cursor) ? snippet : QStringLiteral("{") + snippet + QStringLiteral("}");
    return {text.left(cursor) + piece + text.mid(cursor), cursor + int(piece.size())};
}

std::optional<TemplateProblem> templateProblem(const QString& text, const QString& locale)
{
    const std::string utf8 = text.toStdString();
    if (!holdsFieldTemplate(utf8))
        return std::nullopt;
    const auto compiled = compileFieldTemplate(utf8);
    const auto& error = syntaxErrorOf(*compiled);
    if (!error)
        return std::nullopt;
    // The error's place counts characters; the widget counts UTF-16 units.
    int start = 0;
    // The error's place counts from 1, and a character outside the basic plane takes two units. In
    // an emoji followed by "{x", place 3 is reached after steps of 2 and 1, at index 3.
    for (int characters = 1; start < text.size() && characters < error->at; ++characters)
        start += text[start].isHighSurrogate() ? 2 : 1;
    if (error->at <= 0)
        start = 0;
    start = std::min(start, int(text.size()));
    // Underlined up to the end of its hole (or the text), at least one character.
    int end = int(text.indexOf(u'}', start));
    end = end < 0 ? int(text.size()) : end + 1;
    // An error at the very end has no character to underline, so the last one is taken. For "{a"
    // with the error at place 3, start goes from 2 back to 1, end is 2 and the length is 1.
    if (start >= text.size())
        start = std::max(0, int(text.size()) - 1);
    return TemplateProblem{start, std::max(1, end - start), fieldErrorMessage(*error, locale)};
}

QString exampleResult(const std::string& example, const QString& locale)
{
    // The braces make the bare expression a hole; without them it would be plain text.
    const auto compiled = compileFieldTemplate("{" + example + "}");
    const FieldJob job = makeFieldJob(QDateTime::currentDateTime(), locale);
    // A made-up position gives row(), copy(), page() and the like something to answer. The job's
    // time is the real one, so the results of today() and now() change between calls.
    LabelPosition position;
    position.row = 3;
    position.copy = 2;
    position.copies = 4;
    position.page = 1;
    position.pages = 2;
    position.slot = 7;
    position.index = 11;
    const FieldResult result = evaluateFieldTemplate(*compiled, {nullptr, &position, &job});
    // A failing example returns its error message in place of a result.
    if (result.error)
        return fieldErrorMessage(*result.error, locale);
    return QString::fromStdString(result.text);
}

} // namespace tagsmith
