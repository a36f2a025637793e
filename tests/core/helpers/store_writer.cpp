// Writes numbered values into a key-value store as fast as it can and prints each number
// once its write has returned, so a test can kill it at any moment and check that the
// store holds the last (or the one after the last) printed value, intact.
#include "core/key_value_store.h"

#include <QByteArray>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer DATABASE\n");
        return 2;
    }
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
