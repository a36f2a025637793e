/*
 * Turns a field template error into text a user can read. An error carries an id, named arguments
 * and a character position, but no wording. The table gives each id its catalog key and English
 * pattern, fieldErrorText joins these with the arguments, and fieldErrorMessage formats the whole
 * for a locale. The names given to with() must therefore match the placeholders in the pattern,
 * and those in any translation of it.
 */
#include "fields/field_errors.h"

#include "i18n/message_catalog.h"
#include "i18n/message_format.h"
#include "i18n/message_text.h"

#include <array>
#include <iterator>

namespace tagsmith {

namespace {

// One row of the table. `key` is just the last part of the catalog key; fieldErrorKey puts the
// common prefix before it.
struct ErrorText {
    FieldErrorId id;
    const char* key;
    const char* english; // an ICU message pattern
};

// Rows are found by id, so their order is free except for the first, which errorText falls back
// to. A new id needs a row here, or its error reads as that first one. {at} is filled from the
// error's position, the other placeholders from its arguments. Braces are syntax in these
// patterns, so a message that is to show one must quote it with apostrophes.
constexpr ErrorText kErrorTexts[] = {
    {FieldErrorId::TooLong, "too_long", "The template is longer than {max} characters."},
    {FieldErrorId::TooComplex, "too_complex",
     "The template has more than {max} parts; split it into several."},
    {FieldErrorId::TooDeep, "too_deep", "The template nests deeper than {max} levels."},
    {FieldErrorId::UnclosedHole, "unclosed_hole", "The hole opened at character {at} is never closed."},
    {FieldErrorId::LoneBrace, "lone_brace",
     "The closing brace at character {at} closes nothing; write two of them to print one."},
    {FieldErrorId::EmptyHole, "empty_hole", "The hole at character {at} is empty."},
    {FieldErrorId::Unexpected, "unexpected", "“{text}” at character {at} does not belong there."},
    {FieldErrorId::ValueMissing, "value_missing", "A value is missing at character {at}."},
    {FieldErrorId::ParenMissing, "paren_missing", "A closing parenthesis is missing at character {at}."},
    {FieldErrorId::BraceMissing, "brace_missing", "The hole needs its closing brace at character {at}."},
    {FieldErrorId::UnclosedQuote, "unclosed_quote", "The text in quotes at character {at} is not closed."},
    {FieldErrorId::UnclosedColumn, "unclosed_column",
     "The column name in brackets at character {at} is not closed."},
    {FieldErrorId::UnreadableCharacter, "unreadable_character", "Character {at} cannot be read."},
    {FieldErrorId::UnknownFunction, "unknown_function", "There is no function “{name}”."},
    {FieldErrorId::ArgumentCount, "argument_count",
     "{name}() takes {count, plural, one {# argument} other {# arguments}}."},
    {FieldErrorId::ArgumentRange, "argument_range", "{name}() takes {min} to {max} arguments."},
    {FieldErrorId::ArgumentsAtLeast, "arguments_at_least",
     "{name}() takes at least {min, plural, one {# argument} other {# arguments}}."},
    {FieldErrorId::NamedArgument, "named_argument", "Only serial() takes named arguments such as “{name}=”."},
    {FieldErrorId::UnknownArgument, "unknown_argument", "serial() has no argument “{name}”."},
    {FieldErrorId::ConstantArgument, "constant_argument",
     "serial() takes plain numbers, texts in quotes and true or false, not calculations."},
    {FieldErrorId::NotANumber, "not_a_number", "“{text}” is not a number."},
    {FieldErrorId::EmptyInArithmetic, "empty_in_arithmetic",
     "A value is empty; write default(x, 0) to count it as 0."},
    {FieldErrorId::EmptyValue, "empty_value", "A value is empty; default(x, …) gives one to use instead."},
    {FieldErrorId::DateAsNumber, "date_as_number", "The date {text} cannot be used as a number here."},
    {FieldErrorId::DivisionByZero, "division_by_zero", "Division by zero."},
    {FieldErrorId::NumberTooLarge, "number_too_large", "The number is too large."},
    {FieldErrorId::ResultTooLong, "result_too_long", "The result is longer than {max} characters."},
    {FieldErrorId::NotADate, "not_a_date", "“{text}” is not a date."},
    {FieldErrorId::DateOutOfRange, "date_out_of_range", "The date falls outside the years 1 to 9999."},
    {FieldErrorId::CannotCompare, "cannot_compare", "“{left}” and “{right}” cannot be compared."},
    {FieldErrorId::NumberPattern, "number_pattern", "“{pattern}” is not a number format."},
    {FieldErrorId::DatePattern, "date_pattern", "“{pattern}” is not a date format."},
    {FieldErrorId::CurrencyCode, "currency_code", "“{code}” is not a currency code such as EUR or USD."},
    {FieldErrorId::LanguageCode, "language_code", "“{code}” is not a language code such as en-US or de-DE."},
    {FieldErrorId::WholeNumber, "whole_number",
     "{name}() needs a whole number from {min} to {max}, not “{text}”."},
    {FieldErrorId::CheckDigitScheme, "check_digit_scheme",
     "checkdigit() knows the scheme “gs1”, not “{text}”."},
    {FieldErrorId::CheckDigitDigits, "check_digit_digits", "checkdigit() needs digits only, not “{text}”."},
    {FieldErrorId::SerialReset, "serial_reset", "serial() resets “never”, “row” or “page”, not “{text}”."},
    {FieldErrorId::SerialNeedsName, "serial_needs_name",
     "A continuing serial() needs a name, as in serial(name=\"box\", continue=true)."},
    {FieldErrorId::CellFebruary29, "cell_february_29",
     "The spreadsheet cell holds day 60, 29 February 1900, a day that did not exist."},
};

// The reference points into the static table, so the row and its texts stay valid as long as the
// program runs.
const ErrorText& errorText(FieldErrorId id)
{
    for (const auto& entry : kErrorTexts)
        if (entry.id == id)
            return entry;
    // Reached by an id that has no row: a wrong message, but never a null one.
    return kErrorTexts[0];
}

} // namespace

// Starts without arguments and at position 0, which fieldErrorText takes as no position.
FieldError fieldError(FieldErrorId id)
{
    return FieldError{id, {}, 0};
}

// Returns the same error so that calls can be chained, as in fieldError(id).with("min",
// 1).with("max", 9). On a temporary the reference ends with the full expression, so keep a copy of
// the error and not the reference.
FieldError& FieldError::with(const char* name, std::string text)
{
    args.emplace_back(name, std::move(text));
    return *this;
}

// The number is stored as a number, not as text, because a plural pattern chooses its form by it:
// a `count` of 1 gives "1 argument", 2 gives "2 arguments".
FieldError& FieldError::with(const char* name, double number)
{
    args.emplace_back(name, number);
    return *this;
}

// TooLong, for one, gives "editor.field_templates.errors.too_long".
std::string fieldErrorKey(FieldErrorId id)
{
    return std::string("editor.field_templates.errors.") + errorText(id).key;
}

const char* fieldErrorEnglish(FieldErrorId id)
{
    return errorText(id).english;
}

MessageText fieldErrorText(const FieldError& error)
{
    MessageText text{fieldErrorKey(error.id), fieldErrorEnglish(error.id), {}};
    // With no position `at` is left out altogether, so an error whose pattern has {at} needs its
    // position set before it gets here.
    if (error.at > 0)
        text.values.emplace(QStringLiteral("at"), error.at);
    for (const auto& [name, value] : error.args) {
        // Numbers are passed on as numbers for the plural forms. What is not a double must be the
        // string, as std::get throws on anything else. Texts may hold any UTF-8 from a template or
        // its data, while names are plain ASCII placeholders.
        if (const auto* number = std::get_if<double>(&value))
            text.values.emplace(QString::fromLatin1(name), *number);
        else
            text.values.emplace(QString::fromLatin1(name),
                                QString::fromStdString(std::get<std::string>(value)));
    }
    return text;
}

// The language comes in just here, so one stored error can be shown again in another locale.
QString fieldErrorMessage(const FieldError& error, const QString& locale)
{
    return formatMessageText(fieldErrorText(error), locale);
}

} // namespace tagsmith
