#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace tagsmith::ui {

// The grid's header: "#" after the page check box, the column labels with the bound-field link
// mark, room for the picture-link button of image columns and the column menu button (both
// widgets of GridControls, as is the page check box), and "Actions".
class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    // Where the parts of a section are, in header coordinates.
    QRect pageCheckRect(int section) const;
    QRect menuButtonRect(int section) const;
    QRect imageButtonRect(int section) const;
    QRect linkMarkRect(int section) const;

    std::function<Qt::CheckState()> pageCheckState;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    QRect sectionRect(int section) const;
    bool isDataSection(int section) const;
};

// Draws the cells: the number and the copy badge (the check box and the row menu button are
// widgets over the number cell, the edit and delete buttons over the actions cell), and the
// values framed like inputs with a thumbnail in image columns.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Parts of cells, in cell rectangles.
    static QRect checkRect(const QRect& cell);
    static QRect rowMenuRect(const QRect& cell);
    static QRect numberRect(const QRect& cell, const QString& number, const QFontMetrics& metrics);
    static QRect badgeRect(const QRect& cell, const QString& badge, const QFontMetrics& metrics);
    // The number column's width for the widest row number and copy badge shown.
    static int numberColumnWidth(const QString& widestNumber, const QString& widestBadge,
                                 const QFontMetrics& metrics);
    static constexpr int kNumberColumnWidth = 132;
    static QRect thumbnailRect(const QRect& cell);

    int actionsColumn = -1;
    QString badgeTooltip;
};

// The table of the current page. A click on the free part of the number or actions cell ticks
// the row; a click on a value starts editing it, as in an input.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    GridHeader* gridHeader() const { return m_header; }
    GridDelegate* gridDelegate() const { return m_delegate; }

Q_SIGNALS:
    void rowClicked(int row);
    void rowMenuRequested(int row, int column, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int actionsColumn() const;

    GridHeader* m_header;
    GridDelegate* m_delegate;
    bool m_pressHandled = false;
};

} // namespace tagsmith::ui
