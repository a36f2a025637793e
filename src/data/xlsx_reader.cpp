#include "data/xlsx_reader.h"

#include "data/sheet_rows.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <charconv>
#include <memory>

namespace tagsmith {

namespace {

constexpr int kMaxColumns = 16384; // XFD, the last column a workbook can have

// Hands the bytes of one workbook part to the XML reader while counting what the whole
// workbook has unpacked so far, and fails once that passes the limit: a small zip can
// unpack to gigabytes.
class BoundedPart : public QIODevice {
  public:
    BoundedPart(QIODevice& inner, qint64& unpacked, qint64 limit)
        : m_inner(inner), m_unpacked(unpacked), m_limit(limit)
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 room = m_limit - m_unpacked + 1;
        const qint64 n = m_inner.read(data, std::min(maxSize, std::max<qint64>(room, 1)));
        if (n <= 0)
            return n;
        m_unpacked += n;
        if (m_unpacked > m_limit) {
            m_exceeded = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QIODevice& m_inner;
    qint64& m_unpacked;
    qint64 m_limit;
    bool m_exceeded = false;
};

void appendUtf8(std::string& target, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    target.append(utf8.constData(), std::size_t(utf8.size()));
}

struct Relationship {
    QString type;
    QString target;
};

class XlsxReader {
  public:
    XlsxReader(const QString& path, const ImportLimits& limits) : m_zip(path), m_limits(limits) {}

    Result<ImportRecord> read()
    {
        if (!m_zip.open(QuaZip::mdUnzip))
            return Error{QStringLiteral("the file is not a zip container"), {}};

        QString workbookPath = QStringLiteral("xl/workbook.xml");
        auto rootRels = readRelationships(QStringLiteral("_rels/.rels"), QString());
        if (!rootRels)
            return rootRels.error();
        for (const auto& rel : *rootRels)
            if (rel.type.endsWith(QLatin1String("/officeDocument")))
                workbookPath = rel.target;
        const QString workbookDir = directoryOf(workbookPath);

        auto rels = readRelationships(relsPathOf(workbookPath), workbookDir);
        if (!rels)
            return rels.error();
        auto sheetId = firstSheetRelationship(workbookPath);
        if (!sheetId)
            return sheetId.error();
        if (!rels->contains(*sheetId))
            return Error{QStringLiteral("the first sheet's part is not listed"), {}};
        const QString sheetPath = rels->value(*sheetId).target;

        for (const auto& rel : *rels)
            if (rel.type.endsWith(QLatin1String("/sharedStrings"))) {
                if (auto status = readSharedStrings(rel.target); !status)
                    return status.error();
            }
        return readSheet(sheetPath);
    }

  private:
    static QString directoryOf(const QString& partPath)
    {
        const auto slash = partPath.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : partPath.left(slash);
    }

    static QString relsPathOf(const QString& partPath)
    {
        const QString dir = directoryOf(partPath);
        const QString name = partPath.mid(dir.isEmpty() ? 0 : dir.size() + 1);
        return (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + QStringLiteral("_rels/") + name +
               QStringLiteral(".rels");
    }

    static QString resolve(const QString& baseDir, const QString& target)
    {
        if (target.startsWith(QLatin1Char('/')))
            return QDir::cleanPath(target.mid(1));
        return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + QLatin1Char('/') + target);
    }

