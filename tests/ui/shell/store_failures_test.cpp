#include "ui/shell/stored_window_fixture.h"

#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/canvas/save_status_button.h"
#include "ui/common/toast_area.h"

#include "small_disk.h"
#include "store_lock.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>

namespace tagsmith::ui::testing {
namespace {

class WindowPieces : public StoredWindowFixture {
protected:
    DesignCanvas* canvas() const { return qobject_cast<DesignCanvas*>(window->canvas()); }
    SaveStatusButton* status() const { return canvas()->saveStatus(); }
};

// Edits while the saved data cannot be written show where the user looks: the save status
// turns to "Not saved" with the cause, one toast says it, closing asks before the edits are
// thrown away, and once the store can be written again the edits are stored.
class StoreFailuresTest : public WindowPieces {
protected:
    // The start design saved to My Templates while the store can still be written.
    void SetUp() override
    {
        WindowPieces::SetUp();
        ASSERT_TRUE(session->saveCurrentDesign(1'700'000'000'000));
        savedBefore = (**store->getJson(kMyTemplatesKey)).dump();
        QApplication::processEvents();
    }

    // Moves the saved design's first element with the arrow key.
    void editTheSavedDesign()
    {
        LabelView* view = canvas()->labelView();
        const std::string first = document.state().design().elements().front().id();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect(first).center().toPoint());
        ASSERT_EQ(document.state().ui().selectedElementId, first);
        QTest::keyClick(view, Qt::Key_Right);
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast& toast : window->toastArea()->visibleToasts())
            texts << toast.title + QStringLiteral(" / ") + toast.description;
        return texts;
    }

    // Closes the window the way the window manager does, answering the question with `answer`.
    bool closeAnswering(int answer)
    {
        host::dialogs().choose = [this, answer](QWidget*, const host::ChoiceRequest& request) {
            questions.push_back(request);
            return answer;
        };
        return window->close();
    }

    std::vector<host::ChoiceRequest> questions;
    std::string savedBefore;
};

TEST_F(StoreFailuresTest, ALockedStoreShowsNotSavedAsksAtCloseAndStoresOnceFree)
{
    EXPECT_EQ(status()->text(), "Synced");
    test::StoreLockHolder holder(path);
    ASSERT_TRUE(holder.holding());
    editTheSavedDesign();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()->showsNotSaved(); }, 5000));
    EXPECT_EQ(status()->text(), "Not saved");
    EXPECT_EQ(status()->toolTip(), "Another program is using Tagsmith's saved data. Click to try again.");
    EXPECT_EQ(status()->accessibleName(), "Not saved");
    EXPECT_EQ(
        toastTexts(),
        QStringList{"Changes not saved / Another program is using Tagsmith's saved data. Tagsmith tries "
                    "again with your next change."});

    // Another edit fails the same way: no second toast.
    QTest::keyClick(canvas()->labelView(), Qt::Key_Right);
    QTest::qWait(300);
    EXPECT_TRUE(status()->showsNotSaved());
    EXPECT_EQ(toastTexts().size(), 1);

    // Closing asks; Cancel keeps the window and the edits.
    EXPECT_FALSE(closeAnswering(0));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Changes Not Saved");
    EXPECT_EQ(questions[0].text,
              "Some of your changes could not be saved. If you quit now, they are lost.\n\n"
              "Another program is using Tagsmith's saved data.");
    EXPECT_EQ(questions[0].buttons, (QStringList{"Cancel", "Quit Without Saving", "Try Again"}));
    EXPECT_TRUE(window->isVisible());

    // The lock goes; a click on the status stores the edits at once.
    holder.release();
    QTest::mouseClick(status(), Qt::LeftButton);
    EXPECT_FALSE(status()->showsNotSaved());
    EXPECT_EQ(status()->text(), "Synced");
    const auto stored = store->getJson(kMyTemplatesKey);
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((**stored)[0].dump(), document.state().design().json().dump());
    questions.clear();
    EXPECT_TRUE(closeAnswering(0));
    EXPECT_TRUE(questions.empty());
}

