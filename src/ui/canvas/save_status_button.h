#pragma once

#include "ui/common/editor_services.h"

#include <QToolButton>

#include <optional>

class QTimer;

namespace tagsmith::ui {

// The save status in the canvas toolbar: a pulsing yellow dot with "Unsaved" while the design
// differs from its saved snapshot (a click saves it), else a green dot with "Synced". While
// changes wait because they could not be stored (a full disk, a store another program holds),
// a red warning sign with "Not saved", the cause in its tooltip; a click tries again.
class SaveStatusButton : public QToolButton {
    Q_OBJECT

public:
    explicit SaveStatusButton(EditorServices services, QWidget* parent = nullptr);

    void retranslate();
    bool showsUnsaved() const { return m_dirty; }
    bool showsNotSaved() const { return m_failure.has_value(); }

private:
    void refresh();
    void save();

    EditorServices m_services;
    QTimer* m_pulse;
    bool m_dirty = false;
    std::optional<Error> m_failure;
    bool m_bright = true;
};

} // namespace tagsmith::ui
