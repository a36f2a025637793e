/*
 * Checks that the limit on elements in a design holds at three levels: the notice worked out from
 * a design alone, the document that takes edits, and the session that opens designs. The designs
 * come from one builder and differ only in element count and id. The document reports a refusal
 * through a signal and the session through a returned error, so each test also checks that the
 * current design was left as it was.
 */
#include "editor/design_bounds.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// Ids run t0, t1 and so on, so a larger design holds the smaller one's elements plus new ones at
// the end.
Template designOf(std::size_t count, const std::string& id = "custom-big")
{
    Json elements = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back({{"id", "t" + std::to_string(i)},
                            {"type", "text"},
                            {"x", 0.1},
                            {"y", 0.1},
                            {"w", 0.1},
                            {"h", 0.1},
                            {"staticText", "T"}});
    return Template(Json{{"id", id}, {"name", "Big"}, {"width", 60}, {"height", 40}, {"elements", elements}});
}

} // namespace

TEST(DesignBounds, ADesignPastTheLimitIsRefusedWithItsSizeAndTheLimit)
{
    // The limit is inclusive: a design of exactly kMaxDesignElements gets no notice.
    EXPECT_FALSE(oversizedDesignNotice(designOf(kMaxDesignElements)));
    const auto notice = oversizedDesignNotice(designOf(5000));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->key, "editor.design_limits.too_large");
    EXPECT_EQ(notice->englishText(),
              "“Big” has 5000 elements: Tagsmith opens designs of at most 1000 elements.");
}

// Whatever adds elements goes through the document: a design at the limit takes no more, by
// either kind of edit, and says so; one past the limit (opened before) may still shrink.
TEST(DesignBounds, TheDocumentRefusesAnEditThatGrowsADesignPastTheLimit)
{
    EditorDocument document(makeEditorState(designOf(kMaxDesignElements)));
    int refused = 0;
    QObject::connect(&document, &EditorDocument::designFull, [&refused] { ++refused; });
    const Template oneMore = designOf(kMaxDesignElements + 1);
    document.editDesign(oneMore, EditStep::Paste);
    // This edit passes a patch holding just the elements, where editDesign takes a whole design.
    // The count of 2 below shows that both routes refuse.
    document.updateTemplate(Json{{"elements", oneMore.json().at("elements")}}, EditStep::Duplicate);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(document.state().design().elements().size(), kMaxDesignElements);
    EXPECT_FALSE(document.state().canUndo());

    document.editDesign(designOf(kMaxDesignElements - 1), EditStep::Delete);
    EXPECT_EQ(document.state().design().elements().size(), kMaxDesignElements - 1);

    // Going from 50 over to 10 over is accepted although the result is still past the limit: what
    // counts is that the edit does not add elements.
    EditorDocument past(makeEditorState(designOf(kMaxDesignElements + 50)));
    past.editDesign(designOf(kMaxDesignElements + 10), EditStep::Delete);
    EXPECT_EQ(past.state().design().elements().size(), kMaxDesignElements + 10);
}

// A design past the limit is not opened from My Templates or from a file: the current design
// stays, and a file says why.
TEST(DesignBounds, TheSessionDoesNotOpenADesignPastTheLimit)
{
    EditorDocument document(makeEditorState(designOf(3, "custom-small")));
    EditorSession session(document, nullptr);
    // The large design takes the builder's default id, custom-big, which is the one requested
    // next.
    session.setUserTemplates({designOf(3, "custom-small"), designOf(5000)});
    session.requestDesign("custom-big");
    EXPECT_EQ(document.state().design().id(), "custom-small");

    DesignFile file;
    file.design = designOf(5000);
    const Status opened = session.openDesignFile(QStringLiteral("/tmp/big.tagsmith"), file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().key, "editor.design_limits.too_large");
    EXPECT_EQ(opened.error().message,
              "“Big” has 5000 elements: Tagsmith opens designs of at most 1000 elements.");
    EXPECT_EQ(document.state().design().id(), "custom-small");
}
