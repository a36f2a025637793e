// What fitting texts costs an export: 5000 labels on an Avery 5160 sheet with a product name
// and a description, once as plain texts and once shrinking to fit; with names of every
// length (some fit at their size, most shrink, some end in "…" at the minimum) and with short
// names only. The target: at most 25 % more time.
//   tagsmith_bench --benchmark_filter=ExportTextFit
#include "export/pdf_export.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "render/label_painter.h"

#include <benchmark/benchmark.h>

#include "gui_application.h"

using namespace tagsmith;

namespace {

Json textElement(const char* id, double y, double h, const std::string& field, double size, bool fitted)
{
    Json style{{"fontSize", size}, {"fontFamily", "Arial"}, {"textAlign", "center"}};
    if (fitted) {
        style["fit"] = "shrink";
        style["maxLines"] = 2;
        style["overflow"] = "ellipsis";
    }
    return {{"id", id},  {"type", "text"}, {"x", 0.04},      {"y", y},
            {"w", 0.92}, {"h", h},         {"field", field}, {"style", std::move(style)}};
}

Template benchDesign(bool fitted)
{
    return Template(
        Json{{"id", fitted ? "bench-fitted" : "bench-plain"},
             {"width", 66.675},
             {"height", 25.4},
             {"elements", Json::array({textElement("name", 0.05, 0.5, "name", 12, fitted),
                                       textElement("description", 0.6, 0.35, "description", 8, fitted)})},
             {"background", {{"color", "#ffffff"}}}});
}

// Names of every length, or only the short ones (which fit at their size).
ProductList benchRows(int count, bool shortNames)
{
    static const char* const names[] = {
        "Espresso Beans 500 g",
        "Organic whole milk, lactose free, 1 L",
        "Organic whole milk, lactose free, from grass fed cows, 1 L",
        "Extra virgin olive oil, cold pressed, first harvest, from the hills of Jaén, 750 ml bottle",
        "Dark Chocolate 85%",
        "Sourdough loaf with rye, spelt and sunflower seeds, baked this morning, 800 g",
        "Green Tea 20 bags",
        "Crème fraîche épaisse et onctueuse, pot de 200 g, lait de Normandie, à consommer rapidement après "
        "ouverture, conserver entre 2 et 6 degrés"};
    static const char* const descriptions[] = {"Keep cool and dry", "Best before: see the lid",
                                               "Contains milk. May contain traces of nuts, soy and gluten."};
    ProductList rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{
            {"id", "row-" + std::to_string(i)},
            {"name", std::string(names[shortNames ? (i % 2) * 4 : i % 8]) + " #" + std::to_string(i + 1)},
            {"description", std::string(descriptions[i % 3]) + " " + std::to_string(i)}}});
    return rows;
}

void BM_ExportTextFit(benchmark::State& state)
{
    bench::ensureGuiApplication();
    const bool fitted = state.range(0) != 0;
    const Template design = benchDesign(fitted);
    SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    PdfExportRequest request;
    request.products = benchRows(5000, state.range(1) != 0);
    request.options.customTemplate = design;
    request.options.paper =
        buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1, MarginMode::Computed);
    for (auto _ : state) {
        const auto pdf = generatePriceTagPDF(request);
        if (!pdf)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(pdf);
    }
    state.SetLabel(std::string(fitted ? "two texts shrinking to fit" : "the same texts plain") +
                   (state.range(1) ? ", short names" : ", names of every length"));
}

} // namespace

// Wall time, and the processor time of all the export's threads.
BENCHMARK(BM_ExportTextFit)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
