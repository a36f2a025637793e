#pragma once

#include "editor/pasted_content.h"
#include "ui/canvas/edit_actions.h"
#include "ui/common/editor_services.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QTimer;

namespace tagsmith::ui {

class LabelView;
class QuickEditDialog;
class SaveStatusButton;

// The design canvas: the toolbar (undo, redo, add elements, shapes, pictures, line
// orientation, arranging, the save status, the label size), the label with its rulers, and
// the zoom controls. Its editing commands are EditActions; the window's Edit menu and the
// label's right-click menu show the same QAction objects.
class DesignCanvas : public QWidget {
    Q_OBJECT

public:
    explicit DesignCanvas(EditorServices services, QWidget* parent = nullptr);

    EditActions* actions() const { return m_actions; }
    QAction* action(EditCommand command) const;

    LabelView* labelView() const { return m_view; }
    double zoom() const;
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitToScreen();

    // The inline label size editor.
    void openSizeEditor();
    bool sizeEditorOpen() const;
    QLineEdit* sizeWidthInput() const { return m_sizeWidth; }
    QLineEdit* sizeHeightInput() const { return m_sizeHeight; }
    QToolButton* sizeConfirmButton() const { return m_sizeConfirm; }
    QCheckBox* scaleContentBox() const { return m_scaleContent; }
    QToolButton* sizeButton() const { return m_sizeButton; }
    QToolButton* horizontalLineButton() const { return m_lineH; }
    QToolButton* verticalLineButton() const { return m_lineV; }
    QToolButton* fitButton() const { return m_fit; }
    QToolButton* alignButton() const { return m_alignButton; }
    QToolButton* orderButton() const { return m_orderButton; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QLabel* zoomLabel() const { return m_zoomLabel; }
    SaveStatusButton* saveStatus() const { return m_status; }
    QuickEditDialog* quickEditDialog() const;

    // Operations the toolbar, the keyboard and the shell's menus share.
    void addElement(const std::string& type, const std::string& shapeKind = {});
    void uploadImage();
    void openQuickEdit(const std::string& elementId);
    // Adds the picture `prepare` makes (on a worker thread) once it is ready; a picture that
    // cannot be placed is refused with a notice that says why.
    void addPicture(std::function<PictureOutcome()> prepare, bool pasted);

    void retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* bar);
    void buildArrangeGroup(QWidget* bar, QHBoxLayout* row);
    void refreshToolbar();
    void refreshZoom();
    void scheduleFit();
    void fitStatusToToolbar();
    void confirmSize();
    void closeSizeEditor();
    void deleteElement(const std::string& id);

    EditorServices m_services;
    EditActions* m_actions;
    LabelView* m_view;
    QScrollArea* m_scroll;
    QTimer* m_fitTimer;
    bool m_fitted = false;
    // True while the zoom is the fitting one: a size change fits the label again.
    bool m_followsFit = true;
    QWidget* m_toolbar = nullptr;
    double m_lastWidth = 0, m_lastHeight = 0;

    QToolButton *m_undoButton, *m_redoButton, *m_addText, *m_addBarcode, *m_addQr, *m_addShape, *m_upload;
    QMenu* m_shapeMenu;
    QToolButton *m_alignButton, *m_orderButton;
    QMenu *m_alignMenu, *m_orderMenu;
    QWidget* m_lineGroup;
    QLabel* m_lineCaption;
    QToolButton *m_lineH, *m_lineV;
    SaveStatusButton* m_status;
    QToolButton* m_sizeButton;
    QWidget* m_sizeEditor;
    QLineEdit *m_sizeWidth, *m_sizeHeight;
    QCheckBox* m_scaleContent;
    QToolButton *m_sizeConfirm, *m_sizeCancel;
    QToolButton* m_presetButton;
    QMenu* m_presetMenu;
    QToolButton *m_zoomOut, *m_zoomIn, *m_fit, *m_reset;
    QLabel* m_zoomLabel;
};

} // namespace tagsmith::ui
