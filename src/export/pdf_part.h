#pragma once

#include <QIODevice>
#include <QImage>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tagsmith {

// One part of a document, drawn on a thread of its own: the content streams of its pages
// and its pictures, written to a file of the part's as they are made, and what the join needs
// to know of them to write them into the document (PdfDocument).
class PdfPart {
public:
    // `file` is open for writing and stays open while the part is drawn.
    explicit PdfPart(QIODevice& file) : m_file(file) {}

    // Bytes of the part's file.
    struct Stream {
        qint64 offset = 0;
        qint64 size = 0;
        std::string dictionary; // inside << >>, without /Length
        int softMask = -1;      // the picture that is this picture's soft mask
    };

    // A picture as an image resource of the part (named /I<index>), written once however
    // often it is drawn: by the image's cache key and whether it must stay lossless. Opaque
    // pictures are stored as JPEG unless lossless, as Qt's writer stores them; pictures with
    // transparency losslessly with a soft mask.
    int addImage(const QImage& image, bool lossless);

    // The content stream of the next page, compressed.
    void addPage(std::string_view content);

    // The resource name of the transparency state with these fill and stroke alphas (0-255),
    // registered with the part.
    std::string alphaState(int fill, int stroke);

    void useFont(int index) { m_fonts.insert(index); }

    const std::vector<Stream>& pages() const { return m_pages; }
    const std::vector<Stream>& images() const { return m_images; }
    const std::set<int>& fonts() const { return m_fonts; }
    const std::set<std::pair<int, int>>& alphaStates() const { return m_alphas; }

private:
    Stream writeStream(const QByteArray& data, std::string dictionary);

    QIODevice& m_file;
    qint64 m_size = 0;
    std::vector<Stream> m_pages;
    std::vector<Stream> m_images;
    std::map<std::pair<qint64, bool>, int> m_imageIndex;
    std::set<int> m_fonts;
    std::set<std::pair<int, int>> m_alphas;
};

// The name of an alpha state as PdfPart::alphaState gives it.
std::string alphaStateName(int fill, int stroke);

} // namespace tagsmith
