// `tagsmith calibration-sheet`: the page a printer is measured with must itself be exact. Its
// PDF is read back with poppler (words with pdftotext -bbox, lines from 2400-dpi rasters of
// small areas) and qpdf (the page box as written).

#include "export/pdf_probe.h"
#include "test_support.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tagsmith {
namespace {

// One pixel is 25.4 / 2400, about 0.0106 mm, so the 0.05 mm allowed for a position is a little
// under five pixels.
constexpr int kDpi = 2400;
constexpr double kExactMm = 0.05;

// What one paper must show. Positions are millimetres from the page's top left corner with y
// growing downwards; ladderRungs counts the rungs at one edge, not at all four together.
struct Sheet {
    const char* paper;
    QSizeF sizeMm;
    QPointF crosshair1, crosshair2;
    QRectF square;
    int ladderRungs;
    // The rulers' zero ends, 100 mm long to the right and down; none on small paper.
    std::optional<QPointF> horizontalRuler, verticalRuler;
};

// The numbers follow from the paper size, which helps when adding a paper: crosshair2 mirrors
// crosshair1 (210 - 20 = 190), the square is centred ((297 - 50) / 2 = 123.5), and each ruler is
// centred along its own direction ((210 - 100) / 2 = 55).
const Sheet kSheets[] = {
    {"a4", {210, 297}, {20, 20}, {190, 277}, {80, 123.5, 50, 50}, 20, QPointF(55, 45), QPointF(40, 98.5)},
    {"letter",
     {215.9, 279.4},
     {20, 20},
     {195.9, 259.4},
     {82.95, 114.7, 50, 50},
     20,
     QPointF(57.95, 45),
     QPointF(40, 89.7)},
    // A roll label: everything shrinks to fit 29 mm.
    {"62x29", {62, 29}, {5.5, 5.5}, {56.5, 23.5}, {28.5, 12, 5, 5}, 8, std::nullopt, std::nullopt},
};

// Runs the program once and returns the path of its PDF, named after the paper so that several
// sheets fit in one folder. The folder deletes its files when it is destroyed, so it must outlive
// the use of the path. A failed run is recorded with EXPECT because ASSERT cannot be used in a
// function that returns a value.
QString writeSheet(const QTemporaryDir& folder, const Sheet& sheet)
{
    const QString path = folder.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(sheet.paper)));
    QProcess process;
    process.start(test::tagsmithBinary(), {"calibration-sheet", "--paper", sheet.paper, "-o", path});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return path;
}

// The centres of the lines crossing an area, in millimetres along `along` (horizontal: lines
// standing upright, found left to right; vertical: lines lying flat, top to bottom).
std::vector<double> lineCentresMm(const test::PageArea& area, Qt::Orientation along)
{
    const QImage& image = area.image;
    const bool acrossColumns = along == Qt::Horizontal;
    // Darkness summed over each column (or each row), so that a line crossing the area becomes a
    // peak. The raster is read as one grey byte per pixel, 0 being black.
    std::vector<double> ink(std::size_t(acrossColumns ? image.width() : image.height()), 0);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ink[std::size_t(acrossColumns ? x : y)] += 255 - line[x];
    }
    const double darkest = *std::max_element(ink.begin(), ink.end());
    const double px = kDpi / 25.4;
    const double origin = acrossColumns ? area.originMm.x() : area.originMm.y();
    std::vector<double> centres;
    double weight = 0, sum = 0;
    // Runs one step past the last pixel row or column, so that a line touching the far border
    // still reaches the else branch and is recorded.
    for (std::size_t i = 0; i <= ink.size(); ++i) {
        // The threshold is relative to the darkest line, so faint antialiased borders drop out. In
        // a blank area the darkest sum is 0, nothing exceeds it and the result is empty.
        if (i < ink.size() && ink[i] > darkest * 0.3) {
            weight += ink[i];
            // The half moves from a pixel's index to its middle. Pixels 10 to 13, equally dark,
            // give 12.0, the middle of the span from 10 to 14.
            sum += ink[i] * (double(i) + 0.5);
        } else if (weight > 0) {
            centres.push_back(origin + sum / weight / px);
            weight = sum = 0;
        }
    }
    return centres;
}

