// Times one import of a file and measures the memory it takes: run once per file, in its own
// process, so the peak belongs to that import alone.
//
//   tagsmith_import_bench FILE
//
// Prints rows, wall and CPU seconds, the file size, the peak resident memory the import added,
// and the heap the finished rows hold.

#include "data/file_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM).
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Resets the peak resident size to the current one (Linux 4.0 and later).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const double megabytes = QFileInfo(path).size() / 1048576.0;

    resetPeak();
    const auto heapBefore = mallinfo2().uordblks;
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    const long before = statusKb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    const auto rows = tagsmith::importFromFile(path);
    const double seconds = clock.nsecsElapsed() / 1e9;
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpu = double(cpuEnd.tv_sec - cpuStart.tv_sec) + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9;
    const double heldMb = double(mallinfo2().uordblks - heapBefore) / 1048576.0;
    const long peak = statusKb("VmHWM");
    if (!rows) {
        std::fprintf(stderr, "%s\n", qPrintable(rows.error().message));
        return 1;
    }
    const double added = (peak - before) / 1024.0;
    std::printf("%-14s rows %zu  keys/row %zu  time %.3f s (cpu %.3f s)  file %.1f MB  peak added %.1f MB "
                "(%.1fx file)  rows hold %.1f MB\n",
                qPrintable(QFileInfo(path).fileName()), rows->size(),
                rows->empty() ? std::size_t(0) : rows->front().size(), seconds, cpu, megabytes, added,
                added / megabytes, heldMb);
    return 0;
}
