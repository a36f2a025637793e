#pragma once

#include "core/json.h"
#include "ui/common/editor_services.h"

#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QLabel;
class QVBoxLayout;

namespace tagsmith::ui {

// The base of the design tab's property panels. A panel shows the model through refresh()
// and reports edits to the document; while it shows values, a scoped guard keeps the
// widgets' own change signals from being reported back as edits (which would echo every
// model change into another undo step). A panel is built for one element (or for the label)
// and refreshed, not rebuilt, on every later change.
class PropertyPanel : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPanel(EditorServices services, QWidget* parent = nullptr);

    // Shows the current values; edits made meanwhile by the widgets are not reported.
    void showModel();

protected:
    class RefreshGuard {
    public:
        explicit RefreshGuard(PropertyPanel& panel) : m_panel(panel), m_was(panel.m_refreshing)
        {
            m_panel.m_refreshing = true;
        }
        ~RefreshGuard() { m_panel.m_refreshing = m_was; }
        RefreshGuard(const RefreshGuard&) = delete;
        RefreshGuard& operator=(const RefreshGuard&) = delete;

    private:
        PropertyPanel& m_panel;
        bool m_was;
    };

    virtual void refresh() = 0;
    bool refreshing() const { return m_refreshing; }

    // The design edited into `next` as one undo step. Not while the panel shows values.
    void applyEdit(const Template& next, EditStep step);
    // A field's edit: the first of a stretch of typing (since the field got focus) records
    // the step, the rest fold into it.
    void applyFieldEdit(const Template& next, EditStep step, bool firstOfStretch);

    QString text(std::string_view key, QStringView english) const;
    // A titled section appended to the panel; returns its body layout.
    QVBoxLayout* addSection(const QString& title, const char* objectName);
    QVBoxLayout* panelLayout() const { return m_layout; }
    QLabel* caption(const QString& text, QWidget* parent);

    EditorServices m_services;

private:
    QVBoxLayout* m_layout;
    bool m_refreshing = false;
    EditStretch m_stretch;
};

} // namespace tagsmith::ui
