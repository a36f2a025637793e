/*
 * Draws the product grid and its header and turns mouse and keyboard input on rows into signals.
 * GridHeader and GridDelegate work out the rectangles for check boxes, buttons, badges and
 * thumbnails; their paint code leaves room there, and GridControls puts widgets over the same
 * places. Painting, hit tests and overlay thus share one geometry, and a changed offset has to be
 * made in these functions, not at a caller. GridView installs both, handles presses on the number
 * and actions columns itself and leaves the other cells to QTableView for selection and editing.
 */
#include "ui/data_manager/grid_view.h"

#include "ui/common/icons.h"
#include "ui/data_manager/product_table_model.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QToolTip>

namespace tagsmith::ui {

namespace {

constexpr int kIcon = 16;
// Has to equal the fixed 24 by 24 size of the buttons GridControls lays over these rectangles.
constexpr int kButton = 24;
// Used for both the vertical header's fixed row height and the delegate's size hint, so the two
// agree.
constexpr int kRowHeight = 44;

// Centres only vertically; x is taken as given. A 16 pixel square in a 44 pixel row starts 14
// pixels below the row's top.
QRect centeredSquare(int x, const QRect& within, int side)
{
    return {x, within.top() + (within.height() - side) / 2, side, side};
}

// An alpha of 48 out of 255 leaves the cell's background showing through, so text stays readable
// on a highlighted row.
QColor highlightTint(const QPalette& palette)
{
    QColor tint = palette.color(QPalette::Highlight);
    tint.setAlpha(48);
    return tint;
}

} // namespace

// --- GridHeader ---

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumHeight(36);
}

// In viewport coordinates, so the result moves with horizontal scrolling and must be asked for
// again after each scroll.
QRect GridHeader::sectionRect(int section) const
{
    return {sectionViewportPosition(section), 0, sectionSize(section), height()};
}

// A section holds data when the model reports a key for it. Without a model the answer is false,
// which is why the rectangle functions may use model() freely once this has returned true.
bool GridHeader::isDataSection(int section) const
{
    return model() &&
           model()->headerData(section, Qt::Horizontal, ProductTableModel::ColumnKeyRole).isValid();
}

// Uses the same 12 pixel inset as GridDelegate::checkRect, so the page's box lines up with the
// rows' boxes below it. Sections other than 0 get a null rectangle.
QRect GridHeader::pageCheckRect(int section) const
{
    return section == 0 ? centeredSquare(sectionRect(0).left() + 12, sectionRect(0), kIcon) : QRect();
}

QRect GridHeader::menuButtonRect(int section) const
{
    if (!isDataSection(section))
        return {};
    const QRect rect = sectionRect(section);
    // For a section at x = 100 that is 120 wide, right() is 219 and the button starts at 191.
    return centeredSquare(rect.right() - kButton - 4, rect, kButton);
}

QRect GridHeader::imageButtonRect(int section) const
{
    if (!isDataSection(section) ||
        !model()->headerData(section, Qt::Horizontal, ProductTableModel::ImageColumnRole).toBool())
        return {};
    // One button width and a 2 pixel gap to the left: with the menu button at 191, this one starts
    // at 165.
    return menuButtonRect(section).translated(-kButton - 2, 0);
}

QRect GridHeader::linkMarkRect(int section) const
{
    if (!isDataSection(section) ||
        !model()->headerData(section, Qt::Horizontal, ProductTableModel::BoundColumnRole).toBool())
        return {};
    // The mark goes left of whichever button is leftmost. With the menu at 191 and the picture
    // button at 165 it starts at 165 - 20 = 145; without a picture button it starts at 171.
    const QRect left =
        imageButtonRect(section).isValid() ? imageButtonRect(section) : menuButtonRect(section);
    return centeredSquare(left.left() - kIcon - 4, sectionRect(section), kIcon - 2);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // With the text emptied, the style draws only the section's background and frame. The title is
    // drawn further down, in the space the buttons leave.
    option.text.clear();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    painter->save();
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    QRect textRect = rect.adjusted(8, 0, -4, 0);
    // The page check box and the column's buttons are widgets over these places (GridControls).
    if (logicalIndex == 0)
        textRect.setLeft(pageCheckRect(0).right() + 8);
    // Each step overwrites the right edge with one further left, so the order has to stay menu,
    // picture button, link mark. In a section at x = 100, 120 wide, with all three, the edge goes
    // from 189 to 163 to 143.
    if (const QRect menu = menuButtonRect(logicalIndex); menu.isValid())
        textRect.setRight(menu.left() - 2);
    if (const QRect image = imageButtonRect(logicalIndex); image.isValid())
        textRect.setRight(image.left() - 2);
    const QRect link = linkMarkRect(logicalIndex);
    if (link.isValid()) {
        uiIcon(u"link", palette().color(QPalette::Highlight)).paint(painter, link);
        textRect.setRight(link.left() - 2);
    }
    // The text is shortened with the metrics of this bold font; measuring with the normal font
    // would let wide titles run past the rectangle.
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.setHeight(std::max(size.height(), 36));
    // Reserves 3 * 24 + 8 = 80 pixels for the menu button, picture button and link mark, whether
    // or not the column has them all, so a column fitted to its contents keeps its title readable.
    if (isDataSection(logicalIndex))
        size.setWidth(size.width() + 3 * kButton + 8);
    return size;
}

