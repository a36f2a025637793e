/*
 * Tests the product list's operations as functions that take a state and return a new one:
 * expanding rows by quantity, ticking, paging, editing, sorting and importing. The input state is
 * left as it was, so one state can serve several calls in a test. Operations that may have nothing
 * to do return an optional, which is empty in that case. Expansion stores the previous rows in a
 * snapshot that resetExpansion uses up, so these calls are tested in sequence, each on the result
 * of the one before.
 */
#include "data/data_manager_state.h"
#include "data/image_linking.h"

#include "data_test_support.h"

#include <gtest/gtest.h>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// Passes the rows through replaceRows, so that whatever it sets beside them is in place, which a
// state filled by hand lacks.
DataManagerState stateWith(std::initializer_list<const char*> jsonRows)
{
    DataManagerState state;
    for (const char* r : jsonRows)
        state.rows.push_back(ProductRow{Json::parse(r)});
    ProductList rows = std::move(state.rows); // apart: argument order is unspecified
    return replaceRows(std::move(state), std::move(rows));
}

// Makes one row per value with the ids r0, r1 and so on. A null leaves the "qty" key out, which
// stands for a row without a quantity.
DataManagerState quantities(std::initializer_list<Json> values)
{
    DataManagerState state;
    int i = 0;
    for (const auto& v : values) {
        Json row{{"id", "r" + std::to_string(i++)}};
        if (!v.is_null())
            row["qty"] = v;
        state.rows.push_back(ProductRow{row});
    }
    return state;
}

// Shows a missing value as "-", so that it differs from an empty one.
std::vector<std::string> values(const ProductList& rows, const char* key)
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.value(key).value_or("-"));
    return result;
}

std::vector<std::string> ids(const ProductList& rows)
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.id());
    return result;
}

// Builds a design with one text element per field, for the operations that ask which columns the
// design uses.
Template boundTo(std::initializer_list<const char*> fields)
{
    Json list = Json::array();
    for (const char* f : fields)
        list.push_back(Json{{"id", std::string("e-") + f}, {"type", "text"}, {"field", f}});
    return Template(Json{{"id", "t"}, {"elements", list}});
}

using Texts = std::vector<std::string>;

} // namespace

TEST(QuantityExpansion, CopiesFollowTheDigitsOnlyRule)
{
    struct Case {
        Json quantity;
        int keptCopies;   // keep invalid ticked
        int strictCopies; // unticked
    };
    // Only digits count, after trimming, so "7.0" and "+3" are invalid. "0" is treated like an
    // invalid value: one copy if those are kept, none otherwise. A row gives at most 100 copies,
    // and the 20-digit number must end at that cap as well instead of overflowing.
    const Case cases[] = {
        {"2", 2, 2},       {" 7 ", 7, 7},
        {"250", 100, 100}, {7, 7, 7},
        {"0", 1, 0},       {"abc", 1, 0},
        {"7.0", 1, 0},     {"7 pcs", 1, 0},
        {"-3", 1, 0},      {"+3", 1, 0},
        {"", 1, 0},        {nullptr, 1, 0},
        {2.5, 1, 0},       {"99999999999999999999", 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity.dump());
        for (const bool keep : {true, false}) {
            // The state has a single row, so the number of rows afterwards is the number of
            // copies.
            const auto change = expandByQuantity(quantities({c.quantity}), "qty", keep);
            ASSERT_TRUE(change);
            EXPECT_EQ(int(change->state.rows.size()), keep ? c.keptCopies : c.strictCopies);
        }
    }
}

TEST(QuantityExpansion, BadgesIdsSnapshotAndToast)
{
    // "2" gives two rows, while "0" and "abc" are kept once each: four labels from three rows.
    // Only the row that was multiplied gets "1/2" and "2/2".
    DataManagerState state = quantities({"2", "0", "abc"});
    state.quantityColumn = "qty";
    const auto change = expandByQuantity(state, "qty", true);
    ASSERT_TRUE(change);
    const auto& rows = change->state.rows;
    EXPECT_EQ(values(rows, "_label_no"), (Texts{"1/2", "2/2", "-", "-"}));
    EXPECT_EQ(rows[0].id(), "r0"); // the first copy keeps the id
    // Further copies need ids of their own, since ticks, selection and edits find a row by its id.
    EXPECT_NE(rows[1].id(), "r0");
    EXPECT_EQ(rows[2].id(), "r1");
    ASSERT_TRUE(change->state.snapshot);
    EXPECT_EQ(change->state.snapshot->originalCount, 3);
    EXPECT_EQ(change->state.snapshot->col, "qty");
    // The chosen column is cleared once the expansion is done.
    EXPECT_TRUE(change->state.quantityColumn.empty());
    EXPECT_EQ(change->toast->message.englishText(), QStringLiteral("Expanded to 4 labels based on \"qty\""));
    EXPECT_EQ(change->toast->message.key, QStringLiteral("editor.product_list.expand_by_qty_success"));
    EXPECT_EQ(expansionBanner(change->state),
              QStringLiteral("Showing 4 labels — expanded from 3 rows using “qty”."));

    // Without the invalid rows only the two copies of the first row remain.
    const auto strict = expandByQuantity(state, "qty", false);
    EXPECT_EQ(strict->state.rows.size(), 2u);
    // Without a column or without rows there is nothing to expand, so no change and no snapshot
    // result.
    EXPECT_FALSE(expandByQuantity(state, "", true));
    EXPECT_FALSE(expandByQuantity(DataManagerState{}, "qty", true));
}

