#pragma once

// Number, currency and date formatting for field templates, through ICU. Formatters are
// made once per thread for each pattern and language and kept for the next label.

#include "fields/field_errors.h"
#include "fields/field_value.h"

#include <QString>

#include <string>
#include <string_view>
#include <variant>

namespace tagsmith {

using FormattedText = std::variant<std::string, FieldError>;

// fmt(x, "#,##0.00", "de-DE"): an ICU decimal pattern; halves round away from zero, as
// round() does.
FormattedText formatNumberPattern(double value, std::string_view pattern, std::string_view locale);
// money(x, "EUR", "de-DE"): the language's way of writing an amount in that currency.
FormattedText formatMoney(double value, std::string_view currency, std::string_view locale);
// fmt_date(d, "dd.MM.yyyy", "de-DE"): an ICU date pattern.
FormattedText formatDatePattern(const FieldValue& date, std::string_view pattern, std::string_view locale);
// date("31.01.2024", "dd.MM.yyyy"): a date, or a date-time when the pattern has a time.
std::variant<FieldValue, FieldError> parseDatePattern(std::string_view text, std::string_view pattern,
                                                      std::string_view locale);

// Whether ICU reads the text as a language tag ("de-DE", "en", "zh-TW", "de_DE").
bool isLanguageCode(std::string_view locale);

} // namespace tagsmith
