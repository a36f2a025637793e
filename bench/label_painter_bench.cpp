/*
 * Measures painting one label design in two ways: a single label into an image per iteration, and
 * a run of labels into a PDF held in memory. Both benchmarks share the design and build a new row
 * for every label inside the timed loop, so that work counts too. Each scales its painter so that
 * one unit is a millimetre, and makes sure the Gui application exists before painting.
 */
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include "gui_application.h"

using namespace tagsmith;

namespace {

using bench::ensureGuiApplication;

Template priceTag()
{
    return Template(Json{
        {"width", 60},
        {"height", 40},
        {"background", {{"color", "#ffffff"}, {"borderWidth", 1}, {"borderRadius", 2}}},
        {"elements", Json::array({
                         {{"id", "n"},
                          {"type", "text"},
                          {"x", 0.05},
                          {"y", 0.05},
                          {"w", 0.6},
                          {"h", 0.2},
                          {"field", "name"},
                          {"style", {{"fontSize", 12}, {"fontWeight", "bold"}}}},
                         {{"id", "p"},
                          {"type", "text"},
                          {"x", 0.05},
                          {"y", 0.25},
                          {"w", 0.6},
                          {"h", 0.15},
                          {"field", "price"}},
                         {{"id", "b"}, {"type", "barcode"}, {"x", 0.05}, {"y", 0.45}, {"w", 0.6}, {"h", 0.5}},
                         {{"id", "q"},
                          {"type", "qrcode"},
                          {"x", 0.7},
                          {"y", 0.45},
                          {"w", 0.25},
                          {"h", 0.5},
                          {"field", "url"}},
                     })},
    });
}

ProductRow rowFor(int i)
{
    // Adding 10000 keeps the sku at five digits up to i = 89999, so the text's length stays
    // constant over the 5000 labels.
    return ProductRow{Json{{"id", std::to_string(i)},
                           {"name", "Item " + std::to_string(i)},
                           {"price", "9.99"},
                           {"sku", "SKU-" + std::to_string(10000 + i)},
                           {"url", "https://example.com/p/" + std::to_string(i)}}};
}

// One label with two texts, a Code 128 and a QR code into a 96 dpi picture (the sheet preview).
void BM_PaintLabelToImage(benchmark::State& state)
{
    ensureGuiApplication();
    const Template design = priceTag();
    // The size follows from the design: 60 mm at 96 dpi is 226.8 pixels and 40 mm is 151.2, so
    // both must change together.
    QImage image(227, 151, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        QPainter p(&image);
        p.scale(96 / 25.4, 96 / 25.4);
        paintLabel(p, design, rowFor(i++));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintLabelToImage);

// 3 x 10 labels per Letter page into a PDF held in memory.
void BM_PaintLabelsToPdf(benchmark::State& state)
{
    ensureGuiApplication();
    const Template design = priceTag();
    const int labels = int(state.range(0));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        p.scale(1200 / 25.4, 1200 / 25.4);
        LabelPaintOptions options;
        options.forPdf = true;
        options.screenMarks = false;
        for (int i = 0; i < labels; ++i) {
            // The writer starts with its first page open, so breaks come only before labels 30, 60
            // and so on.
            if (i > 0 && i % 30 == 0)
                writer.newPage();
            p.save();
            // Columns fill first, then rows: label 34 is in column 1, row 1 of the second page, at
            // x = 5 + 68 = 73 mm and y = 12 + 25.4 = 37.4 mm.
            p.translate(5 + (i % 3) * 68, 12 + ((i / 3) % 10) * 25.4);
            paintLabel(p, design, rowFor(i), options);
            p.restore();
        }
        // Ending the painter completes the PDF, so the size read next covers the whole document.
        p.end();
        state.counters["bytes"] = double(buffer.size());
    }
    state.SetItemsProcessed(state.iterations() * labels);
}
BENCHMARK(BM_PaintLabelsToPdf)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
