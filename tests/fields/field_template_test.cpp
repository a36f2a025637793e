/*
 * Compiles label texts with holes in braces, fills them from a product row and compares what comes
 * out. Most tests are tables of template and expected text that go through one helper, which turns
 * an error into text beginning with "! ", so results and messages are checked alike. A template
 * with a syntax error still compiles to an object, and its error appears when it is evaluated or
 * asked for. The clock stands at 1 March 2025, 09:30, unless a test passes its own job. Later
 * tests also read the compiled form itself and push templates against the size limits.
 */
#include "core/typed_cells.h"
#include "fields/field_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagsmith {
namespace {

// "text" for a result, "! message" for an error.
std::string run(std::string_view text, const Json& row = Json::object(),
                const LabelPosition* position = nullptr, const FieldJob* job = nullptr)
{
    const auto compiled = compileFieldTemplate(text);
    // A named variable because evaluation is given its address; it has to live until the result is
    // there.
    const ProductRow productRow(row);
    // One job shared by all calls, with a fixed time, so that today() + 30 is 2025-03-31 on
    // whatever day the tests run.
    static const FieldJob frozen = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime(9, 30)));
    const FieldResult result = evaluateFieldTemplate(*compiled, {&productRow, position, job ? job : &frozen});
    // The language is fixed, so the expected messages do not depend on the machine's settings.
    if (result.error)
        return "! " + fieldErrorMessage(*result.error, QStringLiteral("en")).toStdString();
    return result.text;
}

struct Case {
    const char* text;
    const char* expected;
};

// A case that fails does not stop the ones after it, and the failure names its template. No
// position is passed, so these cases see a single first label.
void expectAll(const std::vector<Case>& cases, const Json& row = Json::object())
{
    for (const auto& c : cases)
        EXPECT_EQ(run(c.text, row), c.expected) << c.text;
}

TEST(FieldTemplate, TheCasesUsersAskFor)
{
    // 2.675 is held in binary as slightly less, yet rounds to 2.68, because the decimal digits as
    // written decide. A month added to 31 January lands on the last day of February, and join()
    // leaves out the empty street together with its comma.
    expectAll(
        {
            {"{name} – {money(price, \"EUR\", \"de-DE\")}", "Milk – 4,50\u00a0€"},
            {"{fmt(1234.5, \"#,##0.00\", \"en-US\")}", "1,234.50"},
            {"{round(2.675, 2)}", "2.68"},
            {"{fmt_date(add_months(date(\"2024-01-31\"), 1), \"dd.MM.yyyy\")}", "29.02.2024"},
            {"{fmt_date(today() + 30, \"yyyy-MM-dd\")}", "2025-03-31"},
            {"{join(\", \", street, city)}", "Springfield"},
            {"{city}, {state} {zip}", "Springfield, IL 62701"},
            {"{1/4}", "0.25"},
        },
        Json{{"name", "Milk"},
             {"price", "4.5"},
             {"street", ""},
             {"city", "Springfield"},
             {"state", "IL"},
             {"zip", "62701"}});
}

TEST(FieldTemplate, LiteralTextAndBraces)
{
    // Doubled braces print one, and a brace inside quotes does not close the hole. In a bracketed
    // column name ]] stands for one bracket. Quotes are not doubled that way: 'it' ends at
    // character 5, so the next quote, at character 6, is out of place. A column the row does not
    // have gives empty text, not an error.
    expectAll(
        {
            {"plain text", "plain text"},
            {"{{name}}", "{name}"},
            {"a }} b {{", "a } b {"},
            {"{\"}\"}", "}"},
            {"{'it''s'}", "! “'s'” at character 6 does not belong there."},
            {"{\"say \\\"hi\\\"\"}", "say \"hi\""},
            {"{[Retail Price]}", "9.99"},
            {"{[odd]]name]}", "x"},
            {"{Größe}", "XL"},
            {"{missing}", ""},
            {"[{name}]", "[Milk]"},
        },
        Json{{"name", "Milk"}, {"Retail Price", "9.99"}, {"odd]name", "x"}, {"Größe", "XL"}});
}

