#pragma once

#include "export/calibration_sheet.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tagsmith::ui {

class PrintController;

// File > Printer Calibration...: pick the printer, paper and tray, print the calibration
// sheet, type where its two crosshairs landed, and save the correction that results (or type
// the correction itself). Kept in the settings store per printer, paper and tray.
class CalibrationDialog : public QDialog {
    Q_OBJECT

public:
    CalibrationDialog(EditorServices services, PrintController* printing, QWidget* parent = nullptr);

    QComboBox* printerBox() const { return m_printer; }
    QComboBox* paperBox() const { return m_paper; }
    QDoubleSpinBox* measured(int index) const { return m_measured[std::size_t(index)]; }
    QDoubleSpinBox* correction(int index) const { return m_correction[std::size_t(index)]; }
    QPushButton* computeButton() const { return m_compute; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* problemLabel() const { return m_problem; }

private:
    QSizeF paperMm() const;
    void loadStored();
    void compute();
    void save();
    void remove();

    EditorServices m_services;
    PrintController* m_printing;
    QComboBox* m_printer;
    QComboBox* m_paper;
    QLineEdit* m_tray;
    std::array<QDoubleSpinBox*, 4> m_measured{};   // crosshair 1 x, y; crosshair 2 x, y
    std::array<QDoubleSpinBox*, 4> m_correction{}; // offset x, y; scale x, y
    QPushButton* m_compute;
    QPushButton* m_save;
    QPushButton* m_remove;
    QLabel* m_problem;
};

} // namespace tagsmith::ui
