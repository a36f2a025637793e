#pragma once

#include "core/result.h"
#include "export/print_calibration.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tagsmith {

class LocalSettings;

// The settings key the calibrations are kept under: the user's printers belong to the device,
// not to a design.
inline constexpr const char* kPrinterCalibrationKey = "printer_calibration_v1";
// Where a stored value that could not be read is set aside when a new calibration is saved.
inline constexpr const char* kUnreadableCalibrationKey = "printer_calibration_v1_unreadable";

// One stored calibration. An empty paper means every paper of that printer; an empty tray
// every tray.
struct CalibrationProfile {
    QString printer;
    QString paper; // paperKeyFor(): "215.9x279.4"
    QString tray;
    PrintCalibration calibration;
};

// The key of a paper size: its width and height in millimetres as printed ("210x297").
QString paperKeyFor(QSizeF paperMm);

// The stored text as profiles. A text that is not a list of readable profiles is an error;
// profiles with values outside the limits are not readable either.
Result<std::vector<CalibrationProfile>> parseCalibrationProfiles(const QString& text);
QString calibrationProfilesText(const std::vector<CalibrationProfile>& profiles);

// The profile that applies: printer, paper and tray; else printer and paper (any tray); else
// the printer alone (any paper, any tray); else none. Printer names compare exactly, as CUPS
// names queues.
std::optional<CalibrationProfile> findCalibration(const std::vector<CalibrationProfile>& profiles,
                                                  const QString& printer, const QString& paper,
                                                  const QString& tray);

// The printers, in name order, that have a calibration for `paper` on any tray: their own for
// that paper, or one for every paper. What a PDF for that paper can be corrected for.
std::vector<QString> printersCalibratedFor(const std::vector<CalibrationProfile>& profiles,
                                           const QString& paper);

struct CalibrationLookup {
    std::optional<PrintCalibration> calibration; // none: print as laid out
    std::optional<QString> warning;              // the stored value could not be read
};

// The calibrations in the settings store. A stored value that cannot be read gives no
// calibration and a warning; printing goes on as without one. Saving replaces the profile of
// the same printer, paper and tray; a stored value it cannot read is set aside first.
class PrinterCalibrations {
public:
    explicit PrinterCalibrations(LocalSettings& settings) : m_settings(settings) {}

    CalibrationLookup lookup(const QString& printer, const QString& paper, const QString& tray) const;
    Result<std::vector<CalibrationProfile>> all() const;
    Status save(const CalibrationProfile& profile);
    Status remove(const QString& printer, const QString& paper, const QString& tray);

private:
    LocalSettings& m_settings;
};

} // namespace tagsmith