bool GridHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        QString tip;
        // logicalIndexAt gives -1 beyond the last section. The tip then stays empty, and a tip
        // left from another section is hidden.
        if (section >= 0)
            tip = model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// --- GridDelegate ---

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Static and relative to the cell passed in, so paint can use it with viewport coordinates and
// GridControls with its own.
QRect GridDelegate::checkRect(const QRect& cell)
{
    return centeredSquare(cell.left() + 12, cell, kIcon);
}

QRect GridDelegate::rowMenuRect(const QRect& cell)
{
    return centeredSquare(cell.right() - kButton - 4, cell, kButton);
}

// Starts 8 pixels on from the box's last pixel: in a cell at x = 0 the box covers 12 to 27 and the
// number begins at 35.
QRect GridDelegate::numberRect(const QRect& cell, const QString& number, const QFontMetrics& metrics)
{
    return {checkRect(cell).right() + 8, cell.top(), metrics.horizontalAdvance(number), cell.height()};
}

// Sized to its text plus 6 pixels on each side and placed 4 pixels before the menu button. Paint
// and the tooltip test both call it, so the hover area is the drawn badge as long as their font
// metrics agree.
QRect GridDelegate::badgeRect(const QRect& cell, const QString& badge, const QFontMetrics& metrics)
{
    const int width = metrics.horizontalAdvance(badge) + 12;
    const int right = rowMenuRect(cell).left() - 4;
    return {right - width, cell.top() + (cell.height() - 20) / 2, width, 20};
}

// The metrics must come from the font the cells are painted with. For a 20 pixel number and a 30
// pixel badge text the sum is 12 + 16 + 8 + 20 + 8 + 46 + 24 + 4 = 138; with no badge it is 92.
// kNumberColumnWidth is the lower limit.
int GridDelegate::numberColumnWidth(const QString& widestNumber, const QString& widestBadge,
                                    const QFontMetrics& metrics)
{
    // Check box, number, a gap, the badge, the menu button: the badge never covers the number.
    const int badge = widestBadge.isEmpty() ? 0 : metrics.horizontalAdvance(widestBadge) + 12 + 4;
    const int wanted = 12 + kIcon + 8 + metrics.horizontalAdvance(widestNumber) + 8 + badge + kButton + 4;
    return std::max(kNumberColumnWidth, wanted);
}

