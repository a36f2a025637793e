/*
 * Assembles the property panel for a selection out of sections stacked in one layout.
 * makeElementPanel() picks the panel class by the number of elements and their kind; the
 * constructor then adds its sections between the header, which the base constructor puts first,
 * and the geometry that finish() puts last. The panel's refresh() passes on to the sections, which
 * bring themselves up to date.
 */
#include "ui/sidebar/element_panels.h"

#include "ui/sidebar/content_sections.h"
#include "ui/sidebar/element_section.h"
#include "ui/sidebar/style_sections.h"
#include "ui/sidebar/text_fit_section.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tagsmith::ui {

ElementPanel::ElementPanel(EditorServices services, ElementIds ids, QWidget* parent)
    : PropertyPanel(services, parent), m_ids(std::move(ids))
{
    setObjectName(QStringLiteral("elementPanel"));
    add(new HeaderSection(services, m_ids, this));
}

// Sections appear and refresh in the order they are added; being in m_sections is what makes
// refresh() reach them.
void ElementPanel::add(ElementSection* section)
{
    panelLayout()->addWidget(section);
    m_sections << section;
}

// Must run before finish() so that these sections stand above the geometry.
void ElementPanel::addValueSections(const std::string& type)
{
    add(new BindingSection(m_services, m_ids, this));
    add(new DisplayAsSection(m_services, m_ids, this));
    auto* content = new ContentSection(m_services, m_ids, type, this);
    // Signal to signal: the id travels on unchanged to whoever listens to the panel.
    connect(content, &ContentSection::uploadRequested, this, &ElementPanel::uploadRequested);
    add(content);
}

// Call it last in a constructor: the stretch goes below everything added so far, and showModel()
// fills only the sections already in m_sections.
void ElementPanel::finish()
{
    add(new GeometrySection(m_services, m_ids, this));
    panelLayout()->addStretch(1);
    showModel();
}

void ElementPanel::refresh()
{
    for (ElementSection* section : m_sections)
        section->showModel();
}

TextPanel::TextPanel(EditorServices services, const std::string& id, QWidget* parent)
    : ElementPanel(services, {id}, parent)
{
    addValueSections("text");
    add(new TextAppearanceSection(services, {id}, this));
    add(new TextFitSection(services, {id}, this));
    add(new AlignmentSection(services, {id}, this));
    finish();
}

CodePanel::CodePanel(EditorServices services, const std::string& id, const std::string& type, QWidget* parent)
    : ElementPanel(services, {id}, parent)
{
    addValueSections(type);
    add(new CodeSection(services, {id}, type, this));
    add(new AlignmentSection(services, {id}, this));
    finish();
}

PicturePanel::PicturePanel(EditorServices services, const std::string& id, QWidget* parent)
    : ElementPanel(services, {id}, parent)
{
    addValueSections("image");
    add(new PictureSection(services, {id}, this));
    finish();
}

ShapePanel::ShapePanel(EditorServices services, const std::string& id, QWidget* parent)
    : ElementPanel(services, {id}, parent)
{
    add(new ShapeSection(services, {id}, this));
    finish();
}

// ids is copied to the base, not moved, because the body still reads it.
SelectionPanel::SelectionPanel(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementPanel(services, ids, parent)
{
    const std::vector<TemplateElement> chosen = elementsOf(services.document.state().design(), ids);
    // Empty when the kinds differ, so no comparison below matches: a text with a shape gets only
    // the header and geometry, two texts get the text sections too.
    const auto kind = sharedValue(chosen, [](const TemplateElement& e) { return e.type(); });
    if (kind == "text") {
        add(new TextAppearanceSection(services, ids, this));
        add(new TextFitSection(services, ids, this));
        add(new AlignmentSection(services, ids, this));
    } else if (kind == "barcode" || kind == "qrcode") {
        add(new CodeSection(services, ids, *kind, this));
    } else if (kind == "image") {
        add(new PictureSection(services, ids, this));
    } else if (kind == "shape") {
        add(new ShapeSection(services, ids, this));
    }
    finish();
}

ElementPanel* makeElementPanel(EditorServices services, const ElementIds& ids, QWidget* parent)
{
    // The choice rests on the elements found in the design, not on how many ids were passed.
    const std::vector<TemplateElement> chosen = elementsOf(services.document.state().design(), ids);
    if (chosen.empty())
        return nullptr;
    if (chosen.size() > 1)
        return new SelectionPanel(services, ids, parent);
    const TemplateElement& element = chosen.front();
    const std::string type = element.type();
    if (type == "text")
        return new TextPanel(services, element.id(), parent);
    if (type == "barcode" || type == "qrcode")
        return new CodePanel(services, element.id(), type, parent);
    if (type == "image")
        return new PicturePanel(services, element.id(), parent);
    if (type == "shape")
        return new ShapePanel(services, element.id(), parent);
    // A kind this program does not know still shows where it is.
    return new SelectionPanel(services, {element.id()}, parent);
}

} // namespace tagsmith::ui
