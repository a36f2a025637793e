/*
 * Keeps an add panel and one property panel stacked in a single layout and in step with the
 * document. Template, selection and product changes lead to sync(), which compares the selected
 * ids and kinds with m_panelKey and then either refreshes the panel or has rebuildPanel() replace
 * it.
 */
#include "ui/sidebar/design_tab.h"

#include "editor/editor_state.h"
#include "ui/sidebar/add_elements_panel.h"
#include "ui/sidebar/element_panels.h"
#include "ui/sidebar/label_panel.h"

#include <QFrame>
#include <QVBoxLayout>

namespace tagsmith::ui {

DesignTab::DesignTab(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("designTab"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // Creates both panels before the signals are connected, so sync() can use m_add without a null
    // check.
    retranslate();
    connect(&m_services.document, &EditorDocument::templateChanged, this, &DesignTab::sync);
    connect(&m_services.document, &EditorDocument::selectionChanged, this, &DesignTab::sync);
    connect(&m_services.document, &EditorDocument::productsChanged, this, &DesignTab::sync);
}

void DesignTab::retranslate()
{
    // Null on the first call, which delete accepts; later the old widget leaves the layout,
    // freeing index 0.
    delete m_add;
    m_add = new AddElementsPanel(m_services, this);
    m_layout->insertWidget(0, m_add);
    rebuildPanel();
}

std::vector<std::pair<std::string, std::string>> DesignTab::panelKey() const
{
    std::vector<std::pair<std::string, std::string>> key;
    const EditorState& state = m_services.document.state();
    for (const TemplateElement& element : elementsOf(state.design(), selectedElementsIn(state)))
        key.emplace_back(element.id(), element.type());
    return key;
}

void DesignTab::sync()
{
    m_add->refreshColumns();
    if (!m_panel || panelKey() != m_panelKey)
        rebuildPanel();
    else
        m_panel->showModel();
}

void DesignTab::rebuildPanel()
{
    m_panelKey = panelKey();
    if (m_panel) {
        // The panel may be inside one of its own signal handlers (a type change it reported).
        m_panel->hide();
        // Deletion waits for the event loop; until then the hidden panel takes no room in the
        // layout.
        m_panel->deleteLater();
    }
    ElementIds ids;
    for (const auto& [id, type] : m_panelKey)
        ids.push_back(id);
    if (ElementPanel* panel = makeElementPanel(m_services, ids, this)) {
        connect(panel, &ElementPanel::uploadRequested, this,
                [this](const std::string& id) { m_add->addImage(id); });
        m_panel = panel;
    } else {
        m_panel = new LabelPanel(m_services, this);
    }
    m_layout->addWidget(m_panel, 1);
}

} // namespace tagsmith::ui
