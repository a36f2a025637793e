#pragma once

#include "export/calibration_sheet.h"
#include "export/sheet_page_painter.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>
#include <vector>

namespace tagsmith {

struct Translations;

// The rules of printing true to size, apart from any printer. A run asks for its page as the
// sheet painter lays it out (SheetGeometry::pageMm: the sheet, or on single-label paper the
// label), never turned, so nothing is rotated on the way. Here: whether a printer takes that
// paper, whether the page the print system set up is the one asked for, which labels fall
// where the printer cannot print, and what the job is called.

// How far a page may differ from the paper asked for: less than a printer's own feed error,
// more than the rounding of sizes to whole points (0.18 mm).
inline constexpr double kPaperToleranceMm = 0.2;

// The paper sizes a printer offers, as its print system lists them.
struct PrinterPaperOffer {
    std::vector<QSizeF> sizesMm;
    bool customSizes = false; // any size between the two below
    QSizeF customMinMm;
    QSizeF customMaxMm;
};

bool sameSize(QSizeF a, QSizeF b, double toleranceMm = kPaperToleranceMm);

// Whether the printer takes `paperMm`: one of its sizes within the tolerance, or a custom
// size within its range.
bool printerAcceptsPaper(const PrinterPaperOffer& offer, QSizeF paperMm);

// What to do with the page the print system set up (after the print dialog, which may have
// changed the paper or the printer): print, set the paper again once, or refuse.
enum class PageCheck { Matches, SetAgain, Refuse };
PageCheck checkPrinterPage(QSizeF requestedMm, QSizeF pageMm, bool setAgainAlready);

// "The printer '{name}' does not accept {w} × {h} mm paper".
QString paperRefusedText(const Translations& translations, const QString& printer, QSizeF paperMm);

// Rows or columns of printed labels that reach into the part of the page the printer cannot
// print on.
struct MarginIntrusion {
    enum class Edge { Top, Bottom, Left, Right };
    Edge edge;
    double marginMm; // the printer's unprintable margin at that edge
    int lines;       // how many rows (top, bottom) or columns (left, right) reach into it
};

// The intrusions of the labels that are printed (the slots the start slot skips on the
// first page and those after the last label are empty and cannot intrude), where the page is
// sent: moved by `sentMm` (a calibration) from where it is laid out. Labels touching the margin
// by less than 0.05 mm do not count.
std::vector<MarginIntrusion> marginIntrusions(const SheetGeometry& geometry, std::int64_t labelCount,
                                              QMarginsF unprintableMm, const QTransform& sentMm = {});

// One sentence per intrusion: "The top row lies in the printer's unprintable margin of 4.2 mm."
QStringList marginWarningTexts(const Translations& translations,
                               const std::vector<MarginIntrusion>& intrusions, bool singleLabel);

// The name the print job carries in the printer's queue: "Tagsmith – Standard Address Label –
// 40 labels".
QString printJobName(const Translations& translations, const QString& designName, std::int64_t labelCount);

// "No printer is installed." and "There is no printer named '{name}'."
QString noPrinterText(const Translations& translations);
QString unknownPrinterText(const Translations& translations, const QString& printer);

// The texts printed on the calibration sheet.
CalibrationSheetTexts calibrationSheetTexts(const Translations& translations, const CalibrationSheet& sheet);

// A stored correction in a line: "Offset X 1.5 mm, Y -2 mm; scale X 1.01, Y 0.99".
QString calibrationSummaryText(const Translations& translations, const PrintCalibration& calibration);

// The toast once a job is with the print system.
QString printHandedOverText(const Translations& translations, const QString& printer);

} // namespace tagsmith