TEST(FieldTemplate, TextFunctions)
{
    // Lengths and places count characters from 1, not bytes: grün has 4 characters in 5 bytes of
    // UTF-8, and mid(name, 2, 2) is rü. pad() fills on the left and never shortens, and join()
    // skips texts made of spaces as well as empty ones.
    expectAll(
        {
            {"{upper(name)} {lower(\"ÄB\")}", "GRÜN äb"},
            {"[{trim(\"  a b  \")}]", "[a b]"},
            {"{left(name, 2)}|{right(name, 2)}|{mid(name, 2, 2)}|{len(name)}", "gr|ün|rü|4"},
            {"{mid(name, 9, 2)}|{left(name, 0)}", "|"},
            {"{replace(\"a-b-c\", \"-\", \"/\")}", "a/b/c"},
            {"{replace(\"abc\", \"\", \"x\")}", "abc"},
            {"{pad(7, 3, \"0\")}|{pad(\"abcd\", 3, \"0\")}|{pad(\"a\", 3)}", "007|abcd|  a"},
            {"{default(nothing, \"n/a\")}|{default(name, \"n/a\")}", "n/a|grün"},
            {"{join(\" \", \"a\", \"\", \"  \", nothing, \"b\")}", "a b"},
            {"{\"a\" & 1 & true & nothing}", "a1true"},
            {"{left(name, -1)}", "! left() needs a whole number from 0 to 2147483647, not “-1”."},
        },
        Json{{"name", "grün"}});
}

TEST(FieldTemplate, Numbers)
{
    // Halves round away from zero, so -2.5 becomes -3, and negative places round to the left of
    // the point: 1250 at -2 is 1300. A sum is printed with all its digits, as 0.1 + 0.2 shows.
    // Empty values print as nothing but are refused in arithmetic, and "1,299" is refused because
    // its comma could be a decimal or a thousands sign.
    expectAll(
        {
            {"{price * 2}", "9"},
            {"{price + 0.1}", "4.6"},
            {"{-price}|{abs(-3)}|{floor(2.7)}|{ceil(2.1)}", "-4.5|3|2|3"},
            {"{round(2.5)}|{round(-2.5)}|{round(1.005, 2)}|{round(1250, -2)}", "3|-3|1.01|1300"},
            {"{round(0.0004, 3)}|{round(9.995, 2)}|{round(99.5)}", "0|10|100"},
            {"{min(3, 1, 2)}|{max(3, \"7\", 2)}", "1|7"},
            {"{num(\" 12.50 \")}", "12.5"},
            {"{2 + 3 * 4 - 1}|{(2 + 3) * 4}|{10 / 4 / 5}", "13|20|0.5"},
            {"{1e21}|{0.1 + 0.2}", "1e+21|0.30000000000000004"},
            {"{num(\"1,299\")}", "! “1,299” is not a number."},
            {"{nothing + 1}", "! A value is empty; write default(x, 0) to count it as 0."},
            {"{default(nothing, 0) + 1}", "1"},
            {"{1 / 0}", "! Division by zero."},
            {"{1e308 * 10}", "! The number is too large."},
            {"{fmt(1234.5, \"#,##0.00\", \"de-DE\")}|{fmt(0.125, \"0.00\")}|{fmt(2.675, \"0.00\")}",
             "1.234,50|0.13|2.68"},
            {"{fmt(0.5, \"0%\")}", "50%"},
            {"{money(1299.5, \"USD\", \"en-US\")}|{money(4.5, \"jpy\", \"ja-JP\")}", "$1,299.50|￥5"},
            {"{money(1, \"EURO\")}", "! “EURO” is not a currency code such as EUR or USD."},
            {"{fmt(1, \"0.00\", \"not a language\")}",
             "! “not a language” is not a language code such as en-US or de-DE."},
        },
        Json{{"price", "4.5"}});
}

TEST(FieldTemplate, ConditionsAndComparisons)
{
    // Two texts compare as text, so "007" and "7" differ; with a number on one side both are read
    // as numbers, with a date both as dates. If that cannot be done, = is false while < is an
    // error. An if() without a third argument gives empty text.
    expectAll(
        {
            {"{if(qty > 10, \"bulk\", \"single\")}", "bulk"},
            {"{if(qty = 12, \"twelve\")}|{if(qty < 3, \"few\")}", "twelve|"},
            {"{if(flag, \"yes\", \"no\")}|{if(off, \"yes\", \"no\")}|{if(nothing, \"yes\", \"no\")}",
             "yes|no|no"},
            {"{not flag}|{flag and off}|{flag or off}|{not (qty > 1 and off)}", "false|false|true|true"},
            {"{\"007\" = \"7\"}|{7 = \"007\"}|{\"b\" > \"a\"}|{nothing = \"\"}", "false|true|true|true"},
            {"{today() = date(\"2025-03-01\")}|{date(\"2025-01-01\") < today()}", "true|true"},
            {"{today() > \"2025-02-28\"}", "true"},
            {"{1 < \"abc\"}", "! “1” and “abc” cannot be compared."},
            {"{1 = \"abc\"}", "false"},
            // Only the branch taken is worked out.
            {"{if(true, \"ok\", 1 / 0)}|{default(\"x\", 1 / 0)}|{false and 1 / 0}", "ok|x|false"},
        },
        Json{{"qty", 12}, {"flag", "true"}, {"off", "false"}});
}

