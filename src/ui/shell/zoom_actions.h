#pragma once

#include "ui/common/editor_services.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace tagsmith::ui {

class DesignCanvas;
class SheetPreview;

// View ▸ Zoom In, Zoom Out, Actual Size and Zoom to Fit (Ctrl with plus, minus, 0 and 9, as
// document programs have them) for the view on screen: the design canvas, or the sheet
// preview in the Print Layout step. Actual size is 100 %, the label or sheet as large as it
// prints.
class ZoomActions : public QObject {
    Q_OBJECT

public:
    // `canvas` is the window's DesignCanvas, `preview` its SheetPreview.
    ZoomActions(EditorServices services, QWidget* canvas, QWidget* preview, QMenu* menu);

    QAction* zoomIn() const { return m_in; }
    QAction* zoomOut() const { return m_out; }
    QAction* actualSize() const { return m_actual; }
    QAction* fit() const { return m_fit; }
    void retranslate();

private:
    bool onSheet() const;

    EditorServices m_services;
    DesignCanvas* m_canvas;
    SheetPreview* m_preview;
    QAction* m_in;
    QAction* m_out;
    QAction* m_actual;
    QAction* m_fit;
};

} // namespace tagsmith::ui
