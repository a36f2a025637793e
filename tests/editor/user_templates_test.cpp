#include "catalog/template_catalog.h"
#include "editor/user_templates.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

// One run of the program on the store file in a temporary folder.
struct Session {
    explicit Session(const QString& path) : store(path), settings(path), persistence(store, settings)
    {
        persistence.designChanged(startTemplate());
        persistence.restore();
    }
    // Persistence is declared last because it takes the other two: members are built in this order
    // and destroyed in reverse.
    KeyValueStore store;
    LocalSettings settings;
    Persistence persistence;
};

class UserTemplatesTest : public ::testing::Test {
  protected:
    // The name is fixed so that the sessions of a test share one file; m_dir removes the folder
    // when the test ends.
    QString storePath() const { return m_dir.filePath("keyval-store.sqlite"); }
    // What the next start of the program finds in the store file.
    std::vector<Template> storedAfterRestart() const
    {
        Session next(storePath());
        return next.persistence.userDesigns();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(UserTemplatesTest, SavingABuiltInDesignStoresOneCopyAndSavingAgainReplacesIt)
{
    Session session(storePath());
    const Template standard = *findTemplate("standard");

    auto first = saveTemplate(session.persistence, standard, 1767995657016);
    ASSERT_TRUE(!first.notStored);
    const Template copy = first.saved;
    EXPECT_TRUE(first.becomesCurrent);
    EXPECT_EQ(copy.id(), "custom-1767995657016");
    EXPECT_EQ(copy.name(), "Standard (Copy)");
    EXPECT_EQ(copy.category(), "custom");
    EXPECT_EQ(textOr(copy.json(), "previewUrl", "absent"), "");
    EXPECT_EQ(copy.json()["elements"], standard.json()["elements"]);
    // The built-in design itself is untouched.
    EXPECT_EQ(findTemplate("standard")->name(), "Standard");

    auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fingerprint(), copy.fingerprint());

    // The copy is now the current design; saving it again replaces the same entry.
    const Template edited = copy.merged(Json{{"width", 70}});
    auto second = saveTemplate(session.persistence, edited, 1767995700000);
    ASSERT_TRUE(!second.notStored);
    EXPECT_FALSE(second.becomesCurrent);
    EXPECT_EQ(second.saved.id(), copy.id());
    stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name(), "Standard (Copy)");
    EXPECT_DOUBLE_EQ(stored[0].width(), 70);
}

TEST_F(UserTemplatesTest, DeletingTheCurrentDesignReturnsToTheStartDesign)
{
    Session session(storePath());
    const auto a = saveTemplate(session.persistence, *findTemplate("standard"), 1000);
    const auto b = saveTemplate(session.persistence, *findTemplate("promo-red"), 2000);
    ASSERT_TRUE(!a.notStored && !b.notStored);
    ASSERT_EQ(storedAfterRestart().size(), 2u);

    // Deleting another design leaves the current one alone.
    auto other = deleteTemplate(session.persistence, a.saved.id(), b.saved.id());
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(other->nextCurrent);
    ASSERT_EQ(storedAfterRestart().size(), 1u);

    auto current = deleteTemplate(session.persistence, b.saved.id(), b.saved.id());
    ASSERT_TRUE(current.ok());
    ASSERT_TRUE(current->nextCurrent);
    EXPECT_EQ(current->nextCurrent->name(), "Standard Address Label");
    EXPECT_TRUE(storedAfterRestart().empty());
    // Looking up the deleted id now yields the start design.
    EXPECT_EQ(findTemplate(b.saved.id(), session.persistence.userDesigns())->id(), "address-standard");
}

TEST_F(UserTemplatesTest, AnEditedUserDesignLeftForASecondIsStored)
{
    Session session(storePath());
    const auto saved = saveTemplate(session.persistence, *findTemplate("blank"), 5);
    ASSERT_TRUE(!saved.notStored && saved.becomesCurrent);
    // The editor switched to the copy and the user edits it, twice within the second.
    session.persistence.designChanged(saved.saved);
    session.persistence.designChanged(saved.saved.merged(Json{{"name", "Shelf"}}));
    const Template edited = saved.saved.merged(Json{{"name", "Shelf tag"}});
    session.persistence.designChanged(edited);

    QEventLoop loop;
    std::optional<Template> snapshot;
    QObject::connect(&session.persistence, &Persistence::designSaved, &loop, [&](const Template& t) {
        snapshot = t;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    loop.exec();

    ASSERT_TRUE(snapshot);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(snapshot->fingerprint(), edited.fingerprint());
    const auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fingerprint(), edited.fingerprint());
}

TEST_F(UserTemplatesTest, BuiltInDesignsAreNeverStoredByEditing)
{
    Session session(storePath());
    session.persistence.designChanged(findTemplate("standard")->merged(Json{{"name", "Changed"}}));
    // Asks for pending writes at once, so an empty store cannot just mean that the delay was still
    // running.
    session.persistence.flush();
    EXPECT_TRUE(storedAfterRestart().empty());
    EXPECT_EQ(findTemplate("standard")->name(), "Standard");
}

TEST_F(UserTemplatesTest, SavingAUserDesignKeepsItsIdAndUnknownFields)
{
    Session session(storePath());
    const Template mine(Json::parse(R"({"id":"custom-9","name":"Old","category":"custom","x-future":{"a":1},
                                        "width":50,"height":30,"elements":[]})"));
    ASSERT_FALSE(saveTemplate(session.persistence, mine, 10).notStored);
    const auto stored = storedAfterRestart();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(
        stored[0].fingerprint(),
        R"({"id":"custom-9","name":"Old","category":"custom","x-future":{"a":1},"width":50,"height":30,"elements":[]})");
}