TEST(FieldTemplate, Dates)
{
    // Months that are too short take their last day, so 31 March minus one month is 29 February
    // 2024. Subtracting two dates gives days. Spreadsheet days count from 1 January 1900 as 1, and
    // since day 60 never existed, 59 is 28 February and 61 is 1 March. A fraction is the time of
    // day, .5 being noon.
    expectAll({
        {"{date(\"2024-02-29\")}|{date(\"2024-02-29T08:05\")}", "2024-02-29|2024-02-29T08:05:00"},
        {"{date(\"31.01.2024\", \"dd.MM.yyyy\")}", "2024-01-31"},
        {"{date(\"31. Januar 2024\", \"d. MMMM yyyy\", \"de\")}", "2024-01-31"},
        {"{add_days(\"2024-12-31\", 1)}|{date(\"2024-03-01\") - 1}", "2025-01-01|2024-02-29"},
        {"{add_months(\"2024-03-31\", -1)}|{add_months(\"2023-01-31\", 13)}", "2024-02-29|2024-02-29"},
        {"{date(\"2024-03-01\") - date(\"2024-02-01\")}", "29"},
        {"{today()}|{now()}", "2025-03-01|2025-03-01T09:30:00"},
        {"{fmt_date(now(), \"HH:mm\")}|{fmt_date(\"2024-05-01\", \"EEEE d MMMM\", \"fr-FR\")}",
         "09:30|mercredi 1 mai"},
        {"{fmt_date(date(\"1000-03-01\"), \"yyyy-MM-dd\")}", "1000-03-01"},
        {"{excel_date(1)}|{excel_date(59)}|{excel_date(61)}|{excel_date(45292)}|{excel_date(45292.5)}",
         "1900-01-01|1900-02-28|1900-03-01|2024-01-01|2024-01-01T12:00:00"},
        {"{excel_date(60)}",
         "! The spreadsheet cell holds day 60, 29 February 1900, a day that did not exist."},
        {"{date(\"2023-02-29\")}", "! “2023-02-29” is not a date."},
        {"{date(\"2024-13-01\", \"yyyy-MM-dd\")}", "! “2024-13-01” is not a date."},
        {"{add_days(\"9999-12-31\", 1)}", "! The date falls outside the years 1 to 9999."},
        {"{today() * 2}", "! The date 2025-03-01 cannot be used as a number here."},
        {"{fmt_date(nothing, \"yyyy\")}", "! A value is empty; default(x, …) gives one to use instead."},
    });
}

TEST(FieldTemplate, CodesAndPosition)
{
    // The values all differ, so a function that returned its neighbour's field would be caught.
    LabelPosition position;
    position.row = 3;
    position.copy = 2;
    position.copies = 4;
    position.page = 5;
    position.pages = 9;
    position.slot = 7;
    EXPECT_EQ(run("{row()} {copy()}/{copies()} p{page()} of {pages()} s{slot()}", {}, &position),
              "3 2/4 p5 of 9 s7");
    // Without a position each of these counts as 1, which is what a label shown on its own needs.
    EXPECT_EQ(run("{row()} {copy()} of {copies()}"), "1 1 of 1");
    // Digits are weighted 3, 1, 3 and so on from the right: the sum is 89, and 1 is missing to the
    // next ten. Starting from the right makes it work for any length, such as the 13 digits of the
    // next case, whose sum is 47.
    EXPECT_EQ(run("{checkdigit(\"400638133393\", \"gs1\")}"), "1");
    EXPECT_EQ(run("{checkdigit(\"0950110153000\", \"GS1\")}"), "3");
    // The code is text and & joins text, so the digit is appended and not added.
    EXPECT_EQ(run("{code & checkdigit(code, \"gs1\")}", Json{{"code", "629104150021"}}), "6291041500213");
    EXPECT_EQ(run("{checkdigit(\"12a\", \"gs1\")}"), "! checkdigit() needs digits only, not “12a”.");
    EXPECT_EQ(run("{checkdigit(\"12\", \"luhn\")}"), "! checkdigit() knows the scheme “gs1”, not “luhn”.");
}

