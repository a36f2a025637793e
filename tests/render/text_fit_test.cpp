#include "render/label_fonts.h"
#include "render/label_painter.h"
#include "render/text_fit.h"

#include <QFontMetricsF>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tagsmith;

namespace {

// The box of the fitting tests: 40 x 10 mm, Liberation Sans 12 pt, down to 6 pt, two lines.
TextFitRequest request(const QString& text, TextFitRule rule = {true, 6, 2, true, {}})
{
    return TextFitRequest{text,           "Liberation Sans",     false, false, 12,
                          QSizeF(40, 10), VerticalAlign::Middle, rule};
}

QFont fontOf(const FittedText& fitted, const TextFitRequest& r)
{
    return textFont(r.family, fitted.fontSizePt, r.bold, r.italic);
}

// Whether every shown line, drawn on its own as the painter draws it, fits the box's width.
bool linesFitTheWidth(const FittedText& fitted, const TextFitRequest& r)
{
    const QFont font = fontOf(fitted, r);
    for (const QString& line : fitted.block.lines)
        if (textAdvance(line, font) > r.boxMm.width() * kTextUnitsPerMm + 1e-6)
            return false;
    return true;
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override { registerLabelFonts(); }
};

} // namespace

TEST(TextFitRule, DefaultsAndStoredValues)
{
    const auto ruleOf = [](Json style) { return textFitRuleOf(ElementStyle{std::move(style)}); };
    const TextFitRule plain = ruleOf(Json::object());
    EXPECT_FALSE(isFittedText(plain));
    EXPECT_EQ(plain.minFontSizePt, 6); // half of 12
    EXPECT_EQ(ruleOf({{"fontSize", 7}}).minFontSizePt, 4);
    EXPECT_EQ(ruleOf({{"fontSize", 3}}).minFontSizePt, 3); // never above the size
    EXPECT_EQ(ruleOf({{"fontSize", 20}, {"minFontSize", 14}}).minFontSizePt, 14);
    EXPECT_EQ(ruleOf({{"minFontSize", 30}}).minFontSizePt, 12);
    EXPECT_EQ(ruleOf({{"minFontSize", -1}}).minFontSizePt, 6);
    for (const Json& lines : {Json(-2), Json("two"), Json(0)})
        EXPECT_EQ(ruleOf({{"maxLines", lines}}).maxLines, 0) << lines.dump();
    const TextFitRule all = ruleOf({{"fit", "shrink"},
                                    {"maxLines", 2},
                                    {"overflow", "ellipsis"},
                                    {"fitGroup", "address"},
                                    {"minFontSize", 7}});
    EXPECT_EQ(all, (TextFitRule{true, 7, 2, true, "address"}));
    // A line limit or an ellipsis alone lays a text out by the fitting rules at its own size.
    EXPECT_TRUE(isFittedText(ruleOf({{"maxLines", 1}})));
    EXPECT_TRUE(isFittedText(ruleOf({{"overflow", "ellipsis"}})));
    EXPECT_FALSE(isFittedText(ruleOf({{"fit", "none"}, {"overflow", "clip"}, {"fitGroup", "a"}})));
}

