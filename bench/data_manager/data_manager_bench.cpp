// Times the data manager on a large file, as a user meets it: the "From File" menu entry with
// the file chooser answered, until the first page of the grid is painted; the longest time the
// interface thread did not get to run meanwhile; and "Sort A-Z" on a text column. Run once
// per file, in its own process (offscreen).
//
//   tagsmith_data_manager_bench FILE

#include "catalog/template_catalog.h"
#include "data/data_manager_state.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "i18n/locale_choice.h"
#include "ui/common/toast_area.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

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

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The longest gap between two turns of the event loop, measured by a timer that asks to run
// every millisecond: as wall time, and as the interface thread's own processor time in that
// gap (which a machine busy with other work does not inflate).
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            m_longest = std::max(m_longest, now - m_last);
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longest = 0;
        m_longestCpu = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double wallMs() const { return m_longest / 1e6; }
    double cpuMs() const { return m_longestCpu * 1e3; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    double m_lastCpu = 0;
    double m_longestCpu = 0;
};

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    using namespace tagsmith;

    EditorDocument document(makeEditorState(startTemplate()));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    QWidget window;
    window.resize(1400, 800);
    new ui::ToastArea(&window);
    auto* panel = new ui::DataManagerPanel(ui::EditorServices{document, session, locale}, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(panel);
    window.show();
    QCoreApplication::processEvents();
    host::dialogs().openFiles = [&](QWidget*, const host::OpenFileRequest&) { return QStringList{path}; };

    const long rssBefore = statusKb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    StallMeter stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double uiStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    panel->importMenu()->actions().front()->trigger(); // "From File (CSV/Excel/XML)"
    waitUntil([&] { return !panel->isWorking(); });
    panel->grid()->viewport()->repaint(); // the first page painted
    const double firstPage = clock.nsecsElapsed() / 1e9;
    const double importCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double importUiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - uiStart;
    // A few more turns, so a late stall (freeing, repaints) is seen too.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    stalls.stop();
    const StallMeter& importStall = stalls;
    const double importStallWall = importStall.wallMs();
    const double importStallCpu = importStall.cpuMs();
    const long peakKb = statusKb("VmHWM");
    const std::size_t rowCount = document.state().products().size();
    if (rowCount == 0) {
        std::fprintf(stderr, "import failed\n");
        return 1;
    }

    // Sorting: the rule alone, and from the column menu to the sorted first page.
    const std::string column = "Product Name";
    DataManagerState state;
    state.rows = document.state().products();
    QElapsedTimer ruleClock;
    ruleClock.start();
    const double ruleCpuStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto sorted = sortByColumn(std::move(state), column);
    const double ruleSort = ruleClock.nsecsElapsed() / 1e6;
    const double ruleSortCpu = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - ruleCpuStart) * 1e3;
    stalls.start();
    clock.restart();
    const double sortCpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    panel->sortByColumn(column);
    waitUntil([&] { return !panel->isWorking(); });
    panel->grid()->viewport()->repaint();
    const double panelSort = clock.nsecsElapsed() / 1e6;
    const double panelSortCpu = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - sortCpuStart) * 1e3;
    stalls.stop();

    const double megabytes = QFileInfo(path).size() / 1048576.0;
    std::printf("%-14s rows %zu  menu to first page %.3f s wall, %.3f s cpu (interface thread %.3f s)\n"
                "%-14s longest interface stall %.1f ms wall, %.1f ms of its own cpu  peak added %.1f MB "
                "(%.1fx file)\n"
                "%-14s sort A-Z: rule %.0f ms wall %.0f ms cpu; menu to sorted page %.0f ms wall %.0f ms cpu "
                "(longest interface stall %.1f ms wall, %.1f ms cpu)\n",
                qPrintable(QFileInfo(path).fileName()), rowCount, firstPage, importCpu, importUiCpu, "",
                importStallWall, importStallCpu, (peakKb - rssBefore) / 1024.0,
                (peakKb - rssBefore) / 1024.0 / megabytes, "", ruleSort, ruleSortCpu, panelSort, panelSortCpu,
                stalls.wallMs(), stalls.cpuMs());
    return sorted.rows.size() == rowCount ? 0 : 1;
}
