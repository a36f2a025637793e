/*
 * Checks how text is broken into lines and placed in a box. Expected widths are measured with the
 * same font that the wrapping uses, so no pixel numbers are fixed here. Wrapping yields lines,
 * layoutTextBlock adds the first baseline and the line height in millimetres, and linesInsideBox
 * then drops what can't be seen. Fonts must be registered before anything is measured.
 */
#include "render/label_fonts.h"
#include "render/label_painter.h"
#include "render/text_layout.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

class TextLayout : public ::testing::Test {
protected:
    // Runs before each test, as a substitute font would change the measured widths.
    void SetUp() override { registerLabelFonts(); }
    // 10 pt Liberation Serif, in text units (hundredths of a millimetre).
    QFont font() const { return labelFont("Times New Roman", 10 / kPointsPerMm); }
    double width(const QString& text) const { return QFontMetricsF(font()).horizontalAdvance(text); }
};

} // namespace

TEST_F(TextLayout, LineBreaksAreKeptAndEmptyParagraphsStay)
{
    // The box is so wide that only the breaks in the text count. The pair \r\n is one break, not
    // two.
    EXPECT_EQ(wrapText("a\nb\r\nc", font(), 1e6), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(wrapText("first\n\nsecond", font(), 1e6), (QStringList{"first", "", "second"}));
}

TEST_F(TextLayout, FourWordsWrapAfterTheThirdWhenOnlyThreeFit)
{
    // One unit of slack keeps rounding from pushing the third word out.
    const double box = width("alpha beta gamma") + 1;
    ASSERT_GT(width("alpha beta gamma delta"), box);
    EXPECT_EQ(wrapText("alpha beta gamma delta", font(), box), (QStringList{"alpha beta gamma", "delta"}));
}

TEST_F(TextLayout, AWordWiderThanTheBoxBreaksBetweenCharacters)
{
    const QString word = "Supercalifragilisticexpialidocious";
    const double box = width("Supercali");
    const auto lines = wrapText(word, font(), box);
    ASSERT_GT(lines.size(), 2);
    // Joining the parts gives back the word, so no hyphen is added and no letter lost.
    EXPECT_EQ(lines.join(QString()), word);
    for (const auto& line : lines)
        EXPECT_LE(width(line), box) << line.toStdString();
    // The first part fills the rest of a line that already holds a word.
    const auto mixed = wrapText("ab " + word, font(), box);
    EXPECT_TRUE(mixed.first().startsWith("ab S")) << mixed.first().toStdString();
    // A box narrower than one letter still ends, one character per line.
    EXPECT_EQ(wrapText("abc", font(), 1).size(), 3);
    // Accented letters written as base + combining mark are never split.
    const QString combining = QString("e\u0301").repeated(12);
    for (const auto& line : wrapText(combining, font(), width("e\u0301e\u0301")))
        EXPECT_FALSE(line.startsWith(QChar(0x0301)));
}

TEST_F(TextLayout, VerticalAlignmentPlacesTheBlock)
{
    const double size = 10 / kPointsPerMm;
    // Room for three lines, about 12.17 mm, while the text has two, about 8.11 mm. Centred, it
    // starts at 2.03 mm, and its baseline lies 0.8 of the font size lower, at 4.85 mm.
    const QRectF box(0, 0, 40, 3 * size * kLineHeightFactor);
    const QString twoLines = "one\ntwo";
    const auto middle = layoutTextBlock(twoLines, font(), size, box, VerticalAlign::Middle);
    const auto top = layoutTextBlock(twoLines, font(), size, box, VerticalAlign::Top);
    const auto bottom = layoutTextBlock(twoLines, font(), size, box, VerticalAlign::Bottom);
    const double block = 2 * size * kLineHeightFactor;
    EXPECT_NEAR(top.firstBaselineMm, 0.8 * size, 1e-9);
    EXPECT_NEAR(middle.firstBaselineMm, (box.height() - block) / 2 + 0.8 * size, 1e-9);
    EXPECT_NEAR(bottom.firstBaselineMm, box.height() - block + 0.8 * size, 1e-9);
    EXPECT_NEAR(middle.lineHeightMm, 1.15 * size, 1e-9);
}

TEST_F(TextLayout, FontSizeIsExactInPrintedUnits)
{
    // 10 pt = 3.5278 mm; rounding to whole hundredths of a millimetre loses under 0.2 %.
    const QFont f = font();
    // Pixel sizes are whole numbers, so 352.8 becomes 353. The tolerance is half a unit, the most
    // that rounding can cost.
    EXPECT_NEAR(f.pixelSize() / kTextUnitsPerMm, 10 / kPointsPerMm, 0.005);
}

TEST(FontFamilies, ResolutionTakesTheFirstFamilyWithoutQuotes)
{
    const auto withFamily = [](const char* family) {
        return TemplateElement{Json{{"type", "text"}, {"style", {{"fontFamily", family}}}}};
    };
    EXPECT_EQ(resolveFontFamily(withFamily("\"Lora\", serif")), "Lora");
    EXPECT_EQ(resolveFontFamily(withFamily("'Great Vibes',cursive")), "Great Vibes");
    // A blank family counts as none and gives the default.
    EXPECT_EQ(resolveFontFamily(withFamily("  ")), "Times New Roman");
    // The second argument is the fallback, and its quotes are removed as well.
    EXPECT_EQ(resolveFontFamily(withFamily(""), "\"Arial\""), "Arial");
    EXPECT_EQ(resolveFontFamily(TemplateElement{}, ""), "Times New Roman");
    EXPECT_EQ(drawingFamilyFor("Times New Roman"), "Liberation Serif");
    // Family names are matched without regard to case. A name without a replacement passes through
    // unchanged.
    EXPECT_EQ(drawingFamilyFor("courier new"), "Liberation Mono");
    EXPECT_EQ(drawingFamilyFor("Nonexistent"), "Nonexistent");
}

TEST_F(TextLayout, OverflowIsLaidOutWholeUpToALimitThenOnlyFromTheTop)
{
    const double size = 10 / kPointsPerMm;
    const QRectF box(0, 0, 40, 3 * size * kLineHeightFactor); // three lines
    // Five short lines, centred: the middle three show, as they always did.
    const auto five = layoutTextBlock("1\n2\n3\n4\n5", font(), size, box, VerticalAlign::Middle);
    EXPECT_FALSE(five.truncated);
    EXPECT_EQ(five.lines.size(), 5);
    const auto shown = linesInsideBox(five, box);
    EXPECT_EQ(shown.lines.front(), "1"); // its lower half reaches into the box
    EXPECT_EQ(shown.lines.back(), "5");
    const auto strict = linesInsideBox(
        layoutTextBlock("1\n2\n3\n4\n5\n6\n7\n8\n9", font(), size, box, VerticalAlign::Middle), box);
    // Nine centred lines start three line heights above the box, so 4, 5 and 6 lie inside. One
    // neighbour on each side is kept, because its letters may reach in.
    EXPECT_EQ(strict.lines, (QStringList{"3", "4", "5", "6", "7"}));
    // Dropping lines must not move the rest: the baseline goes down by two line heights for the
    // two lines removed, to about -1.23 mm.
    EXPECT_NEAR(strict.firstBaselineMm,
                (3 - 9) * size * kLineHeightFactor / 2 + 0.8 * size + 2 * five.lineHeightMm, 1e-9);

    // Far more than the box holds: the start shows, from the top, and nothing past it is read.
    QString many;
    for (int i = 0; i < 5000; ++i)
        many += QStringLiteral("line%1\n").arg(i);
    const QRectF shortBox(0, 0, 40, 2.5 * size * kLineHeightFactor);
    // Bottom is asked for, but a truncated text has no known end to align with, so it is placed
    // from the top. The box of 2.5 lines gets four.
    const auto cut = layoutTextBlock(many, font(), size, shortBox, VerticalAlign::Bottom);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.lines, (QStringList{"line0", "line1", "line2", "line3"}));
    EXPECT_NEAR(cut.firstBaselineMm, 0.8 * size, 1e-9);

    // The last argument is the greatest number of lines. Words remain after the first one, hence
    // truncated.
    const auto wrapped =
        wrapTextLines(QStringLiteral("alpha beta gamma delta"), font(), width("alpha beta"), 1);
    EXPECT_EQ(wrapped.lines, (QStringList{"alpha beta"}));
    EXPECT_TRUE(wrapped.truncated);
}
