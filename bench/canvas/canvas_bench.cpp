// One drag frame of the busiest built-in design (the most elements) at zoom 1 and 4, with one
// element and with five selected: the pointer moves, the selection follows, the changed part of
// the view is painted. And a zoom change, which draws the whole label again.
// Run: build/bench/canvas/canvas_bench (QT_QPA_PLATFORM=offscreen is set when nothing else is).

#include "catalog/template_catalog.h"
#include "editor/canvas_elements.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "i18n/locale_choice.h"
#include "render/label_painter.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tagsmith {
namespace {

Template busiestDesign()
{
    Template busiest = systemTemplates().front();
    for (const Template& design : systemTemplates())
        if (design.elements().size() > busiest.elements().size())
            busiest = design;
    return busiest;
}

struct Editor {
    EditorDocument document{makeEditorState(busiestDesign(), {sampleProductRow()})};
    EditorSession session{document, nullptr};
    LocaleController locale{std::nullopt, [](const QString&) { return Status(Done{}); }};
    std::unique_ptr<ui::DesignCanvas> canvas;

    Editor()
    {
        canvas = std::make_unique<ui::DesignCanvas>(ui::EditorServices{document, session, locale});
        canvas->resize(1400, 900);
        canvas->show();
        if (!QTest::qWaitForWindowExposed(canvas.get()))
            qWarning("The canvas window was not shown");
        QTest::qWait(80);
    }
};

Editor& editor()
{
    static Editor* instance = new Editor;
    return *instance;
}

// The elements dragged: the smallest ones that are not pictures, so the pointer has room.
std::vector<std::string> draggedElements(const Template& design, std::size_t count)
{
    std::vector<TemplateElement> candidates;
    for (const auto& element : design.elements())
        if (element.type() != "image")
            candidates.push_back(element);
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.w() * a.h() < b.w() * b.h(); });
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count && i < candidates.size(); ++i)
        ids.push_back(candidates[i].id());
    return ids;
}

// One drag frame: Arg 0 is the zoom, Arg 1 how many elements are selected and dragged together
// (the others by Shift+click).
void dragFrame(benchmark::State& state)
{
    Editor& e = editor();
    e.document.setTemplate(busiestDesign(), kFoldIntoLastStep);
    e.canvas->setZoom(double(state.range(0)));
    QApplication::processEvents();
    ui::LabelView* view = e.canvas->labelView();
    const std::vector<std::string> ids =
        draggedElements(e.document.state().design(), std::size_t(state.range(1)));
    QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect(ids.front()).center().toPoint());
    for (std::size_t i = 1; i < ids.size(); ++i)
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier,
                          view->elementRect(ids[i]).center().toPoint());
    if (e.document.state().ui().selectedElementIds.size() != ids.size())
        state.SkipWithError("the elements were not all selected");
    const QPoint start = view->elementRect(ids.front()).center().toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, start + QPoint(1, 1)); // the first move records and caches
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPoint offset((step % 40) - 20, (step % 30) - 15);
        QTest::mouseMove(view, start + offset);
        QApplication::processEvents(); // paints the changed region
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, start);
    state.SetLabel(e.document.state().design().id() + ", " +
                   std::to_string(e.document.state().design().elements().size()) + " elements, " +
                   std::to_string(ids.size()) + " dragged");
}
BENCHMARK(dragFrame)->Args({1, 1})->Args({4, 1})->Args({1, 5})->Args({4, 5})->Unit(benchmark::kMillisecond);

void zoomChange(benchmark::State& state)
{
    Editor& e = editor();
    e.document.setTemplate(busiestDesign(), kFoldIntoLastStep);
    e.canvas->setZoom(double(state.range(0)));
    QApplication::processEvents();
    bool in = false;
    for (auto _ : state) {
        in = !in;
        if (in)
            e.canvas->zoomIn();
        else
            e.canvas->zoomOut();
        QApplication::processEvents(); // lays out and paints the whole view
    }
}
BENCHMARK(zoomChange)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void fitToScreen(benchmark::State& state)
{
    Editor& e = editor();
    e.document.setTemplate(busiestDesign(), kFoldIntoLastStep);
    bool in = false;
    for (auto _ : state) {
        state.PauseTiming();
        in = !in;
        e.canvas->setZoom(in ? 0.5 : 3);
        QApplication::processEvents();
        state.ResumeTiming();
        e.canvas->fitToScreen();
        QApplication::processEvents();
    }
}
BENCHMARK(fitToScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tagsmith

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tagsmith::registerLabelFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
