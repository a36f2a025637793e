// Time to draw one preview page: a Letter sheet of 30 Avery 5160 labels (two text fields
// and a Code 128 bound to sku) drawn by the label painter into a screen-sized QImage.

#include "export/cut_lines.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "render/label_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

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

void BM_PreviewPage30Labels(benchmark::State& state)
{
    ensureGuiApplication();
    const Template design = benchDesign();
    ProductList rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(ProductRow{Json{{"id", std::to_string(i)},
                                       {"name", "Organic Apples #" + std::to_string(i + 1)},
                                       {"sku", std::to_string(400000000000LL + i * 7)},
                                       {"price", "2.49"}}});
    const SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    const PrintSettings settings =
        buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1, MarginMode::Computed);
    registerLabelFonts();
    LabelPaintOptions options;
    options.paper = sheet.paper;

    // A 1920 x 1080 screen with the sheet fitted to its height, as the preview shows it.
    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const double pxPerMm = 1040.0 / settings.height;
    for (auto _ : state) {
        screen.fill(QColor(0xe5, 0xe7, 0xeb));
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(20, 20);
        painter.scale(pxPerMm, pxPerMm);
        painter.fillRect(QRectF(0, 0, settings.width, settings.height), Qt::white);
        const QTransform page = painter.transform();
        for (int i = 0; i < 30; ++i) {
            const double x = settings.marginLeft + (i % 3) * (settings.tagWidth + settings.gapX);
            const double y = settings.marginTop + (i / 3) * (settings.tagHeight + settings.gapY);
            painter.setTransform(page);
            drawCutLines(painter, QRectF(x, y, settings.tagWidth, settings.tagHeight), CutLineStyle::Corner,
                         false);
            painter.setTransform(QTransform::fromTranslate(x, y) * page);
            paintLabel(painter, design, rows[static_cast<size_t>(i)], options);
        }
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["labels/s"] =
        benchmark::Counter(30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewPage30Labels)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tagsmith
