#pragma once

#include "export/sheet_preview_zoom.h"
#include "ui/check/check_markers.h"
#include "ui/common/editor_services.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace tagsmith::ui {

class PageNavigator;
class PreviewPageSurface;
class PreviewRenderQueue;

// The "Print Layout" view: the session's preview page of the print run drawn by the sheet
// painter exactly as the PDF places it, centred on a paper with a shadow, the caption under
// it, a zoom bar (bottom right; Ctrl and the wheel zoom too, about the pointer; 100 % is the
// sheet's true size) and the page navigator (bottom centre). Pages are drawn off
// the interface thread at the screen's pixel ratio; while a page is being drawn the last
// finished one stays on screen. Changes arriving in a burst (typing in the print settings,
// resizing) are merged into one drawing 50 ms after the last; page and zoom buttons draw at
// once.
class SheetPreview : public QWidget {
    Q_OBJECT

public:
    explicit SheetPreview(EditorServices services, QWidget* parent = nullptr);
    ~SheetPreview() override;

    SheetPreviewZoom zoomState() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void fitToScreen();
    void resetZoom();

    QString caption() const;
    // The last finished page and the page index and zoom it was drawn for (tests, benchmarks).
    QImage shownPage() const { return m_shown; }
    std::int64_t shownPageIndex() const { return m_shownPageIndex; }
    double shownZoom() const { return m_shownZoom; }
    // The area the fit zoom fills, in pixels.
    QSize fitContainer() const;
    // Screen pixels a millimetre at 100 %, from the screen's logical dots per inch: 100 % is
    // the sheet at its true size.
    double screenPixelsPerMm() const;

    PageNavigator* pageNavigator() const { return m_navigator; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QToolButton* fitButton() const { return m_fit; }
    QToolButton* actualSizeButton() const { return m_actualSize; }
    QString zoomText() const;
    // The marks of the check on the page shown, in the paper widget's coordinates (tests).
    std::vector<CheckMarker> checkMarkers() const;
    QWidget* paperWidget() const;

    void retranslate();

Q_SIGNALS:
    // A freshly drawn page reached the screen.
    void pageShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRedraw(int delayMs);
    void redraw();
    void screenChanged();
    void applyZoom(SheetPreviewZoom zoom);
    void updateFitZoom();
    void updateSurfaceSize();
    void updateCaption();
    void placeOverlays();
    void pageReady(const QImage& page, std::int64_t pageIndex, double zoom);
    // The check's marks on the labels of the page shown.
    void updateCheckMarks();

    EditorServices m_services;
    SheetPreviewZoom m_zoom;
    QScrollArea* m_scroll;
    PreviewPageSurface* m_surface;
    QLabel* m_caption;
    QWidget* m_zoomBar;
    QToolButton* m_zoomOut;
    QLabel* m_zoomPercent;
    QToolButton* m_zoomIn;
    QToolButton* m_fit;
    QToolButton* m_actualSize;
    PageNavigator* m_navigator;
    QTimer* m_timer;
    PreviewRenderQueue* m_queue;
    std::shared_ptr<const ProductList> m_labels;
    QImage m_shown;
    std::int64_t m_shownPageIndex = -1;
    double m_shownZoom = 0;
};

} // namespace tagsmith::ui
