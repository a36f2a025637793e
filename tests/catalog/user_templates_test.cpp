/*
 * Runs the user's own designs through saving, editing, deleting and loading against a key-value
 * store in a temporary folder. What was kept is checked through storedAfterRestart(), which reads
 * the file again and does not look at the list in memory. The tests pass the time in as a number,
 * and a new copy's id is built from it, so ids are predictable.
 */
#include "catalog/template_catalog.h"
#include "catalog/user_templates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// GoogleTest builds a new fixture for each test, so the tests start with an empty folder of their
// own, which is removed with m_dir.
class UserTemplatesTest : public ::testing::Test {
  protected:
    QString storePath() const { return m_dir.filePath("keyval-store.sqlite"); }
    // What a later start of the program reads from the same file.
    std::vector<Template> storedAfterRestart() const
    {
        // Opened while the test's own store still exists, so a write held back until that store
        // closes would be missed here.
        KeyValueStore store(storePath());
        auto list = readUserTemplates(store);
        // Records the failure but goes on, so the next line has to avoid reading a list from a
        // failed result.
        EXPECT_TRUE(list.ok());
        return list.ok() ? *list : std::vector<Template>{};
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(UserTemplatesTest, SavingABuiltInDesignStoresOneCopyAndSavingAgainReplacesIt)
{
    KeyValueStore store(storePath());
    UserTemplates mine(store);
    mine.load();
    const Template standard = *findTemplate("standard");

    auto first = saveTemplate(mine, standard, 1767995657016);
    ASSERT_TRUE(first.ok());
    const Template copy = first->saved;
    EXPECT_TRUE(first->becomesCurrent);
    EXPECT_EQ(copy.id(), "custom-1767995657016");
    EXPECT_EQ(copy.name(), "Standard (Copy)");
    EXPECT_EQ(copy.category(), "custom");
    // The default "absent" makes a missing previewUrl fail: the copy has to carry the field.
    EXPECT_EQ(textOr(copy.json(), "previewUrl", "absent"), "");
    EXPECT_EQ(copy.elements().size(), standard.elements().size());
    // The built-in design itself is untouched.
    EXPECT_EQ(findTemplate("standard")->name(), "Standard");

    auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fingerprint(), copy.fingerprint());

    // The copy is now the current design; saving it again replaces the same entry.
    const Template edited = copy.merged(Json{{"width", 70}});
    // The later time has no effect on the id: a design that is already the user's own keeps its id
    // and name, with no second "(Copy)".
    auto second = saveTemplate(mine, edited, 1767995700000);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second->becomesCurrent);
    EXPECT_EQ(second->saved.id(), copy.id());
    stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name(), "Standard (Copy)");
    EXPECT_DOUBLE_EQ(stored[0].width(), 70);
}

TEST_F(UserTemplatesTest, DeletingTheCurrentDesignReturnsToTheStartDesign)
{
    KeyValueStore store(storePath());
    UserTemplates mine(store);
    mine.load();
    const auto a = saveTemplate(mine, *findTemplate("standard"), 1000);
    const auto b = saveTemplate(mine, *findTemplate("promo-red"), 2000);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(storedAfterRestart().size(), 2u);

    // Deleting another design leaves the current one alone.
    auto other = deleteTemplate(mine, a->saved.id(), b->saved.id());
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(other->nextCurrent);

    auto current = deleteTemplate(mine, b->saved.id(), b->saved.id());
    ASSERT_TRUE(current.ok());
    ASSERT_TRUE(current->nextCurrent);
    EXPECT_EQ(current->nextCurrent->name(), "Standard Address Label");
    EXPECT_TRUE(storedAfterRestart().empty());
    // A lookup of the deleted id now falls back to the start design.
    EXPECT_EQ(findTemplate(b->saved.id(), mine.list())->id(), "address-standard");
}

TEST_F(UserTemplatesTest, EditedUserDesignReplacesItsEntryButBuiltInDesignsAreNeverStored)
{
    KeyValueStore store(storePath());
    UserTemplates mine(store);
    const auto saved = saveTemplate(mine, *findTemplate("blank"), 5);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(mine.storeEdited(saved->saved.merged(Json{{"name", "Renamed"}})).ok());
    // Succeeds without writing anything, so ok() alone does not mean that a design was stored.
    ASSERT_TRUE(mine.storeEdited(findTemplate("standard")->merged(Json{{"name", "Changed"}})).ok());
    const auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name(), "Renamed");
    EXPECT_EQ(findTemplate("standard")->name(), "Standard");
}

TEST_F(UserTemplatesTest, AStoredValueThatIsNotAListReadsAsNoDesigns)
{
    {
        // The inner block destroys this store before the next one opens the same file, as after a
        // restart.
        KeyValueStore store(storePath());
        ASSERT_TRUE(store.setJson(kMyTemplatesKey, Json{{"not", "a list"}}).ok());
    }
    KeyValueStore store(storePath());
    UserTemplates mine(store);
    mine.load();
    EXPECT_TRUE(mine.list().empty());
}

TEST_F(UserTemplatesTest, UnknownFieldsOfStoredDesignsSurvive)
{
    {
        KeyValueStore store(storePath());
        ASSERT_TRUE(
            store
                .setJson(kMyTemplatesKey, Json::parse(R"([{"id":"custom-9","name":"Old","category":"custom",
                                  "x-future":{"a":1},"width":50,"height":30,"elements":[]}])"))
                .ok());
    }
    KeyValueStore store(storePath());
    UserTemplates mine(store);
    mine.load();
    ASSERT_EQ(mine.list().size(), 1u);
    // The id is already in the list, so the entry is replaced and the time 10 does not turn up in
    // an id.
    ASSERT_TRUE(mine.save(mine.list()[0].merged(Json{{"width", 55}}), 10).ok());
    const auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    // The fingerprint is compared as the full JSON text, so the unknown field must keep its place
    // as well as its content; only width differs from the stored record.
    EXPECT_EQ(
        stored[0].fingerprint(),
        R"({"id":"custom-9","name":"Old","category":"custom","x-future":{"a":1},"width":55,"height":30,"elements":[]})");
}
