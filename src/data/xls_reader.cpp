#include "data/xls_reader.h"

#include "data/biff_records.h"
#include "data/compound_file.h"
#include "data/sheet_rows.h"

#include <freexl.h>

#include <QFile>
#include <QTemporaryDir>

namespace tagsmith {

namespace {

// One open FreeXL handle, closed on every path.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

CellValue cellValue(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return std::string(cell.value.text_value ? cell.value.text_value : "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // FreeXL hands dates over as text; the stored value is the day serial number.
        const QString text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
        if (const auto serial = spreadsheetSerial(text))
            return *serial;
        return text.toStdString();
    }
    default:
        return std::monostate{};
    }
}

Error tooManyCells(const ImportLimits& limits)
{
    return limitError(
        QStringLiteral("the sheet has more than %1 cells (rows times columns), which is more than can "
                       "be imported at once")
            .arg(limits.maxCells));
}

// Reads a compound file this program wrote, with the workbook stream in regular sectors.
Result<ImportRecord> readWithFreeXl(const QString& path, const ImportLimits& limits)
{
    const QByteArray localPath = QFile::encodeName(path);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    {
        // Sizes first, from a quick pass that loads no cells: FreeXL allocates the whole
        // declared grid when it loads a sheet.
        XlsHandle info;
        if (freexl_open_info(localPath.constData(), info.out()) != FREEXL_OK)
            return Error{QStringLiteral("the file is not a readable legacy workbook"), {}};
        unsigned int sheets = 0;
        if (freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
            return Error{QStringLiteral("the workbook has no worksheet"), {}};
        unsigned int password = 0;
        if (freexl_get_info(info.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED)
            return Error{QStringLiteral("the workbook is protected by a password"), {}};
        if (freexl_select_active_worksheet(info.get(), 0) == FREEXL_OK &&
            freexl_worksheet_dimensions(info.get(), &rowCount, &columnCount) == FREEXL_OK &&
            qint64(rowCount) * qint64(columnCount) > limits.maxCells)
            return tooManyCells(limits);
    }
    XlsHandle handle;
    if (freexl_open(localPath.constData(), handle.out()) != FREEXL_OK)
        return Error{QStringLiteral("the file is not a readable legacy workbook"), {}};
    if (freexl_select_active_worksheet(handle.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.get(), &rowCount, &columnCount) != FREEXL_OK)
        return Error{QStringLiteral("the first worksheet cannot be read"), {}};
    if (qint64(rowCount) * qint64(columnCount) > limits.maxCells)
        return tooManyCells(limits);

    SheetRows rows(limits);
    // A sheet may declare four billion rows of no columns: nothing to read, so no rows to walk.
    if (columnCount == 0)
        return rows.take();
    for (unsigned int r = 0; r < rowCount; ++r) {
        SheetRows::Cells cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK)
                continue;
            CellValue value = cellValue(cell);
            if (!std::holds_alternative<std::monostate>(value))
                cells.emplace_back(int(c), std::move(value));
        }
        if (auto status = rows.addRow(std::move(cells)); !status)
            return status.error();
    }
    return rows.take();
}

} // namespace

Result<ImportRecord> readXls(const QString& path, const ImportLimits& limits)
{
    // FreeXL only ever reads a container written here: libgsf reads the user's file and the
    // workbook stream is copied into a fresh compound file. FreeXL trusts the container's
    // directory (a damaged entry's name length makes it read far past its buffer) and refuses
    // the mini stream in which spreadsheet libraries other than Excel keep small workbooks;
    // libgsf reads both safely. It trusts the lengths of texts in records too, so a workbook
    // whose text runs past its record never reaches it.
    const auto stream = readWorkbookStream(path, limits.maxFileBytes);
    if (!stream)
        return Error{
            QStringLiteral("the file is not a readable legacy workbook (%1)").arg(stream.error().message),
            {}};
    if (const auto damage = findBiffDamage(stream->bytes))
        return Error{QStringLiteral("the workbook is damaged (%1)").arg(*damage), {}};
    QTemporaryDir folder;
    if (!folder.isValid())
        return Error{QStringLiteral("cannot make a temporary folder for reading the workbook"), {}};
    const QString copy = folder.filePath(QStringLiteral("workbook.xls"));
    if (const Status written = writeWorkbookStream(*stream, copy); !written)
        return written.error();
    return readWithFreeXl(copy, limits);
}

} // namespace tagsmith
