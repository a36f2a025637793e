#pragma once

#include "i18n/message_text.h"

#include <QString>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tagsmith {

// Everything that can go wrong with a field template, each with its catalog key (under
// "editor.field_templates.errors") and its built-in English text.
enum class FieldErrorId {
    TooLong,
    TooComplex,
    TooDeep,
    UnclosedHole,
    LoneBrace,
    EmptyHole,
    Unexpected,
    ValueMissing,
    ParenMissing,
    BraceMissing,
    UnclosedQuote,
    UnclosedColumn,
    UnreadableCharacter,
    UnknownFunction,
    ArgumentCount,
    ArgumentRange,
    ArgumentsAtLeast,
    NamedArgument,
    UnknownArgument,
    ConstantArgument,
    NotANumber,
    EmptyInArithmetic,
    EmptyValue,
    DateAsNumber,
    DivisionByZero,
    NumberTooLarge,
    ResultTooLong,
    NotADate,
    DateOutOfRange,
    CannotCompare,
    NumberPattern,
    DatePattern,
    CurrencyCode,
    LanguageCode,
    WholeNumber,
    CheckDigitScheme,
    CheckDigitDigits,
    SerialReset,
    SerialNeedsName,
    CellFebruary29,
};

// One failure: which, the values its text names, and for a syntax error the character
// (counting from 1) where the template went wrong.
struct FieldError {
    FieldErrorId id = FieldErrorId::Unexpected;
    std::vector<std::pair<const char*, std::variant<std::string, double>>> args;
    int at = 0;

    FieldError& with(const char* name, std::string text);
    FieldError& with(const char* name, double number);
    friend bool operator==(const FieldError&, const FieldError&) = default;
};

FieldError fieldError(FieldErrorId id);

// The catalog key of a failure ("editor.field_templates.errors.not_a_number").
std::string fieldErrorKey(FieldErrorId id);
const char* fieldErrorEnglish(FieldErrorId id);

// The failure as a catalog text with its values.
MessageText fieldErrorText(const FieldError& error);

// The failure in words, in the language `locale` (the English text where the catalog has
// none).
QString fieldErrorMessage(const FieldError& error, const QString& locale);

} // namespace tagsmith
