/*
 * Checks that label text is drawn with the registered fonts and that scripts a font lacks still
 * get glyphs. registerLabelFonts() has to run before Qt is asked about families, so each test
 * calls it and can run alone. What Qt then reports is compared with what labelFontFamilies()
 * promises.
 */
#include "render/label_fonts.h"
#include "render/label_painter.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace tagsmith;

TEST(LabelFonts, EveryListedFamilyIsDrawnByABundledFont)
{
    registerLabelFonts();
    registerLabelFonts(); // idempotent
    const QStringList families = QFontDatabase::families();
    for (const auto& f : labelFontFamilies()) {
        EXPECT_TRUE(families.contains(f.drawnBy)) << f.name << " -> " << f.drawnBy.toStdString();
        // The face Qt picks for the family is the bundled one, not a look-alike.
        const QFontInfo info(labelFont(f.name, 4));
        // QFontInfo gives the family that was matched; the QFont would just repeat the one
        // requested.
        EXPECT_EQ(info.family(), f.drawnBy) << f.name;
    }
    // Entries that are not listed stay out of the 21, though the loop above checks them too.
    EXPECT_EQ(std::count_if(labelFontFamilies().begin(), labelFontFamilies().end(),
                            [](const auto& f) { return f.listed; }),
              21);
}

TEST(LabelFonts, BoldAndItalicAreRealFacesWhereTheFamilyHasThem)
{
    registerLabelFonts();
    for (const char* family : {"Liberation Serif", "Lora", "Gelasio", "Cormorant Garamond"}) {
        const QStringList styles = QFontDatabase::styles(family);
        EXPECT_TRUE(styles.contains("Bold")) << family;
        EXPECT_TRUE(styles.contains("Italic")) << family;
    }
    EXPECT_TRUE(QFontDatabase::styles("Amatic SC").contains("Bold"));
    // Qt can slant or thicken a face by itself, so the style name is what shows a real one.
    EXPECT_EQ(QFontInfo(labelFont("Times New Roman", 4, true, true)).styleName(), "Bold Italic");
}

TEST(LabelFonts, ScriptsALabelFontLacksFallBackToRealGlyphs)
{
    registerLabelFonts();
    // Pacifico has no CJK, Thai or Devanagari glyphs: every character must still get one.
    for (const QString& text : {QStringLiteral("Привет"), QStringLiteral("价格标签"), QStringLiteral("ราคา"),
                                QStringLiteral("मूल्य")}) {
        QTextLayout layout(text, labelFont("Pacifico", 4));
        // glyphRuns() stays empty until a line has been created between beginLayout() and
        // endLayout().
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        // Fallback splits the text into runs with different fonts. Glyph 0 is a font's "missing
        // character" box.
        for (const QGlyphRun& run : runs) {
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << text.toStdString() << " in "
                                     << run.rawFont().familyName().toStdString();
        }
    }
}
