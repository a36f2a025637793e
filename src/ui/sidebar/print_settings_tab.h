#pragma once

#include "editor/print_panel.h"
#include "ui/sidebar/property_panel.h"

#include <QList>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tagsmith::ui {

class NumberEdit;
class SheetActions;

// The print settings tab: layout mode, paper standard, Avery preset or roll label size, copies,
// start slot, grid, label size and margins. The panel's rules decide every value; this widget
// shows them and hands their changes to the document.
class PrintSettingsTab : public PropertyPanel {
    Q_OBJECT

public:
    explicit PrintSettingsTab(EditorServices services, QWidget* parent = nullptr);

    const PrintPanelState& panelState() const { return m_state; }
    // Starts again from the current paper, as when the tab is opened.
    void reopen();

protected:
    void refresh() override;
    void showEvent(QShowEvent* event) override;

private:
    PrintPanelInput input() const;
    void apply(const PanelChange& change);
    void applyUpdate(const std::optional<PrintOptionsUpdate>& update);
    // The Avery presets, then My sheets (and the installed sheet in use) under their header.
    void showSheetPresets(const PrintPanelInput& in);
    QLabel* label(QWidget* buddy = nullptr);
    QLabel* help();

    PrintPanelState m_state;

    QLabel* m_modeLabel;
    QComboBox* m_mode;
    QWidget* m_standardSection;
    QLabel* m_standardLabel;
    QComboBox* m_standard;
    QWidget* m_averySection;
    QLabel* m_averyLabel;
    QComboBox* m_avery;
    SheetActions* m_sheetActions;
    QLabel* m_averyHelp;
    QWidget* m_thermalSection;
    QLabel* m_thermalLabel;
    QComboBox* m_thermal;
    QLabel* m_thermalHelp;

    QLabel* m_copiesTitle;
    QLabel* m_copiesDescription;
    QLabel* m_copiesLabel;
    QLineEdit* m_copies;
    QLabel* m_summary;
    QLabel* m_pages;
    QLabel* m_limit;
    QHBoxLayout* m_quickLayout;
    QList<QPushButton*> m_quick;
    QWidget* m_startSection;
    QLabel* m_startLabel;
    QLineEdit* m_startSlot;
    QLabel* m_startHelp;
    QLabel* m_startWarning;

    QLabel* m_sheetTitle;
    QLabel* m_rowsLabel;
    QLabel* m_colsLabel;
    QLabel* m_gapXLabel;
    QLabel* m_gapYLabel;
    NumberEdit* m_rows;
    NumberEdit* m_cols;
    NumberEdit* m_gapX;
    NumberEdit* m_gapY;
    QLabel* m_overflow;

    QLabel* m_sizeTitle;
    QToolButton* m_lock;
    QLabel* m_affects;
    QLabel* m_sizeDescription;
    QLabel* m_widthLabel;
    QLabel* m_heightLabel;
    NumberEdit* m_width;
    NumberEdit* m_height;

    QLabel* m_marginsTitle;
    QLabel* m_topLabel;
    QLabel* m_leftLabel;
    NumberEdit* m_top;
    NumberEdit* m_left;
    QLabel* m_topError;
    QLabel* m_leftError;
};

} // namespace tagsmith::ui
