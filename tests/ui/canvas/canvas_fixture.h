#pragma once

#include "editor/canvas_elements.h"
#include "render/label_painter.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/common/screen_scale.h"
#include "ui/ui_fixture.h"

#include <QTest>

#include <memory>

namespace tagsmith::ui::testing {

// A 60 x 40 mm label with two text elements, shown in a canvas at 4 px a millimetre (240 x
// 160 px, a zoom a little over 100 % on a 96 dpi screen).
class CanvasFixture : public UiFixture {
protected:
    void SetUp() override
    {
        registerLabelFonts();
        document.setTemplate(Template(Json{{"id", "test-label"},
                                           {"name", "Test"},
                                           {"width", 60},
                                           {"height", 40},
                                           {"elements", Json::array({element("a", 0.1, 0.1, 0.2, 0.2),
                                                                     element("b", 0.6, 0.6, 0.15, 0.2)})}}),
                             kFoldIntoLastStep);
        session.markSaved();
        canvas = std::make_unique<DesignCanvas>(services());
        canvas->resize(1100, 700);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        canvas->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        QTest::qWait(80); // the first fit runs 50 ms after showing
        view = canvas->labelView();
        showAtFourPixelsPerMm();
        view->setFocus();
    }

    // The zoom that draws 4 screen pixels a millimetre, whatever the screen's dots per inch.
    void showAtFourPixelsPerMm() { canvas->setZoom(4 / screenPixelsPerMm(*canvas->labelView())); }
    void TearDown() override { canvas.reset(); }

    static Json element(const char* id, double x, double y, double w, double h)
    {
        // The id doubles as the static text, so a pasted copy with a new id can still be traced to
        // its source.
        return Json{{"id", id}, {"type", "text"}, {"x", x},           {"y", y},
                    {"w", w},   {"h", h},         {"staticText", id}, {"style", {{"fontSize", 10}}}};
    }

    const Template& design() const { return document.state().design(); }
    TemplateElement find(const std::string& id) const
    {
        // An unknown id gives a default element, not a failure; use elementIndex to check
        // presence.
        const auto index = elementIndex(design(), id);
        return index ? design().elements()[*index] : TemplateElement{};
    }
    std::size_t undoSteps() const { return document.state().history().past.size(); }
    std::optional<std::string> selected() const { return document.state().ui().selectedElementId; }

    // A point at fractions of the label face.
    QPoint at(double fx, double fy) const
    {
        const QRectF face = view->faceRect();
        return QPointF(face.x() + fx * face.width(), face.y() + fy * face.height()).toPoint();
    }
    QPoint centreOf(const std::string& id) const { return view->elementRect(id).center().toPoint(); }

    void select(const std::string& id)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(id));
        // Ends only this helper on failure; the calling test goes on.
        ASSERT_EQ(selected(), id);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }

    std::unique_ptr<DesignCanvas> canvas;
    LabelView* view = nullptr;
};

} // namespace tagsmith::ui::testing
