#pragma once

#include "core/result.h"

#include <QPointF>
#include <QTransform>

namespace tagsmith {

// How one printer misplaces what it prints, corrected: a point p of the finished page (mm
// from the paper's top-left corner) is drawn at scale * p + offset, each axis on its own.
// The page is laid out as always and only then moved; nothing is laid out again.
struct PrintCalibration {
    double offsetXMm = 0;
    double offsetYMm = 0;
    double scaleX = 1;
    double scaleY = 1;

    bool operator==(const PrintCalibration&) const = default;
};

// The range a calibration may take: beyond it a printer is faulty, or the paper was
// measured wrongly, and moving the page would hide that.
inline constexpr double kCalibrationOffsetLimitMm = 15;
inline constexpr double kCalibrationOffsetStepMm = 0.05;
inline constexpr double kCalibrationScaleMin = 0.95;
inline constexpr double kCalibrationScaleMax = 1.05;

bool isIdentity(const PrintCalibration& calibration);
// Whether every value is a finite number within the range.
bool isWithinLimits(const PrintCalibration& calibration);

// The map from the page's millimetres to the calibrated page's millimetres.
QTransform calibrationTransform(const PrintCalibration& calibration);

// Where the calibration sheet put its two crosshairs (reference) and where the user measured
// them on the printed sheet, each from the paper's left and top edges. Per axis, the
// correction that takes a measured position back to its reference, s = (r2 - r1) / (m2 - m1)
// and o = r1 - s * m1, so that the printer, misplacing the corrected page as it misplaced the
// sheet, puts everything where it belongs. Offsets are kept to 0.01 mm, scales to 0.0001.
// An error (key "calibration.out_of_range" or "calibration.same_point") when the
// measurements give a correction outside the limits or cannot give one at all.
Result<PrintCalibration> calibrationFromCrosshairs(QPointF reference1, QPointF reference2, QPointF measured1,
                                                   QPointF measured2);

inline constexpr const char* kCalibrationOutOfRange = "calibration.out_of_range";
inline constexpr const char* kCalibrationSamePoint = "calibration.same_point";

} // namespace tagsmith
