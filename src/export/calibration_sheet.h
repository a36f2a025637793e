#pragma once

#include "core/result.h"
#include "export/print_calibration.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QIODevice;
class QPainter;

namespace tagsmith {

// The one page a printer is calibrated with, in millimetres from the paper's top-left corner.
// Two crosshairs near opposite corners are what the user measures; rulers and a square show
// at a glance whether anything scales the print; a ladder of rungs 0.25 mm apart at the middle
// of each edge shows where the printer stops printing.
struct CalibrationSheet {
    QSizeF paperMm;
    QPointF crosshair1; // near the top-left corner
    QPointF crosshair2; // near the bottom-right corner
    double crosshairArmMm = 5;
    QLineF horizontalRuler; // left to right, a whole number of millimetres long; null when none fits
    QLineF verticalRuler;   // top to bottom
    QRectF square;          // empty when none fits
    double ladderStepMm = 0.25;
    int ladderRungs = 20;
    bool hasTexts = true; // the page is large enough for the instructions
};

// 20 mm from the corners, 100 mm rulers and a 50 mm square on office paper; on smaller paper
// (roll labels) everything shrinks to fit.
CalibrationSheet calibrationSheetFor(QSizeF paperMm);

struct CalibrationSheetTexts {
    QString title;        // "Printer calibration sheet"
    QString instructions; // how to measure
    QString squareNote;   // "If this is not 50 mm, something is scaling your print."
};

// Draws the sheet; the painter maps one unit to one millimetre of the paper.
void paintCalibrationSheet(QPainter& painter, const CalibrationSheet& sheet,
                           const CalibrationSheetTexts& texts);

// The sheet as a one-page PDF with an exact page box that asks to be printed at 100 %,
// moved by `calibration` when given (to check a calibration).
Status writeCalibrationSheetPdf(const CalibrationSheet& sheet, const CalibrationSheetTexts& texts,
                                QIODevice& out, const std::optional<PrintCalibration>& calibration = {});

} // namespace tagsmith
