// What the user asks to save, while another program holds the store (a second SQLite process
// in a write transaction) or the disk is full (the small-disk runner): each way says so where
// the user looks and keeps the change until it can be stored. Save to My Templates never says
// "saved" and keeps the design in My Templates to be stored; a delete leaves the design where
// it was, with Try Again; Save & Leave asks before quitting without it; a setting waits too.
#include "ui/shell/stored_window_fixture.h"

#include "editor/remembered_work.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/canvas/save_status_button.h"
#include "ui/common/toast_area.h"
#include "ui/shell/design_file_actions.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/template_card.h"
#include "ui/sidebar/templates_tab.h"

#include "small_disk.h"
#include "store_lock.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

enum class Obstacle { Locked, FullDisk };

class ExplicitSavesTest : public StoredWindowFixture, public ::testing::WithParamInterface<Obstacle> {
protected:
    void SetUp() override
    {
        if (GetParam() == Obstacle::Locked)
            return StoredWindowFixture::SetUp();
        SKIP_WITHOUT_SMALL_DISK(disk);
        startOn(disk.folder());
    }

    void block()
    {
        if (GetParam() == Obstacle::FullDisk) {
            disk.fill();
            return;
        }
        holder = std::make_unique<test::StoreLockHolder>(path);
        ASSERT_TRUE(holder->holding());
    }
    void unblock()
    {
        holder.reset();
        disk.free();
    }
    QString cause() const
    {
        return GetParam() == Obstacle::Locked
                   ? QStringLiteral("Another program is using Tagsmith's saved data.")
                   : QStringLiteral("The disk is full.");
    }

    SaveStatusButton* status() const { return qobject_cast<DesignCanvas*>(window->canvas())->saveStatus(); }
    TemplatesTab* templatesTab() const
    {
        session->setSidebarTab(SidebarTab::Templates);
        TemplatesTab* tab = window->findChild<TemplatesTab*>();
        tab->ensureBuilt();
        QApplication::processEvents();
        return tab;
    }
    void clickVisible(QAbstractButton* button)
    {
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent)) {
                area->ensureWidgetVisible(button);
                break;
            }
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast& toast : window->toastArea()->visibleToasts())
            texts << toast.title + QStringLiteral(" / ") + toast.description;
        return texts;
    }
    std::string storedDesigns() const
    {
        const auto stored = KeyValueStore(path).getJson(kMyTemplatesKey);
        return stored && *stored ? (**stored).dump() : "(none)";
    }

    test::SmallDisk disk;
    std::unique_ptr<test::StoreLockHolder> holder;
};

TEST_P(ExplicitSavesTest, SaveToMyTemplatesThatCannotBeStoredWaitsThereAndIsNeverCalledSaved)
{
    const std::string builtIn = document.state().design().id();
    block();
    auto* save = templatesTab()->findChild<QPushButton*>(QStringLiteral("saveDesign"));
    ASSERT_NE(save, nullptr);
    clickVisible(save);

    EXPECT_EQ(toastTexts(), QStringList{"Not yet saved to My Templates / " + cause() +
                                        " Tagsmith tries again with your next change."});
    EXPECT_EQ(status()->text(), "Not saved");
    EXPECT_EQ(status()->toolTip(), cause() + " Click to try again.");
    // The copy is the current design and waits in My Templates; a second click saves the same
    // copy again rather than making another.
    const std::string copy = document.state().design().id();
    EXPECT_NE(copy, builtIn);
    EXPECT_NE(templatesTab()->cardFor(copy, true), nullptr);
    clickVisible(save);
    ASSERT_EQ(persistence->userDesigns().size(), 1u);
    EXPECT_EQ(storedDesigns(), "(none)");

    unblock();
    QTest::mouseClick(status(), Qt::LeftButton);
    EXPECT_EQ(status()->text(), "Synced");
    EXPECT_EQ(storedDesigns(), Json::array({document.state().design().json()}).dump());
}

