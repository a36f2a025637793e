/*
 * Turns the first worksheet of a zipped XML workbook into an import record. It follows
 * relationships from the package root to the workbook, then to the shared strings, the styles and
 * the sheet, streaming each part through expat into a small handler. Strings and formats are
 * loaded before the sheet, because cells refer to both by index. One count of unpacked bytes runs
 * through all the parts, and the first error a handler returns stops the parse and becomes the
 * result.
 */
#include "data/xlsx_reader.h"

#include "data/number_formats.h"
#include "data/sheet_rows.h"

#include <expat.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QHash>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tagsmith {

namespace {

constexpr int kMaxColumns = 16384; // XFD, the last column a workbook can have
// 64 KiB per read, which fits the int length XML_Parse takes and bounds how far the unpacked count
// can pass its limit before reading stops.
constexpr qint64 kChunkBytes = 1 << 16;

// Element and attribute names without their namespace prefix ("x:c" -> "c").
const char* localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const char* name, const char* wanted)
{
    return std::strcmp(localName(name), wanted) == 0;
}

// Expat hands over names and values in turn, ended by a null, hence the step of two. The name is
// compared whole, prefix included, unlike in `is`. The returned pointer is expat's own and must be
// copied before the callback ends.
const char* attribute(const char** attributes, const char* wanted)
{
    for (int i = 0; attributes[i]; i += 2)
        if (std::strcmp(attributes[i], wanted) == 0)
            return attributes[i + 1];
    return nullptr;
}

// One expat parser, freed on every path.
class ExpatParser {
public:
    ExpatParser() : m_parser(XML_ParserCreate("UTF-8")) {}
    ~ExpatParser() { XML_ParserFree(m_parser); }
    // A copy would free the same parser twice.
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;
    XML_Parser get() const { return m_parser; }

private:
    XML_Parser m_parser;
};

// Streams one workbook part through expat into a handler with start(name, attributes),
// end(name) and text(data, length). Counts what the whole workbook has unpacked so far and
// stops at the limit: a small zip can unpack to gigabytes. Workbook parts never carry a
// document type declaration, so one is refused rather than letting its entities expand.
template <typename Handler> class PartReader {
public:
    // Expat calls plain functions, so the reader registers its own address and the lambdas cast it
    // back; it must not move while parsing. One reader serves one part, since its parser is not
    // reset after the last chunk.
    PartReader(Handler& handler, qint64& unpacked, qint64 limit)
        : m_handler(handler), m_unpacked(unpacked), m_limit(limit)
    {
        XML_Parser p = m_parser.get();
        XML_SetUserData(p, this);
        XML_SetElementHandler(
            p,
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                auto* r = static_cast<PartReader*>(self);
                r->check(r->m_handler.start(name, attributes));
            },
            [](void* self, const XML_Char* name) {
                auto* r = static_cast<PartReader*>(self);
                r->check(r->m_handler.end(name));
            });
        XML_SetCharacterDataHandler(p, [](void* self, const XML_Char* data, int length) {
            auto* r = static_cast<PartReader*>(self);
            r->check(r->m_handler.text(data, std::size_t(length)));
        });
        XML_SetStartDoctypeDeclHandler(
            p, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                static_cast<PartReader*>(self)->check(
                    Error{QStringLiteral("a part has a document type declaration"), {}});
            });
    }

    // Unpacks and parses in step, so the part is not held whole in memory. An absent part that is
    // not required counts as success and leaves the handler at its defaults.
    Status read(QuaZip& zip, const QString& path, bool required)
    {
        if (!zip.setCurrentFile(path, QuaZip::csInsensitive)) {
            if (required)
                return Error{QStringLiteral("the part %1 is missing").arg(path), {}};
            return Done{};
        }
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("the part %1 cannot be unpacked").arg(path), {}};
        std::vector<char> buffer(kChunkBytes);
        while (true) {
            const qint64 n = file.read(buffer.data(), kChunkBytes);
            if (n < 0)
                return Error{QStringLiteral("the part %1 cannot be unpacked").arg(path), {}};
            // Counted before parsing, so the chunk that crosses the limit does not reach the
            // handler. The counter belongs to the caller and carries over: with a limit of 100, a
            // part of 70 leaves 30 for the next.
            m_unpacked += n;
            if (m_unpacked > m_limit)
                return limitError(
                    QStringLiteral("the workbook unpacks to more than %1, more than can be imported")
                        .arg(QString::fromStdString(describeBytes(m_limit))));
            // A read of zero bytes is still passed on, as the final chunk: that is how expat
            // notices a part that ends too early, for example inside an open element.
            if (XML_Parse(m_parser.get(), buffer.data(), int(n), n == 0) != XML_STATUS_OK) {
                // XML_Parse also fails when a handler stopped it, so the handler's own error is
                // looked for first; otherwise the message would blame the XML.
                if (m_failure)
                    return *m_failure;
                return Error{
                    QStringLiteral("the part %1 is not well-formed XML: %2")
                        .arg(path, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(m_parser.get())))),
                    {}};
            }
            if (n == 0)
                return Done{};
        }
    }

