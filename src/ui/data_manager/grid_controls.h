#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QToolButton;

namespace tagsmith::ui {

class GridView;

// The grid's controls as real widgets, standing over the places the grid leaves for them: each
// row's check box and menu button in the number column, its edit and delete buttons in the
// actions column, and in the header the page check box and each column's menu and picture-link
// buttons. Real widgets are reached with Tab and named for screen readers (a table shows a
// reader its cells only, so they stand beside the grid, over it, not inside it). The actions
// stay in view at the right edge when the columns are wider than the grid. Clicks anywhere
// else go through to the grid.
class GridControls : public QWidget {
    Q_OBJECT

public:
    explicit GridControls(GridView* view);

    // Texts: accessible names take the row number or the column name in place of {n}/{column}.
    struct Texts {
        QString selectRow;  // "Select row {n}"
        QString rowMenu;    // "Actions for row {n}"
        QString editRow;    // "Edit row {n}"
        QString deleteRow;  // "Delete row {n}"
        QString selectPage; // "Select all rows on this page"
        QString columnMenu; // "Actions for column {column}"
        QString linkImages; // "Batch Link Images"
        QString rowMenuTip; // tooltips
        QString editTip;
        QString deleteTip;
        QString columnMenuTip;
    };
    void setTexts(Texts texts);

    // Puts every control where the grid shows its row or column now.
    void relayout();

    QCheckBox* rowCheckBox(int pageRow) const;
    QToolButton* rowMenuButton(int pageRow) const;
    QToolButton* editButton(int pageRow) const;
    QToolButton* deleteButton(int pageRow) const;
    QCheckBox* pageCheckBox() const { return m_pageCheck; }
    QToolButton* columnMenuButton(int section) const;
    QToolButton* linkImagesButton(int section) const;
    // Whether the actions are pinned to the grid's right edge (the columns are wider than it).
    bool actionsPinned() const { return m_pinned; }

Q_SIGNALS:
    void rowToggled(int pageRow);
    void rowMenuRequested(int pageRow, const QPoint& globalPos);
    void editRequested(int pageRow);
    void deleteRequested(int pageRow);
    void pageCheckClicked();
    void columnMenuRequested(int section, const QPoint& globalPos);
    void linkImagesRequested(int section, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowControls {
        QCheckBox* check = nullptr;
        QToolButton* menu = nullptr;
        QWidget* actions = nullptr;
        QToolButton* edit = nullptr;
        QToolButton* remove = nullptr;
    };
    struct ColumnControls {
        QToolButton* menu = nullptr;
        QToolButton* images = nullptr;
    };

    RowControls& rowControls(int pageRow);
    ColumnControls& columnControls(int section);
    QString rowNumber(int pageRow) const;
    void placeRows(QRegion& shown);
    void placeHeader(QRegion& shown);
    void orderForTab();

    QPointer<GridView> m_view;
    Texts m_texts;
    std::vector<RowControls> m_rows;
    std::vector<ColumnControls> m_columns;
    QCheckBox* m_pageCheck;
    bool m_pinned = false;
    bool m_placing = false;
};

} // namespace tagsmith::ui