// The table of the 40 x 10 mm box: texts that fit at 12 pt keep it, a longer one shrinks to
// the largest quarter point that holds it in two lines, one too long for 6 pt ends in "…".
TEST_F(TextFit, ShrinksToTheLargestQuarterPointThatFitsElseEndsInAnEllipsis)
{
    struct Case {
        QString text;
        double size;
        qsizetype lines;
        bool fits;
    };
    const QString longest = QString("Organic whole milk, lactose free, from grass fed cows on green Alpine "
                                    "meadows, pasteurised, homogenised, 3.5 % fat, 1 litre")
                                .left(120);
    ASSERT_EQ(longest.size(), 120);
    const Case cases[] = {
        {"Milk", 12, 1, true},
        {"Organic whole milk 1 L", 12, 2, true},
        {"Organic whole milk, lactose free, from grass fed cows, 1 L", 8.5, 2, true},
        {longest, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto r = request(c.text);
        const FittedText fitted = fitText(r);
        EXPECT_EQ(fitted.fontSizePt, c.size);
        EXPECT_EQ(fitted.block.lines.size(), c.lines);
        EXPECT_EQ(fitted.fits, c.fits);
        EXPECT_EQ(fitted.ellipsized, !c.fits);
        EXPECT_EQ(fitted.block.lines.last().endsWith(QChar(0x2026)), !c.fits);
        EXPECT_TRUE(linesFitTheWidth(fitted, r));
        EXPECT_LE(double(fitted.block.lines.size()) * fitted.block.lineHeightMm, 10 + 1e-9);
        if (c.fits) {
            EXPECT_EQ(fitted.block.lines.join(' '), c.text);
            EXPECT_EQ(fitted.hiddenLines, 0);
            // A quarter point larger does not fit.
            if (c.size < 12) {
                auto larger = r;
                larger.sizePt = c.size + kFitStepPt;
                EXPECT_FALSE(fitText(larger).fits);
            }
        } else {
            EXPECT_GT(fitted.hiddenLines, 0);
        }
    }
    // Clip instead of "…": the same lines as broken, the rest left out.
    const FittedText clipped = fitText(request(longest, {true, 6, 2, false, {}}));
    EXPECT_EQ(clipped.block.lines.size(), 2);
    EXPECT_FALSE(clipped.ellipsized);
    EXPECT_TRUE(longest.startsWith(clipped.block.lines.join(' ')));
}

TEST_F(TextFit, LinesBreakAtUnicodeOpportunitiesAndLongWordsBetweenGraphemes)
{
    const TextFitRule noShrink{false, 12, 0, false, {}};
    const auto linesOf = [&](const QString& text, double widthMm) {
        auto r = request(text, noShrink);
        r.boxMm = QSizeF(widthMm, 100);
        return fitText(r).block.lines;
    };
    const QFont font = textFont("Liberation Sans", 12, false, false);
    const auto mm = [&](const QString& text) { return textAdvance(text, font) / kTextUnitsPerMm; };
    // After a hyphen and a slash, as Qt's line breaking allows; trailing spaces hang.
    EXPECT_EQ(linesOf("well-known", mm("well-kno")), (QStringList{"well-", "known"}));
    EXPECT_EQ(linesOf("and/or", mm("and/o")), (QStringList{"and/", "or"}));
    EXPECT_EQ(linesOf("one two", mm("one")), (QStringList{"one", "two"}));
    // Line feeds, CR LF and empty paragraphs.
    EXPECT_EQ(linesOf("a\r\nb\n\nc", 40), (QStringList{"a", "b", "", "c"}));
    // A word wider than the box starts a line of its own and is broken between graphemes:
    // an accent written as a combining mark and a thumb with its skin tone stay whole.
    const QString word = QString("e\u0301").repeated(20);
    const auto accents = linesOf("ab " + word, mm("e\u0301e\u0301e\u0301e\u0301e\u0301"));
    ASSERT_GT(accents.size(), 3);
    EXPECT_EQ(accents.first(), "ab");
    EXPECT_EQ(accents.mid(1).join(QString()), word);
    for (const QString& line : accents)
        EXPECT_FALSE(line.startsWith(QChar(0x0301)));
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    for (const QString& line : linesOf(thumb.repeated(4), mm(thumb) * 1.5))
        EXPECT_EQ(line, thumb);
    // A box narrower than one letter still ends, a grapheme a line, wider than the box.
    auto narrow = request("abc", {false, 12, 0, false, {}});
    narrow.boxMm = QSizeF(0.5, 100);
    const FittedText tiny = fitText(narrow);
    EXPECT_EQ(tiny.block.lines, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(tiny.fits);
    EXPECT_GT(tiny.overflowMm, 0);
    // Right-to-left text is broken by Qt's own layout, and fits as any other.
    const QString hebrew =
        QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D "
                          "\xD7\x97\xD7\x9C\xD7\x91 \xD7\x98\xD7\xA8\xD7\x99");
    const auto rtl = linesOf(hebrew, mm(hebrew) * 0.6);
    EXPECT_EQ(rtl.size(), 2);
    EXPECT_EQ(rtl.join(' '), hebrew);
}

// A line drawn alone is as wide as it was measured inside its paragraph: "T" and "V" before a
// space are kerned against it in the paragraph, not at the end of a line.
TEST_F(TextFit, EveryLineFitsAsDrawnWhereKerningMeetsTheBreak)
{
    for (const QString text : {"AT TA AV VA AY YA", "TAVERN WAY. TV AVATAR, LT YT", "T. V, Y; W: Ty Vo"}) {
        for (double width = 8; width < 40; width += 0.37) {
            auto r = request(text, {false, 12, 0, false, {}});
            r.boxMm = QSizeF(width, 100);
            const FittedText fitted = fitText(r);
            if (fitted.fits) {
                EXPECT_TRUE(linesFitTheWidth(fitted, r)) << text.toStdString() << " in " << width << " mm";
            }
        }
    }
}

TEST_F(TextFit, AlignmentIsAppliedAfterFitting)
{
    const QString text = "Organic whole milk, lactose free, from grass fed cows, 1 L";
    const QRectF box(3, 2, 40, 10);
    for (const auto vertical : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
        auto r = request(text);
        r.vertical = vertical;
        const FittedText fitted = fitText(r);
        ASSERT_EQ(fitted.fontSizePt, 8.5);
        const QFont font = fontOf(fitted, r);
        const QFontMetricsF metrics(font);
        const double block = double(fitted.block.lines.size()) * fitted.block.lineHeightMm;
        const double top = vertical == VerticalAlign::Top      ? 0
                           : vertical == VerticalAlign::Bottom ? 10 - block
                                                               : (10 - block) / 2;
        EXPECT_NEAR(fitted.block.firstBaselineMm,
                    top + (metrics.leading() / 2 + metrics.ascent()) / kTextUnitsPerMm, 1e-3);
        EXPECT_NEAR(fitted.block.lineHeightMm, metrics.lineSpacing() / kTextUnitsPerMm, 1e-3);
        for (const auto horizontal :
             {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
            for (const QRectF& line : lineBoxes(fitted.block, font, box, horizontal)) {
                EXPECT_GE(line.left(), box.left() - 1e-9);
                EXPECT_LE(line.right(), box.right() + 1e-9);
                if (horizontal == HorizontalAlign::Center)
                    EXPECT_NEAR(line.center().x(), box.center().x(), 1e-9);
                else if (horizontal == HorizontalAlign::Right)
                    EXPECT_NEAR(line.right(), box.right(), 1e-9);
                else
                    EXPECT_NEAR(line.left(), box.left(), 1e-9);
            }
        }
    }
}

// 1000 random texts in random boxes: the size is a quarter-point step within [minimum, size],
// the one a scan of the ladder from the top finds, and appending to a text never makes it larger.
TEST_F(TextFit, RandomTextsTakeTheLargestStepThatFitsAndNeverGrowWhenLonger)
{
    std::mt19937 random(29);
    const QStringList pieces = {"milk",  "Organic", "AVATAR", "T.",        "1 L", "lactose-free",
                                "200 g", "über",    "Ærø",    "e\u0301",   "Wy",  "(12)",
                                "—",     "50%",     "Straße", "kcal/100g", " ",   " "};
    const auto piece = [&] { return pieces[qsizetype(random() % pieces.size())]; };
    for (int i = 0; i < 1000; ++i) {
        QString text;
        for (int n = int(random() % 12); n >= 0; --n)
            text += piece() + (random() % 4 ? " " : "");
        const TextFitRule rule{
            true, 6 + 0.25 * double(random() % 8), int(random() % 4), random() % 2 == 0, {}};
        auto r = request(text, rule);
        r.boxMm = QSizeF(15 + double(random() % 40), 4 + double(random() % 12));
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(r.boxMm.width()) + " x " +
                     std::to_string(r.boxMm.height()));
        const FittedText fitted = fitText(r);
        const double size = fitted.fontSizePt;
        EXPECT_GE(size, rule.minFontSizePt);
        EXPECT_LE(size, 12);
        EXPECT_EQ(std::fmod(size, kFitStepPt), 0);
        if (rule.maxLines > 0) {
            EXPECT_LE(fitted.block.lines.size(), rule.maxLines);
        }
        if (fitted.fits) {
            EXPECT_TRUE(linesFitTheWidth(fitted, r));
        }

        // The scan: the first step from the top at which the whole text fits.
        double scanned = rule.minFontSizePt;
        for (double step = 12; step >= rule.minFontSizePt; step -= kFitStepPt) {
            auto at = r;
            at.sizePt = step;
            if (fitText(at).fits) {
                scanned = step;
                break;
            }
        }
        EXPECT_EQ(size, scanned);

        auto longer = r;
        longer.text += piece() + piece();
        EXPECT_LE(fitText(longer).fontSizePt, size) << longer.text.toStdString();
    }
}

TEST_F(TextFit, TextsFarLongerThanTheBoxAreMeasuredOnlyAsFarAsTheyCanShow)
{
    const QString huge = QString("word ").repeated(200000); // a megabyte
    const FittedText fitted = fitText(request(huge));
    EXPECT_EQ(fitted.fontSizePt, 6);
    EXPECT_EQ(fitted.block.lines.size(), 2);
    EXPECT_TRUE(fitted.ellipsized);
    EXPECT_FALSE(fitted.fits);
    EXPECT_EQ(fittedTextStart(std::string(100000, 'x')).size(), 4 * kFittedTextChars + 4);
    // Cut before a character's continuation bytes, never inside it.
    std::string accents;
    for (int i = 0; i < 10000; ++i)
        accents += "\xC3\xA9"; // é
    EXPECT_EQ(fittedTextStart(accents), QString(QChar(0xE9)).repeated(2 * kFittedTextChars + 2));
}

// The export draws on every core at once: fitting on many threads gives what one thread gives.
TEST_F(TextFit, ThreadsShareTheFittedTexts)
{
    QList<TextFitRequest> requests;
    for (int i = 0; i < 400; ++i)
        requests.append(request(QStringLiteral("Organic whole milk, lactose free %1, 1 L").arg(i % 50)));
    const QList<double> sizes =
        QtConcurrent::blockingMapped(requests, [](const TextFitRequest& r) { return fitText(r).fontSizePt; });
    for (qsizetype i = 0; i < requests.size(); ++i)
        EXPECT_EQ(sizes[i], fitText(requests[i]).fontSizePt);
}

namespace {

Json textElement(const std::string& id, double y, const std::string& field, Json style)
{
    return {{"id", id}, {"type", "text"}, {"x", 0.05},      {"y", y},
            {"w", 0.9}, {"h", 0.25},      {"field", field}, {"style", std::move(style)}};
}

} // namespace

TEST_F(TextFit, AFitGroupPrintsAtItsSmallestSizeAndOtherTextsKeepTheirOwn)
{
    const Json address = {{"fontFamily", "Arial"},
                          {"fontSize", 11},
                          {"fit", "shrink"},
                          {"maxLines", 1},
                          {"fitGroup", "address"}};
    Json single = address;
    single.erase("fitGroup");
    const Template design(Json{{"width", 60},
                               {"height", 30},
                               {"elements", Json::array({textElement("name", 0, "name", address),
                                                         textElement("street", 0.25, "street", address),
                                                         textElement("city", 0.5, "city", address),
                                                         textElement("note", 0.75, "note", single)})}});
    const ProductRow row{Json{{"id", "1"},
                              {"name", "Ada Lovelace"},
                              {"street", "Flat 4, 1227 Kensington Gore Mansions, St Marylebone"},
                              {"city", "London W1"},
                              {"note", "Fragile"}}};
    const auto texts = labelTexts(design, row);
    ASSERT_EQ(texts.size(), 4);
    const double street = texts[1].layout.fontSizePt;
    EXPECT_LT(street, 11);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].layout.fontSizePt, street) << i;
        EXPECT_NEAR(texts[i].font.pixelSize() / kTextUnitsPerMm, street / kPointsPerMm, 0.005);
        EXPECT_TRUE(texts[i].layout.fits);
    }
    EXPECT_EQ(texts[3].layout.fontSizePt, 11);
    // Without the long line the group keeps its size.
    Json shortRow = row.toJson();
    shortRow["street"] = "1 Main St";
    for (const LabelText& text : labelTexts(design, ProductRow{shortRow}))
        EXPECT_EQ(text.layout.fontSizePt, 11);
}