private:
    // Keeps the first failure. Expat may still deliver a callback after being stopped, such as the
    // end of an empty element, and an error from there must not replace the cause.
    void check(Status status)
    {
        if (!status && !m_failure) {
            m_failure = status.error();
            XML_StopParser(m_parser.get(), XML_FALSE);
        }
    }

    ExpatParser m_parser;
    Handler& m_handler;
    qint64& m_unpacked;
    qint64 m_limit;
    std::optional<Error> m_failure;
};

// One cell's text grows as expat hands it over; a workbook of a few kilobytes can hold a cell
// of gigabytes, which would be held (and copied as it grows) long before the workbook's
// unpacked size reached its own limit.
Status appendCellText(std::string& text, const char* data, std::size_t length, const ImportLimits& limits)
{
    // Tested before appending, so the text does not grow past the limit: with 8 bytes held and a
    // limit of 10, 2 more fit and 3 more fail.
    if (qint64(text.size() + length) > limits.maxCellBytes)
        return limitError(QStringLiteral("a cell holds more than %1, more than can be imported")
                              .arg(QString::fromStdString(describeBytes(limits.maxCellBytes))));
    text.append(data, length);
    return Done{};
}

// The target is already a path inside the zip, resolved when the relationship was read; the type
// is matched later by its ending.
struct Relationship {
    QString type;
    QString target;
};

