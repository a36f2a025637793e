/*
 * Gives the property panels a guarded refresh, two ways to report an edit, and common building
 * blocks. showModel() raises the guard around the derived refresh(), and both edit paths return
 * early while it is up. They also share m_stretch, which ties successive field edits together.
 */
#include "ui/sidebar/property_panel.h"

#include "ui/common/ui_text.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tagsmith::ui {

PropertyPanel::PropertyPanel(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
}

void PropertyPanel::showModel()
{
    // The guard puts back the earlier flag, so a nested call does not lower it before the outer
    // refresh ends.
    RefreshGuard guard(*this);
    refresh();
}

void PropertyPanel::applyEdit(const Template& next, EditStep step)
{
    if (m_refreshing)
        return;
    // Ends any stretch of typing, so a later field edit does not join one from before this step.
    m_stretch.restart();
    m_services.document.editDesign(next, step);
}

void PropertyPanel::applyFieldEdit(const Template& next, EditStep step, bool firstOfStretch)
{
    if (m_refreshing)
        return;
    if (firstOfStretch)
        m_stretch.restart();
    m_stretch.apply(m_services.document, next, step);
}

QString PropertyPanel::text(std::string_view key, QStringView english) const
{
    return uiText(m_services.locale, key, english);
}

QVBoxLayout* PropertyPanel::addSection(const QString& title, const char* objectName)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QLatin1String(objectName));
    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    // An empty title gives a section without a heading.
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, frame);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        body->addWidget(heading);
    }
    m_layout->addWidget(frame);
    return body;
}

QLabel* PropertyPanel::caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace tagsmith::ui
