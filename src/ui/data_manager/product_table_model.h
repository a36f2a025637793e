#pragma once

#include "core/document_model.h"
#include "data/data_manager_state.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

namespace tagsmith {
class EditorDocument;
}

namespace tagsmith::ui {

// The grid's columns: the row-number column (check box, number, copy badge), one column per
// grid column, and the actions column.
struct GridColumns {
    std::vector<std::string> keys;
    std::vector<std::string> imageKeys;
    std::vector<std::string> boundKeys;
    std::vector<QString> labels; // header texts, one per key
};

// The editor's whole row list as a table. It reads the rows of the document on every call, so
// it never holds a copy; this is the one place of the grid that reads values out of a row.
// Typed text is not written here: setData hands it to `cellCommitted` for the data manager to
// apply through the editor.
class ProductTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        LabelNoRole,   // the copy badge ("2/5"), empty without one
        HighlightRole, // ticked or the editor's selected row
        ColumnKeyRole,
        ImageColumnRole,
        BoundColumnRole,
        ThumbnailRole, // QPixmap of the attached picture, null without one
    };

    ProductTableModel(const EditorDocument& document, const DataManagerState& grid,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setColumns(GridColumns columns);
    const GridColumns& columns() const { return m_columns; }
    // The grid column of a model column; none for the number and actions columns.
    std::optional<std::string> columnKey(int column) const;
    int actionsColumn() const { return int(m_columns.keys.size()) + 1; }
    std::string rowId(int row) const;

    // The document's rows changed: the same shape only refreshes the cells, another one resets.
    void rowsReplaced();
    // Ticks or the selected row changed.
    void marksChanged();

    void setHeaderTexts(QString actions, QString boundTooltip);

Q_SIGNALS:
    void cellCommitted(const QString& rowId, const QString& column, const QString& text);

private:
    const ProductRow* rowAt(int row) const;
    QPixmap thumbnail(const ProductRow& row) const;

    const EditorDocument& m_document;
    const DataManagerState& m_grid;
    GridColumns m_columns;
    int m_rowCount = 0;
    QString m_actionsHeader;
    QString m_boundTooltip;
    mutable QCache<QString, QPixmap> m_thumbnails{200};
};

// Shows one page of rows of the table: the given source rows, in their order (a page of the
// whole list, or of the rows a search found).
class PageProxyModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit PageProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    void setRows(std::vector<int> sourceRows);
    // The source row of a page row; -1 past the page.
    int sourceRow(int pageRow) const;
    const std::vector<int>& rows() const { return m_rows; }

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    std::vector<int> m_rows;
};

} // namespace tagsmith::ui