TEST(FieldTemplate, RowValuesOfEveryKind)
{
    // Rows typed by hand hold numbers and booleans; a spreadsheet cell keeps its shown text
    // and its typed value beside it.
    Json row{{"n", 2.5}, {"b", true}, {"zip", "02134"}, {"day", "01/31/2024"}, {"stale", "edited"}};
    // Calculations use the typed 2134, while printing and len() use the shown text with its
    // leading zero: {zip + 1} is 2135 and {len(zip)} is 5.
    row[typedCellKey("zip")] = encodeTypedCell({TypedCell::Kind::Number, 2134, 0, {}, "02134"});
    // The cell prints as the sheet showed it, but a date worked out from it, such as day + 1, is
    // printed in the year-month-day form.
    row[typedCellKey("day")] =
        encodeTypedCell({TypedCell::Kind::Date, 0, daysFromCivil(2024, 1, 31), {}, "01/31/2024"});
    // The shown text kept with the typed value, "as imported", no longer matches the column, which
    // now says "edited". The typed 7 is therefore ignored.
    row[typedCellKey("stale")] = encodeTypedCell({TypedCell::Kind::Number, 7, 0, {}, "as imported"});
    expectAll(
        {
            {"{n * 2}|{b}|{if(b, 1, 0)}", "5|true|1"},
            {"{zip}|{zip + 1}|{num(zip)}|{len(zip)}", "02134|2135|2134|5"},
            {"{day}|{fmt_date(day, \"yyyy-MM-dd\")}|{day + 1}|{date(day)}",
             "01/31/2024|2024-01-31|2024-02-01|2024-01-31"},
            {"{stale}", "edited"},
        },
        row);
}

TEST(FieldTemplate, Counters)
{
    LabelPosition position;
    // Counted from 0, so this is the twelfth label of the job and the third on its page, while
    // copy counts from 1.
    position.index = 11;
    position.indexOnPage = 2;
    position.copy = 3;
    expectAll({{"{serial()}", "1"}});
    const auto at = [&](const char* text, const FieldJob* job = nullptr) {
        return run(text, {}, &position, job);
    };
    EXPECT_EQ(at("{serial(width=4)}"), "0012");
    // The value is start + step * index, here 100 + 10 * 11.
    EXPECT_EQ(at("{serial(100, 10)}"), "210");
    // With every=5 the counter moves on after five labels: 11 / 5 is 2 whole groups, and 1 + 2 is
    // 3.
    EXPECT_EQ(at("{serial(start=1, every=5)}"), "3");
    // A reset per page counts by indexOnPage and one per row by copy; both name a third label
    // here.
    EXPECT_EQ(at("{serial(reset=\"page\")}|{serial(reset=\"row\")}"), "3|3");
    // The width counts digits, and the minus sign comes on top of it.
    EXPECT_EQ(at("{serial(step=-1, start=0, width=3)}"), "-011");
    // The zeros belong to the counter's printed form; in a calculation it is the plain number 12.
    EXPECT_EQ(at("{serial(width=4) & \"-\" & (serial() * 2)}"), "0012-24");
    FieldJob job = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // The last number the counter gave in earlier jobs. With continue=true the twelfth label gets
    // 41 + 12 = 53; a name not in the map starts afresh, and a name without continue ignores the
    // map.
    job.counterLast["box"] = 41;
    EXPECT_EQ(at("{serial(name=\"box\", continue=true)}", &job), "53");
    EXPECT_EQ(at("{serial(name=\"other\", continue=true)}", &job), "12");
    EXPECT_EQ(at("{serial(name=\"box\")}", &job), "12");
    // Given by place, the arguments are start, step, width, every, reset, name and continue.
    const auto compiled =
        compileFieldTemplate("{serial(1, 1, 0, 1, \"page\", \"a\", true)} {serial(width=2)}");
    ASSERT_FALSE(syntaxErrorOf(*compiled));
    // Asserted because the two entries are read by index below.
    ASSERT_EQ(countersOf(*compiled).size(), 2u);
    EXPECT_EQ(countersOf(*compiled)[0].reset, CounterSpec::Reset::Page);
    EXPECT_TRUE(countersOf(*compiled)[0].continues);
    EXPECT_EQ(countersOf(*compiled)[1].width, 2);
    EXPECT_TRUE(usesPrintPosition(*compiled));
    EXPECT_FALSE(usesPrintPosition(*compileFieldTemplate("{upper(name)}")));
    EXPECT_TRUE(usesTime(*compileFieldTemplate("{today()}")));
}

