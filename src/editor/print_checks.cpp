/*
 * Decides whether a print run can come out true to size and words what the user reads about it.
 * The first half is arithmetic in millimetres: a paper against a printer's offer, the page set up
 * against the page asked for, and the placed labels against the unprintable margins. The second
 * half turns such results into sentences, looking up a translation by key with an English pattern
 * at hand and filling named placeholders where the pattern has them. marginIntrusions feeds
 * marginWarningTexts, which relies on the order of the Edge values. Nothing is kept between calls,
 * so the functions can be called in any order.
 */
#include "editor/print_checks.h"

#include "core/json.h"
#include "i18n/message_catalog.h"
#include "i18n/message_format.h"

#include <cmath>
#include <set>

namespace tagsmith {

namespace {

// Labels may touch the unprintable margin by this much without a warning: their cut marks
// and edges are hairlines, and a printer's margin is given to a tenth of a millimetre.
constexpr double kMarginSlackMm = 0.05;

// A length to `decimals` places, without trailing zeros ("6.35", "4.2", "62").
QString millimetres(double value, int decimals)
{
    // The value is rounded before it is formatted, so `decimals` is an upper limit: 6.349 at 2
    // places becomes 634.9, then 635, then 6.35. Halves go away from zero, so an offset of -1.005
    // is treated as the mirror image of 1.005.
    const double scale = std::pow(10.0, decimals);
    return QString::fromStdString(formatNumber(std::round(value * scale) / scale));
}

// Whether the slot (from 0) holds a label on some page of the run. Only the first page skips
// slots, and later pages fill from slot 0, so a slot that is empty on the second page is empty on
// all that follow; two tests are enough. With 10 slots, 3 skipped and 9 labels, slots 3 to 9 take
// seven labels and slots 0 and 1 of the next page the last two; slot 2 stays empty.
bool slotIsPrinted(int slot, int perPage, int skipped, std::int64_t labelCount)
{
    // `slot - skipped` is the index of the label in this slot on the first page; the first test
    // keeps it from being negative.
    const bool onFirstPage = slot >= skipped && slot - skipped < labelCount;
    const bool onLaterPage = std::int64_t(perPage) + slot - skipped < labelCount;
    return onFirstPage || onLaterPage;
}

} // namespace

// Compares side by side, so 210 x 297 and 297 x 210 are different sizes here. Callers that accept
// a turned sheet have to pass the transposed size as well. A difference equal to the tolerance
// still matches.
bool sameSize(QSizeF a, QSizeF b, double toleranceMm)
{
    return std::abs(a.width() - b.width()) <= toleranceMm && std::abs(a.height() - b.height()) <= toleranceMm;
}

// Tries the listed sizes first and the custom range only when none of them fits, so a listed size
// is accepted even if it lies outside that range.
bool printerAcceptsPaper(const PrinterPaperOffer& offer, QSizeF paperMm)
{
    for (const QSizeF& size : offer.sizesMm) {
        // A printer lists its sizes upright; a sheet laid out wider than tall is the same paper.
        if (sameSize(size, paperMm) || sameSize(size.transposed(), paperMm))
            return true;
    }
    // The custom limits mean something only with this flag set; by default they are empty sizes.
    if (!offer.customSizes)
        return false;
    // The range is widened by the tolerance at both ends, as the listed sizes are: with a largest
    // width of 216 mm, 216.15 mm still passes.
    const auto within = [&](QSizeF size) {
        return size.width() >= offer.customMinMm.width() - kPaperToleranceMm &&
               size.height() >= offer.customMinMm.height() - kPaperToleranceMm &&
               size.width() <= offer.customMaxMm.width() + kPaperToleranceMm &&
               size.height() <= offer.customMaxMm.height() + kPaperToleranceMm;
    };
    // Width and height must fit in the same orientation. Testing the sides apart could accept a
    // sheet that fits neither upright nor turned.
    return within(paperMm) || within(paperMm.transposed());
}

// The caller passes false for the first page it gets and true once it has set the paper again,
// which limits the correction to one attempt. A turned page counts as a mismatch, because sameSize
// does not swap the sides.
PageCheck checkPrinterPage(QSizeF requestedMm, QSizeF pageMm, bool setAgainAlready)
{
    if (sameSize(requestedMm, pageMm))
        return PageCheck::Matches;
    return setAgainAlready ? PageCheck::Refuse : PageCheck::SetAgain;
}

QString paperRefusedText(const Translations& translations, const QString& printer, QSizeF paperMm)
{
    // The doubled apostrophes come out as single ones around the name; in this message syntax a
    // lone apostrophe before a brace would quote the placeholder instead of filling it.
    constexpr auto english = u"The printer ''{name}'' does not accept {width} × {height} mm paper";
    return formatMessage(lookupText(translations, "print.paper_refused", english), translations.locale,
                         {{QStringLiteral("name"), printer},
                          {QStringLiteral("width"), millimetres(paperMm.width(), 2)},
                          {QStringLiteral("height"), millimetres(paperMm.height(), 2)}},
                         english);
}

// Walks the slots of one page, since all pages share the same geometry, and gathers the rows and
// columns that cross a limit. A corner label can count at two edges, once with its row and once
// with its column.
std::vector<MarginIntrusion> marginIntrusions(const SheetGeometry& g, std::int64_t labelCount,
                                              QMarginsF unprintableMm, const QTransform& sentMm)
{
    if (labelCount <= 0)
        return {};
    const int perPage = g.slotsPerPage();
    // The start slot counts from 1, the slots below from 0: start slot 4 skips slots 0, 1 and 2.
    const int skipped = g.startSlot - 1;
    // Sets, because a row is met once for every column it has: three labels of row 0 reaching into
    // the top margin are still one row.
    std::set<int> top, bottom, left, right;
    for (int slot = 0; slot < perPage; ++slot) {
        if (!slotIsPrinted(slot, perPage, skipped, labelCount))
            continue;
        // Slots run along a row first: with 3 columns, slot 7 is row 2, column 1.
        const int row = slot / g.cols, col = slot % g.cols;
        // mapRect gives the upright bounding box of the moved label, so the limits can be compared
        // side by side even if the transform scales.
        const QRectF r = sentMm.mapRect(g.slotRect(row, col));
        // With a margin of 4.2 mm the limit is 4.15 mm: a top edge at 4.17 passes, one at 4.1 is
        // reported. An edge with a margin of 0 is not tested.
        if (unprintableMm.top() > 0 && r.top() < unprintableMm.top() - kMarginSlackMm)
            top.insert(row);
        // The far limits are measured back from the page size: 297 mm less a margin of 4.2 mm,
        // plus the slack, gives 292.85 mm.
        if (unprintableMm.bottom() > 0 &&
            r.bottom() > g.pageMm.height() - unprintableMm.bottom() + kMarginSlackMm)
            bottom.insert(row);
        if (unprintableMm.left() > 0 && r.left() < unprintableMm.left() - kMarginSlackMm)
            left.insert(col);
        if (unprintableMm.right() > 0 &&
            r.right() > g.pageMm.width() - unprintableMm.right() + kMarginSlackMm)
            right.insert(col);
    }
    std::vector<MarginIntrusion> found;
    using Edge = MarginIntrusion::Edge;
    const auto add = [&](Edge edge, double margin, const std::set<int>& lines) {
        if (!lines.empty())
            found.push_back({edge, margin, int(lines.size())});
    };
    // The order of these calls is the order of the warnings the user reads.
    add(Edge::Top, unprintableMm.top(), top);
    add(Edge::Bottom, unprintableMm.bottom(), bottom);
    add(Edge::Left, unprintableMm.left(), left);
    add(Edge::Right, unprintableMm.right(), right);
    return found;
}

QStringList marginWarningTexts(const Translations& translations,
                               const std::vector<MarginIntrusion>& intrusions, bool singleLabel)
{
    struct Texts {
        const char* sheetKey;
        const char16_t* sheet;
        const char* labelKey;
        const char16_t* label;
    };
    // Indexed by the value of MarginIntrusion::Edge, so the entries must stay in the order Top,
    // Bottom, Left, Right. A new edge needs its entry at the matching place.
    static constexpr Texts kTexts[] = {
        {"print.margin_top",
         u"{count, plural, one {The top row lies} other {The top # rows lie}} in the printer's unprintable "
         u"margin of {margin} mm.",
         "print.label_margin_top",
         u"The label's top edge lies in the printer's unprintable margin of {margin} mm."},
        {"print.margin_bottom",
         u"{count, plural, one {The bottom row lies} other {The bottom # rows lie}} in the printer's "
         u"unprintable "
         u"margin of {margin} mm.",
         "print.label_margin_bottom",
         u"The label's bottom edge lies in the printer's unprintable margin of {margin} mm."},
        {"print.margin_left",
         u"{count, plural, one {The left column lies} other {The # left columns lie}} in the printer's "
         u"unprintable margin of {margin} mm.",
         "print.label_margin_left",
         u"The label's left edge lies in the printer's unprintable margin of {margin} mm."},
        {"print.margin_right",
         u"{count, plural, one {The right column lies} other {The # right columns lie}} in the printer's "
         u"unprintable margin of {margin} mm.",
         "print.label_margin_right",
         u"The label's right edge lies in the printer's unprintable margin of {margin} mm."},
    };
    QStringList texts;
    for (const MarginIntrusion& intrusion : intrusions) {
        const Texts& t = kTexts[int(intrusion.edge)];
        const char* key = singleLabel ? t.labelKey : t.sheetKey;
        const char16_t* english = singleLabel ? t.label : t.sheet;
        // `count` picks the plural form: 1 gives "The top row lies", 2 gives "The top 2 rows lie".
        // The single-label patterns have no such placeholder and use only the margin.
        texts << formatMessage(lookupText(translations, key, english), translations.locale,
                               {{QStringLiteral("count"), intrusion.lines},
                                {QStringLiteral("margin"), millimetres(intrusion.marginMm, 2)}},
                               english);
    }
    return texts;
}

QString printJobName(const Translations& translations, const QString& designName, std::int64_t labelCount)
{
    constexpr auto english = u"Tagsmith – {design} – {count, plural, one {# label} other {# labels}}";
    // The number sign in the pattern stands for the count, so 1 reads "1 label" and 40 reads "40
    // labels".
    return formatMessage(
        lookupText(translations, "print.job_name", english), translations.locale,
        {{QStringLiteral("design"), designName}, {QStringLiteral("count"), qint64(labelCount)}}, english);
}

QString noPrinterText(const Translations& translations)
{
    return lookupText(translations, "print.no_printer", u"No printer is installed.");
}

QString unknownPrinterText(const Translations& translations, const QString& printer)
{
    constexpr auto english = u"There is no printer named ''{name}''.";
    return formatMessage(lookupText(translations, "print.unknown_printer", english), translations.locale,
                         {{QStringLiteral("name"), printer}}, english);
}

CalibrationSheetTexts calibrationSheetTexts(const Translations& translations, const CalibrationSheet& sheet)
{
    // The size is taken from the square of the sheet itself, so the sentence stays in step with
    // what is drawn. The width stands for both sides.
    constexpr auto square = u"If this is not {size} mm, something is scaling your print.";
    // The strings fill the result by position: title, instructions, then the sentence about the
    // square.
    return {
        lookupText(translations, "print.calibration_title", u"Printer calibration sheet"),
        lookupText(translations, "print.calibration_instructions",
                   u"Print this page at Actual size (100 %) on the printer, paper and tray you calibrate. "
                   u"Measure from the left edge and from the top edge of the paper to the centre of "
                   u"crosshair 1 and of crosshair 2, and type the four distances into Printer Calibration. "
                   u"The ladders at the middle of each edge show where the printer stops printing: the "
                   u"rungs are a quarter of a millimetre apart."),
        formatMessage(lookupText(translations, "print.calibration_square", square), translations.locale,
                      {{QStringLiteral("size"), millimetres(sheet.square.width(), 1)}}, square)};
}

QString calibrationSummaryText(const Translations& translations, const PrintCalibration& calibration)
{
    constexpr auto english = u"Offset X {offsetX} mm, Y {offsetY} mm; scale X {scaleX}, Y {scaleY}";
    // The scales are factors without a unit and get 4 places, because small differences add up
    // over a page: 1.0123 shown as 1.01 would hide almost half a millimetre over 200 mm.
    return formatMessage(lookupText(translations, "print.calibration_summary", english), translations.locale,
                         {{QStringLiteral("offsetX"), millimetres(calibration.offsetXMm, 2)},
                          {QStringLiteral("offsetY"), millimetres(calibration.offsetYMm, 2)},
                          {QStringLiteral("scaleX"), millimetres(calibration.scaleX, 4)},
                          {QStringLiteral("scaleY"), millimetres(calibration.scaleY, 4)}},
                         english);
}

QString printHandedOverText(const Translations& translations, const QString& printer)
{
    constexpr auto english = u"Sent to {printer}";
    return formatMessage(lookupText(translations, "print.handed_over", english), translations.locale,
                         {{QStringLiteral("printer"), printer}}, english);
}

} // namespace tagsmith
