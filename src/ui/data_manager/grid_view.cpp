/*
 * Draws the row grid by hand and turns presses, keys and tooltips on its painted buttons into
 * signals. The checkbox, menu, badge, edit and delete spots are not child widgets: small rect
 * functions compute them from the cell or section, and painting and hit testing share them, so a
 * button is clickable where it is drawn. GridHeader does this for column titles, GridDelegate
 * paints cells and places the editor, and GridView owns both and handles cell presses. Cell
 * contents and column traits come from the model through ProductTableModel roles.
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
constexpr int kButton = 24;
constexpr int kRowHeight = 44;

// Takes x as given and centres vertically only: a 24 pixel button in a 44 pixel row starts (44 -
// 24) / 2 = 10 pixels below the row's top.
QRect centeredSquare(int x, const QRect& within, int side)
{
    return {x, within.top() + (within.height() - side) / 2, side, side};
}

void paintCheck(QPainter* painter, const QRect& rect, Qt::CheckState state, const QWidget* widget)
{
    QStyleOptionButton option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | (state == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, widget);
}

// Alpha 48 of 255 is about 19 percent, so the palette's highlight colour marks a row while its
// text stays readable.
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

// In viewport coordinates, so it moves with horizontal scrolling and can be compared directly with
// mouse positions.
QRect GridHeader::sectionRect(int section) const
{
    return {sectionViewportPosition(section), 0, sectionSize(section), height()};
}

// A section is a data column when the model has a key for it. Without a model this is false, which
// makes the menu, image and link rects empty as well.
bool GridHeader::isDataSection(int section) const
{
    return model() &&
           model()->headerData(section, Qt::Horizontal, ProductTableModel::ColumnKeyRole).isValid();
}

// Other sections get a null rect, which contains no point, so callers can hit test without
// checking the section first.
QRect GridHeader::pageCheckRect(int section) const
{
    return section == 0 ? centeredSquare(sectionRect(0).left() + 12, sectionRect(0), kIcon) : QRect();
}

// The buttons are laid out from the right edge inwards. In a 200 pixel section starting at 0,
// right() is 199, so the menu button covers x 171 to 194.
QRect GridHeader::menuButtonRect(int section) const
{
    if (!isDataSection(section))
        return {};
    const QRect rect = sectionRect(section);
    return centeredSquare(rect.right() - kButton - 4, rect, kButton);
}

QRect GridHeader::imageButtonRect(int section) const
{
    if (!isDataSection(section) ||
        !model()->headerData(section, Qt::Horizontal, ProductTableModel::ImageColumnRole).toBool())
        return {};
    // One button width plus a 2 pixel gap left of the menu button: in the 200 pixel example it
    // covers x 145 to 168.
    return menuButtonRect(section).translated(-kButton - 2, 0);
}

QRect GridHeader::linkMarkRect(int section) const
{
    if (!isDataSection(section) ||
        !model()->headerData(section, Qt::Horizontal, ProductTableModel::BoundColumnRole).toBool())
        return {};
    // The mark sits beside the leftmost button present. In the 200 pixel example it starts at 145
    // - 16 - 4 = 125 next to an image button, or at 171 - 20 = 151 when there is just the menu
    // button.
    const QRect left =
        imageButtonRect(section).isValid() ? imageButtonRect(section) : menuButtonRect(section);
    return centeredSquare(left.left() - kIcon - 4, sectionRect(section), kIcon - 2);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style draws the section without its title; the title is drawn last, once the icons have
    // settled how much room is left. The save and restore pair keeps painter changes made by the
    // style out of the drawing that follows.
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text.clear();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    painter->save();
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    QRect textRect = rect.adjusted(8, 0, -4, 0);
    if (logicalIndex == 0) {
        const QRect check = pageCheckRect(0);
        // pageCheckState is a callback that may be unset; the box is then drawn unticked.
        paintCheck(painter, check, pageCheckState ? pageCheckState() : Qt::Unchecked, this);
        textRect.setLeft(check.right() + 8);
    }
    // Each icon present pulls the right end of the title further left, so the order must stay
    // menu, image, link. With all of them in the 200 pixel example the end goes from 195 to 169,
    // 143 and finally 123; in another order a later step could widen the title over an icon.
    const QRect menu = menuButtonRect(logicalIndex);
    if (menu.isValid()) {
        uiIcon(u"chevron-down").paint(painter, menu.adjusted(4, 4, -4, -4));
        textRect.setRight(menu.left() - 2);
    }
    const QRect image = imageButtonRect(logicalIndex);
    if (image.isValid()) {
        uiIcon(u"images").paint(painter, image.adjusted(4, 4, -4, -4));
        textRect.setRight(image.left() - 2);
    }
    const QRect link = linkMarkRect(logicalIndex);
    if (link.isValid()) {
        uiIcon(u"link", palette().color(QPalette::Highlight)).paint(painter, link);
        textRect.setRight(link.left() - 2);
    }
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
    // Adds 3 * 24 + 8 = 80 pixels for the menu button, image button and link mark. The room is
    // reserved even where a column lacks some of them, so the width does not depend on the
    // column's traits.
    if (isDataSection(logicalIndex))
        size.setWidth(size.width() + 3 * kButton + 8);
    return size;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int section = logicalIndexAt(pos);
    if (event->button() == Qt::LeftButton && section >= 0) {
        // The clickable area is 4 pixels larger on each side than the drawn box, 24 by 24 instead
        // of 16 by 16, to make it easier to hit.
        if (section == 0 && pageCheckRect(0).adjusted(-4, -4, 4, 4).contains(pos)) {
            Q_EMIT pageCheckClicked();
            return;
        }
        // Returning here keeps the press from the base class, which would otherwise treat it as
        // ordinary header input such as the start of a resize. The position sent is the button's
        // lower left corner, so a menu can open beneath it.
        if (menuButtonRect(section).contains(pos)) {
            Q_EMIT columnMenuRequested(section,
                                       viewport()->mapToGlobal(menuButtonRect(section).bottomLeft()));
            return;
        }
        if (imageButtonRect(section).contains(pos)) {
            Q_EMIT linkImagesRequested(section,
                                       viewport()->mapToGlobal(imageButtonRect(section).bottomLeft()));
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

bool GridHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        QString tip;
        // Buttons are asked before the section as a whole, so the model's own tooltip shows just
        // where no button lies under the mouse.
        if (section == 0 && pageCheckRect(0).contains(help->pos()))
            tip = pageCheckTooltip;
        else if (menuButtonRect(section).contains(help->pos()))
            tip = columnMenuTooltip;
        else if (imageButtonRect(section).contains(help->pos()))
            tip = linkImagesTooltip;
        else if (section >= 0)
            tip = model()->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // The event is consumed even with no text, so the base class does not put up a tooltip of
        // its own.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// --- GridDelegate ---

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect GridDelegate::checkRect(const QRect& cell)
{
    return centeredSquare(cell.left() + 12, cell, kIcon);
}

QRect GridDelegate::rowMenuRect(const QRect& cell)
{
    return centeredSquare(cell.right() - kButton - 4, cell, kButton);
}

// The badge grows leftwards from a fixed right end. In a 132 pixel cell at 0 the row menu starts
// at 103, so a 20 pixel wide text gives a 32 pixel badge covering x 67 to 98.
QRect GridDelegate::badgeRect(const QRect& cell, const QString& badge, const QFontMetrics& metrics)
{
    const int width = metrics.horizontalAdvance(badge) + 12;
    const int right = rowMenuRect(cell).left() - 4;
    return {right - width, cell.top() + (cell.height() - 20) / 2, width, 20};
}

QRect GridDelegate::editButtonRect(const QRect& cell)
{
    return centeredSquare(cell.left() + 8, cell, kButton);
}

QRect GridDelegate::deleteButtonRect(const QRect& cell)
{
    return centeredSquare(cell.left() + 8 + kButton + 6, cell, kButton);
}

QRect GridDelegate::thumbnailRect(const QRect& cell)
{
    return centeredSquare(cell.right() - 32 - 4, cell, 32);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const QPalette& palette = option.palette;
    const QRect cell = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(ProductTableModel::HighlightRole).toBool())
        painter->fillRect(cell, highlightTint(palette));
    painter->setPen(palette.color(QPalette::Text));

    // The first column and the actions column are painted as controls, the rest as input boxes.
    // actionsColumn here must equal GridView::actionsColumn(), or the icons and the areas that
    // react to clicks end up in different columns.
    if (index.column() == 0) {
        paintCheck(painter, checkRect(cell),
                   static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt()), widget);
        const QRect number(checkRect(cell).right() + 8, cell.top(), 56, cell.height());
        painter->setPen(palette.color(QPalette::PlaceholderText));
        painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        const QString badge = index.data(ProductTableModel::LabelNoRole).toString();
        if (!badge.isEmpty()) {
            const QRect rect = badgeRect(cell, badge, option.fontMetrics);
            QColor fill = palette.color(QPalette::Highlight);
            fill.setAlpha(40);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(rect, 10, 10);
            painter->setPen(palette.color(QPalette::Text));
            painter->drawText(rect, Qt::AlignCenter, badge);
        }
        uiIcon(u"ellipsis").paint(painter, rowMenuRect(cell).adjusted(4, 4, -4, -4));
    } else if (index.column() == actionsColumn) {
        uiIcon(u"pencil").paint(painter, editButtonRect(cell).adjusted(4, 4, -4, -4));
        uiIcon(u"trash-2", QColor(220, 38, 38)).paint(painter, deleteButtonRect(cell).adjusted(4, 4, -4, -4));
    } else {
        // updateEditorGeometry repeats these margins and the thumbnail cut, so an opened editor
        // covers the painted box exactly. Change both together.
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
            if (!pixmap.isNull()) {
                // Rounds the picture's corners. The clip, like the opacity set for the placeholder
                // below, lasts until the restore at the end, so nothing else may be drawn in this
                // cell after it.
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
    if (index.column() == 0)
        return {132, kRowHeight};
    if (index.column() == actionsColumn)
        return {84, kRowHeight};
    // The 32 extra pixels cover the box margins and text padding. A 60 pixel text gives 92 and is
    // raised to 120, a 200 pixel text gives 232, and a 400 pixel text is held at 280 and elided
    // when painted.
    const int width = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 32;
    return {std::clamp(width, 120, 280), kRowHeight};
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    // The input has no visible label, so it takes the column title as the name a screen reader
    // announces.
    if (editor)
        editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QRect input = option.rect.adjusted(4, 5, -4, -5);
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
    // A fixed height spares the view from measuring rows by their contents, and matches the height
    // that sizeHint reports.
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // CurrentChanged opens a cell as soon as it becomes current, so together with tab navigation
    // the user can type from cell to cell without a double click.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(true);
    m_header->setStretchLastSection(false);
}

int GridView::actionsColumn() const
{
    // The actions column is the model's last one, so its number shifts when data columns come or
    // go. Without a model the result is -1, which matches no valid index.
    return model() ? model()->columnCount() - 1 : -1;
}

// This and the three rect functions below give viewport coordinates for a row of the current
// model, and need a model to be set.
QRect GridView::checkBoxRect(int row) const
{
    return GridDelegate::checkRect(visualRect(model()->index(row, 0)));
}

QRect GridView::rowMenuButtonRect(int row) const
{
    return GridDelegate::rowMenuRect(visualRect(model()->index(row, 0)));
}

QRect GridView::editButtonRect(int row) const
{
    return GridDelegate::editButtonRect(visualRect(model()->index(row, actionsColumn())));
}

QRect GridView::deleteButtonRect(int row) const
{
    return GridDelegate::deleteButtonRect(visualRect(model()->index(row, actionsColumn())));
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    m_pressHandled = false;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Data cells, empty space and other mouse buttons keep the normal table behaviour, including
    // opening editors. A left press on the first or the actions column is handled entirely below
    // and does not make that cell current.
    if (event->button() != Qt::LeftButton || !index.isValid() ||
        (index.column() != 0 && index.column() != actionsColumn())) {
        QTableView::mousePressEvent(event);
        return;
    }
    // Tells mouseReleaseEvent to drop the matching release, since the base class did not see this
    // press.
    m_pressHandled = true;
    const QRect cell = visualRect(index);
    if (state() == QAbstractItemView::EditingState)
        setFocus(Qt::MouseFocusReason); // the open input commits its draft first
    // The checkbox has no case of its own: a press anywhere in this cell outside the row menu
    // button reports a row click.
    if (index.column() == 0) {
        if (GridDelegate::rowMenuRect(cell).contains(pos))
            Q_EMIT rowMenuRequested(index.row(), 0,
                                    viewport()->mapToGlobal(GridDelegate::rowMenuRect(cell).bottomLeft()));
        else
            Q_EMIT rowClicked(index.row());
        return;
    }
    if (GridDelegate::editButtonRect(cell).contains(pos))
        Q_EMIT editRequested(index.row());
    else if (GridDelegate::deleteButtonRect(cell).contains(pos))
        Q_EMIT deleteRequested(index.row());
    else
        Q_EMIT rowClicked(index.row());
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressHandled) {
        m_pressHandled = false;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // Space does on the control columns what a click beside their buttons does. While an editor is
    // open the key goes on to the base class instead.
    if (current.isValid() && (current.column() == 0 || current.column() == actionsColumn()) &&
        event->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState) {
        Q_EMIT rowClicked(current.row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no useful mouse position, so it applies to the current
    // cell and appears below it.
    QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid())
        return;
    const QPoint pos = event->reason() == QContextMenuEvent::Mouse
                           ? event->globalPos()
                           : viewport()->mapToGlobal(visualRect(index).bottomLeft());
    // Passes the real column, whereas the row menu button sends column 0.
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
            if (GridDelegate::rowMenuRect(cell).contains(help->pos()))
                tip = m_delegate->rowMenuTooltip;
            else if (!badge.isEmpty() &&
                     GridDelegate::badgeRect(cell, badge, fontMetrics()).contains(help->pos()))
                tip = m_delegate->badgeTooltip;
        } else if (index.isValid() && index.column() == actionsColumn()) {
            if (GridDelegate::editButtonRect(cell).contains(help->pos()))
                tip = m_delegate->editTooltip;
            else if (GridDelegate::deleteButtonRect(cell).contains(help->pos()))
                tip = m_delegate->deleteTooltip;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

} // namespace tagsmith::ui