TEST_P(ExplicitSavesTest, ADeleteThatCannotBeStoredLeavesTheDesignAndTriesAgainWhenAsked)
{
    ASSERT_TRUE(session->saveToMyTemplates(1'700'000'000'000));
    const std::string saved = storedDesigns();
    TemplateCard* card = templatesTab()->cardFor("custom-1700000000000", true);
    ASSERT_NE(card, nullptr);
    block();
    int asked = 0;
    host::dialogs().confirm = [&asked](QWidget*, const host::ConfirmRequest&) { return ++asked > 0; };
    // The Delete key on the card (hovering it to show its button was not reliable under load).
    QTest::keyClick(card, Qt::Key_Delete);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(toastTexts(), QStringList{"Template not deleted / " + cause()});
    const Toast told = window->toastArea()->visibleToasts().back();
    EXPECT_EQ(told.actionText, "Try Again");
    EXPECT_NE(templatesTab()->cardFor("custom-1700000000000", true), nullptr);
    EXPECT_TRUE(session->isUserTemplate("custom-1700000000000"));
    EXPECT_EQ(document.state().design().id(), "custom-1700000000000");
    EXPECT_EQ(status()->text(), "Synced"); // nothing waits: the design is as stored
    EXPECT_EQ(storedDesigns(), saved);

    unblock();
    EXPECT_TRUE(window->toastArea()->triggerNewestAction());
    EXPECT_EQ(asked, 1) << "Try Again does not ask again";
    EXPECT_EQ(templatesTab()->cardFor("custom-1700000000000", true), nullptr);
    EXPECT_EQ(storedDesigns(), "[]");
}

TEST_P(ExplicitSavesTest, SaveAndLeaveThatCannotBeStoredAsksBeforeQuittingWithoutIt)
{
    LabelView* view = qobject_cast<DesignCanvas*>(window->canvas())->labelView();
    const std::string first = document.state().design().elements().front().id();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect(first).center().toPoint());
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(session->isDirty());
    const Json edited = document.state().design().json()["elements"];
    block();
    QStringList asked;
    host::dialogs().choose = [&asked](QWidget*, const host::ChoiceRequest& request) {
        asked << request.title;
        return asked.size() == 1 ? 2 : 0; // Save & Leave, then Cancel
    };
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, (QStringList{"Unsaved Changes", "Changes Not Saved"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(status()->text(), "Not saved");
    ASSERT_EQ(persistence->userDesigns().size(), 1u);
    EXPECT_EQ(persistence->userDesigns()[0].json()["elements"], edited);

    unblock();
    asked.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(asked.isEmpty());
    const auto stored = KeyValueStore(path).getJson(kMyTemplatesKey);
    ASSERT_TRUE(stored && *stored && (**stored).size() == 1);
    EXPECT_EQ((**stored)[0]["elements"], edited);
}

TEST_P(ExplicitSavesTest, ASettingThatCannotBeStoredIsKeptAndTriedAgain)
{
    QTemporaryDir elsewhere; // the design file itself is written where there is room
    const QString file = elsewhere.filePath("shelf.tagsmith");
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest&) -> std::optional<QString> {
        return file;
    };
    block();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([this] { return !window->designFiles()->busy(); }));
    ASSERT_TRUE(QFile::exists(file));

    // Open Recent names the file all the same, and the status says it is not stored.
    EXPECT_EQ(recentDesignFiles(*settings), QStringList{file});
    EXPECT_EQ(status()->text(), "Not saved");
    EXPECT_EQ(toastTexts(),
              QStringList{"Changes not saved / " + cause() + " Tagsmith tries again with your next change."});

    unblock();
    QTest::mouseClick(status(), Qt::LeftButton);
    EXPECT_NE(status()->text(), "Not saved");
    LocalSettings fresh(path);
    EXPECT_EQ(recentDesignFiles(fresh), QStringList{file});
}

INSTANTIATE_TEST_SUITE_P(, ExplicitSavesTest, ::testing::Values(Obstacle::Locked, Obstacle::FullDisk),
                         [](const ::testing::TestParamInfo<Obstacle>& info) {
                             return info.param == Obstacle::Locked ? "Locked" : "FullDisk";
                         });

} // namespace
} // namespace tagsmith::ui::testing
