#pragma once

#include "editor/canvas_geometry.h"
#include "render/label_painter.h"
#include "ui/common/editor_services.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith::ui {

class EditActions;

// The label at its screen size with rulers, drawn by the label painter, and the designer's
// overlays above it (dot grid, snap guides, selection outline, resize handle, delete button,
// badge). Mouse: press selects and starts a drag, the handle resizes, the round button deletes,
// a double click asks for the quick-edit dialog. Tab and Shift+Tab walk the selection.
class LabelView : public QWidget {
    Q_OBJECT

public:
    explicit LabelView(EditorServices services, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Where things are, in this widget's coordinates (tests press on them).
    QRect labelRect() const;
    QRectF faceRect() const;
    QRectF elementRect(const std::string& id) const;
    QRectF resizeHandleRect() const;
    QRectF deleteButtonRect() const;
    const std::vector<SnapGuide>& guides() const { return m_guides; }
    // The label as the painter draws it at the current zoom (the cache the view shows).
    QImage labelImage();
    // Pixel offset of the 20-pixel dot grid inside the label.
    static constexpr int kGridStep = 20;
    static constexpr int kGridDot = 10;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Forgets the painted label (a picture arrived, the language changed).
    void invalidate();
    // The actions the right-click menu shows.
    void setContextMenuActions(EditActions* actions);
    // The element a press at this point (widget coordinates) would take.
    std::optional<std::string> elementUnder(QPointF pos) const;

Q_SIGNALS:
    void quickEditRequested(const QString& elementId);
    void deleteRequested(const QString& elementId);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class GestureKind { Drag, Resize };
    struct Gesture {
        GestureKind kind;
        std::string id;
        std::size_t index;
        QPointF start;
        double startX, startY, startW, startH;
        Template before; // the design when the press happened
        bool moved = false;
        bool recorded = false; // the gesture's undo step is on the history
    };

    LabelPaintOptions paintOptions() const;
    ProductRow row() const;
    QSize labelPixelSize() const;
    QPoint labelOrigin() const;
    QRectF elementRectIn(const TemplateElement& element) const;
    QRect overlayBounds(const QRectF& element) const;
    QRegion guideRegion(const std::vector<SnapGuide>& guides) const;
    QImage renderLayer(const Template& design, const ProductRow& row, bool screenMarks) const;
    void buildGestureLayers();
    void dropGestureLayers();
    void onTemplateChanged();
    void finishGesture();

    void paintRulers(QPainter& painter, const QRect& dirty) const;
    void paintLabelLayers(QPainter& painter, const QRegion& dirty);
    void paintOverlays(QPainter& painter) const;

    EditorServices m_services;
    double m_zoom = 1;
    QImage m_cache;
    bool m_cacheValid = false;
    std::optional<std::string> m_rowId;

    std::optional<Gesture> m_gesture;
    std::vector<SnapGuide> m_guides;
    bool m_applying = false;
    // While a gesture runs: the label below and above the moving element, and the moving
    // element alone at its start position (a sprite moved by whole pixels).
    QImage m_below, m_above, m_sprite;
    QPoint m_spriteOrigin;
    QRectF m_spriteStartRect;
    bool m_layersValid = false;
    QRegion m_lastOverlay;
    EditActions* m_contextActions = nullptr;
};

} // namespace tagsmith::ui