TEST(FieldTemplate, SyntaxErrorsSayWhatAndWhere)
{
    // Characters are counted from 1 over the whole template, braces included, and the place given
    // is where reading got stuck: for {1 +} that is the closing brace at 5. serial() takes plain
    // values alone, so countersOf() can describe a counter with no row at hand.
    expectAll({
        {"{name", "! The hole opened at character 1 is never closed."},
        {"ab}", "! The closing brace at character 3 closes nothing; write two of them to print one."},
        {"x {}", "! The hole at character 3 is empty."},
        {"{a b}", "! “b” at character 4 does not belong there."},
        {"{1 +}", "! A value is missing at character 5."},
        {"{upper(a}", "! A closing parenthesis is missing at character 9."},
        {"{\"abc}", "! The text in quotes at character 2 is not closed."},
        {"{[abc}", "! The column name in brackets at character 2 is not closed."},
        {"{frobnicate(1)}", "! There is no function “frobnicate”."},
        {"{upper()}", "! upper() takes 1 argument."},
        {"{mid(\"a\")}", "! mid() takes 3 arguments."},
        {"{round()}", "! round() takes 1 to 2 arguments."},
        {"{join(\",\")}", "! join() takes at least 2 arguments."},
        {"{fmt(x, pattern=\"0\")}", "! Only serial() takes named arguments such as “pattern=”."},
        {"{serial(size=3)}", "! serial() has no argument “size”."},
        {"{serial(start=row())}",
         "! serial() takes plain numbers, texts in quotes and true or false, not calculations."},
        {"{serial(reset=\"week\")}", "! serial() resets “never”, “row” or “page”, not “week”."},
        {"{serial(every=0)}", "! serial() needs a whole number from 1 to 1000000000, not “0”."},
        {"{serial(continue=true)}",
         "! A continuing serial() needs a name, as in serial(name=\"box\", continue=true)."},
        {"{fmt(1, \"0.0.0\")}", "! “0.0.0” is not a number format."},
        {"{a ! b}", "! “!” at character 4 does not belong there."},
    });
    // The byte FF cannot occur in UTF-8. It must end in an error with a place, not in a garbled
    // column name.
    EXPECT_EQ(run(std::string("{a\xff}")), "! Character 3 cannot be read.");
}

TEST(FieldTemplate, LimitsGiveClearErrorsNotCrashes)
{
    EXPECT_EQ(run(std::string(5000, 'a')), "! The template is longer than 4096 characters.");
    // The limit itself is still allowed; one character more is not.
    EXPECT_EQ(run(std::string(4096, 'a')), std::string(4096, 'a'));
    // About 2000 characters, well under the length limit, so that it is the nesting that gets
    // refused. Parentheses, calls and signs each have a case because each of them opens a level of
    // its own.
    std::string deep = "{" + std::string(1000, '(') + "1" + std::string(1000, ')') + "}";
    EXPECT_EQ(run(deep), "! The template nests deeper than 32 levels.");
    std::string calls;
    for (int i = 0; i < 300; ++i)
        calls += "upper(";
    EXPECT_EQ(run("{" + calls + "1" + std::string(300, ')') + "}"),
              "! The template nests deeper than 32 levels.");
    EXPECT_EQ(run("{" + std::string(1000, '-') + "1}"), "! The template nests deeper than 32 levels.");
    // The deepest nesting of parentheses that still works: 31 pairs and the value inside them.
    EXPECT_EQ(run("{" + std::string(31, '(') + "1" + std::string(31, ')') + "}"), "1");
    // A long flat sum does not nest, so the number of parts is what stops it, at roughly 1200
    // characters.
    std::string sum = "{1";
    for (int i = 0; i < 600; ++i)
        sum += "+1";
    EXPECT_EQ(run(sum + "}"), "! The template has more than 512 parts; split it into several.");
    EXPECT_EQ(run("{pad(\"x\", 10000, \"ab\")}").size(), 10000u);
    EXPECT_EQ(run("{pad(\"x\", 10001)}"), "! pad() needs a whole number from 0 to 10000, not “10001”.");
    // Either half fits, but together they make 12000 characters. The limit has to hold for text
    // joined inside one hole and, in the next case, for text gathered over several holes.
    EXPECT_EQ(run("{pad(\"\", 6000, \"a\") & pad(\"\", 6000, \"b\")}"),
              "! The result is longer than 10000 characters.");
    EXPECT_EQ(run("{pad(\"\", 6000, \"a\")}{pad(\"\", 6000, \"b\")}"),
              "! The result is longer than 10000 characters.");
    // Carried out in full, this would make 5000 * 9000 = 45 million characters from a short
    // template.
    EXPECT_EQ(run("{replace(x, \"a\", pad(\"\", 9000, \"b\"))}", Json{{"x", std::string(5000, 'a')}}),
              "! The result is longer than 10000 characters.");
}

