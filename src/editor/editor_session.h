#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "editor/editor_document.h"

#include <QObject>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

class Persistence;

// The sidebar's five tabs.
enum class SidebarTab { Data, Templates, Design, Settings, Guide };
// The step bar's four steps, in order.
enum class WorkflowStep { Data, Design, PrintLayout, Export };
enum class StepState { Pending, Active, Completed };

std::string sidebarTabName(SidebarTab tab);

// The screen state the editor shell owns beside the document, and the shell's operations:
// the current design's saved snapshot and dirty state, the user's designs, switching,
// saving and deleting designs, which sidebar tab and panel are showing, the workflow steps,
// the export state and the preview page. Headless: the shell and the sidebar both drive it,
// and tests check it without a window.
class EditorSession : public QObject {
    Q_OBJECT

  public:
    // `persistence` may be null (tests of single widgets); saving then keeps designs in memory.
    EditorSession(EditorDocument& document, Persistence* persistence, QObject* parent = nullptr);

    EditorDocument& document() { return m_document; }
    const EditorDocument& document() const { return m_document; }
    Persistence* persistence() const { return m_persistence; }

    // Designs.
    const std::vector<Template>& userTemplates() const { return m_userTemplates; }
    void setUserTemplates(std::vector<Template> designs);
    bool isUserTemplate(const std::string& id) const;
    // The JSON text of the design as last saved or chosen.
    const std::string& savedSnapshot() const { return m_savedSnapshot; }
    bool isDirty() const;
    // Takes the current design as saved ("Discard Changes", or the autosave's report).
    void markSaved();
    void markSaved(const Template& design);

    // Switches to the design with this id (the first design when there is none). A request
    // reported through a print-options update while the templates tab is not showing keeps
    // the view mode; any other new request shows the single label.
    void requestDesign(const std::string& id, bool fromPrintOptions = false);
    // Saves the current design (a built-in one as a " (Copy)" with a "custom-" id, which then
    // becomes current). A failed store write keeps the list in memory and returns the error.
    Status saveCurrentDesign(qint64 nowMs);
    // Deletes a user design; the caller has asked and got a yes. The current design falls
    // back to the first built-in one, taken as saved.
    Status deleteDesign(const std::string& id);

    // Screen state.
    SidebarTab sidebarTab() const { return m_sidebarTab; }
    void setSidebarTab(SidebarTab tab);
    bool dataManagerOpen() const { return m_dataManagerOpen; }
    void setDataManagerOpen(bool open);

    void selectElement(const std::optional<std::string>& id);
    void openDataManager();
    void showTemplates();
    void showDesign();
    void showPrintLayout();

    // A new element of `type` ("text", "barcode", "qrcode", "image", "shape") centred on the
    // label, appended as one undo step and selected.
    void addElementFromPanel(const std::string& type, const std::string& pictureAddress = {},
                             qint64 nowMs = 0);

    // Export.
    bool exporting() const { return m_exporting; }
    int exportProgress() const { return m_exportProgress; }
    bool exportDone() const { return m_exportDone; }
    void setExporting(bool exporting);
    void setExportProgress(int percent);
    void setExportDone();

    // The preview page (0-based), kept below the page count.
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);

    // The step bar.
    std::optional<WorkflowStep> activeStep() const;
    bool stepCompleted(WorkflowStep step) const;
    StepState stepState(WorkflowStep step) const;

  Q_SIGNALS:
    void userTemplatesChanged();
    void dirtyChanged(bool dirty);
    void sidebarTabChanged(tagsmith::SidebarTab tab);
    void dataManagerOpenChanged(bool open);
    // Any input of the step bar changed (active step, completion, export progress).
    void stepsChanged();
    void exportStateChanged();
    void previewPageChanged(int page);

  private:
    void setVisitedFromState();
    void refreshDirty();
    void clampPreviewPage();

    EditorDocument& m_document;
    Persistence* m_persistence;
    std::vector<Template> m_userTemplates;
    std::string m_savedSnapshot;
    std::optional<std::string> m_requestedId;
    bool m_lastDirty = false;

    SidebarTab m_sidebarTab = SidebarTab::Data;
    bool m_dataManagerOpen = false;
    bool m_visitedTemplates = false;
    bool m_visitedDesign = false;
    bool m_visitedPreview = false;

    bool m_exporting = false;
    int m_exportProgress = 0;
    bool m_exportDone = false;
    int m_previewPage = 0;
};

// The element that adding `type` from the panel creates on a design of the given size.
TemplateElement newPanelElement(const std::string& type, double designWidth, double designHeight,
                                const std::string& pictureAddress, qint64 nowMs);

} // namespace tagsmith
