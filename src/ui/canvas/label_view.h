#pragma once

#include "editor/canvas_geometry.h"
#include "editor/editor_document.h"
#include "render/label_painter.h"
#include "ui/check/check_markers.h"
#include "ui/common/editor_services.h"

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith::ui {

class EditActions;

// The label at its screen size with rulers, drawn by the label painter, and the designer's
// overlays above it (dot grid, snap guides, the outlines of the selection, the resize and rotate
// handles and the delete button of a single selected element, lock marks, the rubber band,
// the badge). Mouse: a press selects and starts a drag of the selection; Shift or Ctrl adds or
// takes away; a press on empty canvas starts a rubber band; the handles resize and turn (Shift
// snaps the turn to 15 degrees); the round button deletes; a double click asks for the quick-edit
// dialog; the right button opens the right-click menu. Locked elements select but do not move.
// Tab and Shift+Tab walk the selection; Escape clears it.
class LabelView : public QWidget {
    Q_OBJECT

public:
    explicit LabelView(EditorServices services, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Where things are, in this widget's coordinates (tests press on them).
    QRect labelRect() const;
    QRectF faceRect() const;
    // The element's box before its turn, and its turned outline (empty for an unknown id).
    QRectF elementRect(const std::string& id) const;
    QPolygonF elementOutline(const std::string& id) const;
    // The handles of a single selected element that is not locked; empty otherwise.
    QRectF resizeHandleRect() const;
    QRectF rotateHandleRect() const;
    QRectF deleteButtonRect() const;
    const std::vector<SnapGuide>& guides() const { return m_guides; }
    // The rubber band while one is drawn, else empty.
    QRectF bandRect() const;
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
    enum class GestureKind { Drag, Resize, Rotate, Band };
    struct Gesture {
        GestureKind kind;
        std::string id;      // the element pressed
        ElementIds moving;   // what a drag moves: the selection but its locked elements
        QPointF start;       // where the press was (widget coordinates)
        Template before;     // the design when the press happened
        FaceBox startBounds; // a drag: the moving elements' bounds together
        bool moved = false;
        // A press on an element of a larger selection drags all of it; a click without
        // movement then selects that element alone.
        bool collapseOnClick = false;
        ElementIds bandBase; // a rubber band with Shift or Ctrl adds to this selection
        QPointF bandEnd;
        EditStretch stretch; // the gesture's one undo step
    };
    // One element drawn alone while a drag runs: moved by whole pixels if it moves.
    struct Sprite {
        QImage image;
        QPoint origin; // of the image, in label pixels
        QPointF startTopLeft;
        std::string id;
        bool moves = false;
    };

    LabelPaintOptions paintOptions() const;
    ProductRow row() const;
    QSize labelPixelSize() const;
    QPoint labelOrigin() const;
    double pixelsPerMm() const;
    QPointF toWidget(QPointF faceMm) const;
    QPointF toFaceMm(QPointF widget) const;
    QPolygonF outlineOf(const TemplateElement& element) const;
    QRectF elementRectIn(const TemplateElement& element) const;
    QRect overlayBounds(const TemplateElement& element) const;
    QRegion guideRegion(const std::vector<SnapGuide>& guides) const;
    // The one selected element when it has handles (selected alone and not locked).
    std::optional<TemplateElement> handledElement() const;

    // Painting (label_view.cpp).
    QImage renderLayer(const Template& design, const ProductRow& row, bool screenMarks) const;
    void buildGestureLayers();
    void dropGestureLayers();
    void onTemplateChanged();
    void paintRulers(QPainter& painter, const QRect& dirty) const;
    void paintLabelLayers(QPainter& painter, const QRegion& dirty);
    // Overlays (label_view_overlays.cpp).
    void paintOverlays(QPainter& painter) const;
    void paintSelection(QPainter& painter) const;
    void paintBadge(QPainter& painter, const QRectF& face) const;
    // The check's marks on the elements with findings for the row shown.
    std::vector<CheckMarker> checkMarks() const;
    // Input (label_view_input.cpp).
    void startGesture(GestureKind kind, const std::string& id, QPointF pos);
    void followGesture(QPointF pos, Qt::KeyboardModifiers modifiers);
    void finishGesture();
    void select(ElementIds ids);

    EditorServices m_services;
    double m_zoom = 1;
    QImage m_cache;
    bool m_cacheValid = false;
    std::optional<std::string> m_rowId;

    std::optional<Gesture> m_gesture;
    std::vector<SnapGuide> m_guides;
    bool m_applying = false;
    // While a drag runs: the label below and above the elements between the lowest and the
    // highest moving one, and those elements each alone.
    QImage m_below, m_above;
    std::vector<Sprite> m_sprites;
    bool m_layersValid = false;
    EditActions* m_contextActions = nullptr;
};

} // namespace tagsmith::ui
