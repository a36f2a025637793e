/*
 * Times two pieces of work: applying template changes to an editor state with computing its
 * layout, and building a print list from rows. The helpers make the rows and the design before the
 * timed loops start, so their cost stays out of the results. In the drag benchmark each new state
 * is the input of the next update, so the passes build on one another.
 */
#include "editor/editor_state.h"
#include "layout/print_settings.h"

#include <benchmark/benchmark.h>

using namespace tagsmith;

namespace {

ProductList manyRows(int n)
{
    ProductList rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back(
            ProductRow{Json{{"id", "row-" + std::to_string(i)}, {"name", "Item"}, {"price", "9.99"}}});
    return rows;
}

Template designWithElements(int n)
{
    Json elements = Json::array();
    for (int i = 0; i < n; ++i)
        elements.push_back(Json{{"id", "text-" + std::to_string(i)},
                                {"type", "text"},
                                {"x", 0.1},
                                {"y", 0.1},
                                {"w", 0.5},
                                {"h", 0.2},
                                {"field", "name"},
                                {"style", {{"fontSize", 12}}}});
    return Template(
        Json{{"id", "d"}, {"name", "D"}, {"width", 66.675}, {"height", 25.4}, {"elements", elements}});
}

// One drag step of the canvas on a document with 6000 rows and a full history: the cost must
// not grow with the rows or the history.
void BM_DragStepWithRowsAndHistory(benchmark::State& state)
{
    EditorState s = makeEditorState(designWithElements(30), manyRows(static_cast<int>(state.range(0))));
    // Sixty separate steps are applied before the timing starts, so the drag meets a history that
    // is already there.
    for (int i = 0; i < 60; ++i)
        s = updateTemplate(s, Json{{"name", "step " + std::to_string(i)}}, EditStep::Change);
    double x = 0;
    for (auto _ : state) {
        x += 0.001;
        s = updateTemplate(s, Json{{"x-drag", x}}, kFoldIntoLastStep);
        // The layout is asked for in every pass, so its cost counts as part of the drag step.
        benchmark::DoNotOptimize(s.computedLayout());
    }
}
// The run without rows is the baseline: a clearly slower run with 6000 would mean that the step
// depends on the rows.
BENCHMARK(BM_DragStepWithRowsAndHistory)->Arg(0)->Arg(6000);

void BM_PrintListAtTheLabelLimit(benchmark::State& state)
{
    const ProductList rows = manyRows(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildPrintList(rows, copiesPerRow(1000, 5, 10, 3)));
}
BENCHMARK(BM_PrintListAtTheLabelLimit);

} // namespace

BENCHMARK_MAIN();
