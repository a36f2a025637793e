/*
 * Keeps the screen state around one document: which design text counts as saved, which file it is
 * linked to, and which tab, workflow step and preview page show. Document signals drive it: each
 * change updates the visited flags, the preview page or the dirty state, and then tells the views.
 * Dirty is found by comparing a text snapshot of the present state with the one stored at the last
 * save or switch. Operations that replace the design therefore settle the file link first, change
 * the document next and mark it saved last, because the snapshot covers more while a file is
 * linked. The free functions at the end resolve a leave question, wire the document to the stores
 * and build new panel elements.
 */
#include "editor/editor_session.h"

#include "catalog/choose_template.h"
#include "catalog/template_catalog.h"
#include "core/file_replace.h"
#include "core/maker_links.h"
#include "editor/design_bounds.h"
#include "editor/design_commands.h"
#include "editor/design_file_document.h"
#include "editor/persistence.h"
#include "editor/user_templates.h"
#include "render/shapes.h"

#include <algorithm>

namespace tagsmith {

// The switch has no default case, so a compiler can warn when a tab is added without a name; the
// return after it covers a value outside the enum.
std::string sidebarTabName(SidebarTab tab)
{
    switch (tab) {
    case SidebarTab::Data:
        return "data";
    case SidebarTab::Templates:
        return "templates";
    case SidebarTab::Design:
        return "design";
    case SidebarTab::Settings:
        return "settings";
    case SidebarTab::Guide:
        return "guide";
    }
    return "data";
}

// The snapshot starts as the design the document already holds, so a new session is clean and
// agrees with the initial false of m_lastDirty.
EditorSession::EditorSession(EditorDocument& document, Persistence* persistence, QObject* parent)
    : QObject(parent), m_document(document), m_persistence(persistence),
      m_savedSnapshot(document.state().design().json().dump()), m_writeFile(&replaceFileContents)
{
    // The signals connected below bring later lists only; what the store already holds has to be
    // read here.
    if (m_persistence)
        m_userTemplates = m_persistence->userDesigns();
    // Elements that are already selected must not look newly chosen at the first selectionChanged.
    m_lastSelection = m_document.state().ui().selectedElementIds;

    connect(&m_document, &EditorDocument::templateChanged, this, [this] {
        refreshDirty();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::selectionChanged, this, [this] {
        // Choosing an element, however it was chosen (a click, a paste, a duplicate), shows
        // its properties.
        const auto& ids = m_document.state().ui().selectedElementIds;
        // Looks for an id that was not selected before, not for a larger count. From {a, b} to {b}
        // nothing is new and the tab stays; from {a} to {c} there is a new id and the design tab
        // opens.
        const bool grew = std::any_of(ids.begin(), ids.end(), [this](const std::string& id) {
            return std::find(m_lastSelection.begin(), m_lastSelection.end(), id) == m_lastSelection.end();
        });
        // Stored before the tab switch, so that a selection change set off by that switch's
        // signals is compared with the present selection.
        m_lastSelection = ids;
        if (grew)
            setSidebarTab(SidebarTab::Design);
        setVisitedFromState();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::viewModeChanged, this, [this] {
        setVisitedFromState();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::productsChanged, this, [this] {
        // Counted before refreshDirty(), which reads the number through currentSnapshot().
        ++m_rowsRevision;
        // Other rows can mean fewer pages, so the shown page is brought back into range.
        clampPreviewPage();
        refreshDirty();
        Q_EMIT stepsChanged();
    });
    // A design file also keeps the sheet setup and the data source.
    connect(&m_document, &EditorDocument::sheetChanged, this, [this] {
        clampPreviewPage();
        refreshDirty();
    });
    connect(&m_document, &EditorDocument::printChoicesChanged, this, [this] {
        clampPreviewPage();
        refreshDirty();
    });
    connect(&m_document, &EditorDocument::dataSourceChanged, this, &EditorSession::refreshDirty);
    // A design id from the print settings goes through the same switch as a card click.
    connect(&m_document, &EditorDocument::designRequested, this,
            [this](const QString& id) { requestDesign(id.toStdString(), true); });

    if (m_persistence) {
        connect(m_persistence, &Persistence::designsRestored, this,
                [this](const std::vector<Template>& designs) { setUserTemplates(designs); });
        connect(m_persistence, &Persistence::userDesignsChanged, this,
                [this](const std::vector<Template>& designs) { setUserTemplates(designs); });
        // The store may report a design the user has since left; only a report with the current
        // design's id may replace the saved text.
        connect(m_persistence, &Persistence::designSaved, this, [this](const Template& design) {
            if (design.id() == m_document.state().design().id())
                markSaved(design);
        });
    }
}

void EditorSession::setUserTemplates(std::vector<Template> designs)
{
    m_userTemplates = std::move(designs);
    Q_EMIT userTemplatesChanged();
}

bool EditorSession::isUserTemplate(const std::string& id) const
{
    return std::any_of(m_userTemplates.begin(), m_userTemplates.end(),
                       [&](const Template& t) { return t.id() == id; });
}

// Compares whole texts instead of keeping a flag, so undoing back to the saved design makes it
// clean again.
bool EditorSession::isDirty() const
{
    return currentSnapshot() != m_savedSnapshot;
}

// Builds the text that stands for what a save would keep. Without a file it is the design's JSON
// alone; with one, the sheet setup, the data source and a row counter follow on lines of their
// own. Both sides of the dirty comparison must be built under the same link state, or they differ
// even when the design does not.
std::string EditorSession::currentSnapshot() const
{
    std::string snapshot = m_document.state().design().json().dump();
    if (!m_file)
        return snapshot;
    snapshot += '\n' + sheetSetupOf(m_document, m_file->kept.sheet.value_or(SheetSetup{})).json.dump();
    if (const auto& source = m_document.dataSource())
        snapshot += '\n' + source->json.dump();
    // The counter stands in for the rows' text, which keeps the snapshot short: after four row
    // changes the line is "rows 4". Putting the old rows back still raises the number, so it
    // counts as a change.
    if (m_file->includeRows)
        snapshot += "\nrows " + std::to_string(m_rowsRevision);
    return snapshot;
}

// Call it after the link and the document have their final values, since the snapshot depends on
// both.
void EditorSession::markSaved()
{
    m_savedSnapshot = currentSnapshot();
    refreshDirty();
    Q_EMIT stepsChanged();
}

// Stores the text of the given design, not of the current one, so edits made since that design was
// written still count as unsaved. The text holds the design alone, which matches currentSnapshot()
// only while no file is linked.
void EditorSession::markSaved(const Template& design)
{
    m_savedSnapshot = design.json().dump();
    refreshDirty();
    Q_EMIT stepsChanged();
}

void EditorSession::linkFile(std::optional<LinkedDesignFile> file)
{
    // Compared before the move below replaces m_file.
    const bool changed = file.has_value() != m_file.has_value() || (file && file->path != m_file->path);
    m_file = std::move(file);
    if (m_persistence)
        m_persistence->setCurrentDesignInFile(m_file.has_value());
    // Relinking the same path is announced too, since its kept content may be new. Only unlinking
    // when nothing was linked stays silent.
    if (changed || m_file)
        Q_EMIT designFileChanged();
}

// Both checks that can fail come before the first change, so an error leaves the document, the
// link and the saved text as they were.
Status EditorSession::openDesignFile(const QString& path, const DesignFile& file)
{
    if (const auto tooLarge = oversizedDesignNotice(file.design))
        return Error{tooLarge->englishText(), tooLarge->key};
    auto opened = openedDesignOf(file, m_document.state(), m_document.printChoices());
    if (!opened)
        return opened.error();
    // Before the design arrives, so that the autosave never takes it for a saved design.
    if (m_persistence)
        m_persistence->setCurrentDesignInFile(true);
    // Remembering the id makes a later request for this same design a repeat, which keeps the view
    // mode.
    m_requestedId = opened->design.id();
    m_document.setDesignAndSheet(opened->design, opened->sheet, opened->choices);
    // A file without rows leaves the document's rows in place, while the data source below is
    // replaced even by none.
    if (opened->rows)
        m_document.setProducts(std::move(*opened->rows));
    m_document.setDataSource(file.source);
    DesignFile kept = file;
    kept.rows.reset(); // the next save writes the rows of the moment
    linkFile(LinkedDesignFile{path, std::move(kept), file.rows.has_value()});
    // Comes last: setting the rows may have raised the row counter, and the link decides what the
    // snapshot covers.
    markSaved();
    return Done{};
}

Status EditorSession::saveDesignFile(const QString& path, std::optional<bool> includeRowsChoice)
{
    const bool includeRows = includeRowsChoice.value_or(m_file && m_file->includeRows);
    // The kept content of the linked file is the base of the new one; without a link the base is
    // an empty file.
    const DesignFile file = designFileOf(m_document, includeRows, m_file ? m_file->kept : DesignFile{});
    const QByteArray text = designFileText(file, path);
    // Checked before writing, so a file already at the path is not replaced by one that is too
    // large.
    if (text.size() > kMaxDesignFileBytes)
        return Error{
            // Shifting right by 20 bits turns bytes into whole megabytes of 1024 x 1024: 4194304
            // bytes give 4.
            QStringLiteral("The design file would be larger than %1 MB, more than a design file may hold%2")
                .arg(kMaxDesignFileBytes >> 20)
                .arg(includeRows ? QStringLiteral(": leave out the data rows") : QString()),
            QStringLiteral("editor.design_file.save_too_large")};
    if (Status written = m_writeFile(path, text); !written)
        return written;
    // What was written is what the next save keeps.
    DesignFile kept = file;
    kept.rows.reset();
    // When saving to the linked file, `path` refers to m_file->path itself. It is copied into the
    // new link here, before linkFile() replaces m_file.
    linkFile(LinkedDesignFile{path, std::move(kept), includeRows});
    markSaved();
    return Done{};
}

// Switching this adds or removes the "rows" line of the snapshot, so the design becomes unsaved
// until the next write. Switching back before anything else changes makes it clean again.
void EditorSession::setIncludeRows(bool include)
{
    if (!m_file || m_file->includeRows == include)
        return;
    m_file->includeRows = include;
    refreshDirty();
}

void EditorSession::newDesign()
{
    linkFile(std::nullopt);
    // Falls back to the start design when no built-in one has the id "blank".
    const auto blank = std::find_if(systemTemplates().begin(), systemTemplates().end(),
                                    [](const Template& t) { return t.id() == "blank"; });
    const Template design = blank != systemTemplates().end() ? *blank : startTemplate();
    // When the id differs from the current one, the document emits designRequested and
    // requestDesign() switches the design during this call. When the id is the same, an edited
    // blank is still in place afterwards, which the comparison below catches.
    m_document.applyPrintOptions(chooseTemplate(design, false, m_document.printSettings()));
    // Choosing the design it already shows changes nothing; New still starts from the blank.
    if (!m_document.state().design().sameValueAs(design)) {
        m_requestedId = design.id();
        m_document.setTemplate(design, EditStep::SwitchDesign);
    }
    // Needed even after requestDesign(), which keeps the view mode when the request comes from
    // print options outside the templates tab.
    m_document.setViewMode(ViewMode::Single);
    markSaved();
}

// Only a true from the guard lets unsaved work go; without a guard, or with nothing unsaved, the
// switch is allowed at once.
bool EditorSession::mayChooseAnotherDesign()
{
    if (!isDirty() || !m_leaveGuard)
        return true;
    // A user design's edits are in its autosave already; leaving it loses nothing.
    if (!m_file && isUserTemplate(m_document.state().design().id()))
        return true;
    return m_leaveGuard();
}

// User designs are searched first, so one that shares its id with a built-in design wins. An
// unknown id returns false before anything is touched.
bool EditorSession::reopenDesign(const std::string& id)
{
    const auto isIt = [&id](const Template& t) { return t.id() == id; };
    std::optional<Template> design;
    if (const auto user = std::find_if(m_userTemplates.begin(), m_userTemplates.end(), isIt);
        user != m_userTemplates.end())
        design = *user;
    else if (const auto builtIn = std::find_if(systemTemplates().begin(), systemTemplates().end(), isIt);
             builtIn != systemTemplates().end())
        design = *builtIn;
    if (!design)
        return false;
    m_requestedId = id;
    if (!design->sameValueAs(m_document.state().design())) {
        linkFile(std::nullopt);
        // Folding keeps the restored design from becoming an undo step of its own.
        m_document.setTemplate(*design, kFoldIntoLastStep);
    }
    markSaved(*design);
    return true;
}

// Reports only the change between clean and dirty. The new value is stored before the signal, so a
// nested call from a listener does not emit it again.
void EditorSession::refreshDirty()
{
    const bool dirty = isDirty();
    if (dirty != m_lastDirty) {
        m_lastDirty = dirty;
        Q_EMIT dirtyChanged(dirty);
    }
}

void EditorSession::requestDesign(const std::string& id, bool fromPrintOptions)
{
    const bool newRequest = !m_requestedId || *m_requestedId != id;
    m_requestedId = id;
    // A repeated request for the same id keeps the view mode. A new one shows the single label,
    // unless it came from print options while another tab is open: changing the design from the
    // settings tab, for example, leaves the sheet in view.
    if (newRequest && !(fromPrintOptions && m_sidebarTab != SidebarTab::Templates))
        m_document.setViewMode(ViewMode::Single);
    const std::optional<Template> design = findTemplate(id, m_userTemplates);
    if (!design)
        return;
    if (const auto tooLarge = oversizedDesignNotice(*design)) {
        // The window says so before it asks for such a design.
        qWarning("[Editor] Not opening %s: %s", design->id().c_str(),
                 qUtf8Printable(tooLarge->englishText()));
        return;
    }
    // An identical design adds no undo step and leaves the file link alone. The same id with
    // different content goes on, which puts the listed version back in place of the edited one.
    if (design->id() == m_document.state().design().id() &&
        design->json() == m_document.state().design().json())
        return;
    // Unlinked before the switch, so the store no longer treats the current design as a file's
    // when templateChanged reports the new one.
    linkFile(std::nullopt);
    m_document.setTemplate(*design, EditStep::SwitchDesign);
    markSaved(*design);
}

Status EditorSession::saveCurrentDesign(qint64 nowMs)
{
    if (m_file)
        return saveDesignFile(m_file->path);
    return saveToMyTemplates(nowMs);
}

Status EditorSession::saveToMyTemplates(qint64 nowMs)
{
    // A copy, because setTemplate() below replaces the state this comes from.
    const Template current = m_document.state().design();
    SaveOutcome outcome;
    if (m_persistence) {
        outcome = saveTemplate(*m_persistence, current, nowMs);
        // The list is read back whether or not the write succeeded, so it also shows a design that
        // still waits to be stored.
        setUserTemplates(m_persistence->userDesigns());
    } else {
        outcome.saved = userCopyForSaving(current, nowMs);
        // A changed id means that a copy was made, and the copy has to take the place of the
        // design on screen.
        outcome.becomesCurrent = outcome.saved.id() != current.id();
        setUserTemplates(withTemplateSaved(m_userTemplates, outcome.saved));
    }
    // The design now lives in My Templates, where it is autosaved from here on; one that could
    // not be written yet is too (so a second save does not make a second copy), and waits there.
    linkFile(std::nullopt);
    if (outcome.becomesCurrent) {
        m_requestedId = outcome.saved.id();
        m_document.setTemplate(outcome.saved, EditStep::SwitchDesign);
    }
    // Runs before the error is returned: a design that waits to be stored counts as unchanged
    // here, and the returned error tells the caller that it is not on disk.
    markSaved(outcome.saved);
    if (outcome.notStored)
        return *outcome.notStored;
    return Done{};
}

// The document changes only when a replacement design is named. Deleting a design that is not open
// leaves the open one, its link and its saved text alone.
Status EditorSession::deleteDesign(const std::string& id)
{
    const std::string currentId = m_document.state().design().id();
    std::optional<Template> next;
    if (m_persistence) {
        Result<DeleteOutcome> deleted = deleteTemplate(*m_persistence, id, currentId);
        // Refreshed before the error check, so the list matches the store on both outcomes.
        setUserTemplates(m_persistence->userDesigns());
        if (!deleted)
            return deleted.error();
        next = deleted.value().nextCurrent;
    } else {
        setUserTemplates(withoutTemplate(m_userTemplates, id));
        if (id == currentId)
            next = startTemplate();
    }
    if (next) {
        linkFile(std::nullopt);
        m_requestedId = next->id();
        m_document.setTemplate(*next, EditStep::SwitchDesign);
        markSaved(*next);
    }
    return Done{};
}

void EditorSession::setSidebarTab(SidebarTab tab)
{
    // Selecting an element can ask for the design tab twice, from the selection signal and from
    // the caller; the second request ends here without signals.
    if (tab == m_sidebarTab)
        return;
    m_sidebarTab = tab;
    if (tab == SidebarTab::Templates)
        m_visitedTemplates = true;
    setVisitedFromState();
    Q_EMIT sidebarTabChanged(tab);
    Q_EMIT stepsChanged();
}

void EditorSession::setDataManagerOpen(bool open)
{
    if (open == m_dataManagerOpen)
        return;
    m_dataManagerOpen = open;
    Q_EMIT dataManagerOpenChanged(open);
    Q_EMIT stepsChanged();
}

void EditorSession::selectElements(std::vector<std::string> ids)
{
    // Read before the move empties the vector.
    const bool any = !ids.empty();
    m_document.setSelectedElementIds(std::move(ids));
    // Repeated here because the signal handler reacts only to new ids: choosing an element that is
    // already selected must still bring the design tab back.
    if (any)
        setSidebarTab(SidebarTab::Design);
}

void EditorSession::selectElement(const std::optional<std::string>& id)
{
    m_document.setSelectedElementId(id);
    if (id)
        setSidebarTab(SidebarTab::Design);
}

void EditorSession::openDataManager()
{
    setSidebarTab(SidebarTab::Data);
    setDataManagerOpen(true);
}

void EditorSession::showTemplates()
{
    m_document.setSelectedElementId(std::nullopt);
    setDataManagerOpen(false);
    setSidebarTab(SidebarTab::Templates);
}

void EditorSession::showDesign()
{
    setDataManagerOpen(false);
    setSidebarTab(SidebarTab::Design);
    m_document.setViewMode(ViewMode::Single);
}

// The data manager has to close, since activeStep() ranks it above the sheet view and would go on
// reporting the data step.
void EditorSession::showPrintLayout()
{
    setDataManagerOpen(false);
    setSidebarTab(SidebarTab::Settings);
    m_document.setViewMode(ViewMode::Sheet);
}

void EditorSession::addElementFromPanel(const std::string& type, const std::string& pictureAddress,
                                        qint64 nowMs, const std::string& shapeKind, double pictureAspect)
{
    // A reference into the document's state: its sizes are used before addElements() changes that
    // state.
    const Template& design = m_document.state().design();
    const TemplateElement element = newPanelElement(type, design.width(), design.height(), pictureAddress,
                                                    nowMs, shapeKind, pictureAspect);
    addElements(m_document, {element});
    m_document.setViewMode(ViewMode::Single);
    setSidebarTab(SidebarTab::Design);
}

void EditorSession::setScaleContentWithLabel(bool on)
{
    if (on == m_scaleContent)
        return;
    m_scaleContent = on;
    Q_EMIT scaleContentChanged(on);
}

void EditorSession::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    // Each start begins at 0, while ending an export leaves the last percentage standing.
    if (exporting)
        m_exportProgress = 0;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
}

void EditorSession::setExportProgress(int percent)
{
    // Out-of-range reports are limited, so 130 becomes 100; a repeated value emits nothing.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_exportProgress)
        return;
    m_exportProgress = percent;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
}

// Leaves m_exporting as it is: while that is true, the export step shows as active instead of
// completed. exportSucceeded goes last, when the views already know the new state.
void EditorSession::setExportDone()
{
    m_exportDone = true;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
    Q_EMIT exportSucceeded();
}

void EditorSession::setPreviewPage(int page)
{
    // With no pages the last index is held at 0, which keeps the clamp's upper bound from falling
    // below its lower one. With 3 pages, a request for page 5 gives 2.
    const int last = int(std::max<std::int64_t>(0, m_document.pageCount() - 1));
    page = std::clamp(page, 0, last);
    if (page == m_previewPage)
        return;
    m_previewPage = page;
    Q_EMIT previewPageChanged(page);
}

// Setting the stored page again applies the present page count to it, and signals only if the page
// had to move.
void EditorSession::clampPreviewPage()
{
    setPreviewPage(m_previewPage);
}

// The flags are only ever raised, so a step stays completed after the user has moved on. Call it
// after the tab, selection or view mode has its new value.
void EditorSession::setVisitedFromState()
{
    if (m_sidebarTab == SidebarTab::Design || m_sidebarTab == SidebarTab::Settings ||
        m_document.state().ui().selectedElementId)
        m_visitedDesign = true;
    if (m_document.state().ui().viewMode == ViewMode::Sheet)
        m_visitedPreview = true;
}

// The checks are ranked and the first match wins: a running export hides everything else, and an
// open data manager hides the sheet view. The templates tab belongs to no step, so it gives none.
std::optional<WorkflowStep> EditorSession::activeStep() const
{
    const auto& ui = m_document.state().ui();
    if (m_exporting)
        return WorkflowStep::Export;
    if (m_dataManagerOpen)
        return WorkflowStep::Data;
    if (m_sidebarTab == SidebarTab::Templates)
        return std::nullopt;
    if (ui.viewMode == ViewMode::Sheet)
        return WorkflowStep::PrintLayout;
    // The single-label view is enough for the design step, even with the data tab showing and no
    // rows.
    if (m_sidebarTab == SidebarTab::Design || ui.selectedElementId || ui.viewMode == ViewMode::Single ||
        !m_document.state().products().empty())
        return WorkflowStep::Design;
    return WorkflowStep::Data;
}

// Completion does not depend on the earlier steps: a design can be completed while the data step
// is still pending for lack of rows.
bool EditorSession::stepCompleted(WorkflowStep step) const
{
    const auto& ui = m_document.state().ui();
    switch (step) {
    case WorkflowStep::Data:
        return !m_document.state().products().empty();
    case WorkflowStep::Design:
        return m_visitedDesign || isDirty() || ui.selectedElementId.has_value() ||
               ui.viewMode == ViewMode::Sheet;
    case WorkflowStep::PrintLayout:
        return m_visitedPreview;
    case WorkflowStep::Export:
        return m_exportDone;
    }
    return false;
}

StepState EditorSession::stepState(WorkflowStep step) const
{
    // Active outranks completed, so a finished step that the user returns to shows as active.
    if (activeStep() == step)
        return StepState::Active;
    return stepCompleted(step) ? StepState::Completed : StepState::Pending;
}

Result<LeaveOutcome> resolveLeave(EditorSession& session, LeaveChoice choice, qint64 nowMs)
{
    switch (choice) {
    case LeaveChoice::Cancel:
        return LeaveOutcome{};
    case LeaveChoice::Discard:
        // Nothing is rolled back; the edited design stays in the document and merely stops
        // counting as unsaved.
        session.markSaved();
        return LeaveOutcome{true, std::nullopt};
    case LeaveChoice::SaveAndLeave: {
        // Decides which failure applies: a file that was not written blocks leaving with an error,
        // whereas My Templates lets the user leave and passes the reason along.
        const bool toFile = session.designFile().has_value();
        if (Status saved = session.saveCurrentDesign(nowMs); !saved) {
            if (toFile)
                return saved.error();
            return LeaveOutcome{true, saved.error()};
        }
        return LeaveOutcome{true, std::nullopt};
    }
    }
    return LeaveOutcome{};
}

// Each connection names its receiver as context, so it ends when either object is destroyed and no
// lambda runs with a dangling reference. Both objects must be alive when this is called.
void linkPersistence(EditorDocument& document, Persistence& persistence)
{
    QObject::connect(&persistence, &Persistence::rowsRestored, &document,
                     [&document](const ProductList& rows) { document.setProducts(rows); });
    QObject::connect(&document, &EditorDocument::productsChanged, &persistence, [&document, &persistence] {
        persistence.rowsShared(document.state().sharedProducts());
    });
    QObject::connect(&document, &EditorDocument::templateChanged, &persistence,
                     [&document, &persistence] { persistence.designChanged(document.state().design()); });
    // The connection above reports later changes only, so the design already open is handed over
    // once here.
    persistence.designChanged(document.state().design());
}

// Positions and sizes are fractions of the label, with x and y at the element's top left corner. A
// text of 30 x 8 mm on a 60 x 40 mm label gets w 0.5 and h 0.2, and is centred by x 0.25 and y
// 0.4.
TemplateElement newPanelElement(const std::string& type, double designWidth, double designHeight,
                                const std::string& pictureAddress, qint64 nowMs, const std::string& shapeKind,
                                double pictureAspect)
{
    // Looked up for every type, but used only for shapes; an empty kind means a rectangle.
    const ShapeKind& kind = shapeDefaultsOf(shapeKind.empty() ? "rect" : shapeKind);
    double wMm = 30, hMm = 8;
    if (type == "shape") {
        wMm = kind.defaultWidthMm;
        hMm = kind.defaultHeightMm;
    } else if (type == "qrcode") {
        wMm = 15;
        hMm = 15;
    } else if (type == "barcode") {
        wMm = 30;
        hMm = 10;
    }
    // A design without a positive size cannot be divided by, so the element takes half of that
    // side.
    double w = designWidth > 0 ? wMm / designWidth : 0.5;
    double h = designHeight > 0 ? hMm / designHeight : 0.5;
    if (type == "image") {
        // A third of the label's width, as tall as the picture's proportions ask.
        w = 0.3;
        const double aspect = pictureAspect > 0 ? pictureAspect : 1;
        // The aspect is in real lengths, so the width goes to millimetres and the height back to a
        // fraction. On a 60 x 40 mm label an aspect of 1.5 gives 18 mm by 12 mm, so h is 0.3. An
        // unknown aspect counts as square.
        h = designHeight > 0 ? w * designWidth / aspect / designHeight : w;
    }
    Json style = {{"color", "#000000"},
                  {"fontSize", 12},
                  {"fontWeight", "normal"},
                  {"textAlign", type == "text" ? "left" : "center"},
                  {"verticalAlign", "middle"}};
    if (type == "barcode" || type == "qrcode") {
        style["backgroundColor"] = "#ffffff";
        style["showText"] = type == "barcode";
    } else if (type == "shape") {
        style["backgroundColor"] = "transparent";
        style["borderColor"] = "#000000";
        style["borderWidth"] = kind.kind == "tag-hole" ? 2 : 1;
        if (kind.kind == "rect")
            style["borderRadius"] = 0;
    } else if (type == "image") {
        // Replaces the whole style, so a picture carries none of the text defaults set above.
        style = Json{{"opacity", 1}};
    }
    // The id joins the type and the caller's time: a text added at nowMs 1000 becomes "text-1000".
    Json element = {{"id", type + "-" + std::to_string(nowMs)},
                    {"type", type},
                    {"x", 0.5 - w / 2},
                    {"y", 0.5 - h / 2},
                    {"w", w},
                    {"h", h},
                    {"style", style}};
    if (type == "text")
        element["staticText"] = "New Text";
    else if (type == "qrcode")
        element["staticText"] = makerLinks().site.toStdString();
    else if (type == "barcode")
        element["staticText"] = "12345678";
    if (type == "barcode")
        element["barcodeFormat"] = "code128";
    else if (type == "qrcode")
        element["barcodeFormat"] = "qrcode";
    if (type == "image")
        element["src"] = pictureAddress;
    if (type == "shape") {
        element["shapeKind"] = kind.kind;
        if (kind.kind == "line")
            element["lineOrientation"] = "horizontal";
    }
    return TemplateElement{element};
}

} // namespace tagsmith
