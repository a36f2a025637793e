/*
 * Adds four zoom actions to a menu and passes each trigger to the sheet preview or the design
 * canvas. The target is looked up at the moment of the trigger, so a change of view needs no
 * reconnecting. The actions start without texts: retranslate() has to run once before the menu is
 * shown and again after a change of language.
 */
#include "ui/shell/zoom_actions.h"

#include "ui/canvas/design_canvas.h"
#include "ui/common/ui_text.h"
#include "ui/preview/sheet_preview.h"

#include <QAction>
#include <QMenu>

namespace tagsmith::ui {

// The menu owns this object and the actions, so they go together with it. A preview of another
// type becomes null here, and onSheet() then sends the zoom to the canvas.
ZoomActions::ZoomActions(EditorServices services, QWidget* canvas, QWidget* preview, QMenu* menu)
    : QObject(menu), m_services(services), m_canvas(qobject_cast<DesignCanvas*>(canvas)),
      m_preview(qobject_cast<SheetPreview*>(preview)), m_in(menu->addAction(QString())),
      m_out(menu->addAction(QString())), m_actual(menu->addAction(QString())),
      m_fit(menu->addAction(QString()))
{
    // Ctrl+= as well: on most keyboards plus is shifted.
    m_in->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_out->setShortcuts(QKeySequence::ZoomOut);
    m_actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    m_fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_9));
    // The shortcuts work wherever the focus is within the window, not just on the view being
    // zoomed.
    for (QAction* action : {m_in, m_out, m_actual, m_fit})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(m_in, &QAction::triggered, this,
            [this] { onSheet() ? m_preview->zoomIn() : m_canvas->zoomIn(); });
    connect(m_out, &QAction::triggered, this,
            [this] { onSheet() ? m_preview->zoomOut() : m_canvas->zoomOut(); });
    connect(m_actual, &QAction::triggered, this,
            [this] { onSheet() ? m_preview->resetZoom() : m_canvas->setZoom(1); });
    connect(m_fit, &QAction::triggered, this,
            [this] { onSheet() ? m_preview->fitToScreen() : m_canvas->fitToScreen(); });
}

bool ZoomActions::onSheet() const
{
    // The null check comes along because the callers use the preview directly when this is true.
    return m_services.document.state().ui().viewMode == ViewMode::Sheet && m_preview;
}

void ZoomActions::retranslate()
{
    m_in->setText(uiText(m_services.locale, "editor.zoom.zoom_in", u"Zoom In"));
    m_out->setText(uiText(m_services.locale, "editor.zoom.zoom_out", u"Zoom Out"));
    m_actual->setText(uiText(m_services.locale, "editor.zoom.actual_size", u"Actual Size"));
    m_actual->setToolTip(uiText(m_services.locale, "editor.zoom.actual_size_tip",
                                u"Actual size (100 %): the label as large as it prints"));
    m_fit->setText(uiText(m_services.locale, "editor.zoom.fit", u"Zoom to Fit"));
}

} // namespace tagsmith::ui
