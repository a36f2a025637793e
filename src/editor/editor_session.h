#pragma once

#include "catalog/design_file.h"
#include "core/document_model.h"
#include "core/result.h"
#include "editor/editor_document.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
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

// The design file the current design was opened from or saved to.
struct LinkedDesignFile {
    QString path;
    // The file as last read or written: its unknown fields and sheet preset go into the next save.
    DesignFile kept;
    // "Include Data Rows": the rows are written into the file.
    bool includeRows = false;
};

// Writes a whole file (the window's checks where the program may write; see host/file_saving.h).
using FileWriter = std::function<Status(const QString& path, const QByteArray& bytes)>;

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

    // Design files. While one is linked, "unsaved" means the design, its sheet setup, its data
    // source (and its rows, when they go into the file) differ from the file, and saving the
    // current design writes the file instead of My Templates; the design is then never
    // autosaved into My Templates, even where its id is that of a saved design.
    const std::optional<LinkedDesignFile>& designFile() const { return m_file; }
    // The current design becomes the file's design, with its sheet, print choices, data source
    // and, when the file carries them, its rows (one undo step); the file is linked.
    Status openDesignFile(const QString& path, const DesignFile& file);
    // Writes the current design as a design file at `path` (Save As) and links it, with its
    // rows when `includeRows` says so (none: as the linked file does, else without). A failed
    // write leaves the link and the unsaved state as they were and returns the reason.
    Status saveDesignFile(const QString& path, std::optional<bool> includeRows = std::nullopt);
    void setIncludeRows(bool include);
    // The blank design, no file linked (File > New).
    void newDesign();
    // How design files are written; by default straight to disk.
    void setFileWriter(FileWriter writer) { m_writeFile = std::move(writer); }
    // Saves to My Templates (a built-in design as a copy, which becomes current), whether or
    // not a file is linked; the design then lives in My Templates and the file is unlinked.
    // When the list cannot be written the same holds, and the error says why: the design waits
    // in My Templates to be stored (the save status shows it) and is never reported as saved.
    Status saveToMyTemplates(qint64 nowMs);
    // Asked before a design card replaces the current design while its changes would be lost:
    // a built-in design or a design file with unsaved changes (a user design's changes are
    // autosaved into My Templates). False keeps it. The window asks its "Unsaved Changes"
    // question here; Save & Leave keeps the design under My Templates (or in its file).
    void setLeaveGuard(std::function<bool()> guard) { m_leaveGuard = std::move(guard); }
    bool mayChooseAnotherDesign();

    // The design that was open when the program quit, by its id (a user design first, then a
    // built-in one), in place of the start design: not an edit, so nothing to undo, and taken
    // as saved. False (the start design stays) when no design has the id any more.
    bool reopenDesign(const std::string& id);

    // Switches to the design with this id (the first design when there is none). A request
    // reported through a print-options update while the templates tab is not showing keeps
    // the view mode; any other new request shows the single label.
    void requestDesign(const std::string& id, bool fromPrintOptions = false);
    // Saves the current design: to its design file when one is linked, else to My Templates
    // (saveToMyTemplates). A failed write keeps what is in memory and returns the error.
    Status saveCurrentDesign(qint64 nowMs);
    // Deletes a user design; the caller has asked and got a yes. The current design falls
    // back to the first built-in one, taken as saved. When the list cannot be written nothing
    // changes (the design stays in My Templates) and the error says why.
    Status deleteDesign(const std::string& id);

    // Screen state.
    SidebarTab sidebarTab() const { return m_sidebarTab; }
    void setSidebarTab(SidebarTab tab);
    bool dataManagerOpen() const { return m_dataManagerOpen; }
    void setDataManagerOpen(bool open);

    // Selecting elements shows the design tab (whatever selects them: the document's
    // selection growing does the same).
    void selectElement(const std::optional<std::string>& id);
    void selectElements(std::vector<std::string> ids);
    void openDataManager();
    void showTemplates();
    void showDesign();
    void showPrintLayout();

    // A new element of `type` ("text", "barcode", "qrcode", "image", "shape") centred on the
    // label, appended as one undo step and selected. `pictureAspect` is an image's width over
    // its height.
    void addElementFromPanel(const std::string& type, const std::string& pictureAddress = {},
                             qint64 nowMs = 0, const std::string& shapeKind = "rect",
                             double pictureAspect = 0);

    // Whether font sizes follow the label when its size changes (the toolbar's size editor and
    // the sidebar show the same choice).
    bool scaleContentWithLabel() const { return m_scaleContent; }
    void setScaleContentWithLabel(bool on);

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
    // A design file was linked, saved under another name, or unlinked.
    void designFileChanged();
    void sidebarTabChanged(tagsmith::SidebarTab tab);
    void dataManagerOpenChanged(bool open);
    // Any input of the step bar changed (active step, completion, export progress).
    void stepsChanged();
    void exportStateChanged();
    // An export finished without failure (the feedback prompt may follow).
    void exportSucceeded();
    void previewPageChanged(int page);
    void scaleContentChanged(bool on);

private:
    void setVisitedFromState();
    void refreshDirty();
    void clampPreviewPage();
    std::string currentSnapshot() const;
    void linkFile(std::optional<LinkedDesignFile> file);

    EditorDocument& m_document;
    Persistence* m_persistence;
    std::vector<Template> m_userTemplates;
    std::string m_savedSnapshot;
    std::optional<std::string> m_requestedId;
    std::vector<std::string> m_lastSelection;
    bool m_lastDirty = false;
    std::optional<LinkedDesignFile> m_file;
    // Counts changes of the rows, which a file keeps when it includes them.
    std::uint64_t m_rowsRevision = 0;
    FileWriter m_writeFile;
    std::function<bool()> m_leaveGuard;

    SidebarTab m_sidebarTab = SidebarTab::Data;
    bool m_dataManagerOpen = false;
    bool m_visitedTemplates = false;
    bool m_visitedDesign = false;
    bool m_visitedPreview = false;

    bool m_exporting = false;
    int m_exportProgress = 0;
    bool m_exportDone = false;
    int m_previewPage = 0;
    bool m_scaleContent = false;
};

// The answer to "Unsaved Changes" when the user closes the window or quits.
enum class LeaveChoice { Cancel, Discard, SaveAndLeave };

// What the answer led to: whether the window may close (or open another design), and why a
// save to My Templates is not stored yet: the design waits there all the same, to be written
// later, so the window may go on and says so (on closing it asks about what waits).
struct LeaveOutcome {
    bool mayLeave = false;
    std::optional<Error> notStored;
};
// Acts on the answer: Discard takes the current design as saved, Save & Leave saves it (a
// built-in design as a copy). A design file that cannot be written keeps the window open (the
// error is returned so the window can show it) rather than dropping the user's work.
Result<LeaveOutcome> resolveLeave(EditorSession& session, LeaveChoice choice, qint64 nowMs);

// Connects the document to the stores: restored rows replace the document's rows, and every
// change of the rows or the design is reported to the autosaves. Call before restore().
void linkPersistence(EditorDocument& document, Persistence& persistence);

// The element that adding `type` from the panel creates on a design of the given size.
// Unlike the canvas toolbar's, these are bound to nothing, and codes carry their format,
// a white background and centred text.
TemplateElement newPanelElement(const std::string& type, double designWidth, double designHeight,
                                const std::string& pictureAddress, qint64 nowMs,
                                const std::string& shapeKind = "rect", double pictureAspect = 0);

} // namespace tagsmith