    // Runs f over the XML tokens of a part. Workbook parts never carry a document type
    // declaration, so one is refused rather than letting its entities expand.
    template <typename F> Status readPart(const QString& path, bool required, F&& f)
    {
        if (!m_zip.setCurrentFile(path, QuaZip::csInsensitive)) {
            if (required)
                return Error{QStringLiteral("the part %1 is missing").arg(path), {}};
            return Done{};
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            return Error{QStringLiteral("the part %1 cannot be unpacked").arg(path), {}};
        BoundedPart part(file, m_unpacked, m_limits.maxUnpackedBytes);
        QXmlStreamReader xml(&part);
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                return Error{QStringLiteral("the part %1 has a document type declaration").arg(path), {}};
            if (auto status = f(xml, token); !status)
                return status;
        }
        if (part.exceeded())
            return limitError(
                QStringLiteral("the workbook unpacks to more than %1, more than can be imported")
                    .arg(QString::fromStdString(describeBytes(m_limits.maxUnpackedBytes))));
        if (xml.hasError())
            return Error{
                QStringLiteral("the part %1 is not well-formed XML: %2").arg(path, xml.errorString()), {}};
        return Done{};
    }

    Result<QHash<QString, Relationship>> readRelationships(const QString& path, const QString& baseDir)
    {
        QHash<QString, Relationship> result;
        auto status =
            readPart(path, false, [&](QXmlStreamReader& xml, QXmlStreamReader::TokenType token) -> Status {
                if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
                    const auto attributes = xml.attributes();
                    if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                        return Done{};
                    result.insert(attributes.value(QLatin1String("Id")).toString(),
                                  {attributes.value(QLatin1String("Type")).toString(),
                                   resolve(baseDir, attributes.value(QLatin1String("Target")).toString())});
                }
                return Done{};
            });
        if (!status)
            return status.error();
        return result;
    }

    // The relationship id of the first <sheet> in workbook order.
    Result<QString> firstSheetRelationship(const QString& workbookPath)
    {
        std::optional<QString> id;
        auto status = readPart(
            workbookPath, true, [&](QXmlStreamReader& xml, QXmlStreamReader::TokenType token) -> Status {
                if (id || token != QXmlStreamReader::StartElement || xml.name() != QLatin1String("sheet"))
                    return Done{};
                for (const auto& attribute : xml.attributes())
                    if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                        id = attribute.value().toString();
                return Done{};
            });
        if (!status)
            return status.error();
        if (!id)
            return Error{QStringLiteral("the workbook has no worksheet"), {}};
        return *id;
    }

