#include "data/file_import.h"

#include "data/csv_reader.h"
#include "data/finish_import.h"
#include "data/import_messages.h"
#include "data/xls_reader.h"
#include "data/xlsx_reader.h"
#include "data/xml_records.h"

#include <QFile>
#include <QFileInfo>

namespace tagsmith {

namespace {

Error tooLarge(qint64 maxBytes)
{
    return importMessage::fileUpload(QStringLiteral("the file is larger than %1, more than can be imported")
                                         .arg(QString::fromStdString(describeBytes(maxBytes))));
}

Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return importMessage::fileUpload();
    if (file.size() > maxBytes)
        return importMessage::fileUpload(
            QStringLiteral("the file is larger than %1, more than can be imported")
                .arg(QString::fromStdString(describeBytes(maxBytes))));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return importMessage::fileUpload();
    return bytes;
}

// The content decides between the two workbook formats: a zip container is Office Open
// XML, a compound document the legacy format, whatever the name says.
Result<ImportRecord> readWorkbook(const QString& path, const ImportLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return importMessage::fileUpload();
    if (file.size() > limits.maxFileBytes)
        return tooLarge(limits.maxFileBytes);
    const QByteArray magic = file.read(4);
    file.close();
    const bool legacy =
        magic == QByteArray("\xD0\xCF\x11\xE0", 4) ||
        (magic != QByteArray("PK\x03\x04", 4) && !path.endsWith(QLatin1String("x"), Qt::CaseInsensitive));
    auto record = legacy ? readXls(path, limits) : readXlsx(path, limits);
    if (!record) {
        qCWarning(lcImport) << "Workbook" << path << "not read:" << record.error().message;
        return isLimitError(record.error()) ? importMessage::excel(record.error().message)
                                            : importMessage::excel();
    }
    return record;
}

} // namespace

ImportFileKind importFileKind(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return ImportFileKind::Csv;
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return ImportFileKind::Workbook;
    if (fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return ImportFileKind::Xml;
    return ImportFileKind::Unsupported;
}

Result<ImportRecord> readImportFile(const QString& path, const ImportLimits& limits)
{
    const ImportFileKind kind = importFileKind(QFileInfo(path).fileName());
    if (kind == ImportFileKind::Unsupported)
        return importMessage::unsupportedFormat();
    if (kind == ImportFileKind::Csv) {
        auto bytes = readWholeFile(path, limits.maxFileBytes);
        if (!bytes)
            return bytes.error();
        auto record = readCsv(*bytes, CsvMode::Lenient, limits);
        if (!record)
            return importMessage::csvParse(record.error().message);
        return record;
    }
    if (kind == ImportFileKind::Xml) {
        auto bytes = readWholeFile(path, limits.maxFileBytes);
        if (!bytes)
            return bytes.error();
        auto record = parseXmlRecords(*bytes, limits);
        if (!record)
            return isLimitError(record.error()) ? importMessage::xml(record.error().message)
                                                : importMessage::xml();
        return record;
    }
    return readWorkbook(path, limits);
}

Result<ProductList> importFromFile(const QString& path, const ImportLimits& limits)
{
    auto record = readImportFile(path, limits);
    if (!record) {
        qCWarning(lcImport) << "Import of" << path << "failed:" << record.error().message;
        return record.error();
    }
    return finishImport(std::move(record).value());
}

Result<ProductList> importPastedCsv(const QString& text, const ImportLimits& limits)
{
    const QString trimmedText = text.trimmed();
    if (trimmedText.isEmpty())
        return importMessage::pasteEmpty();
    auto record = readCsv(trimmedText.toUtf8(), CsvMode::Strict, limits);
    if (!record)
        return importMessage::csvParse(record.error().message);
    return finishImport(std::move(record).value());
}

} // namespace tagsmith
