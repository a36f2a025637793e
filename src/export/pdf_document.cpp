/*
 * Joins separately made parts into one PDF, written to the output device object by object. Each
 * part's streams are copied from its file under new object ids, followed by its pages, while the
 * fonts are collected across parts and written once after the last one. The page tree, catalog and
 * info objects come at the end but have fixed ids reserved at the start, so pages can refer to
 * their parent before it exists. Helpers report failure by throwing, and writePdfDocument turns
 * that into an Error.
 */
#include "export/pdf_document.h"

#include "export/pdf_fonts.h"
#include "export/pdf_object_writer.h"
#include "export/pdf_part.h"
#include "export/pdf_syntax.h"

#include <QDateTime>
#include <QFile>
#include <QIODevice>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tagsmith {

namespace {

constexpr int kCatalogId = 1;
constexpr int kPageTreeId = 2;
constexpr int kInfoId = 3;

std::string readStream(QFile& file, const PdfPart::Stream& stream)
{
    std::string data(size_t(stream.size), '\0');
    // A short read is a failure too; otherwise the rest of the buffer would go into the PDF as
    // zero bytes.
    if (!file.seek(stream.offset) || file.read(data.data(), stream.size) != stream.size)
        throw std::runtime_error("cannot read a part of the PDF: " + file.errorString().toStdString());
    return data;
}

} // namespace

Status writePdfDocument(std::size_t partCount, const std::function<PdfPartFile(std::size_t)>& partFile,
                        const PdfFonts& fonts, QSizeF pageSizeMm, QIODevice& out)
{
    // Written as a negated "greater than" so that NaN is refused along with zero and negative
    // sizes.
    if (!(pageSizeMm.width() > 0) || !(pageSizeMm.height() > 0))
        return Error{QStringLiteral("The page size must be above zero."), {}};
    if (partCount == 0)
        return Error{QStringLiteral("There is no document to finish."), {}};
    try {
        // Throwing on a short write stops the work at the first failed piece; what was written
        // before it stays in the device.
        PdfObjectWriter writer([&](std::string_view text) {
            if (out.write(text.data(), qint64(text.size())) != qint64(text.size()))
                throw std::runtime_error("cannot write the PDF: " + out.errorString().toStdString());
        });
        // These must be the first ids reserved, as the constants are used as references
        // throughout; the check catches a writer that numbers differently.
        for (const int id : {kCatalogId, kPageTreeId, kInfoId})
            if (writer.reserveId() != id)
                throw std::logic_error("the document's first objects are numbered 1 to 3");
        // The comment line of bytes above 127 tells tools that the file is binary, so they do not
        // convert it as text.
        writer.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
        std::string pageBox = "[0 0 ";
        appendNumber(pageBox, pageSizeMm.width() * kPdfPointsPerMm, 4);
        appendNumber(pageBox, pageSizeMm.height() * kPdfPointsPerMm, 4);
        pageBox += ']';

        // Shared by all parts: a font used in several of them gets one object id and is written
        // once.
        std::map<int, int> fontIds; // by font index
        std::vector<int> pages;
        for (std::size_t i = 0; i < partCount; ++i) {
            const PdfPartFile source = partFile(i);
            const PdfPart& part = *source.part;
            QFile file(source.path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read a part of the PDF: " +
                                         file.errorString().toStdString());
            // The part's pictures, and one resource dictionary for all its pages.
            std::vector<int> imageIds;
            // All ids are reserved before any picture is written, because a picture may name a
            // soft mask that comes later in the list.
            for (size_t k = 0; k < part.images().size(); ++k)
                imageIds.push_back(writer.reserveId());
            for (size_t k = 0; k < part.images().size(); ++k) {
                const PdfPart::Stream& image = part.images()[k];
                std::string dictionary = image.dictionary;
                // A negative index means no mask. An index beyond the list makes at() throw, which
                // ends in an Error instead of a wrong reference.
                if (image.softMask >= 0)
                    dictionary += " /SMask " + reference(imageIds.at(size_t(image.softMask)));
                writer.writeStream(imageIds[k], dictionary, readStream(file, image));
            }
            std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
            if (!part.fonts().empty()) {
                resources += " /Font <<";
                for (const int font : part.fonts()) {
                    // The 0 only holds the place: a font seen for the first time gets its real id
                    // right away, and a later part finds that id here.
                    auto [at, added] = fontIds.try_emplace(font, 0);
                    if (added)
                        at->second = writer.reserveId();
                    resources += " /F" + std::to_string(font) + ' ' + reference(at->second);
                }
                resources += " >>";
            }
            if (!imageIds.empty()) {
                resources += " /XObject <<";
                // Picture names count from 0 again in each part, which works because each part has
                // its own resource dictionary; font names use the font index shared by the whole
                // document.
                for (size_t k = 0; k < imageIds.size(); ++k)
                    resources += " /I" + std::to_string(k) + ' ' + reference(imageIds[k]);
                resources += " >>";
            }
            {
                resources += " /ExtGState << /GSa << /SA true /SM 0.02 >>";
                for (const auto& [fill, stroke] : part.alphaStates()) {
                    resources += ' ' + alphaStateName(fill, stroke) + " << /ca ";
                    // Alpha runs from 0 to 255 in the part and from 0 to 1 in the PDF, so 128
                    // becomes about 0.502.
                    appendNumber(resources, fill / 255.0, 4);
                    resources += "/CA ";
                    appendNumber(resources, stroke / 255.0, 4);
                    resources += ">>";
                }
                resources += " >>";
            }
            resources += " >>";
            const int resourcesId = writer.reserveId();
            writer.writeObject(resourcesId, resources);
            // The same for each page of the part, so it is built once and only the content
            // reference is added per page.
            const std::string pageTail = " /MediaBox " + pageBox + " /TrimBox " + pageBox + " /Resources " +
                                         reference(resourcesId) + " /Contents ";
            for (const PdfPart::Stream& content : part.pages()) {
                const int contentId = writer.reserveId();
                writer.writeStream(contentId, content.dictionary, readStream(file, content));
                const int pageId = writer.reserveId();
                writer.writeObject(pageId, "<< /Type /Page /Parent " + reference(kPageTreeId) + pageTail +
                                               reference(contentId) + " >>");
                pages.push_back(pageId);
            }
        }
        // Runs after the last part, when the set of fonts is complete; the pages already refer to
        // these ids.
        for (const auto& [font, id] : fontIds)
            fonts.write(font, id, writer);

        // Kids are listed in the order the pages were written, so the order of the parts decides
        // the order of the pages.
        std::string tree = "<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [";
        for (const int page : pages)
            tree += reference(page) + ' ';
        tree += "] >>";
        writer.writeObject(kPageTreeId, tree);
        // PrintScaling None asks the viewer to print at actual size, which keeps the millimetres
        // true on paper.
        writer.writeObject(kCatalogId, "<< /Type /Catalog /Pages " + reference(kPageTreeId) +
                                           " /ViewerPreferences << /PrintScaling /None >> >>");
        // Taken in UTC to match the "Z" that ends the date.
        const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        writer.writeObject(kInfoId,
                           "<< /Producer (Tagsmith) /CreationDate (D:" + now.toStdString() + "Z) >>");
        // Comes last, once the objects that the trailer's Root and Info entries point to have been
        // written.
        writer.finish("/Root " + reference(kCatalogId) + " /Info " + reference(kInfoId));
        return Done{};
    } catch (const std::exception& error) {
        return Error{QStringLiteral("Could not finish the PDF: %1").arg(QString::fromUtf8(error.what())), {}};
    }
}

} // namespace tagsmith