    Status readSharedStrings(const QString& path)
    {
        int phoneticDepth = 0;
        bool inText = false;
        std::string current;
        return readPart(path, false, [&](QXmlStreamReader& xml, QXmlStreamReader::TokenType token) -> Status {
            switch (token) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == QLatin1String("si")) {
                    current.clear();
                } else if (xml.name() == QLatin1String("rPh")) {
                    ++phoneticDepth; // reading aids for East Asian text are not part of the value
                } else if (xml.name() == QLatin1String("t")) {
                    inText = phoneticDepth == 0;
                }
                break;
            case QXmlStreamReader::Characters:
                if (inText)
                    appendUtf8(current, xml.text());
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == QLatin1String("t")) {
                    inText = false;
                } else if (xml.name() == QLatin1String("rPh")) {
                    --phoneticDepth;
                } else if (xml.name() == QLatin1String("si")) {
                    if (qint64(m_sharedStrings.size()) >= m_limits.maxCells)
                        return limitError(
                            QStringLiteral("the workbook has more than %1 texts, more than can be "
                                           "imported at once")
                                .arg(m_limits.maxCells));
                    m_sharedStrings.push_back(std::move(current));
                    current = {};
                }
                break;
            default:
                break;
            }
            return Done{};
        });
    }

    static std::optional<std::pair<int, int>> parseReference(QStringView ref)
    {
        int column = 0;
        qsizetype i = 0;
        for (; i < ref.size() && ref[i].isLetter(); ++i) {
            column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
            if (column > kMaxColumns)
                return std::nullopt;
        }
        bool ok = false;
        const int row = ref.mid(i).toInt(&ok);
        if (i == 0 || !ok)
            return std::nullopt;
        return std::pair{column - 1, row};
    }

    CellValue cellValue(const QString& type, const std::string& value, bool hasValue, std::string& inlineText)
    {
        if (type == QLatin1String("inlineStr"))
            return std::move(inlineText);
        if (!hasValue)
            return std::monostate{};
        if (type == QLatin1String("s")) {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (ec != std::errc() || index >= m_sharedStrings.size())
                return std::monostate{};
            return m_sharedStrings[index];
        }
        if (type == QLatin1String("str"))
            return value;
        if (type == QLatin1String("b"))
            return value == "1" || value == "true";
        if (type == QLatin1String("e"))
            return std::monostate{}; // #N/A and friends carry no value
        if (type == QLatin1String("d")) {
            if (const auto serial = spreadsheetSerial(QString::fromStdString(value)))
                return *serial;
            return value;
        }
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec == std::errc() && end == value.data() + value.size())
            return number;
        return value;
    }

    Result<ImportRecord> readSheet(const QString& path)
    {
        SheetRows rows(m_limits);
        SheetRows::Cells cells;
        int rowNumber = 0;
        int column = -1;
        QString type;
        std::string value;
        std::string inlineText;
        bool hasValue = false;
        bool inValue = false;
        bool inInlineText = false;
        int phoneticDepth = 0;
        auto status =
            readPart(path, true, [&](QXmlStreamReader& xml, QXmlStreamReader::TokenType token) -> Status {
                const auto name = xml.name();
                if (token == QXmlStreamReader::StartElement) {
                    if (name == QLatin1String("row")) {
                        const auto r = xml.attributes().value(QLatin1String("r"));
                        bool ok = false;
                        const int given = r.toInt(&ok);
                        rowNumber = ok ? given : rowNumber + 1;
                        column = -1;
                        cells.clear();
                    } else if (name == QLatin1String("c")) {
                        const auto attributes = xml.attributes();
                        const auto ref = attributes.value(QLatin1String("r"));
                        if (ref.isEmpty()) {
                            ++column;
                        } else if (const auto parsed = parseReference(ref)) {
                            column = parsed->first;
                        } else {
                            return Error{QStringLiteral("the cell reference %1 is not valid").arg(ref), {}};
                        }
                        if (column >= kMaxColumns)
                            return Error{QStringLiteral("a cell lies beyond the last column"), {}};
                        type = attributes.value(QLatin1String("t")).toString();
                        value.clear();
                        inlineText.clear();
                        hasValue = false;
                    } else if (name == QLatin1String("v")) {
                        inValue = true;
                        hasValue = true;
                    } else if (name == QLatin1String("rPh")) {
                        ++phoneticDepth;
                    } else if (name == QLatin1String("t")) {
                        inInlineText = phoneticDepth == 0;
                    }
                } else if (token == QXmlStreamReader::Characters) {
                    if (inValue)
                        appendUtf8(value, xml.text());
                    else if (inInlineText)
                        appendUtf8(inlineText, xml.text());
                } else if (token == QXmlStreamReader::EndElement) {
                    if (name == QLatin1String("v")) {
                        inValue = false;
                    } else if (name == QLatin1String("t")) {
                        inInlineText = false;
                    } else if (name == QLatin1String("rPh")) {
                        --phoneticDepth;
                    } else if (name == QLatin1String("c")) {
                        CellValue cell = cellValue(type, value, hasValue, inlineText);
                        if (!std::holds_alternative<std::monostate>(cell))
                            cells.emplace_back(column, std::move(cell));
                    } else if (name == QLatin1String("row")) {
                        return rows.addRow(std::move(cells));
                    }
                }
                return Done{};
            });
        if (!status)
            return status.error();
        return rows.take();
    }

    QuaZip m_zip;
    const ImportLimits& m_limits;
    qint64 m_unpacked = 0;
    std::vector<std::string> m_sharedStrings;
};

} // namespace

Result<ImportRecord> readXlsx(const QString& path, const ImportLimits& limits)
{
    XlsxReader reader(path, limits);
    return reader.read();
}

} // namespace tagsmith
