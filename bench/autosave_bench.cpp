// The row autosave with 100,000 rows: what writing them in line would cost the window's
// thread (converting the rows and the SQLite write), and what the window's thread pays when
// the write goes to the writer thread (the hand-off only). And how long a write holds its
// caller while another program keeps the store locked (it gives up, to be tried again later).
#include "core/key_value_store.h"
#include "editor/persistence.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

using namespace tagsmith;

namespace {

void ensureCoreApplication()
{
    static int argc = 1;
    static char name[] = "tagsmith_bench";
    static char* argv[] = {name, nullptr};
    // A Gui application, as the drawing benchmarks in the same program need one.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

std::shared_ptr<const ProductList> benchRows(int count)
{
    ProductList rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i)},
                                       {"name", "Organic whole milk 1 l " + std::to_string(i)},
                                       {"sku", std::to_string(4006381333931LL + i)},
                                       {"price", "1.29"},
                                       {"unit", "l"},
                                       {"origin", "Germany"}}});
    return std::make_shared<const ProductList>(std::move(rows));
}

struct Stores {
    QTemporaryDir dir;
    KeyValueStore store{dir.filePath("keyval-store.sqlite")};
    LocalSettings settings{dir.filePath("keyval-store.sqlite")};
};

void BM_AutosaveRowsInLine(benchmark::State& state)
{
    ensureCoreApplication();
    Stores stores;
    Persistence persistence(stores.store, stores.settings, nullptr, std::chrono::milliseconds(0));
    persistence.restore();
    const auto rows = benchRows(int(state.range(0)));
    for (auto _ : state) {
        persistence.rowsShared(rows);
        persistence.flush(); // converts and writes on this thread
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutosaveRowsInLine)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutosaveRowsHandOff(benchmark::State& state)
{
    ensureCoreApplication();
    Stores stores;
    Persistence persistence(stores.store, stores.settings, nullptr, std::chrono::milliseconds(0));
    persistence.setBackgroundWrites(true);
    persistence.restore();
    const auto rows = benchRows(int(state.range(0)));
    for (auto _ : state) {
        persistence.rowsShared(rows);
        // The timer runs out: the UI thread hands the rows to the writer thread.
        while (persistence.hasPendingWrites())
            QCoreApplication::processEvents();
        state.PauseTiming();
        persistence.flush(); // waits for the writer before the next round
        state.ResumeTiming();
    }
}
// Each round waits for the writer outside the timing, so the rounds are counted, not timed.
BENCHMARK(BM_AutosaveRowsHandOff)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();


// Another connection holds the write lock (as another program would); each write waits its
// short while for it and fails. The window's thread is never held longer than this.
void BM_WriteToALockedStore(benchmark::State& state)
{
    ensureCoreApplication();
    Stores stores;
    const Json rows = rowsForStorage(*benchRows(10));
    if (!stores.store.setJson(kProductsKey, rows)) {
        state.SkipWithError("cannot prepare the store");
        return;
    }
    sqlite3* other = nullptr;
    sqlite3_open(qPrintable(stores.store.path()), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM settings WHERE key = 'none'", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        const Status written = stores.store.setJson(kProductsKey, rows);
        if (written)
            state.SkipWithError("the write was not locked out");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_WriteToALockedStore)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
