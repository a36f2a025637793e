// Draws the application icon from its one SVG source into every file the installers need:
//   render_icon SOURCE.svg SIZE:OUT.png... [icns:OUT.icns]
// A PNG is the icon at SIZE x SIZE pixels. The .icns (macOS) holds the sizes Finder and the
// Dock ask for, each as PNG data, which macOS reads since 10.7; writing it here instead of
// with Apple's iconutil lets the Linux build make and check it too.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

QImage drawIcon(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The element types of an .icns file that hold PNG data, with the pixel size of each
// (the @2x types hold twice the size they are named for).
const std::vector<std::pair<const char*, int>>& icnsEntries()
{
    static const std::vector<std::pair<const char*, int>> entries = {
        {"icp4", 16},  {"icp5", 32},  {"ic11", 32},  {"icp6", 64},  {"ic12", 64},   {"ic07", 128},
        {"ic13", 256}, {"ic08", 256}, {"ic14", 512}, {"ic09", 512}, {"ic10", 1024},
    };
    return entries;
}

QByteArray icnsBytes(QSvgRenderer& renderer)
{
    QByteArray body;
    for (const auto& [type, size] : icnsEntries()) {
        const QByteArray png = pngBytes(drawIcon(renderer, size));
        body += QByteArray(type, 4) + bigEndian32(quint32(8 + png.size())) + png;
    }
    return QByteArray("icns", 4) + bigEndian32(quint32(8 + body.size())) + body;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "render_icon: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_icon SOURCE.svg SIZE:OUT.png... [icns:OUT.icns]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: %s is not a readable SVG file\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString target = QString::fromLocal8Bit(argv[i]);
        const QString kind = target.section(':', 0, 0);
        const QString path = target.section(':', 1);
        bool isSize = false;
        const int size = kind.toInt(&isSize);
        QByteArray bytes;
        if (kind == QLatin1String("icns"))
            bytes = icnsBytes(renderer);
        else if (isSize && size > 0 && size <= 4096)
            bytes = pngBytes(drawIcon(renderer, size));
        if (bytes.isEmpty() || path.isEmpty()) {
            std::fprintf(stderr, "render_icon: '%s' is neither SIZE:OUT.png nor icns:OUT.icns\n", argv[i]);
            return 2;
        }
        if (!writeFile(path, bytes))
            return 1;
    }
    return 0;
}
