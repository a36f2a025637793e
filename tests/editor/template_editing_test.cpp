#include "editor/template_editing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tagsmith {
namespace {

TEST(TemplateEditing, ColumnsAreNamedPlainlyOrInBrackets)
{
    const std::pair<const char*, const char*> cases[] = {
        {"price", "price"},
        {"unit_price2", "unit_price2"},
        {"Retail Price", "[Retail Price]"},
        {"2024", "[2024]"},
        {"and", "[and]"},
        {"True", "[True]"},
        {"g:price", "[g:price]"},
        {"odd]name", "[odd]]name]"},
        {"Größe", "[Größe]"},
    };
    for (const auto& [column, reference] : cases) {
        EXPECT_EQ(fieldReference(column), reference) << column;
        // What the menu inserts reads the column back.
        const Json row{{column, "v"}};
        const ProductRow productRow(row);
        const auto filled = evaluateFieldTemplate(*compileFieldTemplate("{" + fieldReference(column) + "}"),
                                                  {&productRow, nullptr, nullptr});
        EXPECT_EQ(filled.text, "v") << column;
    }
}

TEST(TemplateEditing, InsertionsGetAHoleOfTheirOwnOutsideOne)
{
    struct Case {
        const char* text;
        int cursor;
        const char* inserted;
        int after;
    };
    const Case cases[] = {
        {"Price: ", 7, "Price: {price}", 14},
        {"{upper()}", 7, "{upper(price)}", 12},
        {"{{literal}} ", 12, "{{literal}} {price}", 19},
        {"{\"}\" & }", 7, "{\"}\" & price}", 12},
        {"a {b} c", 6, "a {b} {price}c", 13},
        {"", 5, "{price}", 7},
    };
    for (const auto& c : cases) {
        const Insertion result =
            insertIntoTemplate(QString::fromUtf8(c.text), c.cursor, QStringLiteral("price"));
        EXPECT_EQ(result.text, QString::fromUtf8(c.inserted)) << c.text;
        EXPECT_EQ(result.cursor, c.after) << c.text;
    }
}

TEST(TemplateEditing, AProblemIsPlacedWhereTheTextWentWrong)
{
    EXPECT_FALSE(templateProblem(QStringLiteral("Plain text }"), QStringLiteral("en")));
    EXPECT_FALSE(templateProblem(QStringLiteral("{name} {price}"), QStringLiteral("en")));
    const auto unclosed = templateProblem(QStringLiteral("Hello {name"), QStringLiteral("en"));
    ASSERT_TRUE(unclosed);
    EXPECT_EQ(unclosed->start, 6);
    EXPECT_EQ(unclosed->length, 5);
    EXPECT_EQ(unclosed->message, QStringLiteral("The hole opened at character 7 is never closed."));
    // Characters outside the basic plane take two places in the field.
    const auto wide = templateProblem(QStringLiteral("😀 {frob(1)} x"), QStringLiteral("de"));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->start, 4);
    EXPECT_EQ(wide->length, 8);
    EXPECT_EQ(wide->message, QStringLiteral("Es gibt keine Funktion „frob“."));
}

TEST(TemplateEditing, EveryFunctionIsInTheMenuWithAnExampleThatWorks)
{
    std::vector<std::string> offered;
    for (const auto& group : functionGroups()) {
        for (const auto& entry : group.entries) {
            const auto compiled = compileFieldTemplate("{" + entry.insert + "}");
            EXPECT_FALSE(syntaxErrorOf(*compiled)) << entry.insert;
            EXPECT_FALSE(syntaxErrorOf(*compileFieldTemplate("{" + entry.example + "}"))) << entry.example;
            const QString result = exampleResult(entry.example, QStringLiteral("en"));
            EXPECT_FALSE(result.isEmpty()) << entry.example;
            for (const auto& name : fieldFunctionNames())
                if (entry.insert.rfind(name + "(", 0) == 0 ||
                    entry.insert.find(" " + name + "(") != std::string::npos)
                    offered.push_back(name);
        }
    }
    for (const auto& name : fieldFunctionNames())
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
    EXPECT_EQ(exampleResult("money(4.5, \"EUR\")", QStringLiteral("de")), QStringLiteral("4,50\u00a0€"));
    EXPECT_EQ(exampleResult("round(2.675, 2)", QStringLiteral("en")), QStringLiteral("2.68"));
}

} // namespace
} // namespace tagsmith