QRect GridDelegate::thumbnailRect(const QRect& cell)
{
    return centeredSquare(cell.right() - 32 - 4, cell, 32);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The base class's paint is not called, so everything seen in a cell is drawn here. The tint
    // goes first, beneath the text, badge and input box.
    const QPalette& palette = option.palette;
    const QRect cell = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ProductTableModel::HighlightRole).toBool())
        painter->fillRect(cell, highlightTint(palette));
    painter->setPen(palette.color(QPalette::Text));

    if (index.column() == 0) {
        // The check box and the menu button are widgets over their places (GridControls).
        const QRect number = numberRect(cell, index.data(Qt::DisplayRole).toString(), option.fontMetrics);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        const QString badge = index.data(ProductTableModel::LabelNoRole).toString();
        if (!badge.isEmpty()) {
            const QRect rect = badgeRect(cell, badge, option.fontMetrics);
            QColor fill = palette.color(QPalette::Highlight);
            fill.setAlpha(40);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            // A radius of 10 is half the badge's height of 20, which gives it fully round ends.
            painter->drawRoundedRect(rect, 10, 10);
            painter->setPen(palette.color(QPalette::Text));
            painter->drawText(rect, Qt::AlignCenter, badge);
        }
    } else if (index.column() == actionsColumn) {
        // The edit and delete buttons are widgets over this cell (GridControls).
    } else {
        // The same insets as in updateEditorGeometry, so an opened editor covers the painted box
        // exactly. Change both together.
        QRect input = cell.adjusted(4, 5, -4, -5);
        const bool image = index.data(ProductTableModel::ImageColumnRole).toBool();
        if (image)
            input.setRight(thumbnailRect(cell).left() - 4);
        painter->setPen(palette.color(QPalette::Mid));
        painter->setBrush(palette.color(QPalette::Base));
        // The half pixel inset puts the one pixel outline on pixel centres, which keeps it sharp
        // with antialiasing on.
        painter->drawRoundedRect(QRectF(input).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->setPen(palette.color(QPalette::Text));
        const QRect text = input.adjusted(8, 0, -8, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width()));
        if (image) {
            const QRect thumb = thumbnailRect(cell);
            const QPixmap pixmap = index.data(ProductTableModel::ThumbnailRole).value<QPixmap>();
            // The clip path set here and the opacity set for the placeholder icon last until the
            // restore() at the end; without it they would carry over to the next cell painted.
            if (!pixmap.isNull()) {
                QPainterPath clip;
                clip.addRoundedRect(thumb, 4, 4);
                painter->setClipPath(clip);
                painter->drawPixmap(thumb, pixmap);
            } else {
                painter->setOpacity(0.35);
                uiIcon(u"image").paint(painter, thumb.adjusted(6, 6, -6, -6));
            }
        }
    }
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // This is the smallest width for the number column; longer numbers or badges need the result
    // of numberColumnWidth set on the column.
    if (index.column() == 0)
        return {kNumberColumnWidth, kRowHeight};
    // The 84 has to match kActionsWidth in GridControls, and the delegate's actionsColumn has to
    // name the same column as GridView::actionsColumn().
    if (index.column() == actionsColumn)
        return {84, kRowHeight};
    const int width = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 32;
    // Long texts are cut short, not given endless room: a 60 pixel text asks for 92 and gets 120,
    // a 200 pixel one gets 232, and a 400 pixel one stops at 280.
    return {std::clamp(width, 120, 280), kRowHeight};
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    // Named after the column's header, so a screen reader can tell which field is being edited.
    if (editor)
        editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QRect input = option.rect.adjusted(4, 5, -4, -5);
    // Stops short of the thumbnail, so the picture stays in view while its cell is edited.
    if (index.data(ProductTableModel::ImageColumnRole).toBool())
        input.setRight(thumbnailRect(option.rect).left() - 4);
    editor->setGeometry(input);
}

// --- GridView ---

GridView::GridView(QWidget* parent)
    : QTableView(parent), m_header(new GridHeader(this)), m_delegate(new GridDelegate(this))
{
    setHorizontalHeader(m_header);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens the editor as soon as a cell becomes current, so a single click or a
    // move by Tab is enough to start typing.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(true);
    // The last section is the actions column; stretching it would widen it beyond its two buttons.
    m_header->setStretchLastSection(false);
}

// Always the last column. Without a model the result is -1, which is also the column of an invalid
// index, so callers check the index first.
int GridView::actionsColumn() const
{
    return model() ? model()->columnCount() - 1 : -1;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    // Cleared on every press, so a press whose release never arrived cannot swallow a later one.
    m_pressHandled = false;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Other buttons, empty space and data cells take the normal path. A handled press never
    // reaches QTableView, so it neither moves the current cell nor opens an editor.
    if (event->button() != Qt::LeftButton || !index.isValid() ||
        (index.column() != 0 && index.column() != actionsColumn())) {
        QTableView::mousePressEvent(event);
        return;
    }
    // The free part of the number and actions cells ticks the row (their buttons are widgets).
    m_pressHandled = true;
    if (state() == QAbstractItemView::EditingState)
        setFocus(Qt::MouseFocusReason); // the open input commits its draft first
    Q_EMIT rowClicked(index.row());
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    // Swallows the release that belongs to a handled press, as QTableView never saw that press
    // begin.
    if (m_pressHandled) {
        m_pressHandled = false;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // Gives Space on a number or actions cell the same effect as a click there. During editing the
    // key goes to the base class as usual.
    if (current.isValid() && (current.column() == 0 || current.column() == actionsColumn()) &&
        event->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState) {
        Q_EMIT rowClicked(current.row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no useful pointer position, so it takes the current cell
    // and opens at that cell's lower left corner. With no cell to act on, no signal is sent.
    QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid())
        return;
    const QPoint pos = event->reason() == QContextMenuEvent::Mouse
                           ? event->globalPos()
                           : viewport()->mapToGlobal(visualRect(index).bottomLeft());
    Q_EMIT rowMenuRequested(index.row(), index.column(), pos);
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QRect cell = visualRect(index);
        QString tip;
        if (index.isValid() && index.column() == 0) {
            const QString badge = index.data(ProductTableModel::LabelNoRole).toString();
            // Tests the badge's own rectangle, so the tip appears over the badge and not over the
            // rest of the number cell.
            if (!badge.isEmpty() && GridDelegate::badgeRect(cell, badge, fontMetrics()).contains(help->pos()))
                tip = m_delegate->badgeTooltip;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Ends each tooltip event here, even without a tip, so the base class does not go on to
        // show one of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace tagsmith::ui
