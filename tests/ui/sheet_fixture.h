/*
 * Builds the editor state that sheet tests start from and hands it out as one bundle of services.
 * The free functions make the design, the rows and the page grid; the fixture's constructor turns
 * them into a document and sets up the session, stores, window and toasts around it. A test
 * changes the document, passes services() to the controller or dialog it tries out, and reads the
 * outcome from the toasts or the folder.
 */
#pragma once

// A document on an Avery 5160 design (Letter, 10 rows x 3 columns) with named rows, its
// session, an English locale and a real key-value store in a temporary folder: enough for
// the sheet preview, the export action and the history dialog.

#include "core/key_value_store.h"
#include "editor/editor_document.h"
#include "editor/editor_session.h"
#include "host/dialogs.h"
#include "i18n/locale_choice.h"
#include "layout/layout_engine.h"
#include "ui/common/editor_services.h"
#include "ui/common/toast_area.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace tagsmith::ui::testing {

inline Template averyNameDesign()
{
    // The name spans y 0.1 to 0.45 and the barcode 0.5 to 0.95, so they do not overlap. The cut
    // mark test needs the label's top-left corner to stay free of ink.
    Json elements = Json::array();
    elements.push_back({{"id", "name"},
                        {"type", "text"},
                        {"x", 0.05},
                        {"y", 0.1},
                        {"w", 0.9},
                        {"h", 0.35},
                        {"field", "name"},
                        {"style", {{"fontSize", 10}, {"fontFamily", "Arial"}, {"textAlign", "center"}}}});
    elements.push_back({{"id", "sku"},
                        {"type", "barcode"},
                        {"x", 0.1},
                        {"y", 0.5},
                        {"w", 0.8},
                        {"h", 0.45},
                        {"field", "sku"},
                        {"barcodeFormat", "code128"},
                        {"style", {{"fontSize", 6}}}});
    return Template(Json{{"id", "avery-5160-compatible"},
                         {"name", "Address label"},
                         {"width", 66.675},
                         {"height", 25.4},
                         {"elements", elements},
                         {"background", {{"color", "#ffffff"}}}});
}

inline ProductList labelRows(int count)
{
    // Row 0 is "row-0", "L1", 100000; row 39 is "row-39", "L40", 100039.
    ProductList rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i)},
                                       {"name", "L" + std::to_string(i + 1)},
                                       {"sku", std::to_string(100000 + i)}}});
    return rows;
}

// The default grid has 30 slots, so the fixture's 40 rows take two pages; from slot 5 they split
// into 26 and 14.
inline SheetLayout letterSheet(int rows = 10, int cols = 3)
{
    return SheetLayout{letterPaper(), LayoutStrategy::manual(rows, cols), defaultSpacing()};
}

class SheetFixture : public ::testing::Test {
protected:
    explicit SheetFixture(int rowCount = 40, const Template& design = averyNameDesign())
        : document(makeEditorState(design, labelRows(rowCount), letterSheet())), session(document, nullptr),
          locale(std::nullopt, [](const QString&) { return Status(Done{}); }),
          store(folder.filePath(QStringLiteral("keyval-store.sqlite"))),
          settings(folder.filePath(QStringLiteral("keyval-store.sqlite")))
    {
        window.resize(1200, 800);
        toasts = new ToastArea(&window);
    }
    // Tests put lambdas that capture their locals into host::dialogs(); without the reset these
    // would outlive the test.
    ~SheetFixture() override { host::resetDialogs(); }

    // Passes this class's own settings, even when a derived fixture declares a member of the same
    // name.
    EditorServices services() { return EditorServices{document, session, locale, &store, &settings}; }

    QStringList toastTitles() const
    {
        QStringList titles;
        for (const auto& toast : toasts->visibleToasts())
            titles << toast.title;
        return titles;
    }

    // Declared first: the paths of the stores are built from it, and it is removed only after they
    // are destroyed.
    QTemporaryDir folder;
    EditorDocument document;
    EditorSession session;
    LocaleController locale;
    KeyValueStore store;
    LocalSettings settings;
    QWidget window;
    // Owned by the window as its child, so it is not deleted here.
    ToastArea* toasts = nullptr;
};

} // namespace tagsmith::ui::testing
