/*
 * Pins how templates and their elements answer when the JSON behind them is partial. Objects are
 * built from literal JSON and read back through fingerprints or accessors, so field order, unknown
 * fields and fallback values can be checked without any shared state.
 */
#include "core/document_model.h"

#include <gtest/gtest.h>

using namespace tagsmith;

TEST(DocumentModel, MergeKeepsFieldOrderAndUnknownFields)
{
    const Template t(Json::parse(R"({"id":"a","name":"A","x-custom":{"k":1},"width":50,"height":30})"));
    const Template m = t.merged(Json{{"width", 70}, {"newField", true}});
    // The fingerprint is compared as text, so position counts: width goes from 50 to 70 in its old
    // place, while newField, which had none, lands at the end.
    EXPECT_EQ(m.fingerprint(),
              R"({"id":"a","name":"A","x-custom":{"k":1},"width":70,"height":30,"newField":true})");
    EXPECT_EQ(t.fingerprint(), R"({"id":"a","name":"A","x-custom":{"k":1},"width":50,"height":30})");
}

TEST(DocumentModel, SuggestedPaperBecomesSuggestedLayoutWithDefaults)
{
    const Template t(
        Json::parse(R"({"id":"a","suggestedPaper":{"size":"A4","width":210,"height":297,"marginTop":10}})"));
    const auto s = t.suggestedLayout();
    ASSERT_TRUE(s && s->paper && s->spacing);
    EXPECT_FALSE(s->layout);
    EXPECT_EQ(s->paper->size(), "A4");
    EXPECT_DOUBLE_EQ(s->spacing->marginTop(), 10);
    // The paper names only marginTop, so its 10 stays and the other sides and gaps take defaults.
    // Right and left differ by 0.001, which exposes a swap of the two.
    EXPECT_DOUBLE_EQ(s->spacing->marginRight(), 3.968);
    EXPECT_DOUBLE_EQ(s->spacing->marginBottom(), 12.7);
    EXPECT_DOUBLE_EQ(s->spacing->marginLeft(), 3.969);
    EXPECT_DOUBLE_EQ(s->spacing->gapX(), 3.969);
    EXPECT_DOUBLE_EQ(s->spacing->gapY(), 0);
}

TEST(DocumentModel, BoundTextFallsBackToStaticTextOnlyWhenEmptyOrMissing)
{
    const TemplateElement e{Json{{"id", "t"}, {"type", "text"}, {"field", "price"}, {"staticText", "n/a"}}};
    struct Case {
        Json row;
        std::string expected;
    };
    // Zero, as text or as a number, is a real price and must not bring in the static text.
    const Case cases[] = {
        {Json{{"id", "1"}, {"price", "0"}}, "0"},
        {Json{{"id", "1"}, {"price", 0}}, "0"},
        {Json{{"id", "1"}, {"price", 2.5}}, "2.5"},
        {Json{{"id", "1"}, {"price", ""}}, "n/a"},
        {Json{{"id", "1"}}, "n/a"},
    };
    for (const auto& c : cases) {
        const ProductRow row{c.row};
        EXPECT_EQ(elementTextValue(e, &row), c.expected) << c.row.dump();
    }
    EXPECT_EQ(elementTextValue(e, nullptr), "n/a");
}

TEST(DocumentModel, MissingSizeIsSixtyByForty)
{
    const Template t(Json{{"id", "x"}});
    EXPECT_DOUBLE_EQ(t.width(), 60);
    EXPECT_DOUBLE_EQ(t.height(), 40);
}
