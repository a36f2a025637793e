// Printing a large run from the window: 5000 labels on the Avery 5160 sheet (167 Letter
// pages, a Code 128 on each label) sent with the window's Print command to a private CUPS
// server whose IPP Everywhere printer (ippeveprinter) keeps its jobs. The print dialog and the
// question about the unprintable margin are answered at once, as a user pressing Print would.
// Prints the time until the queue accepted the job (the toast), until the printer had all of
// it, and the interface thread's longest stall over the whole run, from a 5 ms timer on that
// thread, with when it happened.
//
//   bench/print/run.sh [LABELS]

#include "../price_labels.h"
#include "cups_test_server.h"

#include "core/key_value_store.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "host/printing.h"
#include "i18n/locale_choice.h"
#include "render/label_painter.h"
#include "ui/common/editor_services.h"
#include "ui/common/toast_area.h"
#include "ui/print/print_controller.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace tagsmith {
namespace {

// The longest gap between two turns of the interface thread's event loop, from a 5 ms timer,
// and when (since start()) it ended.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_run.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longestMs() const { return m_longest; }
    qint64 longestEndedAtMs() const { return m_endedAt; }
    qint64 elapsedMs() const { return m_run.elapsed(); }

private:
    void tick()
    {
        const qint64 now = m_run.elapsed();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_endedAt = now;
        }
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_run;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_endedAt = 0;
};

int run(int labelCount)
{
    QString problem;
    test::CupsTestServer& server = test::processCupsServer(&problem);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "The test print server did not start: %s\n", qPrintable(problem));
        return 1;
    }
    registerLabelFonts();
    QTemporaryDir folder;
    const SheetLayout sheet{letterPaper(), LayoutStrategy::manual(10, 3), defaultSpacing()};
    EditorDocument document(makeEditorState(bench::priceLabelDesign("avery-5160-compatible"),
                                            bench::priceLabelRows(labelCount), sheet));
    EditorSession session(document, nullptr);
    LocaleController locale(std::nullopt, [](const QString&) { return Status(Done{}); });
    KeyValueStore store(folder.filePath(QStringLiteral("keyval-store.sqlite")));
    LocalSettings settings(folder.filePath(QStringLiteral("settings.sqlite")));
    const ui::EditorServices services{document, session, locale, &store, &settings};

    ui::MainWindow window(services);
    window.resize(1440, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* controller = qobject_cast<ui::PrintController*>(window.printController());
    if (!controller)
        return 1;
    // The user presses Print in the dialog and Print in the question about the margin.
    host::printDialogHook() = [](QWidget*, const host::PrintDialogRequest&) { return true; };
    host::dialogs().confirm = [](QWidget*, const host::ConfirmRequest&) { return true; };
    (void)server.waitUntilIdle();
    const int kept = int(server.keptJobs(QStringLiteral("office")).size());
    QTest::qWait(500);

    bool finished = false;
    qint64 drawingFrom = -1, acceptedAt = -1;
    StallMeter stall;
    QObject::connect(controller, &ui::PrintController::printFinished, [&] {
        finished = true;
        acceptedAt = stall.elapsedMs();
    });
    // The progress shows once the pages are drawn on the worker thread.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (drawingFrom < 0 && controller->isVisible())
            drawingFrom = stall.elapsedMs();
    });
    stall.start();
    watch.start();
    QTimer::singleShot(20, [&] { controller->printAction()->trigger(); });
    (void)QTest::qWaitFor([&] { return finished; }, 900000);
    QTest::qWait(100);
    stall.stop();
    watch.stop();
    const auto toasts = window.toastArea()->visibleToasts();
    const QString toast = toasts.empty() ? QStringLiteral("(none)") : toasts.back().title;

    QElapsedTimer landing;
    landing.start();
    const auto job = server.waitForKeptJob(QStringLiteral("office"), kept + 1, 900000);
    const double printerHadIt = double(acceptedAt + landing.elapsed()) / 1000;

    std::printf("print of %d labels (%lld pages) from the window's Print command to an IPP Everywhere "
                "printer\n",
                labelCount, static_cast<long long>(document.pageCount()));
    std::printf("  job accepted by the queue: %.2f s (toast: %s)\n", double(acceptedAt - 20) / 1000,
                qPrintable(toast));
    // What the printer kept, counted by poppler.
    QString pages = QStringLiteral("?");
    if (job) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {*job});
        info.waitForFinished(60000);
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Pages:")))
                pages = line.section(QLatin1Char(':'), 1).trimmed();
        }
    }
    std::printf("  job kept by the printer:   %s\n",
                job ? qPrintable(QStringLiteral("%1 s, %2 pages").arg(printerHadIt, 0, 'f', 2).arg(pages))
                    : "never (it kept no job)");
    std::printf("  longest interface stall:   %lld ms, ending %.2f s after the command "
                "(pages drawn from %.2f s)\n",
                static_cast<long long>(stall.longestMs()), double(stall.longestEndedAtMs() - 20) / 1000,
                double(drawingFrom - 20) / 1000);
    return job ? 0 : 1;
}

} // namespace
} // namespace tagsmith

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int labels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    return tagsmith::run(labels);
}
