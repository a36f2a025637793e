// What the check before printing costs: 10,000 rows with three barcodes (EAN-13, Code 128, a
// QR code) and two texts each, every label checked, on two threads of the pool and on all of
// them. The target: under 2 s on two cores.
//   tagsmith_bench --benchmark_filter=CheckPrintRun
#include "editor/label_checks.h"
#include "fields/check_digit.h"
#include "gui_application.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"

#include <QThreadPool>

#include <benchmark/benchmark.h>

using namespace tagsmith;

namespace {

// The codes share one column, from 0.04 to 0.54 of the width, which ends before the texts begin at
// 0.58. The QR code passes its own type, the other two keep the default.
Json code(const char* id, double y, const char* field, const char* format, const char* type = "barcode")
{
    return {{"id", id},
            {"type", type},
            {"x", 0.04},
            {"y", y},
            {"w", 0.5},
            {"h", 0.2},
            {"field", field},
            {"barcodeFormat", format},
            {"style", {{"showText", false}}}};
}

Json text(const char* id, double y, const char* field, double size)
{
    return {{"id", id},  {"type", "text"}, {"x", 0.58},      {"y", y},
            {"w", 0.38}, {"h", 0.3},       {"field", field}, {"style", {{"fontSize", size}}}};
}

Template benchDesign()
{
    // With a height of 0.2 the codes end at 0.25, 0.5 and 0.75, so none overlaps the next one.
    return Template(
        Json{{"id", "bench-check"},
             {"width", 100},
             {"height", 50},
             {"elements", Json::array({code("ean", 0.05, "ean", "ean13"), code("sku", 0.3, "sku", "code128"),
                                       code("qr", 0.55, "url", "qrcode", "qrcode"),
                                       text("name", 0.05, "name", 11), text("price", 0.4, "price", 9)})}});
}

// Names of different lengths, a wrong check digit in one row of fifty.
ProductList benchRows(int count)
{
    static const char* const names[] = {"Espresso Beans 500 g", "Organic whole milk, lactose free, 1 L",
                                        "Dark Chocolate 85%", "Green Tea 20 bags",
                                        "Sourdough loaf with rye, spelt and sunflower seeds, 800 g"};
    ProductList rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Adding 10000 and dropping the first digit pads the number to four places: row 7 gives
        // 10007, then "0007", and so 400638130007. The numbers repeat after 10,000 rows.
        std::string ean = "40063813" + std::to_string(10000 + i % 90000).substr(1, 4);
        // The check digit is worked out from the twelve digits and becomes the thirteenth; for row
        // 7 it is 0.
        ean += *gs1CheckDigit(ean);
        // Rows 7, 57, 107 and so on get the next digit instead, with 9 wrapping to 0, so the last
        // character stays a digit but is always wrong. Row 7 ends in 1 instead of 0. In 10,000
        // rows this makes 200 bad codes.
        if (i % 50 == 7)
            ean.back() = ean.back() == '9' ? '0' : char(ean.back() + 1);
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i)},
                                       {"ean", ean},
                                       {"sku", "SKU-" + std::to_string(100000 + i)},
                                       {"url", "https://example.com/p/" + std::to_string(i)},
                                       {"name", names[i % 5]},
                                       {"price", "€ " + std::to_string(1 + i % 90) + ".99"}}});
    }
    return rows;
}

void BM_CheckPrintRun(benchmark::State& state)
{
    bench::ensureGuiApplication();
    const int threads = int(state.range(0));
    // The global pool is shared by the whole process, so its limit is remembered here and put back
    // after the loop; otherwise later benchmarks would run with this one's thread count. An
    // argument of 0 leaves the limit as it is.
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    if (threads > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const Template design = benchDesign();
    SheetLayout sheet{letterPaper(), LayoutStrategy::manual(5, 2), defaultSpacing()};
    CheckRequest request;
    request.design = design;
    request.rows = std::make_shared<const ProductList>(benchRows(10000));
    request.paper =
        buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), 1, MarginMode::Computed);
    std::int64_t findings = 0;
    for (auto _ : state) {
        const CheckReport report = checkPrintRun(request);
        // A run that checked fewer labels would look faster than it is, so it is reported as an
        // error instead of a time.
        if (report.summary.labelsChecked != 10000)
            state.SkipWithError("not every label was checked");
        findings = std::int64_t(report.findings.size());
        benchmark::DoNotOptimize(report);
    }
    QThreadPool::globalInstance()->setMaxThreadCount(before);
    // The count comes from the last pass. The rows are the same for both thread settings, so the
    // two runs can be compared by it.
    state.counters["findings"] = double(findings);
    state.SetLabel(threads > 0 ? std::to_string(threads) + " threads" : "all cores");
}

} // namespace

// Wall time, and the processor time of all the check's threads.
BENCHMARK(BM_CheckPrintRun)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
