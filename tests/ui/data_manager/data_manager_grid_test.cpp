/*
 * Drives the data manager grid as a user would and checks rows, toasts, questions and page state
 * after each action. The tests cover editing cells and rows, ticking and deleting, column menus,
 * expansion by a quantity column, paging, linked pictures and the translation of the shown texts.
 * Each test sets its rows through the fixture, acts by click or key, and reads the result from the
 * document or the grid model. Sorting, expansion and picture linking run on a worker, so those
 * tests wait for it before they check. Page rows count from 0 and page numbers from 1, with ten
 * rows to a page.
 */
#include "data_manager_fixture.h"

#include "data/image_linking.h"
#include "ui/data_manager/row_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

// Adds a bound design, an opener for cell editors and access to the label badge on top of the
// shared fixture.
class DataManagerGrid : public DataManagerFixture {
protected:
    // A design whose text elements are bound to `name` and `price`.
    void bindNameAndPrice()
    {
        // Works on a copy of the current design and swaps only its elements, so size and name
        // stay. The bindings matter to several tests: a new row gets the bound columns, sample
        // data fills them, and deleting a bound column asks a different question.
        Json design = document.state().design().json();
        design["elements"] = Json::array({
            Json{{"id", "e1"},
                 {"type", "text"},
                 {"field", "name"},
                 {"staticText", "Apple"},
                 {"x", 0},
                 {"y", 0},
                 {"width", 10},
                 {"height", 5}},
            Json{{"id", "e2"},
                 {"type", "text"},
                 {"field", "price"},
                 {"staticText", "$4.00"},
                 {"x", 0},
                 {"y", 5},
                 {"width", 10},
                 {"height", 5}},
        });
        document.setTemplate(Template(design), EditStep::Change);
    }

    void clickCheckBox(int pageRow) { QTest::mouseClick(controls()->rowCheckBox(pageRow), Qt::LeftButton); }

    // One click on a cell opens its editor. Only a visible input counts, as a closed editor can
    // stay among the children until its deferred deletion. Returns null if no editor opened, so
    // callers assert on it.
    QLineEdit* openCellEditor(int pageRow, const std::string& key)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, cellRect(pageRow, columnOf(key)).center());
        for (auto* editor : viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // The badge, such as "1/2", is read from column 0 under its own role; the plain data of that
    // column is the row number.
    QString badgeOf(int pageRow) const
    {
        return view()->model()->index(pageRow, 0).data(ProductTableModel::LabelNoRole).toString();
    }
};

TEST_F(DataManagerGrid, EmptyGridOffersTheFirstItemAndSamples)
{
    bindNameAndPrice();
    EXPECT_TRUE(panel->emptyState()->isVisible());
    // The buttons are told apart by position: 0 creates the first item, 1 loads the samples.
    auto* sample = panel->emptyState()->findChildren<QPushButton*>().at(1);
    EXPECT_EQ(sample->text(), QStringLiteral("Load Sample Data"));
    QTest::mouseClick(sample, Qt::LeftButton);
    ASSERT_EQ(rows().size(), 5u);
    // The sample names build on "Apple", the static text of the bound name element.
    EXPECT_EQ(values("name"),
              (std::vector<std::string>{"Apple", "Apple Plus", "Apple Pro", "Apple Max", "Apple Ultra"}));
    EXPECT_EQ(values("price").at(2), "6.00");
    EXPECT_FALSE(panel->emptyState()->isVisible());
    EXPECT_EQ(document.state().ui().selectedProductId, rows().front().id());

    // "Create your first item" on an empty list: a row with the bound columns, on the last page.
    document.setProducts({});
    QTest::mouseClick(panel->emptyState()->findChildren<QPushButton*>().at(0), Qt::LeftButton);
    ASSERT_EQ(rows().size(), 1u);
    // A new row starts with an empty name, but with "0.00" as its price.
    EXPECT_EQ(rows().front().value("name"), std::optional<std::string>(""));
    EXPECT_EQ(rows().front().value("price"), std::optional<std::string>("0.00"));
}

