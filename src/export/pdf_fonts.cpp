/*
 * Gathers the fonts one document uses and embeds each as a subset holding just the glyphs its
 * pages showed. Drawing threads call fontFor, which registers a font on first sight by its name
 * and checksum, and then useGlyphs, which marks glyph numbers; both work on the shared list under
 * one mutex. Afterwards write turns a font's marks into a HarfBuzz subset, a width table and a
 * character map for copying and searching text. It takes no lock, so the drawing that marks glyphs
 * has to be over by then.
 */
#include "export/pdf_fonts.h"

#include "export/pdf_object_writer.h"
#include "export/pdf_syntax.h"

#include <hb-subset.h>
#include <hb.h>

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tagsmith {

namespace {

// The tables a TrueType font needs inside a PDF, and its character map and names for what
// is written around it. Hinting is left out: viewers and printers do not need it at label
// sizes, and the fonts are laid out without it.
constexpr std::array kTables = {"head", "hhea", "hmtx", "maxp", "loca",
                                "glyf", "OS/2", "post", "name", "cmap"};

// Font tables store numbers high byte first: bytes 03 E8 give 1000. A read past the end gives 0,
// so a missing or short table reads as zeros and callers must guard divisors and counts
// themselves.
unsigned be16(const QByteArray& table, int at)
{
    if (at + 2 > table.size())
        return 0;
    // Without the unsigned casts, a byte such as E8 could turn negative where char is signed and
    // spoil the high half.
    return (unsigned(static_cast<unsigned char>(table[at])) << 8) | static_cast<unsigned char>(table[at + 1]);
}

// Two's complement for values that may lie below the baseline: FF38 gives -200.
int signed16(const QByteArray& table, int at)
{
    return static_cast<int16_t>(be16(table, at));
}

std::uint32_t be32(const QByteArray& table, int at)
{
    return (std::uint32_t(be16(table, at)) << 16) | be16(table, at + 2);
}

// Drops one HarfBuzz reference at the end of its scope. A copy would drop the same reference
// twice, so pass the raw pointer on instead.
struct Blob {
    hb_blob_t* blob;
    ~Blob() { hb_blob_destroy(blob); }
};
struct Face {
    hb_face_t* face;
    ~Face() { hb_face_destroy(face); }
};

// Wraps the bytes without copying them and without a release callback: the array must stay alive
// and unchanged for as long as any blob or face made from it.
hb_blob_t* blobOf(const QByteArray& bytes)
{
    return hb_blob_create(bytes.constData(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                          nullptr, nullptr);
}

// Which character each glyph shows, from the font's own character map (the lowest code
// point where several map to one glyph; 0 where none does).
std::vector<char32_t> charactersOf(hb_face_t* face, unsigned glyphCount)
{
    std::vector<char32_t> characters(glyphCount, 0);
    hb_font_t* font = hb_font_create(face);
    hb_set_t* unicodes = hb_set_create();
    hb_face_collect_unicodes(face, unicodes);
    // The set is walked in ascending order, so the first character to reach a glyph is the lowest:
    // if U+0020 and U+00A0 share one, U+0020 stays.
    for (hb_codepoint_t u = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &u);) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font, u, &glyph) && glyph < glyphCount && characters[glyph] == 0)
            characters[glyph] = u;
    }
    hb_set_destroy(unicodes);
    hb_font_destroy(font);
    return characters;
}

} // namespace

// What is kept of one font until the document is finished. The glyph number is the index into
// `used` as well as into the font's widths and characters, and all three have one entry per glyph.
struct PdfFonts::File {
    Font font;
    std::map<std::string, QByteArray> tables;
    QByteArray sfnt; // the tables as one font file, for HarfBuzz
    std::string postScriptName;
    std::vector<bool> used;
};

// Defined here, after File, because destroying the list's owning pointers needs the complete type.
PdfFonts::PdfFonts() = default;
PdfFonts::~PdfFonts() = default;

