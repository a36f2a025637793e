#pragma once

#include "ui/common/editor_services.h"

#include <QWidget>

#include <array>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace tagsmith::ui {

class DataTab;
class DesignTab;
class GuideTab;
class PrintSettingsTab;
class TemplatesTab;

// The panel at the left of the editor window: a rail of icon buttons choosing one of the five
// tabs (data, templates, design, print settings, guide) and opening the export history, the
// language menu and the help menu; beside it the chosen tab under its heading. The active tab
// is the session's.
//
// Signals for the shell: historyRequested (the export history dialog), feedbackRequested (the
// feedback dialog), tourRequested (the guided tour).
class Sidebar : public QWidget {
    Q_OBJECT

public:
    explicit Sidebar(EditorServices services, QWidget* parent = nullptr);

    QToolButton* tabButton(SidebarTab tab) const { return m_tabButtons[std::size_t(tab)]; }
    QToolButton* historyButton() const { return m_history; }
    QToolButton* languageButton() const { return m_language; }
    QToolButton* helpButton() const { return m_help; }
    QMenu* languageMenu() const { return m_languageMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    DataTab* dataTab() const { return m_data; }
    TemplatesTab* templatesTab() const { return m_templates; }
    DesignTab* designTab() const { return m_design; }
    PrintSettingsTab* printSettingsTab() const { return m_settings; }
    GuideTab* guideTab() const { return m_guide; }
    // Hides the rail (the window's narrow arrangement); the shell then chooses the tab.
    void setRailVisible(bool visible);

Q_SIGNALS:
    void historyRequested();
    void feedbackRequested();
    void tourRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void retranslateRail();
    void showTab(SidebarTab tab);
    void buildLanguageMenu();
    void buildHelpMenu();
    QString text(std::string_view key, QStringView english) const;

    EditorServices m_services;
    QWidget* m_rail;
    std::array<QToolButton*, 5> m_tabButtons{};
    QToolButton* m_history;
    QToolButton* m_language;
    QToolButton* m_help;
    QMenu* m_languageMenu;
    QMenu* m_helpMenu;
    QLabel* m_heading;
    QStackedWidget* m_stack;
    DataTab* m_data;
    TemplatesTab* m_templates;
    DesignTab* m_design;
    PrintSettingsTab* m_settings;
    GuideTab* m_guide;
};

} // namespace tagsmith::ui
