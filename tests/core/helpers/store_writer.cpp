// Writes numbered values into a key-value store as fast as it can and prints each number
// once its write has returned, so a test can kill it at any moment and check that the
// store holds the last (or the one after the last) printed value, intact.
//
// With "hold" or "hold-all" it plays another program instead: it takes the store's write
// lock (with "hold-all" the whole file), prints "holding" and keeps the lock until its
// standard input closes. With
// "rows" it autosaves generation after generation of a large row list the way the editor
// does, with "history" it records export after export; each prints its number once written.
#include "core/key_value_store.h"
#include "editor/persistence.h"
#include "export/export_history_store.h"

#include <QByteArray>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// "hold" keeps a write open, as another running copy in the middle of a write does: others
// may still read. "hold-all" holds the file in exclusive locking mode, as some programs and
// backup tools do: others can neither write nor read.
int holdLock(const char* path, bool readsToo)
{
    sqlite3* db = nullptr;
    const char* take = readsToo ? "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "INSERT INTO settings (key, value) VALUES ('held', 'yes') "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value; COMMIT"
                                : "BEGIN EXCLUSIVE; INSERT INTO settings (key, value) VALUES ('held', 'yes') "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, take, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot take the lock: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (!readsToo)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// 20,000 rows, every one marked with the generation, under both row keys in one write.
int autosaveRows(tagsmith::KeyValueStore& store)
{
    for (int generation = 1;; ++generation) {
        tagsmith::ProductList rows;
        rows.reserve(20'000);
        for (int i = 0; i < 20'000; ++i)
            rows.push_back(tagsmith::ProductRow{tagsmith::Json{{"id", "r" + std::to_string(i)},
                                                               {"name", "Item " + std::to_string(i)},
                                                               {"price", "9.99"},
                                                               {"generation", generation}}});
        const tagsmith::Json stored = tagsmith::rowsForStorage(rows);
        const tagsmith::Status written = store.writeAtomically([&]() -> tagsmith::Status {
            if (auto s = store.setJson(tagsmith::kProductsKey, stored); !s)
                return s;
            return store.setJson(tagsmith::kAddressSharedProductsKey, stored);
        });
        if (!written) {
            std::fprintf(stderr, "autosave %d failed: %s\n", generation, qPrintable(written.error().message));
            return 1;
        }
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}

int recordExports(tagsmith::KeyValueStore& store)
{
    tagsmith::ExportHistoryStore history(store);
    // Numbers go on from the records an earlier run left, so the newest record is the last one.
    int first = 1;
    for (const auto& record : history.getAll())
        first = std::max(first, std::stoi(record.name.substr(std::strlen("export-"))) + 1);
    for (int n = first;; ++n) {
        const QByteArray pdf(300 * 1024, char(n % 251));
        const auto record = tagsmith::newPriceTagExportRecord("export-" + std::to_string(n), "price-tag", 10,
                                                              1, pdf.size(), 1'700'000'000'000 + n);
        if (const tagsmith::Status saved = history.save(record, pdf); !saved) {
            std::fprintf(stderr, "export %d failed: %s\n", n, qPrintable(saved.error().message));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer DATABASE [hold|hold-all|rows|history]\n");
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0)
        return holdLock(argv[1], false);
    if (argc > 2 && std::strcmp(argv[2], "hold-all") == 0)
        return holdLock(argv[1], true);
    tagsmith::KeyValueStore store(QString::fromLocal8Bit(argv[1]));
    if (argc > 2 && std::strcmp(argv[2], "rows") == 0)
        return autosaveRows(store);
    if (argc > 2 && std::strcmp(argv[2], "history") == 0)
        return recordExports(store);
    for (int n = 1;; ++n) {
        const QByteArray payload(256 * 1024, char(n % 251));
        const tagsmith::Status written = store.writeAtomically([&]() -> tagsmith::Status {
            if (auto s = store.setJson("counter", tagsmith::Json{{"n", n}, {"note", "burst"}}); !s)
                return s;
            return store.setBlob("payload", {payload, QStringLiteral("application/octet-stream")});
        });
        if (!written) {
            std::fprintf(stderr, "write %d failed: %s\n", n, qPrintable(written.error().message));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
