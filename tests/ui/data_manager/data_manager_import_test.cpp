/*
 * Drives the data manager's imports the way a user would: through the file menu, a drop on the
 * panel, the web and Google Sheets dialogs, and the paste dialog. The work goes on after the click
 * or key press that starts it, so a test waits for it to end before it looks at the rows, the last
 * toast and the dialog. Tests of a failure keep the rows from before and compare them afterwards,
 * so a partly applied import would show. Downloads are answered by a local HTTP server whose
 * routes are set up before an address is used.
 */
#include "data_manager_fixture.h"

#include "render/local_http_server.h"
#include "ui/data_manager/import_dialogs.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>

namespace tagsmith::ui::testing {
namespace {

using test::LocalHttpServer;

// Stands in for the system's open-file dialog. A test fills chosenFiles before it opens the menu,
// and can read in fileRequests what the program asked for.
class DataManagerImport : public DataManagerFixture {
protected:
    DataManagerImport()
    {
        // chosenFiles is read when the dialog is asked for, not when the hook is set, so one hook
        // serves several imports of different files.
        host::dialogs().openFiles = [this](QWidget*, const host::OpenFileRequest& request) {
            fileRequests.push_back(request);
            return chosenFiles;
        };
    }

    void importThroughMenu(const QString& path)
    {
        chosenFiles = {path};
        chooseImportMenu(QStringLiteral("From File (CSV/Excel/XML)"));
        // A failed ASSERT leaves only this helper, so after a timeout the calling test still runs
        // its own checks.
        ASSERT_TRUE(waitForWork());
    }