// Gives the same Font for every call with the same key, and null for a font without TrueType
// outlines, which cannot be embedded this way.
const PdfFonts::Font* PdfFonts::fontFor(const QRawFont& raw)
{
    const QByteArray head = raw.fontTable("head");
    // 54 bytes is the full length of this table, so the fixed offsets read from it here and in
    // write are all inside it.
    if (head.size() < 54 || raw.fontTable("glyf").isEmpty())
        return nullptr;
    // Two files of one family and style (a bundled font and the system's copy) may number
    // their glyphs differently: the file's checksum tells them apart.
    const std::string key = raw.familyName().toStdString() + '\n' + raw.styleName().toStdString() + '\n' +
                            std::to_string(be32(head, 8)) + '\n' + std::to_string(be32(head, 4));
    // Held until the new entry is in the list: two threads meeting a font at the same moment would
    // otherwise both add it and split its glyphs between two entries.
    const std::lock_guard lock(m_mutex);
    if (const auto known = m_byKey.find(key); known != m_byKey.end())
        return &m_files[size_t(known->second)]->font;

    auto file = std::make_unique<File>();
    Face sfntBuilder{hb_face_builder_create()};
    for (const char* tag : kTables) {
        QByteArray table = raw.fontTable(tag);
        if (table.isEmpty())
            continue;
        Blob blob{blobOf(table)};
        hb_face_builder_add_table(sfntBuilder.face, hb_tag_from_string(tag, 4), blob.blob);
        // Moving the array leaves its bytes where they are, so the builder's blob still points at
        // them.
        file->tables[tag] = std::move(table);
    }
    {
        Blob sfnt{hb_face_reference_blob(sfntBuilder.face)};
        unsigned length = 0;
        const char* data = hb_blob_get_data(sfnt.blob, &length);
        file->sfnt = QByteArray(data, qsizetype(length));
    }
    // A table the font lacks becomes an empty entry here, and its fields then read as 0.
    const QByteArray& hhea = file->tables["hhea"];
    const QByteArray& hmtx = file->tables["hmtx"];
    const QByteArray& maxp = file->tables["maxp"];
    const double unitsPerEm = std::max(16u, be16(head, 18));
    const unsigned glyphCount = be16(maxp, 4);
    // At least 1, so that `metrics - 1` below cannot wrap around.
    const unsigned metrics = std::max(1u, be16(hhea, 34));
    file->font.widths.resize(glyphCount);
    for (unsigned glyph = 0; glyph < glyphCount; ++glyph) {
        // Records are four bytes long, and glyphs after the last record share its advance: with 3
        // records, glyph 10 reads record 2 at byte 8.
        const unsigned advance = be16(hmtx, int(4 * std::min(glyph, metrics - 1)));
        // Two places: the content streams position glyphs by these same rounded widths.
        file->font.widths[glyph] = std::round(advance * 1000 / unitsPerEm * 100) / 100;
    }
    const QByteArray& os2 = file->tables["OS/2"];
    // The two tables use different bits: here bold is bit 5 and italic bit 0, while in the
    // fallback bold is bit 0 and italic bit 1.
    if (os2.size() >= 64) {
        const unsigned selection = be16(os2, 62);
        file->font.bold = (selection & 32) != 0;
        file->font.italic = (selection & 1) != 0;
    } else {
        const unsigned macStyle = be16(head, 44);
        file->font.bold = (macStyle & 1) != 0;
        file->font.italic = (macStyle & 2) != 0;
    }
    {
        Blob sfnt{blobOf(file->sfnt)};
        Face face{hb_face_create(sfnt.blob, 0)};
        file->font.characters = charactersOf(face.face, glyphCount);
        char name[128];
        // Goes in as the buffer's size and comes back as the length written, so a longer name is
        // cut to fit.
        unsigned length = sizeof name;
        if (hb_ot_name_get_utf8(face.face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length,
                                name) > 0)
            file->postScriptName.assign(name, length);
    }
    if (file->postScriptName.empty())
        file->postScriptName = (raw.familyName() + u'-' + raw.styleName()).toStdString();
    // Keeps printable ASCII for use in a PDF name: "Times New Roman-Bold" becomes
    // "TimesNewRoman-Bold".
    std::erase_if(file->postScriptName, [](char c) { return c <= ' ' || c > '~' || c == '/' || c == '%'; });
    file->used.assign(glyphCount, false);
    file->font.index = int(m_files.size());
    m_byKey.emplace(key, file->font.index);
    m_files.push_back(std::move(file));
    // Each File has its own allocation, so this pointer stays valid when the list grows.
    return &m_files.back()->font;
}

