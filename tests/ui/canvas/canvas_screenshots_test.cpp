/*
 * Walks one canvas through a series of states and saves a picture of each, once per language.
 * show() loads a catalogue template and fits it, the test then selects, drags or edits, and
 * shoot() writes the PNG. The states build on each other, so the order of the steps matters. The
 * few checks guard the set-up; the look of the pictures is left to the viewer.
 */
#include "ui/canvas/canvas_fixture.h"

#include "catalog/template_catalog.h"
#include "ui/canvas/quick_edit_dialog.h"

#include <QDir>
#include <QLineEdit>

namespace tagsmith::ui::testing {
namespace {

// Pictures of the canvas for a person to look at, in English and German. Run with
// TAGSMITH_SHOT_DIR=/some/folder ui_tests --gtest_also_run_disabled_tests
// --gtest_filter='CanvasShots*'.
class CanvasShots : public CanvasFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void shoot(QWidget* widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TAGSMITH_SHOT_DIR", QDir::tempPath());
        QTest::qWait(20);
        // The language ends the name, as in round-de.png, so the runs do not overwrite each
        // other's files.
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char('-') + QLatin1String(GetParam()) +
                             QStringLiteral(".png");
        EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
    }
    void show(const std::string& id)
    {
        // The id must be one that findTemplate knows, since the result is dereferenced at once.
        document.setTemplate(*findTemplate(id), kFoldIntoLastStep);
        session.markSaved();
        QTest::qWait(80);
        canvas->fitToScreen();
    }
};

TEST_P(CanvasShots, DISABLED_Pictures)
{
    locale.setLocale(QString::fromLatin1(GetParam()));
    show("address-standard");
    const auto elements = design().elements();
    ASSERT_FALSE(elements.empty());
    session.selectElement(elements.front().id());
    shoot(canvas.get(), QStringLiteral("address-selected"));

    const std::string moving = elements.back().id();
    const QPoint start = centreOf(moving);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    const QPoint target = at(0.5, 0.5);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(view, start + (target - start) * i / 8);
    // Taken before the release, because the guides vanish when the button goes up.
    shoot(canvas.get(), QStringLiteral("drag-guide"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, target);

    canvas->openQuickEdit(elements.front().id());
    QuickEditDialog* dialog = canvas->quickEditDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    shoot(dialog, QStringLiteral("quick-edit"));
    dialog->close();

    show("asset-round-power-drive");
    shoot(canvas.get(), QStringLiteral("round"));

    show("avery-5302-compatible");
    document.updatePaper(Json{{"foldable", true}});
    session.selectElement(design().elements().front().id());
    shoot(canvas.get(), QStringLiteral("tent"));

    canvas->openSizeEditor();
    canvas->addElement("shape", "line");
    shoot(canvas.get(), QStringLiteral("size-editor-line"));

    // Arranging: a turned code with its handles, then several elements selected, one locked,
    // and the right-click menu; the toolbar at the window's narrowest.
    QTest::keyClick(canvas->sizeWidthInput(), Qt::Key_Return);
    // The tent picture set foldable to true; it is replaced before the next template is shown.
    document.updatePaper(Json{{"foldable", nullptr}});
    show("address-standard");
    const auto parts = design().elements();
    // Three parts are needed because parts[0] to parts[2] are used below.
    ASSERT_GE(parts.size(), 3u);
    session.selectElement(parts[1].id());
    canvas->activateWindow(); // the quick-edit dialog had the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
    view->setFocus();
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(find(parts[1].id()).rotation(), 90);
    shoot(canvas.get(), QStringLiteral("turned"));
    // Selected alone so that Ctrl+L acts on this element and not on the other two, which join the
    // selection afterwards.
    document.setSelectedElementIds({parts[0].id()});
    key(Qt::Key_L, Qt::ControlModifier);
    document.setSelectedElementIds({parts[0].id(), parts[1].id(), parts[2].id()});
    shoot(canvas.get(), QStringLiteral("several-selected"));
    canvas->resize(610, 700); // the canvas of a 1024 px wide window
    QTest::qWait(80);
    shoot(canvas.get(), QStringLiteral("narrow"));
    // Back to the wide size before at() works out the points for the rubber band.
    canvas->resize(1100, 700);
    QTest::mousePress(view, Qt::LeftButton, {}, at(0.98, 0.98));
    QTest::mouseMove(view, at(0.6, 0.55));
    // The button is still held here, as the band belongs to a drag in progress.
    shoot(canvas.get(), QStringLiteral("rubber-band"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(0.6, 0.55));
}

// Each value reaches the test through GetParam(), as both locale and file name suffix. Ten
// pictures in four languages make 40 files.
INSTANTIATE_TEST_SUITE_P(Languages, CanvasShots, ::testing::Values("en", "de", "ja", "ru"));

} // namespace
} // namespace tagsmith::ui::testing