    // The folder and the files written into it are deleted with the fixture.
    QTemporaryDir dir;
    QStringList chosenFiles;
    std::vector<host::OpenFileRequest> fileRequests;
};

// The imports follow each other in one panel, so the second and third also show that new rows take
// the place of the old ones instead of going after them.
TEST_F(DataManagerImport, FilesOfEachKindImportThroughTheMenu)
{
    const QString csv = writeFile(dir, QStringLiteral("list.csv"),
                                  "Product Name,UPC,Retail Price\nApple,0001,1.50\nPear,0002,2\n");
    struct Case {
        QString path;
        std::vector<std::string> names;
    } cases[] = {
        {csv, {"Apple", "Pear"}},
        {fixturePath(QStringLiteral("data/products.xlsx")), {"Desk", "Lamp"}},
        {fixturePath(QStringLiteral("data/products.xml")), {"Café table", "Stool"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        importThroughMenu(c.path);
        auto names = values("name");
        // Only the leading names are compared, since a fixture may hold more rows than are listed.
        // The min keeps resize from padding a short list with empty names: a single "Desk" stays
        // one name and fails against "Desk", "Lamp".
        names.resize(std::min(names.size(), c.names.size()));
        EXPECT_EQ(names, c.names);
        // The number is taken from the rows now in the document, so the toast and the document
        // have to agree whatever the size of the fixture.
        EXPECT_EQ(lastToast(), QStringLiteral("Imported %1 items successfully").arg(rows().size()));
        EXPECT_EQ(document.state().ui().selectedProductId, rows().front().id());
        // The table's model holds one page of at most ten rows: 2 imported rows give 2, 25 would
        // give 10.
        EXPECT_EQ(view()->model()->rowCount(), std::min<int>(10, int(rows().size())));
    }
    ASSERT_FALSE(fileRequests.empty());
    EXPECT_FALSE(fileRequests.front().multiple);
    EXPECT_TRUE(fileRequests.front().filter.contains(QStringLiteral("*.csv *.xlsx *.xls *.xml")));
    // The canonical columns were filled from the synonyms of the CSV.
    importThroughMenu(csv);
    // UPC was read as sku and Retail Price as price. The values stay text, so the zeros of 0001
    // and the last digit of 1.50 are kept.
    EXPECT_EQ(values("sku"), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(values("price"), (std::vector<std::string>{"1.50", "2"}));
}

TEST_F(DataManagerImport, AFailedFileLeavesTheRowsAndSaysWhy)
{
    setNumberedRows(3);
    const ProductList before = rows();
    // The content would pass as CSV, so it is the file's name that has to bring the refusal.
    const QString unsupported = writeFile(dir, QStringLiteral("notes.txt"), "a,b\n1,2\n");
    // A header without rows counts as empty, although the file has bytes in it.
    const QString emptyCsv = writeFile(dir, QStringLiteral("empty.csv"), "name,price\n");
    const QString brokenXml = writeFile(dir, QStringLiteral("broken.xml"), "<items><item>");
    const std::pair<QString, QString> cases[] = {
        {unsupported, QStringLiteral("Unsupported format. Use .csv, .xlsx, or .xml")},
        {emptyCsv, QStringLiteral("File appears to be empty")},
        {brokenXml, QStringLiteral("Failed to parse XML")},
    };
    for (const auto& [path, message] : cases) {
        importThroughMenu(path);
        EXPECT_EQ(lastToast(), message);
        // Comparing the contents, not just the number of rows, also catches rows that were edited
        // or replaced by as many others.
        EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));
    }
}

TEST_F(DataManagerImport, ADroppedSpreadsheetImports)
{
    // The events keep only a pointer to the mime data, so it has to outlive both of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(fixturePath(QStringLiteral("data/products.xlsx")))});
    // In a real drag Qt sends the drop only to a widget that accepted the enter event, so that
    // answer is checked by itself. sendEvent hands the events to the panel directly, without a
    // drag going on.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(panel, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(panel, &drop);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(values("name").front(), "Desk");

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
    // Starts out refused, so an accepted event at the end could only be the panel's doing.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(panel, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(DataManagerImport, CancellingAnImportKeepsTheRows)
{
    setNumberedRows(2);
    const ProductList before = rows();
    LocalHttpServer server;
    server.route("/slow.csv", [] { return QByteArray(); }); // never answers
    chooseImportMenu(QStringLiteral("From URL"));
    auto* dialog = panel->urlDialog();
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/slow.csv")));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    // Nothing waits between the click and these checks: the busy state has to be in place when the
    // click returns, or a second click could start another import.
    EXPECT_TRUE(panel->isBusy());
    EXPECT_FALSE(dialog->importButton()->isEnabled());
    EXPECT_EQ(dialog->importButton()->text(), QStringLiteral("Downloading..."));
    EXPECT_TRUE(panel->cancelWorkButton()->isVisible());
    // Closing the dialog cancels the download.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Also checked without waiting, so the cancel has to take effect within the key press and not
    // when the worker ends.
    EXPECT_FALSE(panel->isBusy());
    EXPECT_FALSE(panel->isWorking());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));
    EXPECT_EQ(dialog->importButton()->text(), QStringLiteral("Import"));
    // The download stops too: the worker is free at once, not after the 30 s no-answer limit
    // (which would hold up the program's exit as long).
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
}

// One dialog goes through three answers whose order matters: the failed download leaves it open,
// and the empty document is then asked for in that same open dialog. The good file comes last
// because it replaces the rows that the first two are compared with.
TEST_F(DataManagerImport, WebAddressImportsAndFailuresKeepTheDialogOpen)
{
    LocalHttpServer server;
    server.route("/products.csv", [] {
        return LocalHttpServer::ok("text/csv",
                                   "Product Name,UPC,Retail Price\nApple,0001,1.50\nPear,0002,2\n");
    });
    server.route("/missing.csv", [] { return LocalHttpServer::status("404 Not Found"); });
    server.route("/empty.json", [] { return LocalHttpServer::ok("application/json", "[]"); });
    setNumberedRows(2);
    const ProductList before = rows();
    auto* dialog = panel->urlDialog();

    chooseImportMenu(QStringLiteral("From URL"));
    EXPECT_FALSE(dialog->importButton()->isEnabled());
    QTest::keyClicks(dialog->input(), QStringLiteral("not an address"));
    EXPECT_FALSE(dialog->importButton()->isEnabled());

    // keyClicks adds to the text already there, so the field is emptied before each new address.
    dialog->input()->clear();
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/missing.csv")));
    // A click on a disabled button does nothing, so the test stops here instead of judging a
    // download that never began.
    ASSERT_TRUE(dialog->importButton()->isEnabled());
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    // The toast says what went wrong in desktop words, not the browser's cross-origin advice.
    EXPECT_EQ(lastToast(), QStringLiteral("Could not download the file: the server answered 404 Not Found"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));
    EXPECT_FALSE(panel->isBusy());

    // An empty document closes the dialog but changes nothing.
    dialog->input()->clear();
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/empty.json")));
    QTest::keyClick(dialog->input(), Qt::Key_Return);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(lastToast(), QStringLiteral("File appears to be empty"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));

    chooseImportMenu(QStringLiteral("From URL"));
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/products.csv")));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Apple", "Pear"}));
    EXPECT_FALSE(dialog->isVisible());
    // The address is gone after a success, unlike the text of the paste dialog, which is kept.
    EXPECT_TRUE(dialog->input()->text().isEmpty());
}