// Looks for a crosshair in a 2.4 mm window centred on the expected place. The crossing is found
// relative to the raster, so the raster's origin is subtracted before the search and added back
// after it. Gives nullopt when no crossing is found.
std::optional<QPointF> crossingMm(const QString& pdf, QPointF nearMm)
{
    const auto area = test::rasterArea(pdf, 1, kDpi, QRectF(nearMm - QPointF(1.2, 1.2), QSizeF(2.4, 2.4)));
    const auto found = test::lineCrossingMm(area.image, kDpi, nearMm - area.originMm, 1.0);
    if (!found)
        return std::nullopt;
    return *found + area.originMm;
}

TEST(CalibrationSheet, ThePageIsExactlyThePaper)
{
    QTemporaryDir folder;
    for (const Sheet& sheet : kSheets) {
        const QString pdf = writeSheet(folder, sheet);
        const auto box = test::exactMediaBox(pdf, 1);
        ASSERT_TRUE(box) << sheet.paper;
        EXPECT_EQ(box->topLeft(), QPointF(0, 0)) << sheet.paper;
        // Written to 0.0001 pt.
        EXPECT_NEAR(box->width(), sheet.sizeMm.width() * 72 / 25.4, 0.0001) << sheet.paper;
        // A4 is 297 mm high, which is 297 * 72 / 25.4, about 841.8898 pt; a box rounded to whole
        // points would fail here.
        EXPECT_NEAR(box->height(), sheet.sizeMm.height() * 72 / 25.4, 0.0001) << sheet.paper;
        const auto info = test::readPdfInfo(pdf);
        EXPECT_EQ(info.pages, 1) << sheet.paper;
        // A viewer that shrinks the page to its printable area would change the very distances to
        // be measured.
        EXPECT_TRUE(info.printScalingNone) << sheet.paper;
    }
}

TEST(CalibrationSheet, CrosshairsSquareAndLaddersLieWhereTheyMust)
{
    QTemporaryDir folder;
    for (const Sheet& sheet : kSheets) {
        const QString pdf = writeSheet(folder, sheet);
        for (const QPointF expected : {sheet.crosshair1, sheet.crosshair2}) {
            const auto found = crossingMm(pdf, expected);
            ASSERT_TRUE(found) << sheet.paper;
            EXPECT_NEAR(found->x(), expected.x(), kExactMm) << sheet.paper;
            EXPECT_NEAR(found->y(), expected.y(), kExactMm) << sheet.paper;
        }

        // The square's four sides, each where it crosses the middle of the square.
        const QRectF& s = sheet.square;
        // A strip 0.6 mm high through the middle, reaching 1 mm beyond both sides. Upright sides
        // appear in it as lines; the first and last are compared, so anything drawn inside the
        // square does not disturb the result.
        const auto across = lineCentresMm(
            test::rasterArea(pdf, 1, kDpi, QRectF(s.left() - 1, s.center().y() - 0.3, s.width() + 2, 0.6)),
            Qt::Horizontal);
        const auto down = lineCentresMm(
            test::rasterArea(pdf, 1, kDpi, QRectF(s.center().x() - 0.3, s.top() - 1, 0.6, s.height() + 2)),
            Qt::Vertical);
        ASSERT_GE(across.size(), 2u) << sheet.paper;
        ASSERT_GE(down.size(), 2u) << sheet.paper;
        EXPECT_NEAR(across.front(), s.left(), kExactMm) << sheet.paper;
        EXPECT_NEAR(across.back(), s.right(), kExactMm) << sheet.paper;
        EXPECT_NEAR(down.front(), s.top(), kExactMm) << sheet.paper;
        EXPECT_NEAR(down.back(), s.bottom(), kExactMm) << sheet.paper;

        // The ladders at the middle of each edge: rungs every 0.25 mm from the edge inwards.
        const double w = sheet.sizeMm.width(), h = sheet.sizeMm.height();
        // For 20 rungs this is 5.2 mm: the last rung, at 5 mm, lies inside, while the centre of a
        // further one, at 5.25 mm, would not.
        const double reach = sheet.ladderRungs * 0.25 + 0.2;
        const struct {
            const char* edge;
            QRectF area;
            Qt::Orientation along;
            double edgeMm;
            double inward;
        } ladders[] = {
            {"top", {w / 2 - 0.4, 0, 0.8, reach}, Qt::Vertical, 0, 1},
            {"bottom", {w / 2 - 0.4, h - reach, 0.8, reach}, Qt::Vertical, h, -1},
            {"left", {0, h / 2 - 0.4, reach, 0.8}, Qt::Horizontal, 0, 1},
            {"right", {w - reach, h / 2 - 0.4, reach, 0.8}, Qt::Horizontal, w, -1},
        };
        for (const auto& ladder : ladders) {
            auto rungs = lineCentresMm(test::rasterArea(pdf, 1, kDpi, ladder.area), ladder.along);
            // The exact count also guards the indexing in the loop below.
            ASSERT_EQ(int(rungs.size()), sheet.ladderRungs) << sheet.paper << " " << ladder.edge;
            // Centres come from left to right or top to bottom, so at the bottom and right edges
            // the innermost rung is first. Reversed, rung 1 is again the one nearest the edge: on
            // A4 the bottom rung 4 belongs at 297 - 1 = 296 mm.
            if (ladder.inward < 0)
                std::reverse(rungs.begin(), rungs.end());
            for (int rung = 1; rung <= sheet.ladderRungs; ++rung) {
                // About two pixels, tighter than kExactMm because the rungs are only 0.25 mm
                // apart.
                EXPECT_NEAR(rungs[std::size_t(rung - 1)], ladder.edgeMm + ladder.inward * 0.25 * rung, 0.02)
                    << sheet.paper << " " << ladder.edge << " rung " << rung;
            }
        }
    }
}