TEST_F(DataManagerGrid, CellDraftsCommitOnEnterAndFocusLossAndEscRestores)
{
    setRows({{{"name", "Apple"}, {"sku", "A1"}}, {{"name", "Pear"}, {"sku", "P2"}}});
    QLineEdit* editor = openCellEditor(0, "name");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Apple"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Green Apple"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on Enter in a queued call
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Green Apple", "Pear"}));

    // Esc throws the draft away.
    editor = openCellEditor(1, "sku");
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("XX"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(values("sku"), (std::vector<std::string>{"A1", "P2"}));
    // The document was not touched, and the cell itself must show the old value again as well.
    EXPECT_EQ(view()->model()->index(1, columnOf("sku")).data().toString(), QStringLiteral("P2"));

    // Leaving the input by clicking another row's check box commits it.
    editor = openCellEditor(1, "name");
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Ripe Pear"));
    // This one click does two things: it takes the focus from the editor, which commits the draft,
    // and it ticks row 0. Both are checked.
    clickCheckBox(0);
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Green Apple", "Ripe Pear"}));
    EXPECT_EQ(panel->gridState().ticked.size(), 1u);
}

TEST_F(DataManagerGrid, EditDialogSavesACopyOfTheRow)
{
    setRows({{{"name", "Apple"}, {"productCode", "PC-1"}}});
    QTest::mouseClick(controls()->editButton(0), Qt::LeftButton);
    // The dialog does not block the click that opens it, so the test can go on and find it as the
    // active modal widget.
    auto* dialog = qobject_cast<EditRowDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Item Details"));
    QLineEdit* code = dialog->input("productCode");
    ASSERT_NE(code, nullptr);
    // The label is made from the key: productCode reads "Product Code".
    EXPECT_EQ(code->accessibleName(), QStringLiteral("Product Code"));
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("PC-2"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(values("productCode"), (std::vector<std::string>{"PC-2"}));
    // Saving one field must leave the others of the row as they were.
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Apple"}));
}

TEST_F(DataManagerGrid, AddItemLandsOnTheLastPageSelected)
{
    setNumberedRows(25);
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    ASSERT_EQ(rows().size(), 26u);
    // 26 rows at ten a page give three pages. The last holds rows 21 to 26, so it has six rows and
    // the new one sits at index 5.
    EXPECT_EQ(panel->gridState().currentPage, 3);
    EXPECT_EQ(document.state().ui().selectedProductId, rows().back().id());
    EXPECT_EQ(view()->model()->rowCount(), 6);
    EXPECT_TRUE(view()->model()->index(5, 0).data(ProductTableModel::HighlightRole).toBool());
    // Column 0 numbers the rows through the whole list, not per page.
    EXPECT_EQ(view()->model()->index(5, 0).data().toInt(), 26);
}

TEST_F(DataManagerGrid, TickedRowsAcrossPagesAreDeletedAfterTheQuestion)
{
    setNumberedRows(23);
    clickCheckBox(0);
    clickCheckBox(2);
    // Ticks must outlive the change of page: two from page 1 and one from page 3 make the 3 on the
    // button.
    QTest::mouseClick(panel->pager()->pageButton(3), Qt::LeftButton);
    EXPECT_EQ(view()->model()->index(0, 0).data().toInt(), 21);
    clickCheckBox(1); // Item 22
    EXPECT_TRUE(panel->deleteSelectedButton()->isVisible());
    EXPECT_EQ(panel->deleteSelectedButton()->text(), QStringLiteral("Delete Selected (3)"));

    confirmAnswer = false;
    QTest::mouseClick(panel->deleteSelectedButton(), Qt::LeftButton);
    EXPECT_EQ(questions.back(), QStringLiteral("Are you sure you want to delete 3 items?"));
    // A refused question deletes nothing. The second click still finds all three rows ticked, so
    // the ticks survive the refusal too.
    EXPECT_EQ(rows().size(), 23u);

    confirmAnswer = true;
    QTest::mouseClick(panel->deleteSelectedButton(), Qt::LeftButton);
    ASSERT_EQ(rows().size(), 20u);
    const auto names = values("name");
    // Whole names are compared, so "Item 1" is not confused with "Item 10".
    for (const char* gone : {"Item 1", "Item 3", "Item 22"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_EQ(lastToast(), QStringLiteral("Deleted 3 items"));
    EXPECT_FALSE(panel->deleteSelectedButton()->isVisible());

    // A ticked row deleted with its own button lowers the count.
    clickCheckBox(0);
    clickCheckBox(1);
    // Two rows are ticked and one of them is deleted, so one tick must remain; a tick kept for a
    // deleted row would still show 2.
    QTest::mouseClick(controls()->deleteButton(0), Qt::LeftButton);
    EXPECT_EQ(panel->deleteSelectedButton()->text(), QStringLiteral("Delete Selected (1)"));
}

TEST_F(DataManagerGrid, PageCheckBoxTicksOnlyThisPage)
{
    setNumberedRows(15);
    GridHeader* header = view()->gridHeader();
    QCheckBox* page = controls()->pageCheckBox();
    QTest::mouseClick(page, Qt::LeftButton);
    // 15 rows make a page of ten and a page of five, so the number of ticks shows which page was
    // reached: 10 after the first, 15 after both.
    EXPECT_EQ(panel->gridState().ticked.size(), 10u);
    EXPECT_EQ(header->pageCheckState(), Qt::Checked);
    EXPECT_TRUE(page->isChecked());
    QTest::mouseClick(panel->pager()->nextButton(), Qt::LeftButton);
    // The box speaks for the page shown and must not carry over the state of page 1.
    EXPECT_EQ(header->pageCheckState(), Qt::Unchecked);
    EXPECT_FALSE(page->isChecked());
    QTest::mouseClick(page, Qt::LeftButton);
    EXPECT_EQ(panel->gridState().ticked.size(), 15u);
    QTest::mouseClick(page, Qt::LeftButton);
    // Unticking page 2 takes away its five rows and leaves the ten of page 1.
    EXPECT_EQ(panel->gridState().ticked.size(), 10u);
}

TEST_F(DataManagerGrid, SortBulkEditAndDeleteColumnFromTheColumnMenu)
{
    bindNameAndPrice();
    setRows({{{"name", "b"}, {"price", "9"}, {"note", "x"}},
             {{"name", "a"}, {"price", "10"}, {"note", "y"}},
             {{"name", "c"}, {"note", "z"}}});
    chooseColumnMenu("price", QStringLiteral("Sort A-Z"));
    // The sort runs on the worker; the rows keep their old order until its result is applied.
    ASSERT_TRUE(waitForWork());
    // Prices are compared as text: a missing value comes first, and "10" stands before "9" because
    // "1" is less than "9".
    EXPECT_EQ(values("name"), (std::vector<std::string>{"c", "a", "b"})); // missing, "10", "9"

    chooseColumnMenu("note", QStringLiteral("Bulk Edit (Set Value)"));
    auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->labelText(), QStringLiteral("Enter new value for note:"));
    auto* input = prompt->findChild<QLineEdit*>();
    EXPECT_TRUE(input->text().isEmpty());
    QTest::keyClicks(input, QStringLiteral("same"));
    QTest::keyClick(input, Qt::Key_Return);
    // The value is set on each row, whatever it held before.
    EXPECT_EQ(values("note"), (std::vector<std::string>{"same", "same", "same"}));
    EXPECT_EQ(lastToast(), QStringLiteral("Updated all rows"));

    confirmAnswer = false;
    // `price` is bound to a design element and gets the longer question; `note` is not and gets
    // the short one.
    chooseColumnMenu("price", QStringLiteral("Delete Column"));
    EXPECT_EQ(
        questions.back(),
        QStringLiteral("This field is used in your current label design. Delete this data column anyway? The "
                       "design element will stay on the canvas and can be rebound or removed there."));
    EXPECT_NE(columnOf("price"), -1);
    confirmAnswer = true;
    chooseColumnMenu("note", QStringLiteral("Delete Column"));
    EXPECT_EQ(questions.back(), QStringLiteral("Are you sure you want to delete column note?"));
    EXPECT_EQ(columnOf("note"), -1);
    EXPECT_EQ(values("note"), (std::vector<std::string>(3, "<none>")));
    EXPECT_EQ(lastToast(), QStringLiteral("Column deleted"));
}

TEST_F(DataManagerGrid, ExpansionByQuantityWithBannerResetAndClear)
{
    setRows({{{"name", "A"}, {"qty", "2"}}, {{"name", "B"}, {"qty", "0"}}, {{"name", "C"}, {"qty", "abc"}}});
    chooseImportMenu(QStringLiteral("Generate Labels by Quantity Column"));
    auto* dialog = panel->expandDialog();
    ASSERT_TRUE(dialog->isVisible());
    // Until a column is chosen there is nothing to expand by.
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    EXPECT_TRUE(dialog->keepInvalidBox()->isChecked());
    dialog->columnBox()->setFocus();
    // The list opens on an entry that is no column, so it takes two steps down to reach "qty".
    QTest::keyClick(dialog->columnBox(), Qt::Key_Down); // "name"
    QTest::keyClick(dialog->columnBox(), Qt::Key_Down); // "qty"
    ASSERT_EQ(dialog->columnBox()->currentText(), QStringLiteral("qty"));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    // A has quantity 2 and appears twice. B with 0 and C with "abc" have no valid quantity, and
    // with the box ticked each stays once: 2 + 1 + 1 = 4.
    EXPECT_EQ(values("name"), (std::vector<std::string>{"A", "A", "B", "C"}));
    EXPECT_EQ(badgeOf(0), QStringLiteral("1/2"));
    EXPECT_EQ(badgeOf(1), QStringLiteral("2/2"));
    // A row kept for an invalid quantity is not part of a numbered series, so it has no badge.
    EXPECT_TRUE(badgeOf(2).isEmpty());
    EXPECT_EQ(lastToast(), QStringLiteral("Expanded to 4 labels based on \"qty\""));
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(panel->expansionBanner()->isVisible());
    EXPECT_EQ(panel->expansionBannerText()->text(),
              QStringLiteral("Showing 4 labels — expanded from 3 rows using “qty”."));

    // Clear keeps the snapshot: the reset still brings the rows back.
    QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
    EXPECT_EQ(questions.back(), QStringLiteral("Are you sure you want to clear all data?"));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(panel->expansionBanner()->isVisible());
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    EXPECT_EQ(values("name"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(panel->expansionBanner()->isVisible());
    EXPECT_EQ(lastToast(), QStringLiteral("Restored original data"));

    // Keep-invalid off drops the rows without a valid quantity; the choice is remembered.
    chooseImportMenu(QStringLiteral("Generate Labels by Quantity Column"));
    EXPECT_TRUE(dialog->keepInvalidBox()->isChecked());
    // Clicks near the left edge, on the box itself, since the middle of a wide check box can lie
    // beyond its text, where a click does nothing.
    QTest::mouseClick(dialog->keepInvalidBox(), Qt::LeftButton, {},
                      QPoint(6, dialog->keepInvalidBox()->height() / 2));
    dialog->columnBox()->setCurrentIndex(dialog->columnBox()->findText(QStringLiteral("qty")));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    // Only A has a valid quantity, so its two copies are all that is left.
    EXPECT_EQ(values("name"), (std::vector<std::string>{"A", "A"}));
    EXPECT_FALSE(panel->gridState().keepInvalid);
}

// Every text the panel, its menus and its dialogs can show, by the object and role showing it.
std::map<QString, QString> shownTexts(DataManagerPanel* panel)
{
    // The pager replaces its page buttons on every change; the replaced ones go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::map<QString, QString> texts;
    const auto add = [&texts](const QObject* object, const char* role, const QString& text) {
        // Empty texts get no entry. A text that vanishes in another language therefore shows up as
        // a difference in the number of entries.
        if (text.isEmpty())
            return;
        // Objects without a name are keyed by their address, so two maps can be compared only
        // while the same objects live between the two calls.
        const QString name =
            object->objectName().isEmpty() ? QString::number(quintptr(object), 16) : object->objectName();
        texts[QStringLiteral("%1 %2 %3")
                  .arg(QString::fromLatin1(object->metaObject()->className()), name,
                       QString::fromLatin1(role))] = text;
    };
    // The search goes through the whole tree and does not ask for visibility, so closed menus and
    // dialogs that the panel still owns are covered too.
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        // A window title can be set on any widget but is seen only on a window.
        add(widget, "title", widget->isWindow() ? widget->windowTitle() : QString());
        add(widget, "tooltip", widget->toolTip());
        add(widget, "accessible", widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, "text", button->text());
    }
    for (QAction* action : panel->findChildren<QAction*>()) {
        add(action, "text", action->text());
        add(action, "tooltip", action->toolTip());
    }
    // This tooltip is a field of the grid's delegate and not of a widget, so the loops above miss
    // it.
    texts[QStringLiteral("grid badge tooltip")] = panel->grid()->gridDelegate()->badgeTooltip;
    return texts;
}

TEST_F(DataManagerGrid, EveryShownTextFollowsTheLanguage)
{
    // One row with quantity 1 brings up the banner in its singular form: "1 label" and "1 row".
    setRows({{{"name", "A"}, {"qty", "1"}}});
    chooseImportMenu(QStringLiteral("Generate Labels by Quantity Column"));
    auto* dialog = panel->expandDialog();
    dialog->columnBox()->setFocus();
    QTest::keyClick(dialog->columnBox(), Qt::Key_Down);
    QTest::keyClick(dialog->columnBox(), Qt::Key_Down);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(panel->expansionBannerText()->text(),
              QStringLiteral("Showing 1 label — expanded from 1 row using “qty”."));
    // Taken after the expansion, so that the banner text is among the texts compared.
    const std::map<QString, QString> english = shownTexts(panel);

    // Nothing is reopened or rebuilt here: the panel must change its existing texts by itself.
    locale.setLocale(QStringLiteral("de"));
    EXPECT_EQ(panel->expansionBannerText()->text(),
              QStringLiteral("1 Etikett wird angezeigt – anhand von „qty“ aus 1 Zeile erweitert."));
    const std::map<QString, QString> german = shownTexts(panel);
    // Equal sizes, together with the lookup of each English key below, mean that both maps have
    // the same keys.
    ASSERT_EQ(german.size(), english.size());
    // Product and format names read the same in every language; anything else left equal is a
    // text whose key no catalog has.
    static const QRegularExpression names(
        QStringLiteral(R"(\b(CSV|Excel|XML|JSON|URL|Google|Sheets)\b|[^\p{L}])"));
    for (const auto& [where, text] : english) {
        ASSERT_TRUE(german.count(where)) << where.toStdString();
        // Removes the listed names and all that is not a letter. "Google Sheets" or "12" leaves
        // nothing and may stay the same; "Delete (3)" leaves "Delete" and must differ.
        if (QString(text).remove(names).isEmpty())
            continue;
        // Compared as std::string so that a failure prints readable text.
        EXPECT_NE(german.at(where).toStdString(), text.toStdString())
            << where.toStdString() << " is still English";
    }
}

TEST_F(DataManagerGrid, ExpansionStopsAtFiveThousandLabels)
{
    // 60 rows of 100 copies ask for 6000 labels, above the limit of 5000. The limit cuts the list
    // short and does not refuse the expansion.
    std::vector<std::vector<std::pair<std::string, std::string>>> list(60, {{"name", "X"}, {"qty", "100"}});
    setRows(list);
    panel->openExpandDialog();
    auto* dialog = panel->expandDialog();
    dialog->columnBox()->setCurrentIndex(dialog->columnBox()->findText(QStringLiteral("qty")));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(rows().size(), 5000u);
    EXPECT_EQ(badgeOf(0), QStringLiteral("1/100"));
    // 5000 labels at ten a page make 500 pages.
    EXPECT_EQ(panel->pager()->itemTexts(), (QStringList{"1", "2", "3", "4", "…", "500"}));
}

TEST_F(DataManagerGrid, PagerNumbers)
{
    setNumberedRows(30);
    EXPECT_TRUE(panel->pager()->isVisible());
    EXPECT_EQ(panel->pager()->itemTexts(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(panel->pager()->previousButton()->isEnabled());

    setNumberedRows(500);
    // With 50 pages the first, the last and the current page with its neighbours are listed, and
    // gaps become an ellipsis. Near an end the group keeps its size by growing inwards: page 1
    // shows up to 4, page 49 starts at 47.
    const struct {
        int page;
        QStringList items;
    } cases[] = {
        {1, {"1", "2", "3", "4", "…", "50"}},
        {25, {"1", "…", "24", "25", "26", "…", "50"}},
        {49, {"1", "…", "47", "48", "49", "50"}},
    };
    for (const auto& c : cases) {
        panel->showPage(c.page);
        EXPECT_EQ(panel->pager()->itemTexts(), c.items) << c.page;
    }
    // The last case left the grid on page 49, so one step reaches the end, where the button for
    // the next page is disabled.
    QTest::mouseClick(panel->pager()->nextButton(), Qt::LeftButton);
    EXPECT_EQ(panel->gridState().currentPage, 50);
    EXPECT_FALSE(panel->pager()->nextButton()->isEnabled());
    // The last row of page 50 is row 500, (50 - 1) * 10 + 10.
    EXPECT_EQ(view()->model()->index(9, 0).data().toInt(), 500);

    setNumberedRows(10);
    // Ten rows fit on one page, and the pager disappears.
    EXPECT_FALSE(panel->pager()->isVisible());
}

TEST_F(DataManagerGrid, PicturesLinkByFileNameAndShowAsThumbnails)
{
    QTemporaryDir dir;
    // Twice as wide as high, so the later check for a square thumbnail cannot pass just because
    // the picture was square.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir.filePath(QStringLiteral("sku-1.png")));
    red.save(dir.filePath(QStringLiteral("other.png")));
    // The first row matches sku-1.png apart from upper and lower case; the second matches neither
    // file. The empty `image` key makes the column exist.
    setRows(
        {{{"name", "A"}, {"sku", "SKU-1"}, {"image", ""}}, {{"name", "B"}, {"sku", "none"}, {"image", ""}}});
    const int image = columnOf("image");
    ASSERT_GT(image, 0);
    QToolButton* linkImages = controls()->linkImagesButton(image);
    ASSERT_NE(linkImages, nullptr);
    EXPECT_EQ(linkImages->accessibleName(), QStringLiteral("Batch Link Images"));
    // Stands in for the system's file dialog. This menu entry must ask for a folder, the later one
    // for several files.
    host::dialogs().openFiles = [&](QWidget*, const host::OpenFileRequest& request) {
        EXPECT_TRUE(request.folder);
        return QStringList{dir.path()};
    };
    chooseFromMenu([&] { QTest::mouseClick(linkImages, Qt::LeftButton); },
                   QStringLiteral("Link Images from Folder"));
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(lastToast(), QStringLiteral("Successfully linked 1 images"));
    ASSERT_TRUE(attachedImageOf(rows()[0]).has_value());
    // The row keeps the name of the file, not the spelling of its sku.
    EXPECT_EQ(attachedImageOf(rows()[0])->name, QStringLiteral("sku-1.png"));
    EXPECT_FALSE(attachedImageOf(rows()[1]).has_value());
    const QPixmap thumbnail =
        view()->model()->index(0, image).data(ProductTableModel::ThumbnailRole).value<QPixmap>();
    EXPECT_EQ(thumbnail.width(), thumbnail.height());
    EXPECT_FALSE(thumbnail.isNull());
    EXPECT_TRUE(
        view()->model()->index(1, image).data(ProductTableModel::ThumbnailRole).value<QPixmap>().isNull());

    host::dialogs().openFiles = [&](QWidget*, const host::OpenFileRequest& request) {
        EXPECT_TRUE(request.multiple);
        // No row has a sku like this file's name, so nothing may be linked.
        return QStringList{dir.filePath(QStringLiteral("other.png"))};
    };
    chooseFromMenu([&] { QTest::mouseClick(linkImages, Qt::LeftButton); },
                   QStringLiteral("Batch Link Images"));
    ASSERT_TRUE(waitForWork());
    EXPECT_EQ(lastToast(), QStringLiteral("No matching images found"));

    // Once no row shows it, the picture's bytes are freed.
    EXPECT_GE(attachedImagesHeld().first, 1u);
    // Replacing the rows drops the last one that refers to the picture, so the count must fall to
    // zero.
    setRows({{{"name", "C"}, {"image", ""}}});
    EXPECT_EQ(attachedImagesHeld().first, 0u);
}

TEST_F(DataManagerGrid, RowMenuEditsAndDeletes)
{
    setNumberedRows(3);
    // The menu belongs to the second row of the page, so "Item 2" goes.
    chooseFromMenu([&] { QTest::mouseClick(controls()->rowMenuButton(1), Qt::LeftButton); },
                   QStringLiteral("Delete"));
    EXPECT_EQ(values("name"), (std::vector<std::string>{"Item 1", "Item 3"}));
    // After the delete the selection must name a row that still exists, here the first.
    EXPECT_EQ(document.state().ui().selectedProductId, rows().front().id());
}

} // namespace
} // namespace tagsmith::ui::testing
