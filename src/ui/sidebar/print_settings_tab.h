#pragma once

#include "editor/print_panel.h"
#include "ui/sidebar/property_panel.h"

#include <QList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace tagsmith::ui {

class NumberEdit;
class SheetActions;

// The print settings tab: the sheet (layout mode, paper, Avery preset or roll label size),
// how it is marked and folded, copies, start slot, grid, label size and margins. The panel's
// rules decide every value; this widget shows them and hands their changes to the document.
// It is built and refreshed section by section, top to bottom (print_settings_sheet.cpp,
// print_settings_copies.cpp, and the sheet's geometry here).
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
    // Sections, in the order they are shown.
    void buildSheetChoice(QVBoxLayout* layout);
    void buildStandardPaper();
    void buildMarks(QVBoxLayout* layout);
    void buildCopies(QVBoxLayout* layout);
    void buildStartSlot(QVBoxLayout* layout);
    void buildGrid(QVBoxLayout* layout);
    void buildLabelSize(QVBoxLayout* layout);
    void buildMargins(QVBoxLayout* layout);
    void refreshSheetChoice(const PrintPanelInput& in);
    // The Avery presets, then My sheets (and the installed sheet in use) under their header.
    void showSheetPresets(const PrintPanelInput& in);
    void refreshStandardPaper(const PrintPanelInput& in);
    void refreshMarks(const PrintPanelInput& in);
    void refreshCopies(const PrintPanelInput& in);
    void refreshStartSlot(const PrintPanelInput& in);
    void refreshGrid(const PrintPanelInput& in);
    void refreshLabelSize(const PrintPanelInput& in);
    void refreshMargins(const PrintPanelInput& in);
    // A copies or start-slot entry that did not stand: the field shows what applies and the
    // line under it says why.
    void settleCopies();
    void settleStartSlot();

    PrintPanelInput input() const;
    void apply(const PanelChange& change);
    void applyUpdate(const std::optional<PrintOptionsUpdate>& update);
    QString t(std::string_view key, QStringView english) const { return text(key, english); }
    QLabel* label(QWidget* buddy = nullptr);
    QLabel* help();
    QLabel* problem(const char* objectName);
    QWidget* column(std::initializer_list<QWidget*> widgets);
    static void setLabel(QLabel* label, const QString& value);

    PrintPanelState m_state;

    QLabel* m_modeLabel;
    QComboBox* m_mode;
    QWidget* m_standardSection;
    QLabel* m_paperLabel;
    QComboBox* m_paper;
    QWidget* m_customPaper;
    QLabel* m_paperWidthLabel;
    QLabel* m_paperHeightLabel;
    NumberEdit* m_paperWidth;
    NumberEdit* m_paperHeight;
    QLabel* m_orientationLabel;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QWidget* m_averySection;
    QLabel* m_averyLabel;
    QComboBox* m_avery;
    SheetActions* m_sheetActions;
    QLabel* m_averyHelp;
    QWidget* m_thermalSection;
    QLabel* m_thermalLabel;
    QComboBox* m_thermal;
    QLabel* m_thermalHelp;

    QLabel* m_cutMarksLabel;
    QComboBox* m_cutMarks;
    QCheckBox* m_fold;

    QLabel* m_copiesTitle;
    QLabel* m_copiesDescription;
    QLabel* m_copiesLabel;
    QLineEdit* m_copies;
    QLabel* m_copiesProblem;
    QLabel* m_summary;
    QLabel* m_pages;
    QLabel* m_limit;
    QHBoxLayout* m_quickLayout;
    QList<QPushButton*> m_quick;
    QWidget* m_startSection;
    QLabel* m_startLabel;
    QLineEdit* m_startSlot;
    QLabel* m_startProblem;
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
