/*
 * Presents the document's products as a table and cuts it into pages for the view.
 * ProductTableModel reads its values straight from the document and the grid state, and keeps only
 * the columns, header texts, thumbnails and the row count it last announced. An edit leaves as the
 * cellCommitted() signal and is not written here. After the product list changes, rowsReplaced()
 * must be called, and after ticks or the selection change, marksChanged(), or the view keeps
 * showing the old state. PageProxyModel maps each page row to a source row through m_rows and
 * passes columns through unchanged.
 */
#include "ui/data_manager/product_table_model.h"

#include "data/image_linking.h"
#include "editor/editor_document.h"

#include <QImage>

#include <algorithm>

namespace tagsmith::ui {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

// thumbnail() makes its pixmaps at twice this side, 64 by 64 pixels.
constexpr int kThumbnailSize = 32;

} // namespace

// Keeps references to the document and the grid state, so both must outlive the model.
ProductTableModel::ProductTableModel(const EditorDocument& document, const DataManagerState& grid,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_grid(grid),
      m_rowCount(int(document.state().products().size()))
{
}

// Returns the announced count and not the document's current one, since a view must not see the
// count change outside a reset. Cells have no children, hence 0 for a valid parent.
int ProductTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

// The two extra columns are the number column in front and the actions column at the end. With 3
// keys there are 5 columns: 0 is the number, 1 to 3 hold values and 4 is actions.
int ProductTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.keys.size()) + 2;
}

// Checks both the live list and the announced count, which can differ until rowsReplaced() runs.
// If 10 products became 8, row 9 gives null; if they became 12, so does row 11. The pointer leads
// into the document's list, so don't keep it across a change of the products.
const ProductRow* ProductTableModel::rowAt(int row) const
{
    const auto& rows = m_document.state().products();
    return row >= 0 && std::size_t(row) < rows.size() && row < m_rowCount ? &rows[std::size_t(row)] : nullptr;
}

std::string ProductTableModel::rowId(int row) const
{
    const ProductRow* product = rowAt(row);
    return product ? product->id() : std::string();
}

// Column 1 is keys[0]. The number and actions columns have no key, and neither has the column -1
// of an invalid index.
std::optional<std::string> ProductTableModel::columnKey(int column) const
{
    if (column < 1 || std::size_t(column) > m_columns.keys.size())
        return std::nullopt;
    return m_columns.keys[std::size_t(column - 1)];
}

QPixmap ProductTableModel::thumbnail(const ProductRow& row) const
{
    const std::optional<Json> file = row.get("_imageFile");
    if (!file || !file->is_object())
        return {};
    // The handle is the cache key, so a new picture is decoded only when it comes with another
    // handle.
    const QString handle = QString::fromStdString(textOr(*file, "handle"));
    if (QPixmap* cached = m_thumbnails.object(handle))
        return *cached;
    QPixmap square;
    if (const auto image = attachedImageOf(row)) {
        QImage picture = QImage::fromData(image->bytes);
        if (!picture.isNull()) {
            // Cropped to fill the square, as a photo tile.
            picture = picture.scaled(kThumbnailSize * 2, kThumbnailSize * 2, Qt::KeepAspectRatioByExpanding,
                                     Qt::SmoothTransformation);
            // A picture of 400 by 200 was scaled to 128 by 64, so side is 64 and the copy starts
            // at x = 32, y = 0, which keeps the middle.
            const int side = std::min(picture.width(), picture.height());
            square = QPixmap::fromImage(
                picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side));
        }
    }
    // An empty pixmap is stored too, so a picture that can't be read isn't decoded at every
    // repaint. The cache owns the new pixmap and may drop it at once, so the local one is
    // returned.
    m_thumbnails.insert(handle, new QPixmap(square));
    return square;
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const
{
    const ProductRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    // These roles belong to the whole row and are answered for every column, before the column is
    // looked at.
    switch (role) {
    case RowIdRole:
        return QString::fromStdString(row->id());
    case HighlightRole: {
        const std::string id = row->id();
        return m_grid.ticked.count(id) > 0 || m_document.state().ui().selectedProductId == id;
    }
    default:
        break;
    }
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            // Counts in the whole list: source row 25 shows 26, even as the first row of a page.
            return index.row() + 1;
        case Qt::CheckStateRole:
            return m_grid.ticked.count(row->id()) ? Qt::Checked : Qt::Unchecked;
        case LabelNoRole:
            return QString::fromStdString(row->value("_label_no").value_or(std::string()));
        default:
            return {};
        }
    }
    // The actions column ends here, having no key.
    const auto key = columnKey(index.column());
    if (!key)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(row->value(*key).value_or(std::string()));
    case ColumnKeyRole:
        return QString::fromStdString(*key);
    case ImageColumnRole:
        return contains(m_columns.imageKeys, *key);
    case ThumbnailRole:
        return contains(m_columns.imageKeys, *key) ? thumbnail(*row) : QPixmap();
    default:
        return {};
    }
}