TEST(CalibrationSheet, RulersAreAHundredMillimetresWithTheirNumbersUnderTheTicks)
{
    QTemporaryDir folder;
    for (const Sheet& sheet : kSheets) {
        const QString pdf = writeSheet(folder, sheet);
        const auto words = test::readPdfWords(pdf);
        if (!sheet.horizontalRuler) {
            // Too small for rulers and texts: only the crosshairs' numbers.
            QStringList texts;
            for (const auto& word : words)
                texts << word.text;
            // The phrase spans two words of the PDF, so the words are joined before searching.
            EXPECT_EQ(texts.join(u' ').count(QStringLiteral("If this")), 0) << sheet.paper;
            continue;
        }
        for (const bool horizontal : {true, false}) {
            const QPointF zero = horizontal ? *sheet.horizontalRuler : *sheet.verticalRuler;
            // Only the ticks of every 10 mm are 5 mm long; cut across them 4 mm from the ruler.
            const QRectF cut = horizontal ? QRectF(zero.x() - 2, zero.y() + 3.8, 104, 1)
                                          : QRectF(zero.x() + 3.8, zero.y() - 2, 1, 104);
            const auto tenths = lineCentresMm(test::rasterArea(pdf, 1, kDpi, cut),
                                              horizontal ? Qt::Horizontal : Qt::Vertical);
            // Ticks at 0, 10 and so on to 100 make eleven. A shorter tick reaching into the cut
            // would raise the count.
            ASSERT_EQ(tenths.size(), 11u) << sheet.paper << (horizontal ? " across" : " down");
            for (int i = 0; i <= 10; ++i) {
                const double expected = (horizontal ? zero.x() : zero.y()) + 10 * i;
                EXPECT_NEAR(tenths[std::size_t(i)], expected, kExactMm)
                    << sheet.paper << (horizontal ? " across " : " down ") << 10 * i;
                // Its number: under the tick across the page, beside it down the page.
                const QString number = QString::number(10 * i);
                // The number alone is ambiguous, as 50 stands on both rulers and in the square, so
                // the place must fit too. Down the page the test amounts to the word's left edge
                // lying 6 mm from the ruler, so that 0 and 100 are judged alike despite their
                // widths.
                const auto word = std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) {
                    if (w.text != number)
                        return false;
                    const QPointF centre = w.boxMm.center();
                    return horizontal ? std::abs(centre.y() - (zero.y() + 7)) < 2.5
                                      : std::abs(centre.x() - (zero.x() + 6 + w.boxMm.width() / 2)) < 1.5 &&
                                            std::abs(centre.y() - expected) < 2;
                });
                ASSERT_NE(word, words.end()) << sheet.paper << " number " << number.toStdString();
                if (horizontal) {
                    EXPECT_NEAR(word->boxMm.center().x(), expected, 0.5) << sheet.paper << " " << 10 * i;
                } else {
                    EXPECT_NEAR(word->boxMm.center().y(), expected, 0.5) << sheet.paper << " " << 10 * i;
                }
            }
        }
        // The square says what it is, inside it.
        const auto fifty = std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) {
            // The whole word must lie within the square, which rules out the 50 of either ruler.
            return w.text == QLatin1String("50") && sheet.square.contains(w.boxMm);
        });
        EXPECT_NE(fifty, words.end()) << sheet.paper;
    }
}

} // namespace
} // namespace tagsmith