TEST(QuantityExpansion, StopsOnceTheListHoldsFiveThousand)
{
    // 60 rows of 100 would make 6000 labels. The limit is reached after 50 rows, and the other ten
    // are left out.
    DataManagerState sixty;
    for (int i = 0; i < 60; ++i)
        sixty.rows.push_back(ProductRow{Json{{"id", std::to_string(i)}, {"qty", "100"}}});
    const auto change = expandByQuantity(sixty, "qty", true);
    ASSERT_EQ(change->state.rows.size(), 5000u);
    EXPECT_EQ(change->state.rows.back().value("_label_no"), "100/100");
    EXPECT_EQ(change->state.rows.back().value("qty"), "100");

    // A row of 100 added at 4999 still lands whole: 5099 rows.
    DataManagerState edge;
    // 49 × 100 + 99 = 4999 is still below 5000, so row "b" is taken with its full 100. The limit
    // is checked between rows, never within one, and row "c" is then left out.
    for (int i = 0; i < 49; ++i)
        edge.rows.push_back(ProductRow{Json{{"id", std::to_string(i)}, {"qty", "100"}}});
    edge.rows.push_back(ProductRow{Json{{"id", "a"}, {"qty", "99"}}});
    edge.rows.push_back(ProductRow{Json{{"id", "b"}, {"qty", "100"}}});
    edge.rows.push_back(ProductRow{Json{{"id", "c"}, {"qty", "1"}}});
    EXPECT_EQ(expandByQuantity(edge, "qty", true)->state.rows.size(), 5099u);
}

TEST(QuantityExpansion, ResetGoesBackToTheListBeforeTheLastExpansion)
{
    // The first expansion gives 2 + 3 = 5 rows, each still carrying its quantity.
    const DataManagerState start = quantities({"2", "3"});
    const auto once = expandByQuantity(start, "qty", true);
    // The five rows of the first expansion expand again by their own quantities: 2+2+3+3+3.
    const auto twice = expandByQuantity(once->state, "qty", true);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->state.rows.size(), 13u);
    auto cleared = clearAll(twice->state);
    EXPECT_TRUE(cleared.rows.empty());
    ASSERT_TRUE(cleared.snapshot); // Clear keeps the way back
    const auto reset = resetExpansion(cleared);
    ASSERT_TRUE(reset);
    // The snapshot holds the list before the latest expansion: the five rows come back, not the
    // two of the start.
    EXPECT_EQ(ids(reset->state.rows), ids(once->state.rows));
    EXPECT_FALSE(reset->state.snapshot);
    EXPECT_EQ(reset->toast->kind, ToastKind::Info);
    EXPECT_EQ(reset->toast->message.englishText(), QStringLiteral("Restored original data"));
    // Resetting uses up the snapshot, so a second reset has nothing to restore.
    EXPECT_FALSE(resetExpansion(reset->state));
}

TEST(QuantityExpansion, CopiesShareTheAttachedPicture)
{
    DataManagerState state = quantities({"3"});
    // The text "A1" matches the file a1.png because case is ignored.
    state.rows[0].setText("sku", "A1");
    AttachedImage picture;
    picture.name = QStringLiteral("a1.png");
    picture.bytes = "picture bytes";
    picture.size = picture.bytes.size();
    const auto linked = linkImagesByFileName(state, {picture});
    ASSERT_TRUE(linked && linked->ok());
    const auto expanded = expandByQuantity((*linked)->state, "qty", true);
    for (const auto& row : expanded->state.rows) {
        const auto image = attachedImageOf(row);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bytes, "picture bytes");
        // Compares addresses, not contents: the copies must point to the same buffer, or 100
        // labels would hold the picture 100 times. constData() does not detach, so the check
        // itself makes no copy.
        EXPECT_EQ(image->bytes.constData(), attachedImageOf(expanded->state.rows[0])->bytes.constData());
    }
}