// Marks are only ever added, so parts may report in any order and the result is the union. Glyph
// numbers beyond the font's count are ignored; an unknown index throws.
void PdfFonts::useGlyphs(int index, const std::vector<bool>& glyphs)
{
    const std::lock_guard lock(m_mutex);
    auto& used = m_files.at(size_t(index))->used;
    for (size_t glyph = 0; glyph < glyphs.size() && glyph < used.size(); ++glyph)
        if (glyphs[glyph])
            used[glyph] = true;
}

namespace {

// Keeps the low 16 bits: 0x41 gives <0041>.
std::string hex4(unsigned value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {'<', kHex[(value >> 12) & 15], kHex[(value >> 8) & 15], kHex[(value >> 4) & 15], kHex[value & 15],
            '>'};
}

// The used glyphs' characters as a ToUnicode character map.
std::string toUnicodeCMap(const std::vector<char32_t>& characterOf, const std::vector<bool>& used)
{
    std::map<unsigned, char32_t> characters;
    for (unsigned glyph = 0; glyph < used.size() && glyph < characterOf.size(); ++glyph)
        if (used[glyph] && characterOf[glyph] != 0)
            characters.emplace(glyph, characterOf[glyph]);
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto at = characters.begin();
    while (at != characters.end()) {
        // A character map allows at most 100 entries in a block: 250 glyphs are written as blocks
        // of 100, 100 and 50.
        const auto count = std::min<std::size_t>(100, std::size_t(std::distance(at, characters.end())));
        text += std::to_string(count) + " beginbfchar\n";
        for (std::size_t i = 0; i < count; ++i, ++at) {
            text += hex4(at->first);
            const char32_t u = at->second;
            if (u < 0x10000) {
                text += hex4(u);
            } else {
                // Above U+FFFF the character is written as a UTF-16 surrogate pair in one pair of
                // brackets: U+1F600 leaves F600, giving D83D and DE00, joined as <D83DDE00>.
                const unsigned v = u - 0x10000;
                text += hex4(0xD800 + (v >> 10)).substr(0, 5) + hex4(0xDC00 + (v & 0x3FF)).substr(1);
            }
            text += '\n';
        }
        text += "endbfchar\n";
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}

} // namespace

// Writes five objects: the composite font under the caller's `id`, and the font file, descriptor,
// descendant font and character map under ids reserved here.
void PdfFonts::write(int index, int id, PdfObjectWriter& writer) const
{
    const File& file = *m_files.at(size_t(index));
    Blob sfnt{blobOf(file.sfnt)};
    Face face{hb_face_create(sfnt.blob, 0)};

    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    std::string usedText;
    for (unsigned glyph = 0; glyph < file.used.size(); ++glyph) {
        if (file.used[glyph]) {
            hb_set_add(glyphs, glyph);
            // The comma keeps lists apart that would otherwise read alike, such as 1,23 and 12,3.
            usedText += std::to_string(glyph) + ',';
        }
    }
    // Pages already name glyphs by their original numbers, so the subset must not renumber them.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    // Glyphs are shown by number: neither the character map nor the layout tables are read.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"cmap", "GSUB", "GPOS", "GDEF", "kern", "name"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    hb_face_t* subset = hb_subset_or_fail(face.face, input);
    hb_subset_input_destroy(input);
    QByteArray fontFile;
    if (subset) {
        Blob blob{hb_face_reference_blob(subset)};
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob.blob, &length);
        fontFile = QByteArray(data, qsizetype(length));
        hb_face_destroy(subset);
    } else {
        fontFile = file.sfnt; // HarfBuzz refused the subset: the whole file still shows right
    }