TEST_F(DataManagerImport, AWebPageLeavesTheRowsAndLocalPicturesOfWebRowsAreCountedOnce)
{
    LocalHttpServer server;
    // The address ends in .csv but the answer is HTML, so the address alone cannot decide how the
    // answer is read.
    server.route("/sign-in.csv", [] {
        return LocalHttpServer::ok("text/html", "<!DOCTYPE html><html><title>Sign in</title></html>");
    });
    // Three rows with one picture on the web and two local ones, as a file: URL and as a bare
    // path. The notice must therefore count 2, not 3.
    server.route("/pictures.csv", [] {
        return LocalHttpServer::ok("text/csv", "name,image\nWeb,https://shop.example/a.png\n"
                                               "File,file:///etc/hostname\nPath,/etc/passwd\n");
    });
    setNumberedRows(2);
    const ProductList before = rows();
    auto* dialog = panel->urlDialog();

    // A sign-in page imported as rows of markup and said "Imported 2 items successfully".
    chooseImportMenu(QStringLiteral("From URL"));
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/sign-in.csv")));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(lastToast(),
              QStringLiteral("The address returned a web page, not data. Use the address of the CSV, "
                             "JSON or XML file itself."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));

    dialog->input()->clear();
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/pictures.csv")));
    QTest::keyClick(dialog->input(), Qt::Key_Return);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Web", "File", "Path"}));
    // The notice about pictures comes after the success toast, so that one is looked for among all
    // the titles. Exactly one match means the import was announced once.
    EXPECT_EQ(toastTitles().filter(QStringLiteral("Imported 3 items successfully")).size(), 1);
    EXPECT_EQ(lastToast(),
              QStringLiteral("2 rows from the web name pictures on this computer: rows from the web "
                             "may only use pictures on the web, so those are left out."));
    // The long toast shows all its lines: the toasts were as tall as one line each.
    QCoreApplication::processEvents();
    for (const QLabel* text : toasts->findChildren<QLabel*>()) {
        SCOPED_TRACE(text->text().toStdString());
        // heightForWidth is the height the wrapped text needs at its present width; a smaller
        // label would cut lines off.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // A label's geometry is relative to its parent, so the parent's position is added to get
        // coordinates in toasts. This holds while the parent is a direct child of toasts.
        EXPECT_TRUE(toasts->rect().contains(text->geometry().translated(text->parentWidget()->pos())));
    }
}