TEST(RowOperations, TickedRowsLeaveWithTheirRows)
{
    DataManagerState state = stateWith({R"({"id":"a"})", R"({"id":"b"})", R"({"id":"c"})"});
    state = toggleRowChecked(state, "b");
    state = toggleRowChecked(state, "c");
    // Ticking a row also selects it.
    EXPECT_EQ(state.selectedId, "c");
    EXPECT_EQ(deleteCheckedQuestion(state).englishText(),
              QStringLiteral("Are you sure you want to delete 2 items?"));
    // Deleting "c" must drop its tick too, or the next count would include a row that is gone. It
    // was also the selected row, so the selection moves to "a".
    state = deleteRow(state, "c");
    EXPECT_EQ(state.ticked, (std::set<std::string>{"b"}));
    EXPECT_EQ(state.selectedId, "a");

    const auto deleted = deleteCheckedRows(state);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(ids(deleted->state.rows), (Texts{"a"}));
    EXPECT_TRUE(deleted->state.ticked.empty());
    EXPECT_EQ(deleted->toast->message.englishText(), QStringLiteral("Deleted 1 items"));
    // With nothing ticked there is no change to apply.
    EXPECT_FALSE(deleteCheckedRows(deleted->state));

    const auto cleared = clearAll(toggleRowChecked(deleted->state, "a"));
    EXPECT_TRUE(cleared.ticked.empty());
    EXPECT_FALSE(cleared.selectedId);
}

TEST(RowOperations, PageTicksTouchOnlyTheCurrentPage)
{
    // 25 rows at ten a page put rows 20 to 24 on page 3.
    DataManagerState state;
    for (int i = 0; i < 25; ++i)
        state.rows.push_back(ProductRow{Json{{"id", std::to_string(i)}}});
    state.currentPage = 3;
    EXPECT_FALSE(isPageChecked(state));
    // Row "0" is on page 1 and shows whether the page operations reach beyond their page.
    state = toggleRowChecked(state, "0");
    state = setPageChecked(state, true);
    EXPECT_TRUE(isPageChecked(state));
    // Five rows of page 3 and row "0" make six.
    EXPECT_EQ(state.ticked.size(), 6u);
    state = setPageChecked(state, false);
    EXPECT_EQ(state.ticked, (std::set<std::string>{"0"}));
    state.currentPage = 4; // an empty page is never checked
    EXPECT_FALSE(isPageChecked(setPageChecked(state, true)));
}

TEST(RowOperations, PagerShowsRunsAroundTheCurrentPage)
{
    struct Case {
        int pages;
        int current;
        std::vector<int> items; // 0 is the gap mark
    };
    // The first and last page are always shown. Near an end the run covers four pages, as 7 to 10
    // for page 9 of 10; in the middle it is the current page and its neighbours. The gap mark
    // appears even where it hides a single page, as for page 3 of 6.
    const Case cases[] = {
        {10, 1, {1, 2, 3, 4, 0, 10}},
        {10, 5, {1, 0, 4, 5, 6, 0, 10}},
        {10, 9, {1, 0, 7, 8, 9, 10}},
        {10, 3, {1, 2, 3, 4, 0, 10}},
        {10, 8, {1, 0, 7, 8, 9, 10}},
        {5, 3, {1, 2, 3, 4, 5}},
        {6, 3, {1, 2, 3, 4, 0, 6}},
        {6, 4, {1, 0, 3, 4, 5, 6}},
        {1, 1, {1}},
        {0, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pagerItems(c.pages, c.current), c.items) << c.pages << "/" << c.current;
    // No rows means no pages, not one empty page; the eleventh row opens the second.
    EXPECT_EQ(pageCount(0), 0);
    EXPECT_EQ(pageCount(10), 1);
    EXPECT_EQ(pageCount(11), 2);
}

TEST(RowOperations, AddItemFillsTheGridColumnsWithDefaults)
{
    // With no rows to take columns from, the new item gets the fields of the design.
    const auto empty = addItem(DataManagerState{}, boundTo({"name", "quantity"}));
    ASSERT_EQ(empty.rows.size(), 1u);
    Json row = empty.rows[0].toJson();
    EXPECT_EQ(empty.selectedId, row["id"]);
    // The id is generated, so it is removed before the rest is compared.
    row.erase("id");
    EXPECT_EQ(row, Json::parse(R"({"name":"","quantity":1})"));

    // Here the columns come from the existing rows, but the values are defaults and not copies:
    // "kg" becomes "pcs" and "€" becomes "$". The new row is the eleventh, so the view moves to
    // page 2, where it is selected.
    DataManagerState state;
    for (int i = 0; i < 10; ++i)
        state.rows.push_back(ProductRow{Json{
            {"id", std::to_string(i)}, {"price", "1"}, {"unit", "kg"}, {"currency", "€"}, {"note", "x"}}});
    const auto added = addItem(state, Template());
    Json last = added.rows.back().toJson();
    last.erase("id");
    EXPECT_EQ(last, Json::parse(R"({"price":"0.00","currency":"$","note":"","unit":"pcs"})"));
    EXPECT_EQ(added.currentPage, 2);
    EXPECT_EQ(added.selectedId, added.rows.back().id());
}

TEST(RowOperations, CellsAndColumnsChangeAsText)
{
    const DataManagerState state =
        stateWith({R"({"id":"a","qty":1,"price":"9"})", R"({"id":"b","price":"100"})", R"({"id":"c"})"});
    EXPECT_FALSE(commitCell(state, "a", "qty", "1")); // unchanged: the number 1 reads "1"
    const auto edited = commitCell(state, "a", "qty", "2");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->rows[0].value("qty"), "2");
    // An id that no row has changes nothing.
    EXPECT_FALSE(commitCell(state, "zzz", "qty", "2"));

    // Row "c" had no price and gets one too, an empty text. Deleting the column below removes the
    // key itself, which values() shows as "-".
    const auto set = setColumnValue(state, "price", "");
    EXPECT_EQ(values(set.state.rows, "price"), (Texts{"", "", ""}));
    EXPECT_EQ(set.toast->message.englishText(), QStringLiteral("Updated all rows"));

    const auto removed = deleteColumn(state, "price");
    EXPECT_EQ(values(removed.state.rows, "price"), (Texts{"-", "-", "-"}));
    EXPECT_EQ(removed.toast->message.englishText(), QStringLiteral("Column deleted"));
    // Only the opening of the warning is compared, enough to tell it from the plain question for a
    // column the design does not use.
    EXPECT_EQ(deleteColumnQuestion("price", boundTo({"price"})).englishText().left(44),
              QStringLiteral("This field is used in your current label des"));
    EXPECT_EQ(deleteColumnQuestion("price", boundTo({"name"})).englishText(),
              QStringLiteral("Are you sure you want to delete column price?"));
    EXPECT_EQ(setColumnValuePrompt("price").englishText(), QStringLiteral("Enter new value for price:"));

    // The edited copy finds its place by its id, "b"; the other rows stay as they are.
    ProductRow changed = state.rows[1];
    changed.setText("price", "5");
    EXPECT_EQ(values(saveEditedRow(state, changed).rows, "price"), (Texts{"9", "5", "-"}));
}

