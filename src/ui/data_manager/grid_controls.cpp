/*
 * Lays real check boxes and buttons over the grid and turns their clicks into signals that carry a
 * page row or section. Controls are made on demand, kept in m_rows and m_columns, and reused.
 * Scrolling, column resizing and events of the watched widgets lead to relayout, which moves the
 * overlay, lets placeRows and placeHeader set the controls from the model and the grid's
 * rectangles, then renews the mask and Tab order. A click changes no data here: a tick outlasts
 * the next relayout only if the model or header reports it.
 */
#include "ui/data_manager/grid_controls.h"

#include "ui/common/icons.h"
#include "ui/data_manager/grid_view.h"
#include "ui/data_manager/product_table_model.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>

namespace tagsmith::ui {

namespace {

// Has to agree with the width GridDelegate::sizeHint gives the actions column. The contents need 8
// + 24 + 6 + 24 = 62 pixels, and the stretch takes the other 22.
constexpr int kActionsWidth = 84;

// An invalid colour, the default, leaves the icon in uiIcon's own colour. StrongFocus lets a click
// take the focus as well as Tab, where a QToolButton by default accepts Tab only.
QToolButton* smallButton(QWidget* parent, QStringView icon, const QColor& colour = {})
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(colour.isValid() ? uiIcon(icon, colour) : uiIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Works on its own copy of the pattern, so the stored text keeps its placeholder for the next row:
// "Edit row {n}" with n = 12 gives "Edit row 12". A pattern without the placeholder comes back
// unchanged.
QString filled(QString pattern, const QString& name, const QString& value)
{
    return pattern.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
}

// A square of `side` centred on `target`.
QRect centredOn(const QRect& target, const QSize& size)
{
    // QRect::center() rounds down for even sizes, and the + 1 makes up for it. A 16 pixel target
    // at x = 12 has its centre at 19, so a 16 pixel box lands at 19 - 8 + 1 = 12, exactly over the
    // target.
    return {target.center().x() - size.width() / 2 + 1, target.center().y() - size.height() / 2 + 1,
            size.width(), size.height()};
}

} // namespace

// Becomes a sibling of the grid, not a child, so the view needs a parent widget: without one
// relayout returns at once and nothing is placed.
GridControls::GridControls(GridView* view)
    : QWidget(view->parentWidget()), m_view(view), m_pageCheck(new QCheckBox(this))
{
    setObjectName(QStringLiteral("gridControls"));
    m_pageCheck->setObjectName(QStringLiteral("selectPage"));
    // Connected to clicked, not toggled, because relayout calls setChecked and that must not look
    // like a user's click.
    connect(m_pageCheck, &QCheckBox::clicked, this, &GridControls::pageCheckClicked);
    for (QObject* watched : std::initializer_list<QObject*>{view, view->viewport(), view->gridHeader()})
        watched->installEventFilter(this);
    // A control has no link to its cell, so whatever moves cells without resizing the grid has to
    // call relayout: both scroll bars and the header's section changes.
    const auto later = [this] { relayout(); };
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, later);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    connect(view->gridHeader(), &QHeaderView::sectionResized, this, later);
    connect(view->gridHeader(), &QHeaderView::geometriesChanged, this, later);
}

// Only the page check box gets its texts here, as they hold no placeholder. The row and column
// texts are filled in by the relayout at the end, so a change of language shows at once.
void GridControls::setTexts(Texts texts)
{
    m_texts = std::move(texts);
    m_pageCheck->setAccessibleName(m_texts.selectPage);
    m_pageCheck->setToolTip(m_texts.selectPage);
    relayout();
}

bool GridControls::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        // m_view is a QPointer and turns null when the grid is destroyed, so late events find
        // nothing to place. The event itself is not consumed and still reaches the watched widget.
        if (m_view && (watched == m_view || watched == m_view->viewport() || watched == m_view->gridHeader()))
            relayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Makes controls up to and including pageRow and never removes any; placeRows hides the surplus.
// The returned reference holds only until the next call that grows m_rows, since push_back may
// move the elements.
GridControls::RowControls& GridControls::rowControls(int pageRow)
{
    while (int(m_rows.size()) <= pageRow) {
        const int row = int(m_rows.size());
        RowControls controls;
        controls.check = new QCheckBox(this);
        controls.check->setObjectName(QStringLiteral("selectRow_%1").arg(row));
        controls.menu = smallButton(this, u"ellipsis");
        controls.menu->setObjectName(QStringLiteral("rowMenu_%1").arg(row));
        controls.actions = new QWidget(this);
        // Gives the panel the cell background colour, which is painted only while placeRows has
        // auto-fill switched on.
        controls.actions->setBackgroundRole(QPalette::Base);
        auto* layout = new QHBoxLayout(controls.actions);
        layout->setContentsMargins(8, 0, 0, 0);
        layout->setSpacing(6);
        controls.edit = smallButton(controls.actions, u"pencil");
        controls.edit->setObjectName(QStringLiteral("editRow_%1").arg(row));
        controls.remove = smallButton(controls.actions, u"trash-2", QColor(220, 38, 38));
        controls.remove->setObjectName(QStringLiteral("deleteRow_%1").arg(row));
        layout->addWidget(controls.edit);
        layout->addWidget(controls.remove);
        layout->addStretch(1);
        // The lambdas capture the row's position on the page, not a model key or a pointer into
        // m_rows. The same button therefore serves whichever product stands in that place after
        // paging or sorting.
        connect(controls.check, &QCheckBox::clicked, this, [this, row] { Q_EMIT rowToggled(row); });
        connect(controls.menu, &QToolButton::clicked, this, [this, row] {
            // Looked up at click time because the local struct is gone by then. The point sent is
            // the button's lower left corner in screen coordinates, where a menu can drop down.
            QToolButton* menu = m_rows[std::size_t(row)].menu;
            Q_EMIT rowMenuRequested(row, menu->mapToGlobal(QPoint(0, menu->height())));
        });
        connect(controls.edit, &QToolButton::clicked, this, [this, row] { Q_EMIT editRequested(row); });
        connect(controls.remove, &QToolButton::clicked, this, [this, row] { Q_EMIT deleteRequested(row); });
        m_rows.push_back(controls);
    }
    return m_rows[std::size_t(pageRow)];
}

// Grows like rowControls, with one pair of buttons for each section, including sections without a
// key. placeHeader keeps the pair hidden where the header gives no rectangle.
GridControls::ColumnControls& GridControls::columnControls(int section)
{
    while (int(m_columns.size()) <= section) {
        const int column = int(m_columns.size());
        ColumnControls controls;
        controls.menu = smallButton(this, u"chevron-down");
        controls.menu->setObjectName(QStringLiteral("columnMenu_%1").arg(column));
        controls.images = smallButton(this, u"images");
        controls.images->setObjectName(QStringLiteral("linkImages_%1").arg(column));
        connect(controls.menu, &QToolButton::clicked, this, [this, column] {
            QToolButton* menu = m_columns[std::size_t(column)].menu;
            Q_EMIT columnMenuRequested(column, menu->mapToGlobal(QPoint(0, menu->height())));
        });
        connect(controls.images, &QToolButton::clicked, this, [this, column] {
            QToolButton* images = m_columns[std::size_t(column)].images;
            Q_EMIT linkImagesRequested(column, images->mapToGlobal(QPoint(0, images->height())));
        });
        m_columns.push_back(controls);
    }
    return m_columns[std::size_t(section)];
}

// Reads the text shown in the number column, so the spoken name matches what is on screen and not
// the zero-based pageRow.
QString GridControls::rowNumber(int pageRow) const
{
    return m_view->model()->index(pageRow, 0).data(Qt::DisplayRole).toString();
}

void GridControls::relayout()
{
    // m_placing turns away a call that arrives through a signal or the event filter while a
    // placement is still running.
    if (m_placing || !m_view || !m_view->model() || !parentWidget())
        return;
    m_placing = true;
    QWidget* viewport = m_view->viewport();
    GridHeader* header = m_view->gridHeader();
    // Over the header and the rows, not the scroll bars.
    const QRect area = QRect(header->mapTo(parentWidget(), QPoint(0, 0)), header->size())
                           .united(QRect(viewport->mapTo(parentWidget(), QPoint(0, 0)), viewport->size()));
    // Has to come before placeRows and placeHeader, as both subtract pos() to turn grid
    // coordinates into coordinates of this widget.
    setGeometry(area);
    setVisible(m_view->isVisible());
    // Collects the part of each control that may be seen and clicked, and becomes the mask. Qt
    // takes an empty region as no mask at all, which would let the overlay catch clicks over the
    // whole grid, so a single pixel stands in for it.
    QRegion shown;
    placeRows(shown);
    placeHeader(shown);
    // Clicks outside the controls reach the grid beneath.
    setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
    raise();
    // Runs last because it leaves out controls by the visibility just set.
    orderForTab();
    m_placing = false;
}

void GridControls::placeRows(QRegion& shown)
{
    QWidget* viewport = m_view->viewport();
    const QAbstractItemModel* model = m_view->model();
    const int rows = model->rowCount();
    const int actions = model->columnCount() - 1;
    // Shift from viewport to overlay coordinates. With the viewport at (1, 37) and the overlay at
    // (1, 1) in the parent, it is (0, 36), the height of the header above the rows.
    const QPoint offset = viewport->mapTo(parentWidget(), QPoint(0, 0)) - pos();
    const QRect visible(offset, viewport->size());
    m_pinned = false;
    // Runs past the model's rows to hide leftovers: going from 50 rows to 10 hides the controls of
    // rows 10 to 49.
    for (int row = 0; row < std::max(rows, int(m_rows.size())); ++row) {
        RowControls& controls = rowControls(row);
        const bool present = row < rows;
        for (QWidget* w : std::initializer_list<QWidget*>{controls.check, controls.menu, controls.actions})
            w->setVisible(present);
        if (!present)
            continue;
        const QModelIndex number = model->index(row, 0);
        const QRect cell = m_view->visualRect(number).translated(offset);
        const QString n = rowNumber(row);
        // The model decides the tick. This also overrides the change a check box makes to itself
        // when clicked.
        controls.check->setChecked(number.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        controls.check->setAccessibleName(filled(m_texts.selectRow, QStringLiteral("n"), n));
        controls.check->setToolTip(controls.check->accessibleName());
        controls.check->setGeometry(centredOn(GridDelegate::checkRect(cell), controls.check->sizeHint()));
        controls.menu->setGeometry(GridDelegate::rowMenuRect(cell));
        controls.menu->setAccessibleName(filled(m_texts.rowMenu, QStringLiteral("n"), n));
        controls.menu->setToolTip(m_texts.rowMenuTip);
        // The actions keep to the grid's right edge when their column lies beyond it.
        QRect actionCell = m_view->visualRect(model->index(row, actions)).translated(offset);
        actionCell.setWidth(std::max(actionCell.width(), kActionsWidth));
        // True as soon as the column is partly cut off. In a 600 pixel viewport at x = 0 the last
        // pixel is 599; an 84 pixel cell at 700 ends at 783, so it moves to start at 516.
        const bool pinned = actionCell.right() > visible.right();
        if (pinned)
            actionCell.moveRight(visible.right());
        m_pinned = m_pinned || pinned;
        // Pinned buttons lie over data cells and need a solid ground. In their own column the
        // panel stays see-through, so the row's highlight shows.
        controls.actions->setAutoFillBackground(pinned);
        controls.actions->setGeometry(actionCell.left(), cell.top(), kActionsWidth, cell.height());
        controls.edit->setAccessibleName(filled(m_texts.editRow, QStringLiteral("n"), n));
        controls.edit->setToolTip(m_texts.editTip);
        controls.remove->setAccessibleName(filled(m_texts.deleteRow, QStringLiteral("n"), n));
        controls.remove->setToolTip(m_texts.deleteTip);
        // Clipping to the viewport keeps a half-scrolled row's controls from covering the header,
        // and a row scrolled out of view adds nothing to the mask.
        for (QWidget* w : std::initializer_list<QWidget*>{controls.check, controls.menu, controls.actions})
            shown += w->geometry().intersected(visible);
    }
}

void GridControls::placeHeader(QRegion& shown)
{
    GridHeader* header = m_view->gridHeader();
    const QAbstractItemModel* model = m_view->model();
    const QPoint offset = header->viewport()->mapTo(parentWidget(), QPoint(0, 0)) - pos();
    const QRect visible(offset, header->viewport()->size());
    const bool headerShown = header->isVisible();
    m_pageCheck->setVisible(headerShown);
    if (headerShown) {
        // pageCheckState may be unset, which counts as unticked; so does a partly checked page.
        m_pageCheck->setChecked(header->pageCheckState && header->pageCheckState() == Qt::Checked);
        m_pageCheck->setGeometry(
            centredOn(header->pageCheckRect(0).translated(offset), m_pageCheck->sizeHint()));
        shown += m_pageCheck->geometry().intersected(visible);
    }
    const int sections = model->columnCount();
    for (int section = 0; section < std::max(sections, int(m_columns.size())); ++section) {
        ColumnControls& controls = columnControls(section);
        // An empty rectangle stands for no button here: the section is surplus, the header is
        // hidden, or the column has no such button.
        const QRect menu = section < sections && headerShown ? header->menuButtonRect(section) : QRect();
        const QRect images = section < sections && headerShown ? header->imageButtonRect(section) : QRect();
        controls.menu->setVisible(menu.isValid());
        controls.images->setVisible(images.isValid());
        // Clears the texts of hidden buttons so none keeps the name of a column that used to be
        // there. isHidden looks at the button's own state, not at whether the overlay is on
        // screen.
        for (QToolButton* unused : {controls.menu, controls.images})
            if (unused->isHidden()) {
                unused->setAccessibleName({});
                unused->setToolTip({});
            }
        if (menu.isValid()) {
            const QString column = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            controls.menu->setGeometry(menu.translated(offset));
            controls.menu->setAccessibleName(filled(m_texts.columnMenu, QStringLiteral("column"), column));
            controls.menu->setToolTip(m_texts.columnMenuTip);
            shown += controls.menu->geometry().intersected(visible);
        }
        if (images.isValid()) {
            controls.images->setGeometry(images.translated(offset));
            controls.images->setAccessibleName(m_texts.linkImages);
            controls.images->setToolTip(m_texts.linkImages);
            shown += controls.images->geometry().intersected(visible);
        }
    }
}

// Chains the widgets pair by pair, each after the last one accepted. Asking for visibility
// relative to the parent lets the order be built even while the overlay itself is not on screen.
void GridControls::orderForTab()
{
    // After the grid: the header's controls, then row by row its check box, menu, edit, delete.
    QWidget* previous = m_view;
    const auto next = [&previous](QWidget* w) {
        if (!w->isVisibleTo(w->parentWidget()))
            return;
        setTabOrder(previous, w);
        previous = w;
    };
    next(m_pageCheck);
    for (const ColumnControls& controls : m_columns) {
        // The picture button stands to the left of the menu button, so Tab follows the reading
        // order.
        next(controls.images);
        next(controls.menu);
    }
    for (const RowControls& controls : m_rows) {
        next(controls.check);
        next(controls.menu);
        next(controls.edit);
        next(controls.remove);
    }
}

// Null until a relayout has made controls for that row. After the page shrinks the result can be a
// hidden box, and pageRow must not be negative.
QCheckBox* GridControls::rowCheckBox(int pageRow) const
{
    return pageRow < int(m_rows.size()) ? m_rows[std::size_t(pageRow)].check : nullptr;
}

QToolButton* GridControls::rowMenuButton(int pageRow) const
{
    return pageRow < int(m_rows.size()) ? m_rows[std::size_t(pageRow)].menu : nullptr;
}

QToolButton* GridControls::editButton(int pageRow) const
{
    return pageRow < int(m_rows.size()) ? m_rows[std::size_t(pageRow)].edit : nullptr;
}

QToolButton* GridControls::deleteButton(int pageRow) const
{
    return pageRow < int(m_rows.size()) ? m_rows[std::size_t(pageRow)].remove : nullptr;
}

// Unlike the row getters, this also gives null for a button that exists but is hidden, so a
// non-null result means the column has a menu now.
QToolButton* GridControls::columnMenuButton(int section) const
{
    return section < int(m_columns.size()) && m_columns[std::size_t(section)].menu->isVisibleTo(this)
               ? m_columns[std::size_t(section)].menu
               : nullptr;
}

QToolButton* GridControls::linkImagesButton(int section) const
{
    return section < int(m_columns.size()) && m_columns[std::size_t(section)].images->isVisibleTo(this)
               ? m_columns[std::size_t(section)].images
               : nullptr;
}

} // namespace tagsmith::ui