TEST_F(DataManagerImport, GoogleSheetsAddressesReadTheCsvExport)
{
    LocalHttpServer server;
    // The id has an underscore, a hyphen and a digit, so reading it as letters alone would cut it
    // short and miss this route. The query is part of the route's key.
    server.route("/spreadsheets/d/Sheet_ok-1/export?format=csv",
                 [] { return LocalHttpServer::ok("text/csv", "name,price\nApple,1\nPear,2\n"); });
    server.route("/spreadsheets/d/private/export?format=csv", [] {
        return LocalHttpServer::ok("text/html; charset=utf-8",
                                   "<!DOCTYPE html><html><title>Sign in</title></html>");
    });
    ImportSettings settings;
    // Has the export address built on the local server, where the requests can be counted.
    settings.googleSheetsBase = server.url(QString());
    panel->setImportSettings(settings);
    setNumberedRows(2);
    const ProductList before = rows();

    // A sheet address typed as a web address moves to the sheet dialog without downloading.
    chooseImportMenu(QStringLiteral("From URL"));
    // The page number after # does not reach the request: this address is fetched as
    // /spreadsheets/d/Sheet_ok-1/export?format=csv.
    const QString sheet = server.url(QStringLiteral("/spreadsheets/d/Sheet_ok-1/edit#gid=5"));
    QTest::keyClicks(panel->urlDialog()->input(), sheet);
    QTest::mouseClick(panel->urlDialog()->importButton(), Qt::LeftButton);
    EXPECT_FALSE(panel->urlDialog()->isVisible());
    auto* dialog = panel->googleSheetsDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->input()->text(), sheet);
    EXPECT_EQ(lastToast(), QStringLiteral("Detected Google Sheet URL - switched to Google Sheets import"));

    // A sheet that is not shared answers with a sign-in page: the toast offers help.
    dialog->input()->clear();
    QTest::keyClicks(dialog->input(), server.url(QStringLiteral("/spreadsheets/d/private/edit")));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->importButton()->text(), QStringLiteral("Fetching..."));
    ASSERT_TRUE(waitForWork());
    ASSERT_FALSE(toasts->visibleToasts().empty());
    // A copy, because the list that visibleToasts returned may be gone after this statement.
    const Toast failed = toasts->visibleToasts().back();
    EXPECT_EQ(failed.title,
              QStringLiteral(
                  "Failed to fetch data. Please ensure your sheet is 'Anyone with the link' accessible."));
    EXPECT_EQ(failed.actionText, QStringLiteral("Help"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));

    dialog->input()->clear();
    QTest::keyClicks(dialog->input(), sheet);
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Apple", "Pear"}));
    EXPECT_FALSE(dialog->isVisible());
    // One request in all: the switch from the web dialog made none, and only the last import read
    // this sheet.
    EXPECT_EQ(server.hits("/spreadsheets/d/Sheet_ok-1/export?format=csv"), 1);
}

TEST_F(DataManagerImport, PastedTabSeparatedRowsImportAndAProblemShowsInPlace)
{
    setNumberedRows(2);
    const ProductList before = rows();
    QTest::mouseClick(panel->pasteButton(), Qt::LeftButton);
    auto* dialog = panel->pasteDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->importButton()->isEnabled());

    // A row with a missing field is refused with the parser's words.
    QTest::keyClicks(dialog->input(), QStringLiteral("name,sku,price"));
    // In this field of several lines Return starts a new line, where in the address dialogs it
    // starts the import.
    QTest::keyClick(dialog->input(), Qt::Key_Return);
    // Two fields under a header of three.
    QTest::keyClicks(dialog->input(), QStringLiteral("Apple,A1"));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_TRUE(lastToast().startsWith(QStringLiteral("Failed to parse CSV: ")));
    EXPECT_EQ(dialog->problem(), lastToast());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rowsToJson(rows()), rowsToJson(before));

    // Text copied from a spreadsheet is tab-separated.
    dialog->input()->clear();
    // Editing the text takes the old problem away at once, before another import is tried.
    EXPECT_TRUE(dialog->problem().isEmpty());
    // Inserted in one go, as a paste would be, instead of key by key.
    dialog->input()->insertPlainText(QStringLiteral("name\tsku\tprice\nApple\tA1\t1.5\nPear\tP2\t2\n"));
    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(values("sku"), (std::vector<std::string>{"A1", "P2"}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->input()->toPlainText().isEmpty()); // kept for the next opening
}

} // namespace
} // namespace tagsmith::ui::testing
