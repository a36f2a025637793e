#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace tagsmith::ui {

// The grid's header: the page check box with "#", the column labels with the bound-field link
// mark, the picture-link button of image columns and the column menu button, and "Actions".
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
    QString linkImagesTooltip;
    QString columnMenuTooltip;
    QString pageCheckTooltip;

Q_SIGNALS:
    void pageCheckClicked();
    void columnMenuRequested(int section, const QPoint& globalPos);
    void linkImagesRequested(int section, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QRect sectionRect(int section) const;
    bool isDataSection(int section) const;
};

// Draws the cells: the number cell (check box, number, copy badge, row menu button), the values
// framed like inputs with a thumbnail in image columns, and the edit and delete buttons.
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
    static QRect badgeRect(const QRect& cell, const QString& badge, const QFontMetrics& metrics);
    static QRect editButtonRect(const QRect& cell);
    static QRect deleteButtonRect(const QRect& cell);
    static QRect thumbnailRect(const QRect& cell);

    int actionsColumn = -1;
    QString badgeTooltip;
    QString rowMenuTooltip;
    QString editTooltip;
    QString deleteTooltip;
};

// The table of the current page. A click on the number cell (outside its menu button) or on the
// free part of a row ticks the row; a click on a value starts editing it, as in an input.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    GridHeader* gridHeader() const { return m_header; }
    GridDelegate* gridDelegate() const { return m_delegate; }
    // Rectangles of a page row's parts in viewport coordinates (tests click them).
    QRect checkBoxRect(int row) const;
    QRect rowMenuButtonRect(int row) const;
    QRect editButtonRect(int row) const;
    QRect deleteButtonRect(int row) const;

Q_SIGNALS:
    void rowClicked(int row);
    void rowMenuRequested(int row, int column, const QPoint& globalPos);
    void editRequested(int row);
    void deleteRequested(int row);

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