QString directoryOf(const QString& partPath)
{
    const auto slash = partPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partPath.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". A part at the root, "workbook.xml", gives
// "_rels/workbook.xml.rels", without a leading slash that would not match the names in the zip.
QString relsPathOf(const QString& partPath)
{
    const QString dir = directoryOf(partPath);
    const QString name = partPath.mid(dir.isEmpty() ? 0 : dir.size() + 1);
    return (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

// A leading slash counts from the package root, anything else from the folder of the part that
// owns the relationship. With the base "xl", "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", "/xl/styles.xml" gives "xl/styles.xml" and "../a.xml" gives "a.xml".
QString resolve(const QString& baseDir, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + QLatin1Char('/') + target);
}

struct RelationshipsHandler {
    // Has to be set before parsing, because targets are resolved as they are read.
    QString baseDir;
    QHash<QString, Relationship> found;

    Status start(const char* name, const char** attributes)
    {
        if (!is(name, "Relationship"))
            return Done{};
        const char* mode = attribute(attributes, "TargetMode");
        // An external target lies outside the zip, so there is no part to find for it.
        if (mode && std::strcmp(mode, "External") == 0)
            return Done{};
        const char* id = attribute(attributes, "Id");
        const char* type = attribute(attributes, "Type");
        const char* target = attribute(attributes, "Target");
        // An entry without an id or target cannot be followed and is skipped; a repeated id
        // replaces the earlier entry.
        if (id && target)
            found.insert(QString::fromUtf8(id),
                         {QString::fromUtf8(type ? type : ""), resolve(baseDir, QString::fromUtf8(target))});
        return Done{};
    }
    Status end(const char*) { return Done{}; }
    Status text(const char*, std::size_t) { return Done{}; }
};

// The relationship id of the first <sheet> in workbook order ("r:id", whatever the prefix),
// and whether the workbook counts dates from 1904.
struct WorkbookHandler {
    std::optional<QString> firstSheet;
    bool date1904 = false;

    Status start(const char* name, const char** attributes)
    {
        if (is(name, "workbookPr")) {
            const char* system = attribute(attributes, "date1904");
            date1904 = system && (std::strcmp(system, "1") == 0 || std::strcmp(system, "true") == 0);
            return Done{};
        }
        // Once an id is held, later sheets are passed over, which is what makes it the first
        // sheet.
        if (firstSheet || !is(name, "sheet"))
            return Done{};
        // The colon is required so that a plain "id" is not taken for the relationship: "r:id"
        // matches, while "sheetId" and "id" do not.
        for (int i = 0; attributes[i]; i += 2)
            if (std::strchr(attributes[i], ':') && is(attributes[i], "id"))
                firstSheet = QString::fromUtf8(attributes[i + 1]);
        return Done{};
    }
    Status end(const char*) { return Done{}; }
    Status text(const char*, std::size_t) { return Done{}; }
};

// The number format of each cell format (the <xf> list of <cellXfs>, which cells name by their
// "s" index): the workbook's own codes and the built-in ones by id.
struct StylesHandler {
    QHash<int, std::string> ownFormats;
    // Holds ids rather than codes, looked up once the part is read, so the order of the two lists
    // within it does not matter.
    std::vector<int> formatOfStyle;
    bool inCellFormats = false;

    Status start(const char* name, const char** attributes)
    {
        if (is(name, "numFmt")) {
            const char* id = attribute(attributes, "numFmtId");
            const char* code = attribute(attributes, "formatCode");
            if (id && code)
                ownFormats.insert(std::atoi(id), code);
        } else if (is(name, "cellXfs")) {
            // <xf> also occurs in <cellStyleXfs>, whose entries must not be counted: they would
            // shift the indexes that cells use.
            inCellFormats = true;
        } else if (inCellFormats && is(name, "xf") && formatOfStyle.size() < kMaxColumns * 4) {
            // An entry without an id still takes its place, or the later indexes would shift. The
            // list stops at 65536 entries (16384 times 4); a cell naming a later one is read
            // without a format.
            const char* id = attribute(attributes, "numFmtId");
            formatOfStyle.push_back(id ? std::atoi(id) : 0);
        }
        return Done{};
    }
    Status end(const char* name)
    {
        if (is(name, "cellXfs"))
            inCellFormats = false;
        return Done{};
    }
    Status text(const char*, std::size_t) { return Done{}; }

    // One compiled format per cell format.
    std::vector<NumberFormat> formats() const
    {
        std::vector<NumberFormat> compiled;
        compiled.reserve(formatOfStyle.size());
        // Result i belongs to cell format i, so each id yields an entry. The workbook's own code
        // wins over a built-in one with the same id, and an id known to neither reads as General.
        for (const int id : formatOfStyle) {
            const auto own = ownFormats.find(id);
            compiled.emplace_back(own != ownFormats.end() ? own.value()
                                                          : builtinNumberFormat(id).value_or("General"));
        }
        return compiled;
    }
};

// Collects the texts that cells name by position. One <si> may be split into several <t> runs,
// which are joined: "ab" and "c" give "abc".
struct SharedStringsHandler {
    const ImportLimits& limits;
    std::vector<std::string> strings;
    std::string current;
    int phoneticDepth = 0;
    bool inText = false;

    Status start(const char* name, const char**)
    {
        if (is(name, "si"))
            current.clear();
        else if (is(name, "rPh"))
            ++phoneticDepth; // reading aids for East Asian text are not part of the value
        else if (is(name, "t"))
            inText = phoneticDepth == 0;
        return Done{};
    }
    Status end(const char* name)
    {
        if (is(name, "t")) {
            inText = false;
        } else if (is(name, "rPh")) {
            --phoneticDepth;
        } else if (is(name, "si")) {
            if (qint64(strings.size()) >= limits.maxCells)
                return limitError(
                    QStringLiteral("the workbook has more than %1 texts, more than can be imported at once")
                        .arg(limits.maxCells));
            // An empty text is stored too, since dropping it would shift the index of those after
            // it.
            strings.push_back(std::move(current));
            current = {};
        }
        return Done{};
    }
    Status text(const char* data, std::size_t length)
    {
        if (inText)
            return appendCellText(current, data, length, limits);
        return Done{};
    }
};

// Reads the letters as base 26 with A as 1, then the row number up to the end. "AB12" goes from 1
// to 1 * 26 + 2 = 28 and gives {27, 12}: the column counts from zero, the row stays as written.
// Missing letters, a missing row number or trailing characters give nothing.
std::optional<std::pair<int, int>> parseReference(const char* ref)
{
    int column = 0;
    const char* p = ref;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "b2" reads like
        // "B2".
        column = column * 26 + ((*p & ~0x20) - 'A' + 1);
        // Tested at each letter, so a long run of letters is refused before the int can overflow.
        if (column > kMaxColumns)
            return std::nullopt;
    }
    int row = 0;
    const char* end = p + std::strlen(p);
    const auto [last, ec] = std::from_chars(p, end, row);
    if (p == ref || ec != std::errc() || last != end)
        return std::nullopt;
    return std::pair{column - 1, row};
}

// Builds one row at a time: the start of <c> resets the cell's state, <v> or <t> fills it, the end
// of <c> converts it and the end of <row> hands the cells on. The strings, formats and limits are
// held by reference and must outlive the handler.
struct SheetHandler {
    SheetHandler(const std::vector<std::string>& shared, const std::vector<NumberFormat>& formats,
                 bool date1904, const ImportLimits& limits)
        : sharedStrings(shared), formats(formats), date1904(date1904), limits(limits), rows(limits)
    {
    }

    const std::vector<std::string>& sharedStrings;
    const std::vector<NumberFormat>& formats;
    bool date1904;
    const ImportLimits& limits;
    SheetRows rows;
    SheetRows::Cells cells;
    int column = -1;
    std::string type;
    std::size_t style = 0; // index of the cell's format
    std::string value;
    std::string inlineText;
    bool hasValue = false;
    bool inValue = false;
    bool inInlineText = false;
    int phoneticDepth = 0;

    Status start(const char* name, const char** attributes)
    {
        const char* local = localName(name);
        if (std::strcmp(local, "c") == 0) {
            const char* ref = attribute(attributes, "r");
            if (!ref) {
                // Without a reference the cell follows the one before it: after "C1" (column 2)
                // comes 3, and the first cell of a row moves from -1 to 0.
                ++column;
            } else if (const auto parsed = parseReference(ref)) {
                // The row number of the reference is not used; rows are added in the order the
                // part lists them.
                column = parsed->first;
            } else {
                return Error{QStringLiteral("the cell reference %1 is not valid").arg(QString::fromUtf8(ref)),
                             {}};
            }
            // This catches cells placed by counting, since parseReference already refuses columns
            // beyond the last.
            if (column >= kMaxColumns)
                return Error{QStringLiteral("a cell lies beyond the last column"), {}};
            const char* t = attribute(attributes, "t");
            type = t ? t : "";
            const char* s = attribute(attributes, "s");
            // A cell without "s" uses the first cell format. An index beyond the list is accepted
            // here and means no format in cellValue.
            style = s ? std::size_t(std::strtoul(s, nullptr, 10)) : 0;
            value.clear();
            inlineText.clear();
            hasValue = false;
        } else if (std::strcmp(local, "v") == 0) {
            inValue = true;
            // Set even when <v> stays empty, so a "str" cell with an empty <v> gives an empty text
            // and one without <v> gives no value.
            hasValue = true;
        } else if (std::strcmp(local, "t") == 0) {
            inInlineText = phoneticDepth == 0;
        } else if (std::strcmp(local, "rPh") == 0) {
            ++phoneticDepth;
        } else if (std::strcmp(local, "row") == 0) {
            // Column and cells start afresh here; the cells were moved away at the end of the
            // previous row.
            column = -1;
            cells.clear();
        }
        return Done{};
    }

    Status end(const char* name)
    {
        const char* local = localName(name);
        if (std::strcmp(local, "c") == 0) {
            CellValue cell = cellValue();
            // Cells without a value are left out, so a row can have gaps and each cell carries its
            // column.
            if (!std::holds_alternative<std::monostate>(cell))
                cells.emplace_back(column, std::move(cell));
        } else if (std::strcmp(local, "v") == 0) {
            inValue = false;
        } else if (std::strcmp(local, "t") == 0) {
            inInlineText = false;
        } else if (std::strcmp(local, "rPh") == 0) {
            --phoneticDepth;
        } else if (std::strcmp(local, "row") == 0) {
            // A row that cannot be added, for instance for its size, returns an error that ends
            // the parse.
            return rows.addRow(std::move(cells));
        }
        return Done{};
    }

    Status text(const char* data, std::size_t length)
    {
        if (inValue)
            return appendCellText(value, data, length, limits);
        if (inInlineText)
            return appendCellText(inlineText, data, length, limits);
        return Done{};
    }

    // Converts the finished cell by its "t" type. It may move the inline text out, so it is to be
    // called once per cell.
    CellValue cellValue()
    {
        // Has to come before the test for <v>, because an inline string keeps its text in <t> and
        // has no <v>.
        if (type == "inlineStr")
            return std::move(inlineText);
        if (!hasValue)
            return std::monostate{};
        if (type == "s") {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            // Positions count from zero: with 3 texts, "2" is the last one, while "3" or something
            // that is no number leaves the cell empty.
            if (ec != std::errc() || index >= sharedStrings.size())
                return std::monostate{};
            return sharedStrings[index];
        }
        if (type == "str")
            return value;
        if (type == "b")
            return value == "1" || value == "true";
        if (type == "e")
            return std::monostate{}; // #N/A and friends carry no value
        const NumberFormat* format = style < formats.size() ? &formats[style] : nullptr;
        if (type == "d") {
            // Stands in when the cell names no known format; being static, it is built once.
            static const NumberFormat general("General");
            return (format ? *format : general).dateCell(value);
        }
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole text must be a number: "12.5" passes, while "12 kg" stops at the space and is
        // kept as text below. from_chars ignores the locale, so the decimal sign is always a
        // point.
        if (ec == std::errc() && end == value.data() + value.size()) {
            // A number shows as its format shows it; the typed value goes beside the text.
            if (format && !format->isGeneral())
                return format->cell(number, date1904);
            return number;
        }
        return value;
    }
};

// Holds the open zip and the running unpacked total. The zip has one current file at a time, so
// parts are read one after another. The limits are kept by reference and must outlive the reader.
class XlsxReader {
public:
    XlsxReader(const QString& path, const ImportLimits& limits) : m_zip(path), m_limits(limits) {}

    Result<ImportRecord> read()
    {
        if (!m_zip.open(QuaZip::mdUnzip))
            return Error{QStringLiteral("the file is not a workbook (not a zip container)"), {}};

        RelationshipsHandler rootRels;
        if (auto status = readPart(rootRels, QStringLiteral("_rels/.rels"), false); !status)
            return status.error();
        // The usual place, kept when the root relationships are absent or name no office document.
        QString workbookPath = QStringLiteral("xl/workbook.xml");
        for (const auto& rel : rootRels.found)
            if (rel.type.endsWith(QLatin1String("/officeDocument")))
                workbookPath = rel.target;

        // Targets in this list are relative to the workbook's own folder, not to the package root.
        RelationshipsHandler rels{directoryOf(workbookPath), {}};
        if (auto status = readPart(rels, relsPathOf(workbookPath), false); !status)
            return status.error();
        WorkbookHandler workbook;
        if (auto status = readPart(workbook, workbookPath, true); !status)
            return status.error();
        if (!workbook.firstSheet)
            return Error{QStringLiteral("the workbook has no worksheet"), {}};
        // Without this test the lookup below would give an empty path, and the error would speak
        // of a missing part with no name.
        if (!rels.found.contains(*workbook.firstSheet))
            return Error{QStringLiteral("the first sheet's part is not listed"), {}};

        // A workbook without shared strings leaves this list empty, and cells that refer to it
        // then have no value.
        SharedStringsHandler shared{m_limits, {}, {}};
        for (const auto& rel : rels.found)
            if (rel.type.endsWith(QLatin1String("/sharedStrings")))
                if (auto status = readPart(shared, rel.target, false); !status)
                    return status.error();

        // Without a styles part there are no formats, and numbers come through plain.
        StylesHandler styles;
        for (const auto& rel : rels.found)
            if (rel.type.endsWith(QLatin1String("/styles")))
                if (auto status = readPart(styles, rel.target, false); !status)
                    return status.error();
        // Kept in a local because the sheet handler refers to it for the whole parse.
        const std::vector<NumberFormat> formats = styles.formats();

        SheetHandler sheet(shared.strings, formats, workbook.date1904, m_limits);
        if (auto status = readPart(sheet, rels.found.value(*workbook.firstSheet).target, true); !status)
            return status.error();
        return sheet.rows.take();
    }

private:
    template <typename Handler> Status readPart(Handler& handler, const QString& path, bool required)
    {
        // A fresh reader for each part, because an expat parser handles one document; the unpacked
        // total lives in this class so that it carries over.
        PartReader<Handler> reader(handler, m_unpacked, m_limits.maxUnpackedBytes);
        return reader.read(m_zip, path, required);
    }

    QuaZip m_zip;
    const ImportLimits& m_limits;
    qint64 m_unpacked = 0;
};

} // namespace

Result<ImportRecord> readXlsx(const QString& path, const ImportLimits& limits)
{
    // One reader per file: the unpacked total is not reset between reads.
    XlsxReader reader(path, limits);
    return reader.read();
}

} // namespace tagsmith
