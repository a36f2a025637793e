/*
 * Keeps the screen state around an EditorDocument and turns the shell's actions into document
 * operations. Control runs both ways: actions here change the document, and the document's signals
 * come back to update the dirty state, the visited flags and the preview page. A design that
 * becomes current by being chosen, saved or put in place of a deleted one is passed to
 * markSaved(), which makes its JSON text the snapshot isDirty() compares with. Designs are stored
 * through Persistence when there is one, otherwise in m_userTemplates alone. The step bar's
 * answers are worked out from all this on each call.
 */
#include "editor/editor_session.h"

#include "catalog/template_catalog.h"
#include "core/maker_links.h"
#include "editor/persistence.h"
#include "editor/user_templates.h"

#include <algorithm>

namespace tagsmith {

std::string sidebarTabName(SidebarTab tab)
{
    switch (tab) {
    case SidebarTab::Data: return "data";
    case SidebarTab::Templates: return "templates";
    case SidebarTab::Design: return "design";
    case SidebarTab::Settings: return "settings";
    case SidebarTab::Guide: return "guide";
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new tab is missing above.
    return "data";
}

// The opening design is taken as saved, which agrees with m_lastDirty starting as false.
EditorSession::EditorSession(EditorDocument& document, Persistence* persistence, QObject* parent)
    : QObject(parent), m_document(document), m_persistence(persistence),
      m_savedSnapshot(document.state().design().json().dump())
{
    if (m_persistence)
        m_userTemplates = m_persistence->userDesigns();

    connect(&m_document, &EditorDocument::templateChanged, this, [this] {
        refreshDirty();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::selectionChanged, this, [this] {
        setVisitedFromState();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::viewModeChanged, this, [this] {
        setVisitedFromState();
        Q_EMIT stepsChanged();
    });
    // The page count depends on products, sheet and print choices, so the signals of all three
    // bring the preview page back into range.
    connect(&m_document, &EditorDocument::productsChanged, this, [this] {
        clampPreviewPage();
        Q_EMIT stepsChanged();
    });
    connect(&m_document, &EditorDocument::sheetChanged, this, &EditorSession::clampPreviewPage);
    connect(&m_document, &EditorDocument::printChoicesChanged, this, &EditorSession::clampPreviewPage);
    // A design id from the print settings goes through the same switch as a card click.
    connect(&m_document, &EditorDocument::designRequested, this,
            [this](const QString& id) { requestDesign(id.toStdString(), true); });

    if (m_persistence) {
        connect(m_persistence, &Persistence::designsRestored, this,
                [this](const std::vector<Template>& designs) { setUserTemplates(designs); });
        connect(m_persistence, &Persistence::userDesignsChanged, this,
                [this](const std::vector<Template>& designs) { setUserTemplates(designs); });
        // Taking the reported design rather than the current one keeps edits made since that save
        // dirty. A report about another design is ignored, as its text would replace the snapshot
        // of the one on screen.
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

// Compares content, so undoing back to the saved text clears the dirty state. Each call serialises
// the whole design.
bool EditorSession::isDirty() const { return m_document.state().design().json().dump() != m_savedSnapshot; }

void EditorSession::markSaved() { markSaved(m_document.state().design()); }

void EditorSession::markSaved(const Template& design)
{
    m_savedSnapshot = design.json().dump();
    refreshDirty();
    Q_EMIT stepsChanged();
}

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
    // Must be read before m_requestedId is overwritten. Asking again for the same id leaves the
    // view mode alone but still goes on to the lookup, so it brings back the stored version of a
    // design edited since.
    const bool newRequest = !m_requestedId || *m_requestedId != id;
    m_requestedId = id;
    if (newRequest && !(fromPrintOptions && m_sidebarTab != SidebarTab::Templates))
        m_document.setViewMode(ViewMode::Single);
    const std::optional<Template> design = findTemplate(id, m_userTemplates);
    if (!design)
        return;
    if (design->id() == m_document.state().design().id() &&
        design->json() == m_document.state().design().json())
        return;
    // The templateChanged handler compares the new design with the old snapshot, so a different
    // design counts as edited until markSaved() follows.
    m_document.setTemplate(*design, true);
    markSaved(*design);
}

Status EditorSession::saveCurrentDesign(qint64 nowMs)
{
    const Template current = m_document.state().design();
    SaveOutcome outcome;
    if (m_persistence) {
        Result<SaveOutcome> saved = saveTemplate(*m_persistence, current, nowMs);
        // The list is refreshed before the error check, so views show what Persistence holds after
        // a failed write too. The early return then skips markSaved().
        setUserTemplates(m_persistence->userDesigns());
        if (!saved)
            return saved.error();
        outcome = saved.value();
    } else {
        outcome.saved = userCopyForSaving(current, nowMs);
        outcome.becomesCurrent = outcome.saved.id() != current.id();
        setUserTemplates(withTemplateSaved(m_userTemplates, outcome.saved));
    }
    if (outcome.becomesCurrent) {
        // Follows the new id, so that a later request for the design it was copied from counts as
        // new and switches the view.
        m_requestedId = outcome.saved.id();
        m_document.setTemplate(outcome.saved, true);
    }
    markSaved(outcome.saved);
    return Done{};
}

Status EditorSession::deleteDesign(const std::string& id)
{
    const std::string currentId = m_document.state().design().id();
    std::optional<Template> next;
    if (m_persistence) {
        Result<DeleteOutcome> deleted = deleteTemplate(*m_persistence, id, currentId);
        setUserTemplates(m_persistence->userDesigns());
        if (!deleted)
            return deleted.error();
        next = deleted.value().nextCurrent;
    } else {
        setUserTemplates(withoutTemplate(m_userTemplates, id));
        // When another design was deleted, next stays empty and the document is left alone.
        if (id == currentId)
            next = startTemplate();
    }
    if (next) {
        m_requestedId = next->id();
        m_document.setTemplate(*next, true);
        markSaved(*next);
    }
    return Done{};
}

void EditorSession::setSidebarTab(SidebarTab tab)
{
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

void EditorSession::selectElement(const std::optional<std::string>& id)
{
    m_document.setSelectedElementId(id);
    // Clearing the selection leaves the tab as it is.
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

void EditorSession::showPrintLayout()
{
    setDataManagerOpen(false);
    setSidebarTab(SidebarTab::Settings);
    // The viewModeChanged handler calls setVisitedFromState(), so opening the sheet completes the
    // PrintLayout step.
    m_document.setViewMode(ViewMode::Sheet);
}

void EditorSession::addElementFromPanel(const std::string& type, const std::string& pictureAddress, qint64 nowMs)
{
    // This is a reference into the document's state and must not be used once updateTemplate()
    // below has replaced that state.
    const Template& design = m_document.state().design();
    const TemplateElement element = newPanelElement(type, design.width(), design.height(), pictureAddress, nowMs);
    Json elements = Json::array();
    for (const TemplateElement& e : design.elements())
        elements.push_back(e.json);
    elements.push_back(element.json);
    m_document.updateTemplate(Json{{"elements", elements}}, true);
    m_document.setSelectedElementId(element.id());
    m_document.setViewMode(ViewMode::Single);
    setSidebarTab(SidebarTab::Design);
}

void EditorSession::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    if (exporting)
        m_exportProgress = 0;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
}

void EditorSession::setExportProgress(int percent)
{
    // Clamping before the comparison means 105 after 100 counts as no change.
    percent = std::clamp(percent, 0, 100);
    if (percent == m_exportProgress)
        return;
    m_exportProgress = percent;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
}

void EditorSession::setExportDone()
{
    m_exportDone = true;
    Q_EMIT exportStateChanged();
    Q_EMIT stepsChanged();
}

void EditorSession::setPreviewPage(int page)
{
    // A count of zero still gives page 0. If page 4 is showing and the count falls to 3,
    // clampPreviewPage() sends 4 through here and it becomes 2.
    const int last = int(std::max<std::int64_t>(0, m_document.pageCount() - 1));
    page = std::clamp(page, 0, last);
    if (page == m_previewPage)
        return;
    m_previewPage = page;
    Q_EMIT previewPageChanged(page);
}

void EditorSession::clampPreviewPage() { setPreviewPage(m_previewPage); }

void EditorSession::setVisitedFromState()
{
    // The flags are only ever raised, so leaving a tab or view does not undo a completed step.
    if (m_sidebarTab == SidebarTab::Design || m_sidebarTab == SidebarTab::Settings ||
        m_document.state().ui().selectedElementId)
        m_visitedDesign = true;
    if (m_document.state().ui().viewMode == ViewMode::Sheet)
        m_visitedPreview = true;
}

std::optional<WorkflowStep> EditorSession::activeStep() const
{
    const auto& ui = m_document.state().ui();
    // The order of the checks is the priority: an export wins over an open data manager, and the
    // templates tab leaves no step active even in the sheet view. The last return needs an empty
    // product list, no selection, a view mode other than Single and Sheet, and a tab other than
    // Design and Templates.
    if (m_exporting)
        return WorkflowStep::Export;
    if (m_dataManagerOpen)
        return WorkflowStep::Data;
    if (m_sidebarTab == SidebarTab::Templates)
        return std::nullopt;
    if (ui.viewMode == ViewMode::Sheet)
        return WorkflowStep::PrintLayout;
    if (m_sidebarTab == SidebarTab::Design || ui.selectedElementId || ui.viewMode == ViewMode::Single ||
        !m_document.state().products().empty())
        return WorkflowStep::Design;
    return WorkflowStep::Data;
}

bool EditorSession::stepCompleted(WorkflowStep step) const
{
    const auto& ui = m_document.state().ui();
    switch (step) {
    case WorkflowStep::Data: return !m_document.state().products().empty();
    case WorkflowStep::Design:
        // The dirty state and the selection are read live and can turn false again, while
        // m_visitedDesign lasts.
        return m_visitedDesign || isDirty() || ui.selectedElementId.has_value() || ui.viewMode == ViewMode::Sheet;
    case WorkflowStep::PrintLayout: return m_visitedPreview;
    case WorkflowStep::Export: return m_exportDone;
    }
    return false;
}

StepState EditorSession::stepState(WorkflowStep step) const
{
    // An empty activeStep() equals no step, so each step then shows as completed or pending.
    if (activeStep() == step)
        return StepState::Active;
    return stepCompleted(step) ? StepState::Completed : StepState::Pending;
}

TemplateElement newPanelElement(const std::string& type, double designWidth, double designHeight,
                                const std::string& pictureAddress, qint64 nowMs)
{
    // These sizes serve text and any type not named below.
    double wMm = 30, hMm = 8;
    if (type == "shape") {
        wMm = 20;
        hMm = 12;
    } else if (type == "qrcode" || type == "image") {
        wMm = 15;
        hMm = 15;
    } else if (type == "barcode") {
        wMm = 30;
        hMm = 10;
    }
    // Millimetres become fractions of the design, and x and y are then set half the size back from
    // 0.5 to centre the element. A 15 mm qrcode on a 60 by 30 mm design gets w 0.25, h 0.5, x
    // 0.375 and y 0.25. Without a usable design size it takes half the label.
    const double w = designWidth > 0 ? wMm / designWidth : 0.5;
    const double h = designHeight > 0 ? hMm / designHeight : 0.5;
    Json style = {{"color", "#000000"}, {"fontSize", 12}, {"fontWeight", "normal"}, {"textAlign", "left"}};
    if (type == "shape") {
        style["backgroundColor"] = "transparent";
        style["borderColor"] = "#000000";
        style["borderWidth"] = 1;
    } else if (type == "image") {
        style["opacity"] = 1;
        style["objectFit"] = "contain";
    }
    // The id is unique only if the caller passes a different time for each element of the same
    // type.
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
    if (type == "barcode" || type == "qrcode")
        element["field"] = "sku";
    if (type == "image")
        element["src"] = pictureAddress;
    if (type == "shape")
        element["shapeKind"] = "rect";
    return TemplateElement{element};
}

} // namespace tagsmith
