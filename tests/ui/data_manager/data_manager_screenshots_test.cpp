// Pictures of the data manager for looking at: written only when TAGSMITH_SCREENSHOTS names a
// folder (run under Xvfb with the xcb platform to see the real style).

#include "data_manager_fixture.h"

#include "render/local_http_server.h"
#include "ui/data_manager/import_dialogs.h"
#include "ui/data_manager/row_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace tagsmith::ui::testing {
namespace {

// The parameter is a language code. It sets the locale and ends each file's name, so the languages
// do not overwrite each other's pictures.
class DataManagerScreenshots : public DataManagerFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("TAGSMITH_SCREENSHOTS");
        // A skip in SetUp keeps the test's body from running, so ordinary test runs write no
        // pictures.
        if (folder.isEmpty())
            GTEST_SKIP() << "TAGSMITH_SCREENSHOTS is not set";
        // Makes missing parent folders too, and does not mind a folder that is already there.
        QDir().mkpath(folder);
        locale.setLocale(QString::fromLatin1(GetParam()));
    }

    void save(QWidget* widget, const QString& name)
    {
        // Lets pending layout and show events run first, or the picture could have the state
        // before the last change. The German picture named "empty" becomes empty-de.png.
        QCoreApplication::processEvents();
        widget->grab().save(
            QStringLiteral("%1/%2-%3.png").arg(folder, name, QString::fromLatin1(GetParam())));
    }

    QString folder;
};

TEST_P(DataManagerScreenshots, Panel)
{
    save(window.get(), QStringLiteral("empty"));

    std::vector<std::vector<std::pair<std::string, std::string>>> list;
    // Fourteen rows, more than the ten of one page. The quantities run 1, 2, 3, 0 and again, so
    // rows 4, 8 and 12 have none.
    for (int i = 1; i <= 14; ++i)
        list.push_back({{"name", "Organic Apple " + std::to_string(i)},
                        {"sku", "SKU-" + std::to_string(1000 + i)},
                        {"price", std::to_string(i) + ".99"},
                        {"quantity", std::to_string(i % 4)},
                        {"image", ""}});
    setRows(list);
    panel->openExpandDialog();
    auto* expand = panel->expandDialog();
    expand->columnBox()->setCurrentIndex(expand->columnBox()->findText(QStringLiteral("quantity")));
    save(expand, QStringLiteral("expand-dialog"));
    QTest::mouseClick(expand->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    QTest::mouseClick(controls()->rowCheckBox(1), Qt::LeftButton);
    // Keeps the toasts of the work so far out of the next pictures; they are shown again for the
    // one about local pictures.
    toasts->hide();
    save(window.get(), QStringLiteral("page-ticked-badge-banner"));

    test::LocalHttpServer server;
    // The download gets no answer, so the busy state stands still while both pictures are taken.
    server.route("/slow.csv", [] { return QByteArray(); });
    panel->openUrlDialog();
    QTest::keyClicks(panel->urlDialog()->input(), server.url(QStringLiteral("/slow.csv")));
    QTest::mouseClick(panel->urlDialog()->importButton(), Qt::LeftButton);
    save(panel->urlDialog(), QStringLiteral("url-dialog-busy"));
    save(window.get(), QStringLiteral("panel-busy"));
    // The waiting download has to end before the same dialog is opened again for the next address.
    panel->cancelWork();
    panel->urlDialog()->reject();

    // Rows from the web that name pictures on this computer: one toast says so.
    server.route("/pictures.csv", [] {
        return test::LocalHttpServer::ok("text/csv",
                                         "name,image\nFile,file:///etc/hostname\nPath,/etc/passwd\n");
    });
    panel->openUrlDialog();
    QTest::keyClicks(panel->urlDialog()->input(), server.url(QStringLiteral("/pictures.csv")));
    QTest::mouseClick(panel->urlDialog()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    toasts->setVisible(true);
    QTest::qWait(600); // the toasts slide in
    save(window.get(), QStringLiteral("web-rows-local-pictures"));

    panel->openGoogleSheetsDialog();
    save(panel->googleSheetsDialog(), QStringLiteral("sheets-dialog"));
    panel->googleSheetsDialog()->reject();
    panel->openPasteDialog();
    // Puts the message in place directly, without a parse that fails.
    panel->pasteDialog()->showProblem(QStringLiteral("Failed to parse CSV: line 2 has 2 fields, expected 3"));
    save(panel->pasteDialog(), QStringLiteral("paste-dialog"));
    panel->pasteDialog()->reject();
}

// The test runs once for each code and saves eight pictures, 32 files for these four. Another code
// here adds another set.
INSTANTIATE_TEST_SUITE_P(Languages, DataManagerScreenshots, ::testing::Values("en", "de", "ja", "ru"));

} // namespace
} // namespace tagsmith::ui::testing
