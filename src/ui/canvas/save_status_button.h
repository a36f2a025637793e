#pragma once

#include "ui/common/editor_services.h"

#include <QToolButton>

class QTimer;

namespace tagsmith::ui {

// The save status in the canvas toolbar: a pulsing yellow dot with "Unsaved" while the design
// differs from its saved snapshot (a click saves it), else a green dot with "Synced".
class SaveStatusButton : public QToolButton {
    Q_OBJECT

public:
    explicit SaveStatusButton(EditorServices services, QWidget* parent = nullptr);

    void retranslate();
    bool showsUnsaved() const { return m_dirty; }

private:
    void refresh();
    void save();

    EditorServices m_services;
    QTimer* m_pulse;
    bool m_dirty = false;
    bool m_bright = true;
};

} // namespace tagsmith::ui
