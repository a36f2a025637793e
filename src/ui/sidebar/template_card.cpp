/*
 * Paints a template card by hand on top of an abstract button: rounded frame, thumbnail box, name
 * and an optional second line, with a real child button for deleting. The setters store state and
 * ask for a repaint, and paintEvent reads that state back, so it and heightForWidth have to agree
 * on the same vertical steps. Hover, focus and resize events go to the base class first, then show
 * or place the child button. Deleting is only announced, with the design's id; the card does not
 * remove itself.
 */
#include "ui/sidebar/template_card.h"

#include "ui/common/icons.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>

namespace tagsmith::ui {

namespace {

constexpr int kPadding = 6;
constexpr int kTextGap = 4;

} // namespace

// The parameter is moved from before the body runs, so the name has to be read from m_design.
TemplateCard::TemplateCard(Template design, bool userTemplate, QWidget* parent)
    : QAbstractButton(parent), m_design(std::move(design)), m_user(userTemplate)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave; the border colour depends on underMouse().
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QString name = QString::fromStdString(m_design.name());
    setText(name);
    setToolTip(name);
    setAccessibleName(name);
    if (m_user) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("deleteTemplate"));
        m_delete->setIcon(uiIcon(u"trash-2", QColor(0xb9, 0x1c, 0x1c)));
        m_delete->setAutoRaise(true);
        m_delete->setFocusPolicy(Qt::TabFocus);
        // Hidden explicitly, or showing the card would show its child as well.
        m_delete->hide();
        connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(m_design.id()); });
    }
}

// The caption is kept only for user designs. heightForWidth reserves their second line whatever
// the caption holds, so a repaint is enough here.
void TemplateCard::setTexts(const QString& customCaption, const QString& deleteText)
{
    m_caption = m_user ? customCaption : QString();
    if (m_delete) {
        m_delete->setToolTip(deleteText);
        m_delete->setAccessibleName(deleteText);
    }
    update();
}

// A built-in design grows from one text line to two, hence updateGeometry(). The card stays
// enabled and still emits clicks, so a listener has to ask isUnopenable().
void TemplateCard::setUnopenable(const QString& caption, const QString& why)
{
    m_problem = caption;
    const QString name = QString::fromStdString(m_design.name());
    setToolTip(why);
    setAccessibleName(name + QStringLiteral(" (") + caption + QLatin1Char(')'));
    setAccessibleDescription(why);
    updateGeometry();
    update();
}

void TemplateCard::setThumbnail(const QImage& image)
{
    m_thumbnail = image;
    update();
}

void TemplateCard::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

QSize TemplateCard::sizeHint() const
{
    return QSize(132, heightForWidth(132));
}

// Padding, 3:2 box, gap, text lines, padding. At width 132 the box is 120 by 80, which gives 6 +
// 80 + 4 + 6 = 96 plus one or two line heights.
int TemplateCard::heightForWidth(int width) const
{
    const int lines = m_user || !m_problem.isEmpty() ? 2 : 1;
    return kPadding * 2 + (width - 2 * kPadding) * 2 / 3 + kTextGap + lines * fontMetrics().height();
}

void TemplateCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& pal = palette();
    QColor border = pal.color(QPalette::Mid);
    qreal borderWidth = 1;
    if (m_current) {
        border = pal.color(QPalette::Highlight);
        borderWidth = 2;
    } else if (underMouse()) {
        border = pal.color(QPalette::Highlight).lighter(130);
    }
    // A stroke straddles its path, so the outline moves in by half the pen width: 0.5 for the
    // normal border, 1 for the current card's.
    QPainterPath outline;
    outline.addRoundedRect(
        frame.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 6, 6);
    painter.fillPath(outline, pal.color(QPalette::Base));

    const int innerWidth = width() - 2 * kPadding;
    const QRectF box(kPadding, kPadding, innerWidth, innerWidth * 2.0 / 3.0);
    QPainterPath boxPath;
    boxPath.addRoundedRect(box, 4, 4);
    painter.fillPath(boxPath, pal.color(QPalette::AlternateBase));
    if (!m_thumbnail.isNull()) {
        // Fits the image into the box less 4 pixels on each side and centres it. In a 120 by 80
        // box the limit is 112 by 72, so a 200 by 100 image is drawn at 112 by 56.
        QSizeF size = m_thumbnail.deviceIndependentSize();
        size.scale(box.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, m_thumbnail);
    }

    QFont nameFont = font();
    nameFont.setWeight(QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(pal.color(QPalette::Text));
    const QFontMetrics metrics(nameFont);
    const QRect textRect(kPadding, int(box.bottom()) + kTextGap, innerWidth, metrics.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, innerWidth));
    // Why the design cannot be opened takes the place of its kind (its box stays empty: it
    // is not drawn either).
    if (const QString& caption = m_problem.isEmpty() ? m_caption : m_problem; !caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(m_problem.isEmpty() ? pal.color(QPalette::PlaceholderText) : QColor(0xb9, 0x1c, 0x1c));
        painter.drawText(textRect.translated(0, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(caption, Qt::ElideRight, innerWidth));
    }
    // Stroked after the fills so that they do not cover the inner half of the border.
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(outline);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// The delete button is in no layout, so it is put back in the top right corner whenever the width
// changes.
void TemplateCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (m_delete) {
        m_delete->adjustSize();
        m_delete->move(width() - m_delete->width() - kPadding - 2, kPadding + 2);
    }
}

// The button's own focus counts too: tabbing from the card onto it triggers focusOutEvent here,
// and hiding it at that moment would take the focus away again.
void TemplateCard::updateDeleteVisibility()
{
    if (m_delete)
        m_delete->setVisible(underMouse() || hasFocus() || m_delete->hasFocus());
}

void TemplateCard::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    updateDeleteVisibility();
}

void TemplateCard::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    updateDeleteVisibility();
}

void TemplateCard::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    updateDeleteVisibility();
}

void TemplateCard::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    updateDeleteVisibility();
}

// Delete and Backspace act only on user designs; on others they fall through to the base class,
// which also handles Space.
void TemplateCard::keyPressEvent(QKeyEvent* event)
{
    if (m_user && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT deleteRequested(m_design.id());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tagsmith::ui
