/*
 * Picks the import source from a single string and blocks until its rows are read. A lone "-" is
 * tested first, then an http(s) prefix, and whatever remains is taken as a local path. Standard
 * input is collected here in full before it is parsed as CSV; the other sources go to their own
 * importers.
 */
#include "data/batch_import.h"

#include "data/csv_reader.h"
#include "data/file_import.h"
#include "data/finish_import.h"
#include "data/import_messages.h"
#include "data/web_import.h"

#include <QFile>

#include <cstdio>

namespace tagsmith {

namespace {

Result<ProductList> importStandardInput(const ImportSettings& settings)
{
    QFile input;
    // QFile only borrows stdin here and leaves the handle open when it is destroyed.
    if (!input.open(stdin, QIODevice::ReadOnly))
        return importMessage::fileUpload(QStringLiteral("standard input cannot be read"));
    QByteArray bytes;
    const qint64 cap = settings.limits.maxFileBytes;
    while (true) {
        const QByteArray chunk = input.read(qint64(1) << 20);
        if (chunk.isEmpty())
            break;
        // Tested before the chunk is appended, so the buffer never grows past the cap; input of
        // exactly the cap is still accepted.
        if (bytes.size() + chunk.size() > cap)
            return importMessage::fileUpload(
                QStringLiteral("the input is larger than %1, more than can be imported")
                    .arg(QString::fromStdString(describeBytes(cap))));
        bytes += chunk;
    }
    auto record = readCsv(bytes, CsvMode::Lenient, settings.limits);
    if (!record)
        return importMessage::csvParse(record.error().message);
    return finishImport(std::move(record).value());
}

bool isWebAddress(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

Result<ProductList> importRowsForBatch(const QString& pathOrUrl)
{
    return importRowsForBatch(pathOrUrl, ImportSettings{});
}

Result<ProductList> importRowsForBatch(const QString& pathOrUrl, const ImportSettings& settings)
{
    if (pathOrUrl == QLatin1String("-"))
        return importStandardInput(settings);
    if (isWebAddress(pathOrUrl)) {
        // A Google Sheets address is read through its CSV export, as the web-address dialog
        // would hand it to the Google Sheets import.
        if (isGoogleSheetsAddress(pathOrUrl, settings))
            return importFromGoogleSheetBlocking(pathOrUrl, settings);
        // A Google Sheets address passes the web test too, so it has to be picked out before this
        // general download.
        return importFromUrlBlocking(pathOrUrl, settings);
    }
    return importFromFile(pathOrUrl, settings.limits);
}

} // namespace tagsmith
