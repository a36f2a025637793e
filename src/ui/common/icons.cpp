#include "ui/common/icons.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtDebug>

namespace tagsmith::ui {
namespace {

// Draws the SVG at every requested size (sharp on high-density screens); the colour is put in
// for `currentColor` once, when the icon is made. Disabled icons are drawn at 40 % opacity.
class TintedSvgEngine : public QIconEngine {
  public:
    explicit TintedSvgEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_svg);
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, rect);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new TintedSvgEngine(m_svg); }

  private:
    QByteArray m_svg;
};

} // namespace

QIcon uiIcon(QStringView name, const QColor& color)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "missing icon" << name;
        return {};
    }
    const QColor tint = color.isValid() ? color : QApplication::palette().color(QPalette::WindowText);
    QByteArray svg = file.readAll();
    svg.replace("currentColor", tint.name().toLatin1());
    return QIcon(new TintedSvgEngine(std::move(svg)));
}

} // namespace tagsmith::ui