// Only passes the edit on, by product id and key. True means that the edit was handed over; the
// cell shows a new value once the document has it. An invalid index fails through its missing key.
bool ProductTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto key = columnKey(index.column());
    if (role != Qt::EditRole || !key || !rowAt(index.row()))
        return false;
    Q_EMIT cellCommitted(QString::fromStdString(rowId(index.row())), QString::fromStdString(*key),
                         value.toString());
    return true;
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("#")) : QVariant();
    if (section == actionsColumn())
        return role == Qt::DisplayRole ? QVariant(m_actionsHeader) : QVariant();
    const auto key = columnKey(section);
    if (!key)
        return {};
    const bool bound = contains(m_columns.boundKeys, *key);
    switch (role) {
    case Qt::DisplayRole:
        // The labels run parallel to the keys, so setColumns() needs a label for each key.
        return m_columns.labels[std::size_t(section - 1)];
    case Qt::ToolTipRole:
        return bound ? QVariant(m_boundTooltip) : QVariant();
    case ColumnKeyRole:
        return QString::fromStdString(*key);
    case ImageColumnRole:
        return contains(m_columns.imageKeys, *key);
    case BoundColumnRole:
        return bound;
    default:
        return {};
    }
}

// The actions column is neither checkable nor editable. setData() takes EditRole alone, so ticks
// are not changed through the model.
Qt::ItemFlags ProductTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    else if (columnKey(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Takes over the current row count as well, so no rowsReplaced() is needed after it.
void ProductTableModel::setColumns(GridColumns columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_rowCount = int(m_document.state().products().size());
    endResetModel();
}

// A new count needs a reset, which drops the view's selection and open editors. With the same
// count only the contents are announced, so a selection stays on its row position, whichever
// product is there now.
void ProductTableModel::rowsReplaced()
{
    const int count = int(m_document.state().products().size());
    if (count != m_rowCount) {
        beginResetModel();
        m_rowCount = count;
        endResetModel();
        return;
    }
    // An empty table has no valid index to announce.
    if (count > 0)
        Q_EMIT dataChanged(index(0, 0), index(count - 1, columnCount() - 1));
}

// Naming the roles tells listeners that the values themselves are unchanged.
void ProductTableModel::marksChanged()
{
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1),
                           {Qt::CheckStateRole, HighlightRole});
}

void ProductTableModel::setHeaderTexts(QString actions, QString boundTooltip)
{
    m_actionsHeader = std::move(actions);
    m_boundTooltip = std::move(boundTooltip);
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// --- PageProxyModel ---

PageProxyModel::PageProxyModel(QObject* parent) : QAbstractProxyModel(parent) {}

// Forwards resets and data changes only, so a source must announce added, removed or moved rows by
// a reset, as ProductTableModel does. The old source is disconnected first, or its signals would
// still arrive here.
void PageProxyModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &PageProxyModel::beginResetModel);
    connect(source, &QAbstractItemModel::modelReset, this, &PageProxyModel::endResetModel);
    connect(source, &QAbstractItemModel::dataChanged, this, &PageProxyModel::sourceDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &PageProxyModel::headerDataChanged);
    endResetModel();
}

// An unchanged list returns early, because a reset would drop the selection and any open editor.
void PageProxyModel::setRows(std::vector<int> sourceRows)
{
    if (sourceRows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(sourceRows);
    endResetModel();
}

int PageProxyModel::sourceRow(int pageRow) const
{
    return pageRow >= 0 && pageRow < rowCount() ? m_rows[std::size_t(pageRow)] : -1;
}

// A row outside the page becomes -1, for which a table model returns an invalid index.
QModelIndex PageProxyModel::mapToSource(const QModelIndex& proxy) const
{
    if (!proxy.isValid() || !sourceModel())
        return {};
    return sourceModel()->index(sourceRow(proxy.row()), proxy.column());
}

// Searches m_rows from the start; a source row that isn't on the page gives an invalid index.
QModelIndex PageProxyModel::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid())
        return {};
    const auto it = std::find(m_rows.begin(), m_rows.end(), source.row());
    if (it == m_rows.end() || int(it - m_rows.begin()) >= rowCount())
        return {};
    return index(int(it - m_rows.begin()), source.column());
}

QModelIndex PageProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex PageProxyModel::parent(const QModelIndex&) const
{
    return {};
}

int PageProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    // Rows the source no longer has (the list just got shorter) are not shown.
    const int available = sourceModel()->rowCount();
    // With m_rows {20, 21, 22} and 21 source rows left, only row 20 counts and the page has one
    // row. m_rows itself stays until setRows().
    return int(std::count_if(m_rows.begin(), m_rows.end(), [available](int row) { return row < available; }));
}

int PageProxyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant PageProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel() || orientation != Qt::Horizontal)
        return {};
    return sourceModel()->headerData(section, orientation, role);
}

// Translates a range of source rows into the page rows that show them. With m_rows {4, 9, 12} and
// a change of rows 5 to 12, first is 1 and last is 2. Page rows between first and last are
// announced even if their source row lies outside the range, which costs only a repaint.
void PageProxyModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    int first = -1, last = -1;
    for (int row = 0; row < rowCount(); ++row) {
        const int source = m_rows[std::size_t(row)];
        if (source < topLeft.row() || source > bottomRight.row())
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    // None of the changed rows is on this page.
    if (first < 0)
        return;
    Q_EMIT dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

} // namespace tagsmith::ui