// Pictures of the "Not saved" state for looking at, in four languages and three widths:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='*StoreFailuresTest.DISABLED*'
// writes PNG files to $TAGSMITH_SHOTS (default /tmp/tagsmith-shots).
TEST_F(StoreFailuresTest, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("TAGSMITH_SHOTS", QStringLiteral("/tmp/tagsmith-shots"));
    QDir().mkpath(folder);
    test::StoreLockHolder holder(path);
    editTheSavedDesign();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()->showsNotSaved(); }, 5000));
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ru")}) {
        locale.setLocale(code);
        for (const int width : {1024, 1366, 1440}) {
            window->resize(width, 768);
            QTest::qWait(150);
            window->grab().save(folder + QStringLiteral("/not-saved-%1-%2.png").arg(code).arg(width));
        }
    }
}

// "Try Again" at close stores the edits when the store is free by then, and the window closes;
// "Quit Without Saving" closes at once.
TEST_F(StoreFailuresTest, TheQuestionAtCloseTriesAgainOrLetsTheEditsGo)
{
    auto holder = std::make_unique<test::StoreLockHolder>(path);
    ASSERT_TRUE(holder->holding());
    editTheSavedDesign();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()->showsNotSaved(); }, 5000));
    host::dialogs().choose = [&](QWidget*, const host::ChoiceRequest& request) {
        questions.push_back(request);
        holder.reset(); // the other program lets go while the question is open
        return 2;
    };
    EXPECT_TRUE(window->close());
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_FALSE(persistence->saveFailure());
    EXPECT_EQ((**store->getJson(kMyTemplatesKey))[0].dump(), document.state().design().json().dump());
}

TEST_F(StoreFailuresTest, QuitWithoutSavingClosesAndKeepsWhatWasStored)
{
    test::StoreLockHolder holder(path);
    ASSERT_TRUE(holder.holding());
    editTheSavedDesign();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()->showsNotSaved(); }, 5000));
    EXPECT_TRUE(closeAnswering(1));
    EXPECT_EQ(questions.size(), 1u);
    holder.release();
    EXPECT_EQ((**store->getJson(kMyTemplatesKey)).dump(), savedBefore);
}

// Started on a full disk, the window shows the saved rows and says that changes cannot be
// saved (it used to show "0 Items" and call the data read-only); edits then show "Not saved"
// with the disk as the cause, and are stored with a click once there is space.
class FullDiskWindowTest : public WindowPieces {
protected:
    void SetUp() override {}
};

TEST_F(FullDiskWindowTest, AWindowStartedOnAFullDiskShowsTheWorkAndWhyItCannotSave)
{
    test::SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const Template saved =
        startTemplate().merged({{"id", "custom-1"}, {"name", "Shelf"}, {"category", "custom"}});
    {
        KeyValueStore seed(disk.folder() + "/keyval-store.sqlite");
        ASSERT_TRUE(
            seed.setJson(kProductsKey, Json::parse(R"([{"id":"a","name":"Tea"},{"id":"b","name":"Jam"}])")));
        ASSERT_TRUE(seed.setJson(kMyTemplatesKey, Json::array({saved.json()})));
    }
    disk.fill();
    startOn(disk.folder());
    auto* items = window->findChild<QLabel*>(QStringLiteral("itemsCount"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->text(), "2 Items");
    ASSERT_EQ(window->toastArea()->visibleToasts().size(), 1u);
    const Toast told = window->toastArea()->visibleToasts().front();
    EXPECT_EQ(told.title, "Your saved work is open, but changes cannot be saved");
    EXPECT_EQ(told.description, "The disk is full. Tagsmith tries again in a moment.");

    session->requestDesign("custom-1");
    ASSERT_EQ(document.state().design().id(), "custom-1");
    LabelView* view = canvas()->labelView();
    const std::string first = document.state().design().elements().front().id();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect(first).center().toPoint());
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()->showsNotSaved(); }, 5000));
    EXPECT_EQ(status()->toolTip(), "The disk is full. Click to try again.");

    disk.free();
    QTest::mouseClick(status(), Qt::LeftButton);
    EXPECT_EQ(status()->text(), "Synced");
    EXPECT_EQ((**store->getJson(kMyTemplatesKey))[0].dump(), document.state().design().json().dump());
}

} // namespace
} // namespace tagsmith::ui::testing