TEST(RowOperations, SortsAsTextInTheLocalesOrder)
{
    const DataManagerState prices =
        stateWith({R"({"id":"1","price":"9"})", R"({"id":"2","price":"100"})", R"({"id":"3"})",
                   R"({"id":"4","price":"25"})", R"({"id":"5","price":""})"});
    // Prices are compared as text, so "100" comes before "25" and "25" before "9". Rows with a
    // missing or empty price come first.
    EXPECT_EQ(ids(sortByColumn(prices, "price").rows), (Texts{"3", "5", "2", "4", "1"}));

    const DataManagerState words = stateWith({R"({"id":"1","w":"Zebra"})", R"({"id":"2","w":"Äpple"})",
                                              R"({"id":"3","w":"apple"})", R"({"id":"4","w":"Apple"})"});
    // German sorts "Ä" next to "A", while Swedish treats it as a letter of its own after "Z". The
    // locale is passed in so that the result does not depend on the machine.
    const auto german = sortByColumn(words, "w", QLocale(QLocale::German));
    EXPECT_EQ(values(german.rows, "w"), (Texts{"apple", "Apple", "Äpple", "Zebra"}));
    const auto swedish = sortByColumn(words, "w", QLocale(QLocale::Swedish));
    EXPECT_EQ(values(swedish.rows, "w"), (Texts{"apple", "Apple", "Zebra", "Äpple"}));
}

TEST(RowOperations, AnImportResetsTheGrid)
{
    // Leaves a snapshot, a later page and a tick behind, so that the import has something to
    // reset. "r0" still exists after expanding because the first copy keeps the id.
    DataManagerState state = quantities({"2"});
    state = expandByQuantity(state, "qty", true)->state;
    state.currentPage = 3;
    state = toggleRowChecked(state, "r0");
    ProductList fresh{ProductRow{Json{{"id", "n1"}}}, ProductRow{Json{{"id", "n2"}}}};
    const auto imported = applyImportedRows(state, fresh);
    // An old snapshot would let a reset bring back rows from before the import.
    EXPECT_FALSE(imported.state.snapshot);
    EXPECT_EQ(imported.state.currentPage, 1);
    EXPECT_TRUE(imported.state.ticked.empty());
    EXPECT_EQ(imported.state.selectedId, "n1");
    EXPECT_EQ(imported.toast->message.englishText(), QStringLiteral("Imported 2 items successfully"));
}
