// The window at 1024 and 1440 px wide in English, German, Japanese and Russian: no text of a
// button, tab, step or label is cut off, and no control stands outside the part of its parent
// that shows. With TAGSMITH_SCREENSHOTS naming a folder the states are written as PNG files
// to look at (run under Xvfb with QT_QPA_PLATFORM=xcb to see the real style).

#include "ui/ui_fixture.h"

#include "ui/common/toast_area.h"
#include "ui/data_manager/data_manager_panel.h"
#include "ui/shell/data_manager_sheet.h"
#include "ui/shell/main_window.h"
#include "ui/shell/step_bar.h"
#include "ui/sidebar/sidebar.h"
#include "ui/sidebar/templates_tab.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace tagsmith::ui::testing {
namespace {

ProductList someRows(int count)
{
    ProductList rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)},
                                       {"name", "Organic Apple " + std::to_string(i)},
                                       {"sku", "SKU-" + std::to_string(1000 + i)},
                                       {"price", std::to_string(i) + ".99"},
                                       {"Product Name", "Apple"},
                                       {"ZIP", "10001"}}});
    return rows;
}

// The grid's controls stand over the grid's rows and columns, which scroll.
bool overTheGrid(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("gridControls"))
            return true;
    }
    return false;
}

// Inside a scroll area's viewport a widget may run past the edge: it scrolls into view.
bool scrolls(const QWidget* widget)
{
    if (overTheGrid(widget))
        return true;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
            area && area->viewport() == w)
            return true;
    }
    return false;
}

QString describe(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\" (%3) %4x%5")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text, widget->objectName())
        .arg(widget->width())
        .arg(widget->height());
}

// What is cut off: a control narrower than its text needs, or standing past its parent's edge.
QStringList clipped(QWidget* window)
{
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || overTheGrid(widget))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
            text = label->text();
        // A step narrower than its name drawn in full elides it.
        if (auto* step = qobject_cast<StepButton*>(widget);
            step && step->width() < step->widthFor(step->form()))
            found << QStringLiteral("elided: ") + describe(widget, step->shownText());
        // A control sized below its smallest readable size cuts its text.
        if (!text.isEmpty() && widget->width() + 1 < widget->minimumSizeHint().width() &&
            !qobject_cast<QLineEdit*>(widget))
            found << QStringLiteral("squeezed: ") + describe(widget, text);
        // A page that scrolls only up and down, wider than its view, is cut at the right.
        if (auto* area = qobject_cast<QScrollArea*>(widget);
            area && area->widget() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            area->widget()->width() > area->viewport()->width() + 1)
            found << QStringLiteral("wider than its view: ") + describe(area->widget(), {}) +
                         QStringLiteral(" in ") + describe(area->viewport(), {});
        const QWidget* parent = widget->parentWidget();
        const QRect inParent = widget->geometry();
        if (parent && !scrolls(widget) && !parent->rect().adjusted(-1, -1, 1, 1).contains(inParent) &&
            !qobject_cast<const QAbstractScrollArea*>(parent) && !parent->inherits("QStackedWidget"))
            found << QStringLiteral("past its parent's edge: ") + describe(widget, text) +
                         QStringLiteral(" in ") + describe(parent, {});
    }
    return found;
}

class WindowFit : public UiFixture, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
protected:
    void SetUp() override
    {
        locale.setLocale(QString::fromLatin1(std::get<0>(GetParam())));
        width = std::get<1>(GetParam());
        folder = qEnvironmentVariable("TAGSMITH_SCREENSHOTS");
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        window = std::make_unique<MainWindow>(services());
        window->resize(width, width > 1200 ? 900 : 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void settle(int ms = 150)
    {
        QTest::qWait(ms);
        QCoreApplication::processEvents();
    }

    // Checks the state and, when asked, writes its picture.
    void look(const QString& state)
    {
        settle();
        if (!folder.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                    .arg(folder, state, QString::fromLatin1(std::get<0>(GetParam())))
                                    .arg(width));
        const QStringList cut = clipped(window.get());
        EXPECT_TRUE(cut.isEmpty()) << state.toStdString() << ":\n  "
                                   << cut.join(QStringLiteral("\n  ")).toStdString();
    }

    int width = 1024;
    QString folder;
    std::unique_ptr<MainWindow> window;
};

TEST_P(WindowFit, NothingIsCutOff)
{
    look(QStringLiteral("window"));

    // The step bar with every step done and the export running.
    document.setProducts(someRows(24));
    session.setExportProgress(42);
    session.setExporting(true);
    // The export's progress bar and Cancel beside the steps, as while a PDF is made.
    QWidget* exportProgress = window->findChild<QWidget*>(QStringLiteral("exportController"));
    ASSERT_NE(exportProgress, nullptr);
    exportProgress->show();
    look(QStringLiteral("steps-exporting"));
    exportProgress->hide();
    session.setExporting(false);

    session.openDataManager();
    settle(400); // the sheet rises
    look(QStringLiteral("data-manager"));
    auto* panel = qobject_cast<DataManagerPanel*>(window->dataManagerSheet()->content());
    ASSERT_NE(panel, nullptr);
    panel->setSearch(QStringLiteral("apple 1"));
    look(QStringLiteral("data-manager-search"));
    panel->clearSearch();
    session.setDataManagerOpen(false);
    settle(400);

    session.showTemplates();
    look(QStringLiteral("templates"));

    // The design tab with an element chosen: its sections, the "Display as" row and the
    // buttons that add elements.
    auto* sidebar = window->findChild<Sidebar*>();
    ASSERT_NE(sidebar, nullptr);
    QTest::mouseClick(sidebar->tabButton(SidebarTab::Design), Qt::LeftButton);
    document.setSelectedElementIds({document.state().design().elements().front().id()});
    look(QStringLiteral("design"));

    // Three toasts at once, one of them long.
    for (const QString& title : {QStringLiteral("Template saved to 'My Templates'"),
                                 QStringLiteral("Imported 24 items successfully"),
                                 QStringLiteral("No web browser opened the page")}) {
        Toast toast;
        toast.title = title;
        toast.description = QStringLiteral("https://tagsmith.app/docs/tutorials/printing-on-avery-sheets");
        toast.actionText = QStringLiteral("Copy Address");
        window->toastArea()->show(toast);
    }
    look(QStringLiteral("toasts"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWidths, WindowFit,
                         ::testing::Combine(::testing::Values("en", "de", "ja", "ru"),
                                            ::testing::Values(1024, 1440)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace tagsmith::ui::testing
