// The window's responsiveness with a large print run: how soon the sheet preview shows the
// next page, how long the interface thread is blocked while the print settings change in a
// burst, and the export of 5000 labels from the window's action with the interface thread's
// longest stall during it. Prints one line per figure.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/tagsmith_window_bench

#include "../price_labels.h"
#include "core/key_value_store.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "i18n/locale_choice.h"
#include "layout/layout_engine.h"
#include "render/label_painter.h"
#include "ui/common/editor_services.h"
#include "ui/export/export_controller.h"
#include "ui/preview/sheet_preview.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tagsmith {
namespace {

// The longest gap between two turns of the interface thread's event loop, from a 1 ms timer.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run()
{
    registerLabelFonts();
    QTemporaryDir folder;
    const SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    EditorDocument document(
        makeEditorState(bench::priceLabelDesign("bench-preview"), bench::priceLabelRows(5000), sheet));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    KeyValueStore store(folder.filePath(QStringLiteral("keyval-store.sqlite")));
    const ui::EditorServices services{document, session, locale, &store};

    // The main area of a 1440 x 900 window beside the sidebar.
    QWidget window;
    window.resize(1440, 900);
    auto* preview = new ui::SheetPreview(services, &window);
    preview->setGeometry(400, 100, 1040, 800);
    auto* exporter = new ui::ExportController(services, &window);
    exporter->move(1000, 20);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    (void)QTest::qWaitFor([&] { return preview->shownPageIndex() == 0; }, 10000);
    std::printf("labels %zu, pages %lld, fit zoom %.3f\n", document.printList().size(),
                static_cast<long long>(document.pageCount()), preview->zoomState().zoom);

    // Page to page: from the click until the new page is on screen.
    std::vector<double> navigation;
    StallMeter stall;
    stall.start();
    for (int page = 1; page <= 20; ++page) {
        QElapsedTimer clock;
        clock.start();
        session.setPreviewPage(page);
        (void)QTest::qWaitFor([&] { return preview->shownPageIndex() == page; }, 10000);
        navigation.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const qint64 navigationStall = stall.stop();
    std::printf("page navigation: median %.1f ms, max %.1f ms, longest interface stall %lld ms\n",
                median(navigation), *std::max_element(navigation.begin(), navigation.end()),
                static_cast<long long>(navigationStall));

    // Typing in the print settings: the start slot changes every 30 ms for a second.
    stall.start();
    for (int i = 0; i < 33; ++i) {
        document.setStartSlot(1 + i % 30);
        QTest::qWait(30);
    }
    QTest::qWait(300);
    std::printf("start slot typed 33 times: longest interface stall %lld ms\n",
                static_cast<long long>(stall.stop()));

    // Resizing the window: 30 sizes, 16 ms apart.
    stall.start();
    for (int i = 0; i < 30; ++i) {
        preview->resize(1040 - 10 * i, 800 - 6 * i);
        QTest::qWait(16);
    }
    QTest::qWait(300);
    std::printf("resize burst: longest interface stall %lld ms\n", static_cast<long long>(stall.stop()));

    // Export from the window's action.
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest& request) {
        return std::optional<QString>(folder.filePath(request.proposedName));
    };
    bool finished = false;
    QObject::connect(exporter, &ui::ExportController::exportFinished, [&] { finished = true; });
    QElapsedTimer clock;
    clock.start();
    stall.start();
    exporter->exportAction()->trigger();
    (void)QTest::qWaitFor([&] { return finished; }, 600000);
    const qint64 exportStall = stall.stop();
    std::printf("export of %zu labels from the action: %.2f s, longest interface stall %lld ms, done %s\n",
                document.printList().size(), double(clock.elapsed()) / 1000,
                static_cast<long long>(exportStall), session.exportDone() ? "yes" : "no");
    return 0;
}

} // namespace
} // namespace tagsmith

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return tagsmith::run();
}