    // A subset's name starts with six capitals of its own, so that two subsets of one font
    // in different documents are never taken for each other.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(usedText + file.postScriptName), QCryptographicHash::Sha1);
    // Derived from the glyph list and name, so the same subset gets the same tag. A digest byte of
    // 200 leaves 18 after division by 26, which is S.
    std::string tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + static_cast<unsigned char>(digest[i]) % 26);
    const std::string baseFont = pdfNameText(tag + '+' + file.postScriptName);

    const QByteArray& head = file.tables.at("head");
    const double unitsPerEm = std::max(16u, be16(head, 18));
    // Descriptor measures are in thousandths of an em: -434 at 2048 units becomes about -212.
    const auto em = [&](int value) {
        std::string text;
        appendNumber(text, value * 1000 / unitsPerEm, 0);
        return text;
    };
    const auto table = [&](const char* name) {
        const auto found = file.tables.find(name);
        return found == file.tables.end() ? QByteArray() : found->second;
    };
    const QByteArray hhea = table("hhea"), os2 = table("OS/2"), post = table("post");
    const int ascent = signed16(hhea, 4), descent = signed16(hhea, 6);
    // The capital height exists from version 2 of this table on; the ascent stands in for it
    // otherwise.
    const int capHeight = os2.size() >= 90 && be16(os2, 0) >= 2 ? signed16(os2, 88) : ascent;
    // The angle is 16.16 fixed point: FFF40000 is -12 degrees.
    const double italicAngle = post.size() >= 8 ? static_cast<std::int32_t>(be32(post, 4)) / 65536.0 : 0;

    const int fontFileId = writer.reserveId(), descriptorId = writer.reserveId();
    const int cidFontId = writer.reserveId(), toUnicodeId = writer.reserveId();
    const QByteArray packed = deflated(std::string_view(fontFile.constData(), size_t(fontFile.size())));
    // Length1 is the size of the font file before compression.
    writer.writeStream(fontFileId, "/Filter /FlateDecode /Length1 " + std::to_string(fontFile.size()),
                       std::string_view(packed.constData(), size_t(packed.size())));
    std::string descriptor = "<< /Type /FontDescriptor /FontName " + baseFont + " /Flags " +
                             std::to_string(4 | (file.font.italic ? 64 : 0)) + " /FontBBox [" +
                             em(signed16(head, 36)) + em(signed16(head, 38)) + em(signed16(head, 40)) +
                             em(signed16(head, 42)) + "] /ItalicAngle ";
    appendNumber(descriptor, italicAngle, 2);
    descriptor += "/Ascent " + em(ascent) + "/Descent " + em(descent) + "/CapHeight " + em(capHeight) +
                  "/StemV 80 /FontFile2 " + reference(fontFileId) + " >>";
    writer.writeObject(descriptorId, descriptor);

    std::string widths = "[";
    // Neighbouring used glyphs share one array: 3, 4 and 7 give one run starting at 3 and another
    // at 7. The inner loop stops on an unused glyph, so the outer step passes over nothing that
    // needs a width.
    for (unsigned glyph = 0; glyph < file.used.size(); ++glyph) {
        if (!file.used[glyph])
            continue;
        widths += std::to_string(glyph) + " [";
        for (; glyph < file.used.size() && file.used[glyph]; ++glyph)
            appendNumber(widths, file.font.widths[glyph], 2);
        widths += "] ";
    }
    widths += ']';
    writer.writeObject(cidFontId,
                       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + baseFont +
                           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                           " /FontDescriptor " +
                           reference(descriptorId) + " /CIDToGIDMap /Identity /W " + widths + " >>");
    const std::string cmap = toUnicodeCMap(file.font.characters, file.used);
    const QByteArray packedCMap = deflated(cmap);
    writer.writeStream(toUnicodeId, "/Filter /FlateDecode",
                       std::string_view(packedCMap.constData(), size_t(packedCMap.size())));
    // Identity-H, with the descendant's identity map, makes each two-byte code in the page text
    // the glyph number itself.
    writer.writeObject(id, "<< /Type /Font /Subtype /Type0 /BaseFont " + baseFont +
                               " /Encoding /Identity-H /DescendantFonts [" + reference(cidFontId) +
                               "] /ToUnicode " + reference(toUnicodeId) + " >>");
}

} // namespace tagsmith
