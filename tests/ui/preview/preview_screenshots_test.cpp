// Screenshots of the preview, the export in progress and the history dialog for looking at
// them: run with TAGSMITH_SCREENSHOTS=<folder> (under Xvfb for the real fonts and style).

#include "export/export_history_store.h"
#include "sheet_fixture.h"
#include "ui/export/export_controller.h"
#include "ui/export/export_history_dialog.h"
#include "ui/preview/sheet_preview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui::testing {
namespace {

// Takes pictures instead of checking them; its assertions only make sure that each state was
// reached before it is grabbed. The 75 rows fill several sheets, so the page navigator has pages
// to show.
class PreviewScreenshots : public SheetFixture {
protected:
    PreviewScreenshots() : SheetFixture(75) {}

    void grab(QWidget* widget, const QString& name)
    {
        // The pause lets pending layout and paint work finish before the widget is rendered.
        QTest::qWait(150);
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Hides the base fixture's temporary folder of the same name. The key-value store still lives
    // in that one; only the pictures go here.
    QString folder = qEnvironmentVariable("TAGSMITH_SCREENSHOTS");
};

TEST_F(PreviewScreenshots, Grab)
{
    // Without the variable there is nowhere to write, so an ordinary test run skips this.
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAGSMITH_SCREENSHOTS to a folder";
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        locale.setLocale(language);
        // The controller, the preview and the toast area belong to this frame and go with it after
        // each language. The document, session and store are shared by both passes.
        QWidget frame;
        frame.resize(1100, 760);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(8, 8, 8, 8);
        auto* controller = new ExportController(services(), &frame);
        auto* exportButton = new QToolButton(&frame);
        exportButton->setDefaultAction(controller->exportAction());
        top->addWidget(exportButton);
        top->addStretch(1);
        top->addWidget(controller);
        column->addLayout(top);
        auto* preview = new SheetPreview(services(), &frame);
        column->addWidget(preview, 1);
        new ToastArea(&frame);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // Looks at the zoom only, not at the page or its content, so grab() adds its own pause.
        const auto shown = [&] {
            return QTest::qWaitFor([&] { return preview->shownZoom() == preview->zoomState().zoom; }, 10000);
        };
        session.setPreviewPage(0);
        document.setStartSlot(5);
        ASSERT_TRUE(shown());
        grab(&frame, language + QStringLiteral("-preview-fit"));
        // Counted from the reset zoom because the fit zoom depends on the size of the frame.
        preview->resetZoom();
        for (int i = 0; i < 4; ++i)
            preview->zoomIn();
        ASSERT_TRUE(shown());
        grab(&frame, language + QStringLiteral("-preview-200"));
        preview->fitToScreen();

        document.updatePaper(Json{{"shape", "round"}});
        ASSERT_TRUE(shown());
        grab(&frame, language + QStringLiteral("-preview-round"));
        // The null withdraws the round shape so that it does not carry over into the tent picture;
        // foldable is withdrawn below for the next language.
        document.updatePaper(Json{{"shape", nullptr}, {"foldable", true}});
        ASSERT_TRUE(shown());
        grab(&frame, language + QStringLiteral("-preview-tent"));
        document.updatePaper(Json{{"foldable", nullptr}});

        // With the dialog dismissed no file is written, yet the exports are still recorded for the
        // history picture.
        host::dialogs().saveFile = [](QWidget*, const host::SaveFileRequest&) {
            return std::optional<QString>();
        };
        document.setProducts(labelRows(3000));
        controller->startExport();
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.exportProgress() > 30; }, 60000));
        // Grabbed directly, since the pause in grab() would let the export run on.
        frame.grab().save(QDir(folder).filePath(language + QStringLiteral("-export-progress.png")));
        controller->cancelExport();
        // Cancelling takes effect later; the rows are changed and the next export started only
        // once the controller is idle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->busy(); }, 60000));
        document.setProducts(labelRows(75));
        // Three exports give the dialog three rows. The store is kept between languages, so the
        // second pass shows six.
        for (int i = 0; i < 3; ++i) {
            controller->startExport();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->busy(); }, 60000));
        }

        // Declared after the frame and therefore destroyed before it, which keeps the frame from
        // deleting a dialog on the stack.
        ExportHistoryDialog dialog(services(), &frame);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.loading(); }, 10000));
        grab(&dialog, language + QStringLiteral("-history"));
    }
}

} // namespace
} // namespace tagsmith::ui::testing