TEST_F(TextFit, PlainTextsKeepTheirLayoutAndTellWhatTheirBoxCutsOff)
{
    const Json style = {{"fontFamily", "Arial"}, {"fontSize", 12}};
    const Template design(Json{{"width", 40},
                               {"height", 10},
                               {"elements", Json::array({{{"id", "t"},
                                                          {"type", "text"},
                                                          {"x", 0},
                                                          {"y", 0},
                                                          {"w", 1},
                                                          {"h", 1},
                                                          {"field", "name"},
                                                          {"style", style}}})}});
    const QString text = "Organic whole milk, lactose free, from grass fed cows, 1 L";
    const ProductRow row{Json{{"id", "1"}, {"name", text.toStdString()}}};
    const auto texts = labelTexts(design, row);
    ASSERT_EQ(texts.size(), 1);
    const LabelText& plain = texts.front();
    EXPECT_FALSE(plain.fitted);
    const QFont font = labelFont("Arial", 12 / kPointsPerMm);
    const auto expected = linesInsideBox(
        layoutTextBlock(text, font, 12 / kPointsPerMm, QRectF(0, 0, 40, 10), VerticalAlign::Middle),
        QRectF(0, 0, 40, 10));
    EXPECT_EQ(plain.layout.block.lines, expected.lines);
    EXPECT_EQ(plain.layout.block.firstBaselineMm, expected.firstBaselineMm);
    EXPECT_EQ(plain.layout.fontSizePt, 12);
    EXPECT_FALSE(plain.layout.fits);
    EXPECT_GT(plain.layout.overflowMm, 0);
}
