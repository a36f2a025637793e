#pragma once

#include "export/print_calibration.h"
#include "ui/common/editor_services.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tagsmith::ui {

// The printer a PDF is corrected for, and its correction.
struct ExportCalibration {
    QString printer;
    PrintCalibration calibration;
};

// File > Export PDF with Printer Calibration...: "Apply calibration for printer" one of those
// with a stored calibration for the sheet's paper, for a PDF that will be printed there. The
// PDF's pages are then moved and scaled as that printer needs. Without any such printer it
// says how to make one and cannot export.
class CalibratedExportDialog : public QDialog {
    Q_OBJECT

public:
    CalibratedExportDialog(EditorServices services, QWidget* parent = nullptr);

    QComboBox* printerBox() const { return m_printer; }
    QPushButton* exportButton() const { return m_export; }
    QLabel* summaryLabel() const { return m_summary; }
    // The choice once accepted.
    std::optional<ExportCalibration> chosen() const;

private:
    void showChoice();

    EditorServices m_services;
    QString m_paper;
    QComboBox* m_printer;
    QLabel* m_summary;
    QPushButton* m_export;
};

} // namespace tagsmith::ui
