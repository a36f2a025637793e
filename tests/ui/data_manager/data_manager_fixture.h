/*
 * Puts a data manager panel and a toast area into a shown, active window and gives tests the
 * helpers to drive it with real mouse clicks. Rows go in through the document and are read back
 * from it, so a test sees what the panel really stored. Confirmation questions open no dialog:
 * they are recorded in `questions` and answered with `confirmAnswer`. Actions that run on the
 * panel's worker need waitForWork() before their result is checked.
 */
#pragma once

#include "data/finish_import.h"
#include "ui/common/toast_area.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/data_manager/grid_controls.h"
#include "ui/data_manager/grid_view.h"
#include "ui/data_manager/product_table_model.h"
#include "ui/ui_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tagsmith::ui::testing {

// A data manager in a window with a toast area, on the start design.
class DataManagerFixture : public UiFixture {
protected:
    DataManagerFixture() : window(std::make_unique<QWidget>())
    {
        window->resize(1280, 760);
        toasts = new ToastArea(window.get());
        panel = new DataManagerPanel(services(), window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(panel);
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        // `confirmAnswer` is read when the question comes, so a test can refuse first and accept
        // later.
        host::dialogs().confirm = [this](QWidget*, const host::ConfirmRequest& request) {
            questions << request.text;
            return confirmAnswer;
        };
    }

    const ProductList& rows() const { return document.state().products(); }
    std::vector<std::string> values(const std::string& key) const
    {
        std::vector<std::string> result;
        for (const auto& row : rows())
            result.push_back(row.value(key).value_or("<none>"));
        return result;
    }

    // Rows with the given names (and the other keys of `extra`), set through the editor.
    void setRows(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows)
    {
        ProductList list;
        for (const auto& keys : rows) {
            Json row = Json::object();
            // Each call makes new ids, so ids remembered from earlier rows no longer match. An
            // "id" among the given keys would overwrite this one.
            row["id"] = newRowId();
            for (const auto& [key, value] : keys)
                row[key] = value;
            list.push_back(ProductRow{row});
        }
        document.setProducts(std::move(list));
    }
    void setNumberedRows(int count, const std::string& key = "name")
    {
        std::vector<std::vector<std::pair<std::string, std::string>>> list;
        for (int i = 1; i <= count; ++i)
            list.push_back({{key, "Item " + std::to_string(i)}});
        setRows(list);
    }

    QStringList toastTitles() const
    {
        QStringList titles;
        for (const auto& toast : toasts->visibleToasts())
            titles << toast.title;
        return titles;
    }
    QString lastToast() const { return toastTitles().isEmpty() ? QString() : toastTitles().back(); }

    // Waits for the worker and for the result to be applied.
    bool waitForWork(int timeoutMs = 15000)
    {
        // Polls every 10 ms while events keep running, and returns false if the worker is still
        // busy after the timeout.
        QElapsedTimer clock;
        clock.start();
        while (panel->isWorking() && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        // Delivers what was queued as the work ended, before the caller looks at the rows.
        QCoreApplication::processEvents();
        return !panel->isWorking();
    }

    GridView* view() const { return panel->grid(); }
    GridControls* controls() const { return panel->gridControls(); }
    QWidget* viewport() const { return view()->viewport(); }
    QRect cellRect(int pageRow, int column) const
    {
        // `pageRow` counts from 0 within the page shown, not within the whole list. The rectangle
        // is in viewport coordinates, so clicks must go to viewport().
        return view()->visualRect(view()->model()->index(pageRow, column));
    }
    int columnOf(const std::string& key) const
    {
        const auto& keys = panel->tableModel()->columns().keys;
        const auto it = std::find(keys.begin(), keys.end(), key);
        // Column 0 of the grid holds no key, hence the + 1: the second key is in column 2. A
        // missing key gives -1.
        return it == keys.end() ? -1 : int(it - keys.begin()) + 1;
    }

    // Opens a popup menu with `open` and clicks the action with the text, as a user does.
    void chooseFromMenu(const std::function<void()>& open, const QString& text)
    {
        bool clicked = false;
        // Must be scheduled before open(): a menu that blocks would not let later code run. The
        // callback then fires in the menu's own event loop or, if open() returns at once, in the
        // processEvents() below. It refers to locals of this function, so it has to run before the
        // return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            for (QAction* action : menu->actions())
                if (action->text() == text) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    clicked = true;
                    return;
                }
            // Without a match the menu is closed, or a blocking open() would never return.
            menu->close();
        });
        open();
        QCoreApplication::processEvents();
        EXPECT_TRUE(clicked) << "no menu entry " << text.toStdString();
    }

    void chooseImportMenu(const QString& text)
    {
        chooseFromMenu([this] { QTest::mouseClick(panel->importButton(), Qt::LeftButton); }, text);
    }

    // Opens a column's menu through its header button and picks an entry.
    void chooseColumnMenu(const std::string& key, const QString& text)
    {
        const int section = columnOf(key);
        // Stops this helper only; the calling test goes on and fails at its own checks.
        ASSERT_GT(section, 0);
        QToolButton* menu = controls()->columnMenuButton(section);
        ASSERT_NE(menu, nullptr);
        chooseFromMenu([&] { QTest::mouseClick(menu, Qt::LeftButton); }, text);
    }

    // The toast text of a popup menu action opened from a mouse click on a point.
    template <typename Dialog> Dialog* activeDialog() const
    {
        // Null when no modal dialog is open and also when the open one is of another type.
        return qobject_cast<Dialog*>(QApplication::activeModalWidget());
    }

    std::unique_ptr<QWidget> window;
    // This and `panel` are created with `window` as parent, which deletes them.
    ToastArea* toasts = nullptr;
    DataManagerPanel* panel = nullptr;
    QStringList questions;
    bool confirmAnswer = true;
};

inline QString fixturePath(const QString& name)
{
    // TAGSMITH_FIXTURES has to be a string literal, because it is joined with "/" at compile time.
    return QStringLiteral(TAGSMITH_FIXTURES "/") + name;
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    // Leaving the function closes the file, so its bytes are written before the caller opens the
    // path. The path is returned even if opening failed.
    return path;
}

} // namespace tagsmith::ui::testing
