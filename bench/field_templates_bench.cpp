// What field templates cost an export: 5000 labels on an Avery 5160 sheet with two texts and
// a barcode, once bound to plain columns and once filled from templates (a money amount, a
// date 30 days on, a joined barcode with its check digit). The target: at most 20 % more time.
//   tagsmith_bench --benchmark_filter=ExportFields
#include "export/pdf_export.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "render/label_painter.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "gui_application.h"

using namespace tagsmith;

namespace {

using bench::ensureGuiApplication;

Json textElement(const char* id, double y, const std::string& field, const std::string& staticText)
{
    Json element{{"id", id},
                 {"type", "text"},
                 {"x", 0.04},
                 {"y", y},
                 {"w", 0.6},
                 {"h", 0.3},
                 {"style", {{"fontSize", 9}, {"fontFamily", "Arial"}}}};
    if (!field.empty())
        element["field"] = field;
    if (!staticText.empty())
        element["staticText"] = staticText;
    return element;
}

Template benchDesign(bool templated)
{
    Json barcode{{"id", "code"},
                 {"type", "barcode"},
                 {"x", 0.66},
                 {"y", 0.1},
                 {"w", 0.32},
                 {"h", 0.8},
                 {"barcodeFormat", "code128"},
                 {"style", {{"fontSize", 6}}}};
    Json elements = Json::array();
    if (templated) {
        elements.push_back(textElement("name", 0.05, "", "{name} – {money(price, \"EUR\", \"de-DE\")}"));
        elements.push_back(textElement(
            "best", 0.4, "", "Best before {fmt_date(today() + 30, \"dd.MM.yyyy\")} · {upper(unit)}"));
        barcode["staticText"] = "{sku}{checkdigit(sku, \"gs1\")}";
    } else {
        // The very texts the templates give, in columns of their own.
        elements.push_back(textElement("name", 0.05, "shownName", ""));
        elements.push_back(textElement("best", 0.4, "shownBest", ""));
        barcode["field"] = "shownCode";
    }
    elements.push_back(barcode);
    return Template(Json{{"id", templated ? "bench-templates" : "bench-plain"},
                         {"width", 66.675},
                         {"height", 25.4},
                         {"elements", elements},
                         {"background", {{"color", "#ffffff"}}}});
}

const FieldJob& benchJob()
{
    static const FieldJob job = makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime()));
    return job;
}

// Rows with the columns the templates read, and the texts they give filled in beside them for
// the plain design, so that both designs print the same labels.
ProductList benchRows(int count)
{
    const Template templated = benchDesign(true);
    const auto fields = compileDesignFields(templated);
    ProductList rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ProductRow row{Json{{"id", "row-" + std::to_string(i)},
                            {"name", "Espresso Beans 500 g #" + std::to_string(i + 1)},
                            {"price", std::to_string(1 + (i * 37) % 2000 / 100.0)},
                            {"unit", "kg"},
                            {"sku", std::to_string(400000000000LL + i * 7)}}};
        const FieldScope scope{&row, nullptr, &benchJob()};
        const char* columns[] = {"shownName", "shownBest", "shownCode"};
        for (std::size_t e = 0; e < 3; ++e)
            row.setText(columns[e], evaluateFieldTemplate(*fields->of(e)->staticText, scope).text);
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_ExportFields(benchmark::State& state)
{
    ensureGuiApplication();
    const bool templated = state.range(0) != 0;
    const Template design = benchDesign(templated);
    const ProductList rows = benchRows(5000);
    SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    PdfExportRequest request;
    request.products = rows;
    request.options.customTemplate = design;
    request.options.paper =
        buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1, MarginMode::Computed);
    request.options.fieldJob =
        std::make_shared<const FieldJob>(makeFieldJob(QDateTime(QDate(2025, 3, 1), QTime())));
    for (auto _ : state) {
        const auto pdf = generatePriceTagPDF(request);
        if (!pdf)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(pdf);
    }
    state.SetLabel(templated ? "two templated texts and a templated barcode" : "the same bound to columns");
}

} // namespace

BENCHMARK(BM_ExportFields)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

namespace {

// The templates alone, filled for every label of the run on one thread.
void BM_FillFieldTemplates(benchmark::State& state)
{
    const Template design = benchDesign(true);
    const auto fields = compileDesignFields(design);
    const ProductList rows = benchRows(5000);
    const FieldJob& job = benchJob();
    for (auto _ : state) {
        std::size_t characters = 0;
        for (const auto& row : rows) {
            const FieldScope scope{&row, nullptr, &job};
            for (std::size_t i = 0; i < design.elements().size(); ++i)
                characters += evaluateFieldTemplate(*fields->of(i)->staticText, scope).text.size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}

} // namespace

BENCHMARK(BM_FillFieldTemplates)->Unit(benchmark::kMillisecond);
