#include "data/xls_reader.h"

#include "data/biff_records.h"
#include "data/compound_file.h"
#include "data/number_formats.h"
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

Error tooManyCells(const ImportLimits& limits, const char* where = "the sheet has")
{
    return limitError(QStringLiteral("%1 more than %2 cells (rows times columns), which is more than can "
                                     "be imported at once")
                          .arg(QLatin1String(where))
                          .arg(limits.maxCells));
}

// FreeXL's cell, or the one read from the records where FreeXL has none or another form.
// `next` walks `own`, which is ordered like the walk of the grid.
CellValue mergedCell(const FreeXL_CellValue* freexl, unsigned int row, unsigned short column,
                     const std::vector<BiffCell>& own, std::size_t& next)
{
    while (next < own.size() &&
           std::pair(own[next].row, own[next].column) < std::pair(std::uint32_t(row), column))
        ++next;
    if (next < own.size() && own[next].row == row && own[next].column == column)
        return own[next].value;
    return freexl ? cellValue(*freexl) : CellValue{};
}

// The number cells of the first sheet as the workbook shows them: each cell format's number
// format read once, the cells walked in the order of the grid.
class ShownNumbers {
public:
    explicit ShownNumbers(BiffNumberFormats formats) : m_formats(std::move(formats))
    {
        m_compiled.resize(m_formats.formatOfXf.size());
    }

    // The cell at (row, column) as it shows, when it is a number with a format other than General.
    std::optional<CellValue> at(unsigned int row, unsigned short column)
    {
        const auto& cells = m_formats.cells;
        while (m_next < cells.size() &&
               std::pair(cells[m_next].row, cells[m_next].column) < std::pair(std::uint32_t(row), column))
            ++m_next;
        if (m_next >= cells.size() || cells[m_next].row != row || cells[m_next].column != column)
            return std::nullopt;
        const BiffNumberCell& cell = cells[m_next];
        if (cell.xf >= m_compiled.size())
            return std::nullopt;
        auto& format = m_compiled[cell.xf];
        if (!format)
            format.emplace(m_formats.formatOfXf[cell.xf]);
        if (format->isGeneral())
            return std::nullopt;
        return format->cell(cell.value, m_formats.date1904);
    }

private:
    BiffNumberFormats m_formats;
    std::vector<std::optional<NumberFormat>> m_compiled;
    std::size_t m_next = 0;
};

// Reads a compound file this program wrote, with the workbook stream in regular sectors.
// `own` holds the cells of the first sheet FreeXL leaves out or reads in another form, `shown`
// the number cells with a format.
Result<ImportRecord> readWithFreeXl(const QString& path, const ImportLimits& limits,
                                    const std::vector<BiffCell>& own, ShownNumbers& shown)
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
    std::size_t next = 0;
    for (unsigned int r = 0; r < rowCount; ++r) {
        SheetRows::Cells cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            const bool read = freexl_get_cell_value(handle.get(), r, c, &cell) == FREEXL_OK;
            CellValue value = mergedCell(read ? &cell : nullptr, r, c, own, next);
            if (auto formatted = shown.at(r, c))
                value = std::move(*formatted);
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
    // libgsf reads both safely. It trusts the lengths of texts and sizes in records too, so a
    // workbook whose text runs past its record, or whose sheets are sized so that FreeXL loses
    // memory, never reaches it. FreeXL skips formula cells and reads booleans as 1 and 0: those
    // are read from the records here.
    const auto read = readWorkbookStream(path, limits.maxFileBytes);
    if (!read)
        return Error{
            QStringLiteral("the file is not a readable legacy workbook (%1)").arg(read.error().message), {}};
    // FreeXL reads a chart inside a sheet as the sheet's own records and gives up at its end.
    const WorkbookStream stream{read->name, withoutEmbeddedParts(read->bytes)};
    if (const auto damage = findBiffDamage(stream.bytes))
        return Error{QStringLiteral("the workbook is damaged (%1)").arg(*damage), {}};
    // FreeXL sets aside every sheet's grid as it opens the file, before a size can be asked.
    if (biffDeclaredCells(stream.bytes) > limits.maxCells)
        return tooManyCells(limits, "the workbook's sheets have");
    QTemporaryDir folder;
    if (!folder.isValid())
        return Error{QStringLiteral("cannot make a temporary folder for reading the workbook"), {}};
    const QString copy = folder.filePath(QStringLiteral("workbook.xls"));
    if (const Status written = writeWorkbookStream(stream, copy); !written)
        return written.error();
    ShownNumbers shown(biffNumberFormats(stream.bytes));
    return readWithFreeXl(copy, limits, biffFormulaAndBooleanCells(stream.bytes), shown);
}

} // namespace tagsmith
