/*
 * Stacks the add panel above one property panel and keeps both in step with the document.
 * Template, selection and row changes all lead to sync, which refreshes the add panel and then
 * either refreshes the property panel or has rebuildPanel replace it.
 */
#include "ui/sidebar/design_tab.h"

#include "ui/sidebar/add_elements_panel.h"
#include "ui/sidebar/element_panel.h"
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
    // Creates both panels before the signals are connected, since sync uses m_add unchecked.
    retranslate();
    connect(&m_services.document, &EditorDocument::templateChanged, this, &DesignTab::sync);
    connect(&m_services.document, &EditorDocument::selectionChanged, this, &DesignTab::sync);
    connect(&m_services.document, &EditorDocument::productsChanged, this, &DesignTab::sync);
}

// Both panels set texts while being built, so they are created anew. The add panel is deleted at
// once, so this must not be called from one of its own handlers.
void DesignTab::retranslate()
{
    delete m_add;
    m_add = new AddElementsPanel(m_services, this);
    m_layout->insertWidget(0, m_add);
    rebuildPanel();
}

// An id missing from the design counts as no selection. A text element turned into a barcode keeps
// its id but differs in type, so its panel is rebuilt.
void DesignTab::sync()
{
    const EditorState& state = m_services.document.state();
    std::string id;
    std::string type;
    if (const auto& selected = state.ui().selectedElementId) {
        for (const TemplateElement& element : state.design().elements()) {
            if (element.id() == *selected) {
                id = element.id();
                type = element.type();
            }
        }
    }
    m_add->refreshColumns();
    if (!m_panel || id != m_panelId || type != m_panelType)
        rebuildPanel();
    else
        m_panel->showModel();
}

void DesignTab::rebuildPanel()
{
    const EditorState& state = m_services.document.state();
    m_panelId.clear();
    m_panelType.clear();
    if (const auto& selected = state.ui().selectedElementId) {
        for (const TemplateElement& element : state.design().elements()) {
            if (element.id() == *selected) {
                m_panelId = element.id();
                m_panelType = element.type();
            }
        }
    }
    if (m_panel) {
        // The panel may be inside one of its own signal handlers (a type change it reported).
        m_panel->hide();
        m_panel->deleteLater();
    }
    if (m_panelId.empty()) {
        m_panel = new LabelPanel(m_services, this);
    } else {
        auto* panel = new ElementPanel(m_services, m_panelId, m_panelType, this);
        // Reads m_add at the time of the request, so it reaches the current add panel even after a
        // retranslate.
        connect(panel, &ElementPanel::uploadRequested, this,
                [this](const std::string& id) { m_add->addImage(id); });
        m_panel = panel;
    }
    m_layout->addWidget(m_panel, 1);
}

} // namespace tagsmith::ui
