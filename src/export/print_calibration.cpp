/*
 * Derives a scale and an offset for each axis from two measured points, and expresses such a
 * correction as a transform. The axes are solved separately, as there is no rotation or shear.
 * Values are rounded before they are checked, so the ones returned are exactly those that passed
 * the limits.
 */
#include "export/print_calibration.h"

#include <cmath>

namespace tagsmith {

namespace {

double roundedTo(double value, double step)
{
    return std::round(value / step) * step;
}

} // namespace

bool isIdentity(const PrintCalibration& calibration)
{
    return calibration == PrintCalibration{};
}

bool isWithinLimits(const PrintCalibration& c)
{
    const auto offsetOk = [](double v) {
        return std::isfinite(v) && std::abs(v) <= kCalibrationOffsetLimitMm;
    };
    const auto scaleOk = [](double v) {
        return std::isfinite(v) && v >= kCalibrationScaleMin && v <= kCalibrationScaleMax;
    };
    return offsetOk(c.offsetXMm) && offsetOk(c.offsetYMm) && scaleOk(c.scaleX) && scaleOk(c.scaleY);
}

QTransform calibrationTransform(const PrintCalibration& c)
{
    // Scaling comes first and the offset is added unscaled: x becomes scaleX * x + offsetXMm, the
    // same equation calibrationFromCrosshairs solves.
    return QTransform(c.scaleX, 0, 0, c.scaleY, c.offsetXMm, c.offsetYMm);
}

Result<PrintCalibration> calibrationFromCrosshairs(QPointF reference1, QPointF reference2, QPointF measured1,
                                                   QPointF measured2)
{
    const double spanX = measured2.x() - measured1.x();
    const double spanY = measured2.y() - measured1.y();
    // Crosshairs measured within a millimetre of each other along an axis are the same one
    // typed twice: the scale would be noise.
    if (!(std::abs(spanX) >= 1) || !(std::abs(spanY) >= 1))
        return Error{QStringLiteral("The two crosshairs must be measured at different places."),
                     QString::fromLatin1(kCalibrationSamePoint)};
    PrintCalibration c;
    // The correction maps measured onto reference points. With references at x 10 and 110 measured
    // at 11 and 110, the scale is 100 / 99, rounded to 1.0101.
    c.scaleX = roundedTo((reference2.x() - reference1.x()) / spanX, 0.0001);
    c.scaleY = roundedTo((reference2.y() - reference1.y()) / spanY, 0.0001);
    // Uses the scale already rounded, so the first crosshair lands on its reference to within the
    // offset's rounding: 10 - 1.0101 * 11 gives -1.11. What the scale lost in rounding shows at
    // the second.
    c.offsetXMm = roundedTo(reference1.x() - c.scaleX * measured1.x(), 0.01);
    c.offsetYMm = roundedTo(reference1.y() - c.scaleY * measured1.y(), 0.01);
    // -0 reads as "-0" in a spin box.
    c.offsetXMm += 0.0;
    c.offsetYMm += 0.0;
    // Also rejects NaN or infinite reference coordinates, which the span test above does not look
    // at.
    if (!isWithinLimits(c))
        return Error{QStringLiteral("The measurements give a correction beyond %1 mm or a scale outside "
                                    "%2-%3: measure the sheet again.")
                         .arg(kCalibrationOffsetLimitMm)
                         .arg(kCalibrationScaleMin)
                         .arg(kCalibrationScaleMax),
                     QString::fromLatin1(kCalibrationOutOfRange)};
    return c;
}

} // namespace tagsmith
