// Opens the sidebar's templates tab three times and reports:
//   cold  - empty memory and disk caches: when the cards show, and the longest gap between
//           two turns of the event loop while the pictures are drawn on worker threads;
//   disk  - a fresh run with the disk cache filled: until every card shows its picture;
//   warm  - the same run again (memory cache): until every card shows its picture.
// Targets: warm within 100 ms, no gap over 50 ms while cold.
#include "catalog/template_catalog.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "i18n/locale_choice.h"
#include "render/label_painter.h"
#include "ui/common/editor_services.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/templates_tab.h"
#include "ui/sidebar/thumbnail_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace tagsmith;

namespace {

struct Opening {
    double cardsShownMs = 0;  // the tab and its cards are laid out and painted
    double allPicturesMs = 0; // every card has its picture
    double longestGapMs = 0;  // longest time between two turns of the event loop
    // The same in processor time of the window's thread: on a busy machine the wall-clock
    // figures include waiting for a core; these are the work the thread itself did.
    double cardsShownCpuMs = 0;
    double longestGapCpuMs = 0;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Opening openTemplatesTab(ui::ThumbnailLoader& loader)
{
    EditorDocument document(makeEditorState(startTemplate()));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    ui::Sidebar sidebar(ui::EditorServices{document, session, locale});
    sidebar.resize(380, 1000);
    sidebar.show();
    (void)QTest::qWaitForWindowExposed(&sidebar);
    sidebar.templatesTab()->setLoader(&loader);

    Opening result;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0;
    double lastTurnCpu = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.longestGapMs = std::max(result.longestGapMs, (now - lastTurn) / 1e6);
        lastTurn = now;
        const double cpu = threadCpuMs();
        result.longestGapCpuMs = std::max(result.longestGapCpuMs, cpu - lastTurnCpu);
        lastTurnCpu = cpu;
    });

    clock.restart();
    const double startCpu = threadCpuMs();
    QTest::mouseClick(sidebar.tabButton(SidebarTab::Templates), Qt::LeftButton);
    sidebar.repaint();
    result.cardsShownMs = clock.nsecsElapsed() / 1e6;
    result.cardsShownCpuMs = threadCpuMs() - startCpu;
    lastTurn = clock.nsecsElapsed();
    lastTurnCpu = threadCpuMs();
    ticker.start();
    while (sidebar.templatesTab()->cardsWaiting() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    sidebar.repaint();
    result.allPicturesMs = clock.nsecsElapsed() / 1e6;
    ticker.stop();
    return result;
}

void report(const char* cache, const Opening& o)
{
    std::printf("%-6s %14.1f %16.1f %16.1f %14.1f %14.1f\n", cache, o.cardsShownMs, o.allPicturesMs,
                o.longestGapMs, o.cardsShownCpuMs, o.longestGapCpuMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerLabelFonts();
    QTemporaryDir disk;
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::printf("%-6s %14s %16s %16s %14s %14s\n", "cache", "cards shown ms", "all pictures ms",
                "longest gap ms", "shown cpu ms", "gap cpu ms");
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir coldFolder;
        Opening cold;
        {
            ui::ThumbnailLoader loader(coldFolder.path());
            cold = openTemplatesTab(loader);
        }
        report("cold", cold);
        ui::ThumbnailLoader fromDisk(coldFolder.path());
        const Opening diskRun = openTemplatesTab(fromDisk);
        report("disk", diskRun);
        const Opening warm = openTemplatesTab(fromDisk);
        report("memory", warm);
    }
    return 0;
}
