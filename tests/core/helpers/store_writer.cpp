// Writes numbered values into a key-value store as fast as it can and prints each number
// once its write has returned, so a test can kill it at any moment and check that the
// store holds the last (or the one after the last) printed value, intact.
//
// With "hold" it plays another running copy of the program instead: it takes the store's
// write lock, prints "holding" and keeps the lock until its standard input closes.
#include "core/key_value_store.h"

#include <QByteArray>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

int holdWriteLock(const char* path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT INTO settings (key, value) VALUES ('held', 'yes') "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot take the lock: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer DATABASE [hold]\n");
        return 2;
    }
    if (argc > 2 && std::strcmp(argv[2], "hold") == 0)
        return holdWriteLock(argv[1]);
    tagsmith::KeyValueStore store(QString::fromLocal8Bit(argv[1]));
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