TEST(FieldTemplate, NowOption)
{
    // A day without a time means its midnight.
    EXPECT_EQ(parseNowOption("2025-03-01")->toString(Qt::ISODate), QStringLiteral("2025-03-01T00:00:00"));
    EXPECT_EQ(parseNowOption("2025-03-01T14:30")->time(), QTime(14, 30));
    // 2025 has no 30 February; such a day is refused and not moved into March.
    EXPECT_FALSE(parseNowOption("2025-02-30"));
    EXPECT_FALSE(parseNowOption("yesterday"));
    const FieldJob job = makeFieldJob(*parseNowOption("2025-03-01T14:30:15"));
    EXPECT_EQ(run("{now()}", {}, nullptr, &job), "2025-03-01T14:30:15");
}

TEST(FieldTemplate, FunctionNamesForTheMenu)
{
    const auto names = fieldFunctionNames();
    // Changes with every function added to or taken from the language.
    EXPECT_EQ(names.size(), 36u);
    for (const char* name : {"if", "default", "serial", "money", "fmt_date", "checkdigit", "slot"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace
} // namespace tagsmith

namespace tagsmith {
namespace {

TEST(FieldTemplate, ErrorsAreToldInTheInterfaceLanguage)
{
    // The empty context has no row, position or job, which is enough for a template that asks for
    // none of them.
    const auto error = evaluateFieldTemplate(*compileFieldTemplate("{num(\"abc\")}"), {}).error;
    ASSERT_TRUE(error);
    EXPECT_EQ(fieldErrorMessage(*error, QStringLiteral("de")), QStringLiteral("„abc“ ist keine Zahl."));
    // A wrong number of arguments is known after compiling, so no evaluation is needed to get this
    // error.
    const auto count = syntaxErrorOf(*compileFieldTemplate("{mid(1)}"));
    ASSERT_TRUE(count);
    // Russian has its own plural form for 2 to 4, so the message must choose the word by the
    // number.
    EXPECT_EQ(fieldErrorMessage(*count, QStringLiteral("ru")),
              QStringLiteral("mid() принимает 3 аргумента."));
    // A language without translations falls back to English.
    EXPECT_EQ(fieldErrorMessage(*count, QStringLiteral("xx")), QStringLiteral("mid() takes 3 arguments."));
}

} // namespace
} // namespace tagsmith

#include "test_support.h"

#include <QDir>
#include <QFile>

namespace tagsmith {
namespace {

// Inputs the fuzz target once stopped on; a sanitized run (scripts/test --sanitize) fails on
// any of them coming back. Each is read as the fuzz target reads it: the template up to a NUL.
TEST(FieldTemplate, FuzzFindingsParseAndFillWithoutHarm)
{
    // The inputs are found by name, so a new one needs just a file called field-something in this
    // folder.
    const QDir folder(test::fixturePath(QStringLiteral("fuzz")));
    const QStringList files = folder.entryList({QStringLiteral("field-*")}, QDir::Files);
    // Without this a missing or empty folder would let the test pass with nothing read.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // indexOf() gives -1 when there is no NUL, and then the whole file is the template.
        const std::string text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')).toStdString();
        const auto result = evaluateFieldTemplate(*compileFieldTemplate(text), {});
        // What an input prints is not compared: it may give an error or a text within the limit,
        // as long as it comes back at all.
        EXPECT_TRUE(result.error || characterCount(result.text) <= std::size_t(kMaxResultCharacters));
    }
    EXPECT_EQ(run("{" + std::string(2000, '-') + "1}"), "! The template nests deeper than 32 levels.");
    std::string nots;
    // Each not opens a level, as a minus sign does. The whole template has 4006 characters, just
    // under the 4096 allowed, so it is refused for its depth and not its length.
    for (int i = 0; i < 1000; ++i)
        nots += "not ";
    EXPECT_EQ(run("{" + nots + "true}"), "! The template nests deeper than 32 levels.");
}

} // namespace
} // namespace tagsmith
