#pragma once

#include <QGlyphRun>
#include <QList>
#include <QString>

class QTextLine;

namespace tagsmith {

// The characters a run of shaped glyphs stands for, so that a PDF can say the text a glyph
// shows where the font's character map cannot: a ligature is one glyph for several
// characters ("ffi"), a conjunct or a vowel sign placed before its consonant several glyphs
// for one syllable, a contextual form a glyph that no character maps to.
struct GlyphRunText {
    // The characters of the whole line the run belongs to.
    QString line;
    // For each glyph of the run, the characters of `line` of the cluster it belongs to:
    // [first, second). Consecutive glyphs of one cluster share the range; an empty range
    // marks a glyph that stands for no text of its own.
    QList<QPair<qsizetype, qsizetype>> clusterOfGlyph;

    friend bool operator==(const GlyphRunText&, const GlyphRunText&) = default;
};

// The text of each of `runs`, the glyph runs of `line` laid out from `text` (before their
// positions are moved), as Qt's shaping clustered them.
QList<GlyphRunText> glyphRunTexts(const QTextLine& line, const QString& text, const QList<QGlyphRun>& runs);

} // namespace tagsmith
