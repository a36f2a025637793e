// The text of an exported PDF reads back as it was typed (copied, searched, extracted by
// pdftotext), whatever ligatures, contextual forms or conjuncts the font draws it with.

#include "export/pdf_export.h"
#include "export_fixtures.h"
#include "pdf_probe.h"
#include "render/label_fonts.h"
#include "render/label_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

// Words where fonts put "ffi", "ffl", "ff", "fi" and "fl" ligatures; "good wood" is where
// script fonts put a final "d" of their own.
const QString kLigatures = QStringLiteral("office affluent waffle final ffi fl good wood");

Json textElement(int index, int count, const QString& text, const std::string& family, bool bold = false)
{
    Json style = {{"fontSize", 12}, {"fontFamily", family}};
    if (bold)
        style["fontWeight"] = "bold";
    return Json{{"id", "t" + std::to_string(index)}, {"type", "text"}, {"x", 0.02},
                {"y", double(index) / count},        {"w", 0.96},      {"h", 1.0 / count},
                {"staticText", text.toStdString()},  {"style", style}};
}

QStringList extractedLines(const QString& pdf)
{
    const auto run = test::runTool("pdftotext", {pdf, "-"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    QStringList lines = run.output.split('\n');
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    return lines;
}

TEST(PdfText, EveryBundledFamilyExtractsAsTyped)
{
    registerLabelFonts();
    std::vector<std::pair<std::string, bool>> faces;
    for (const LabelFontFamily& family : labelFontFamilies())
        if (family.listed)
            for (const bool bold : {false, true})
                faces.emplace_back(family.name, bold);
    Json elements = Json::array();
    for (std::size_t i = 0; i < faces.size(); ++i)
        elements.push_back(
            textElement(int(i), int(faces.size()), kLigatures, faces[i].first, faces[i].second));
    const Template design(Json{
        {"id", "ligatures"}, {"width", 180}, {"height", 8.0 * double(faces.size())}, {"elements", elements}});

    const QStringList lines = extractedLines(test::exportRollLabel(design));
    ASSERT_EQ(lines.size(), qsizetype(faces.size())) << lines.join('\n').toStdString();
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(lines[qsizetype(i)], kLigatures) << faces[i].first << (faces[i].second ? " bold" : "");
}

// Thai and Devanagari come from the system's fallback fonts: shaped (vowels above and
// before their consonants, conjuncts), read back as typed, and drawn as on the screen.
TEST(PdfText, ComplexScriptsKeepTheirShapingAndReadBackAsTyped)
{
    registerLabelFonts();
    const QStringList texts = {QStringLiteral("สวัสดีครับ ภาษาไทย"), QStringLiteral("हिन्दी क्षत्रिय नमस्ते"),
                               QStringLiteral("Zażółć e\u0301 office")};
    Json elements = Json::array();
    for (qsizetype i = 0; i < texts.size(); ++i)
        elements.push_back(textElement(int(i), int(texts.size()), texts[i], "Lora"));
    const Template design(Json{{"id", "scripts"}, {"width", 90}, {"height", 30}, {"elements", elements}});
    const QString pdf = test::exportRollLabel(design);
    EXPECT_EQ(extractedLines(pdf).join(u'\n').toStdString(), texts.join(u'\n').toStdString());

    // The page as poppler draws it against the label as the screen draws it: a glyph left
    // unshaped or out of place is hundreds of pixels, antialiasing a few dozen.
    constexpr int dpi = 300;
    const QImage page = test::rasterPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    QImage screen(page.size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.scale(dpi / 25.4, dpi / 25.4);
        paintLabel(painter, design, ProductRow{Json{{"id", "r"}}});
    }
    const QImage drawn = screen.convertToFormat(QImage::Format_Grayscale8);
    const int limit = (page.width() / 3) * (page.height() / 3) / 2000;
    EXPECT_LE(test::pixelsUnexplained(drawn, page), limit);
    EXPECT_LE(test::pixelsUnexplained(page, drawn), limit);
}

} // namespace
} // namespace tagsmith
