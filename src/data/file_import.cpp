/*
 * Turns a file chosen by the user, or pasted CSV text, into the product list. The file name's
 * ending picks the reader; for workbooks the first bytes then decide between the two formats. Each
 * reader yields an ImportRecord, which finishImport converts into products. On the way, a reader's
 * bare error is wrapped in the importMessage for its kind of input, while file access errors are
 * worded by fileProblem and passed on unchanged.
 */
#include "data/file_import.h"

#include "core/bounded_read.h"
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

// Why a local file cannot be read, as the cause after "An error occurred during file upload".
Error fileProblem(const QString& path, FileReadProblem problem, qint64 maxBytes, const QString& systemMessage)
{
    const QString name = QFileInfo(path).fileName();
    switch (problem) {
    case FileReadProblem::Missing:
        return importMessage::fileUpload(QStringLiteral("'%1' does not exist").arg(name));
    case FileReadProblem::Folder:
        return importMessage::fileUpload(QStringLiteral("'%1' is a folder, not a file").arg(name));
    case FileReadProblem::NotRegularFile:
        return importMessage::fileUpload(
            QStringLiteral("'%1' is a device or a pipe, not a file that can be imported").arg(name));
    case FileReadProblem::TooLarge:
        return importMessage::fileUpload(
            QStringLiteral("the file is larger than %1, more than can be imported")
                .arg(QString::fromStdString(describeBytes(maxBytes))));
    // These leave the switch for the general message below, the one place where systemMessage is
    // used.
    case FileReadProblem::Unreadable:
    case FileReadProblem::None:
        break;
    }
    return importMessage::fileUpload(QStringLiteral("'%1' cannot be read (%2)").arg(name, systemMessage));
}

// Reads CSV and XML files into memory in one go; a failed read comes back already worded for the
// user, so callers return it without wrapping it again.
Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes)
{
    FileRead read = readRegularFile(path, maxBytes);
    if (!read.ok())
        return fileProblem(path, read.problem, maxBytes, read.systemMessage);
    return std::move(read.bytes);
}

// The content decides between the two workbook formats: a zip container is Office Open
// XML, a compound document the legacy format, whatever the name says.
Result<ImportRecord> readWorkbook(const QString& path, const ImportLimits& limits)
{
    // The workbook readers take a path rather than bytes, so the size limit and the file type are
    // checked here. This comes before the open because opening a pipe can block until something
    // writes to it.
    if (const auto problem = regularFileProblem(path, limits.maxFileBytes); problem != FileReadProblem::None)
        return fileProblem(path, problem, limits.maxFileBytes, {});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileProblem(path, FileReadProblem::Unreadable, limits.maxFileBytes, file.errorString());
    const QByteArray magic = file.read(4);
    file.close();
    // The name matters when neither signature matches, which includes files shorter than four
    // bytes: "a.xls" holding plain text goes to readXls, "a.xlsx" with the same content to
    // readXlsx. A zip container named "a.xls" still goes to readXlsx.
    const bool legacy =
        magic == QByteArray("\xD0\xCF\x11\xE0", 4) ||
        (magic != QByteArray("PK\x03\x04", 4) && !path.endsWith(QLatin1String("x"), Qt::CaseInsensitive));
    auto record = legacy ? readXls(path, limits) : readXlsx(path, limits);
    if (!record) {
        qCWarning(lcImport) << "Workbook" << path << "not read:" << record.error().message;
        return importMessage::excel(record.error().message);
    }
    return record;
}

} // namespace

// Looks at the ending alone, in any case: "data.csv.XLSX" is a workbook. Both workbook endings
// need their own test, since a name ending in ".xlsx" does not end in ".xls".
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
    // Decided from the name before the file is touched, so an unsupported name gives this message
    // even when the file does not exist.
    if (kind == ImportFileKind::Unsupported)
        return importMessage::unsupportedFormat();
    if (kind == ImportFileKind::Csv) {
        auto bytes = readWholeFile(path, limits.maxFileBytes);
        if (!bytes)
            return bytes.error();
        // Lenient, so uneven rows are accepted: under the headers "a,b" a row "1" becomes a record
        // with one value.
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
        // The parser's own description reaches the user just for a passed limit, where it says
        // what was too large; other XML failures get the general message.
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
    // The record is moved out of the result, so a large import is not copied here.
    return finishImport(std::move(record).value());
}

Result<ProductList> importPastedCsv(const QString& text, const ImportLimits& limits)
{
    // Blank lines before the header are cut off here, so line numbers in error messages count from
    // the first line with content.
    const QString trimmedText = text.trimmed();
    if (trimmedText.isEmpty())
        return importMessage::pasteEmpty();
    // readCsv works on bytes and detects their encoding, so the text is handed over as UTF-8.
    auto record = readCsv(trimmedText.toUtf8(), CsvMode::Strict, limits);
    if (!record)
        return importMessage::csvParse(record.error().message);
    return finishImport(std::move(record).value());
}

} // namespace tagsmith
