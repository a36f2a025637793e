#include "ui/canvas/canvas_fixture.h"

namespace tagsmith::ui::testing {
namespace {

using CanvasDisplay = CanvasFixture;

// A bound text whose row value is empty shows its static text, and with none the column's
// key in braces, so that it can still be found on the label.
TEST_F(CanvasDisplay, EmptyBoundTextShowsStaticTextElseTheKeyInBraces)
{
    const auto labelWith = [&](Json element) {
        document.setTemplate(
            Template(Json{{"id", "t"}, {"width", 60}, {"height", 40}, {"elements", Json::array({element})}}),
            kFoldIntoLastStep);
        return view->labelImage();
    };
    Json bound = element("x", 0.1, 0.1, 0.8, 0.5);
    bound.erase("staticText");
    bound["field"] = "nothing";
    Json braces = element("x", 0.1, 0.1, 0.8, 0.5);
    braces["staticText"] = "{{nothing}}"; // a template's escaped braces: the text {nothing}
    EXPECT_EQ(labelWith(bound), labelWith(braces));

    Json withStatic = bound;
    withStatic["staticText"] = "Fallback";
    Json plain = element("x", 0.1, 0.1, 0.8, 0.5);
    plain["staticText"] = "Fallback";
    EXPECT_EQ(labelWith(withStatic), labelWith(plain));
}

} // namespace
} // namespace tagsmith::ui::testing
