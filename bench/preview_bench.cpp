// Time to draw one preview page: a Letter sheet of 30 Avery 5160 labels (two text fields
// and a Code 128 bound to sku) drawn by the sheet painter at the fit zoom of a 1440 x 900
// window, at device pixel ratios 1 and 2.

#include "export/sheet_page_painter.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "render/label_painter.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace tagsmith {
namespace {

Template benchDesign()
{
    auto text = [](const char* id, const char* field, double x, double y, double w, double h, int size) {
        return Json{{"id", id},
                    {"type", "text"},
                    {"x", x},
                    {"y", y},
                    {"w", w},
                    {"h", h},
                    {"field", field},
                    {"style", {{"fontSize", size}, {"fontWeight", "bold"}, {"fontFamily", "Arial"}}}};
    };
    Json elements = Json::array({text("name", "name", 0.04, 0.05, 0.92, 0.3, 10),
                                 text("price", "price", 0.66, 0.45, 0.3, 0.45, 12),
                                 {{"id", "sku"},
                                  {"type", "barcode"},
                                  {"x", 0.04},
                                  {"y", 0.4},
                                  {"w", 0.58},
                                  {"h", 0.55},
                                  {"field", "sku"},
                                  {"barcodeFormat", "code128"},
                                  {"style", {{"fontSize", 7}}}}});
    return Template(Json{{"id", "bench-preview"},
                         {"name", "bench"},
                         {"width", 66.675},
                         {"height", 25.4},
                         {"elements", elements}});
}

// Drawing text needs a Gui application; the benchmark program's main is shared, so the
// application is made on first use (offscreen unless a display is there).
void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tagsmith_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the program's static destructors crashes.
    static auto* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
}

ProductList benchRows(int count)
{
    ProductList rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)},
                                       {"name", "Organic Apples #" + std::to_string(i + 1)},
                                       {"sku", std::to_string(400000000000LL + i * 7)},
                                       {"price", "2.49"}}});
    return rows;
}

// The preview's fit zoom for a Letter sheet in the main area of a 1440 x 900 window (the
// sidebar, step bar and zoom bar take about 400 x 140 px of it).
double fitZoomIn1440x900(const SheetGeometry& geometry)
{
    const double width = 1440 - 400 - 20, height = 900 - 140 - 20;
    return std::min({width / (geometry.pageMm.width() * kScreenPointsPerMm),
                     height / (geometry.pageMm.height() * kScreenPointsPerMm), 1.0});
}

// One preview page: the sheet painter drawing 30 labels into the preview's image at fit zoom.
void BM_PreviewPage30Labels(benchmark::State& state)
{
    ensureGuiApplication();
    registerLabelFonts();
    const Template design = benchDesign();
    const ProductList rows = benchRows(30);
    const SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    const PrintSettings settings =
        buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1, MarginMode::Computed);
    const SheetPageContent content = makeSheetPageContent(design, rows, settings, CutLineStyle::Corner);
    const double zoom = fitZoomIn1440x900(content.geometry);
    const double dpr = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const QImage page = renderSheetPageImage(content, 0, zoom * kScreenPointsPerMm, dpr);
        benchmark::DoNotOptimize(page.constBits());
    }
    state.counters["labels/s"] =
        benchmark::Counter(30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewPage30Labels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tagsmith
