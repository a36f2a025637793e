#pragma once

#include <QByteArray>
#include <QRawFont>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tagsmith {

class PdfObjectWriter;

// The fonts of one PDF document, shared by the threads that draw its parts: each font file is
// embedded once, as a subset (HarfBuzz's) of the glyphs that any page used. Glyph numbers stay
// the font's own, so a content stream shows a glyph by its number and the text it stands for
// comes from the font's character map (ToUnicode), which keeps it extractable and searchable.
class PdfFonts {
public:
    PdfFonts();
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    // What a content stream needs of one font file.
    struct Font {
        int index = 0;       // the resource name /F<index>
        bool bold = false;   // the file's own style: a bold or italic asked of a file
        bool italic = false; // without it is drawn slanted or twice (as Qt's text does)
        // Advance of each glyph in thousandths of the em, as the document's width array says.
        std::vector<double> widths;
        // The character each glyph stands for in the document's character map (ToUnicode):
        // the lowest code point the font maps to it, 0 for a glyph no character maps to.
        std::vector<char32_t> characters;
    };

    // The font for a raw font's file, registered on first use. Thread-safe. Null when the file
    // has no TrueType outlines to embed (the caller draws the glyphs as paths instead).
    const Font* fontFor(const QRawFont& font);

    // Marks glyphs of font `index` as used (thread-safe); only those are embedded.
    void useGlyphs(int index, const std::vector<bool>& glyphs);

    // Writes font `index` as object `id` (a Type 0 font with its descendant, descriptor,
    // subset file and character map, numbered by the writer).
    void write(int index, int id, PdfObjectWriter& writer) const;

private:
    struct File;
    std::mutex m_mutex;
    std::map<std::string, int> m_byKey;
    std::vector<std::unique_ptr<File>> m_files;
};

} // namespace tagsmith
