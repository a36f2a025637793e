#pragma once

#include "fields/field_template.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// What the design tab's template tools offer and check: the "Insert field" and "Functions"
// menus and the syntax check of a text as it is typed. Positions are QString indices (UTF-16),
// as the text widgets count them.

// A column as a template names it: the plain name when it can stand alone ("price"), else in
// brackets ("[Retail Price]", "[and]", "[2024]"; a "]" in the name doubled).
std::string fieldReference(std::string_view column);

// One entry of the Functions menu: the text it inserts ("money(price, \"EUR\")") and an example
// that shows what the function gives ("money(4.5, \"EUR\")"), both in the template language.
struct FunctionEntry {
    std::string insert;
    std::string example;
};

struct FunctionGroup {
    const char* key;         // catalog key of the submenu's title
    const char16_t* english; // its built-in English text
    std::vector<FunctionEntry> entries;
};

// Every function, in groups: text, numbers, formatting, dates, codes, print position,
// counters, conditions.
const std::vector<FunctionGroup>& functionGroups();

// `snippet` put into `text` at `cursor`: inside a hole as it is, elsewhere in a hole of its own
// ("{price}"). Gives the new text and the cursor after the insertion.
struct Insertion {
    QString text;
    int cursor = 0;
};
Insertion insertIntoTemplate(const QString& text, int cursor, const QString& snippet);

// Whether `cursor` lies inside a hole of `text` (after an opening brace that is not closed yet).
bool cursorInHole(const QString& text, int cursor);

// A syntax error of the text as a template, where to underline it and what it says in
// `locale`; none for a sound template or a text without holes.
struct TemplateProblem {
    int start = 0; // QString index
    int length = 1;
    QString message;
};
std::optional<TemplateProblem> templateProblem(const QString& text, const QString& locale);

// What an example gives, for the Functions menu's tooltips ("4,50 €" in German).
QString exampleResult(const std::string& example, const QString& locale);

} // namespace tagsmith
