/*
 * Runs edits on an EditorDocument and checks which Qt signals they emit and which values come out
 * for printing. Each test builds its own document from one plain design. In the first test a
 * SignalLog counts emissions and is emptied at each check, so an expectation covers just the calls
 * since the one before. Where a signal's argument matters, the test connects a lambda of its own.
 */
#include "editor/editor_document.h"

#include <gtest/gtest.h>

#include <map>

using namespace tagsmith;

namespace {

// Counts the document's signals by name.
struct SignalLog {
    std::map<std::string, int> counts;

    // The lambdas hold `this`, so a log must stay where it was built; a copy would not be counted
    // into.
    explicit SignalLog(EditorDocument& doc)
    {
        QObject::connect(&doc, &EditorDocument::templateChanged, [this] { ++counts["template"]; });
        QObject::connect(&doc, &EditorDocument::sheetChanged, [this] { ++counts["sheet"]; });
        QObject::connect(&doc, &EditorDocument::productsChanged, [this] { ++counts["products"]; });
        QObject::connect(&doc, &EditorDocument::selectionChanged, [this] { ++counts["selection"]; });
        QObject::connect(&doc, &EditorDocument::viewModeChanged, [this] { ++counts["view"]; });
        QObject::connect(&doc, &EditorDocument::historyChanged, [this] { ++counts["history"]; });
        QObject::connect(&doc, &EditorDocument::printChoicesChanged, [this] { ++counts["print"]; });
    }

    // Signals that did not fire have no entry, so comparing with an exact map also fails on an
    // unexpected signal.
    std::map<std::string, int> take() { return std::exchange(counts, {}); }
};

using Counts = std::map<std::string, int>;

Template plainDesign()
{
    return Template(Json{{"id", "plain"}, {"name", "Plain"}, {"width", 66.675}, {"height", 25.4}});
}

} // namespace

TEST(EditorDocument, EmitsOnlyWhatChanged)
{
    EditorDocument doc(makeEditorState(plainDesign()));
    SignalLog log(doc);

    doc.updateTemplate(Json{{"name", "Renamed"}}, EditStep::Change);
    EXPECT_EQ(log.take(), (Counts{{"template", 1}, {"history", 1}}));

    // Folding adds no undo step, hence no history signal; the width feeds the sheet grid, so that
    // is announced too.
    doc.updateTemplate(Json{{"width", 60}}, kFoldIntoLastStep);
    EXPECT_EQ(log.take(), (Counts{{"template", 1}, {"sheet", 1}}));

    doc.setProducts({ProductRow{Json{{"id", "r1"}}}});
    EXPECT_EQ(log.take(), (Counts{{"products", 1}, {"selection", 1}}));

    doc.setViewMode(ViewMode::Sheet);
    EXPECT_EQ(log.take(), (Counts{{"view", 1}}));

    doc.updateSpacing(Json{{"gapX", 0}});
    EXPECT_EQ(log.take(), (Counts{{"sheet", 1}}));

    // One undo takes back the name and the folded width together, and the width changes the sheet
    // again.
    doc.undo();
    EXPECT_EQ(log.take(), (Counts{{"template", 1}, {"sheet", 1}, {"history", 1}}));
    doc.undo(); // nothing left to undo
    EXPECT_EQ(log.take(), Counts{});

    // The second call sets the value already there and stays silent, so one signal is expected.
    doc.setStartSlot(5);
    doc.setStartSlot(5);
    EXPECT_EQ(log.take(), (Counts{{"print", 1}}));
}

TEST(EditorDocument, DerivedPrintValues)
{
    EditorDocument doc(makeEditorState(plainDesign()));
    // No rows on a 30-slot sheet: one full sheet of the design.
    EXPECT_EQ(doc.copiesPerRow(), 30);
    EXPECT_EQ(doc.printList().size(), 30u);
    // Thirty labels no longer fit on 30 slots once the first ones are skipped, so a second page is
    // needed.
    doc.setStartSlot(5);
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.printSettings(MarginMode::Computed).startSlot, 5);

    ProductList rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)}}});
    doc.setProducts(rows);
    EXPECT_EQ(doc.copiesPerRow(), 1);
    EXPECT_EQ(doc.pageCount(), 2);
    // 40 rows twice make 80 labels; two sheets hold 60, so a third is needed.
    doc.setPrintQuantity(2);
    EXPECT_EQ(doc.printList().size(), 80u);
    EXPECT_EQ(doc.pageCount(), 3);
}

TEST(EditorDocument, PrintOptionsAskForAnotherDesignFirst)
{
    EditorDocument doc(makeEditorState(plainDesign()));
    const Template other(Json{{"id", "other"}, {"width", 50}, {"height", 30}});
    std::vector<std::string> requested;
    // A lambda connected without a context object runs directly inside the emit, so the design has
    // switched before applyPrintOptions returns.
    QObject::connect(&doc, &EditorDocument::designRequested, [&](const QString& id) {
        requested.push_back(id.toStdString());
        doc.setTemplate(other, EditStep::Change);
    });

    PrintOptionsUpdate update;
    update.templateId = "other";
    update.printQuantity = 3;
    doc.applyPrintOptions(update);
    EXPECT_EQ(requested, std::vector<std::string>{"other"});
    EXPECT_EQ(doc.state().design().id(), "other");
    EXPECT_EQ(doc.printQuantity(), 3);

    // The current design's own id requests nothing.
    doc.applyPrintOptions(update);
    EXPECT_EQ(requested.size(), 1u);
}

TEST(EditorDocument, ApplyLabelSizeMakesOneRollLabel)
{
    EditorDocument doc(makeEditorState(plainDesign()));
    // Both fields are set so that the paper expected below can show the shape dropped and the fold
    // kept.
    doc.updatePaper(Json{{"shape", "round"}, {"foldable", true}});
    QString applied;
    QObject::connect(&doc, &EditorDocument::labelSizeApplied, [&](const QString& name) { applied = name; });

    doc.applyLabelSize("4 x 6 in Shipping", 101.6, 152.4);
    const auto& s = doc.state();
    EXPECT_EQ(applied, "4 x 6 in Shipping");
    EXPECT_DOUBLE_EQ(s.design().width(), 101.6);
    EXPECT_EQ(s.sheetLayout().paper.json.dump(),
              R"({"size":"Custom","width":101.6,"height":152.4,"foldable":true})");
    EXPECT_EQ(s.computedLayout().totalSlots, 1);
    EXPECT_DOUBLE_EQ(s.sheetLayout().spacing.marginTop(), 0);
    EXPECT_DOUBLE_EQ(s.sheetLayout().spacing.marginRight(), 3.968);
    EXPECT_TRUE(s.canUndo());

    applied.clear();
    // A zero width is turned down: no signal, and the design keeps its 101.6 mm.
    doc.applyLabelSize("broken", 0, 40);
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_DOUBLE_EQ(doc.state().design().width(), 101.6);
}
