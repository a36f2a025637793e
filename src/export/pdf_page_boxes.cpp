#include "export/pdf_page_boxes.h"

// Use qpdf's std::shared_ptr interfaces only (no PointerHolder).
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace tagsmith {

namespace {

// Four decimals of a point (0.035 µm) are far below any printer's resolution and keep the
// numbers short.
QPDFObjectHandle pointsValue(double points)
{
    return QPDFObjectHandle::newReal(points, 4, true);
}

} // namespace

Result<QByteArray> fixPageBoxesForPrinting(const QByteArray& pdf, QSizeF pageSizeMm)
{
    if (!(pageSizeMm.width() > 0) || !(pageSizeMm.height() > 0))
        return Error{QStringLiteral("The page size must be above zero."), {}};
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("export.pdf", pdf.constData(), static_cast<size_t>(pdf.size()));

        const double widthPt = pageSizeMm.width() * kPdfPointsPerMm;
        const double heightPt = pageSizeMm.height() * kPdfPointsPerMm;
        auto box = [&] {
            auto array = QPDFObjectHandle::newArray();
            array.appendItem(QPDFObjectHandle::newInteger(0));
            array.appendItem(QPDFObjectHandle::newInteger(0));
            array.appendItem(pointsValue(widthPt));
            array.appendItem(pointsValue(heightPt));
            return array;
        };
        for (auto& page : QPDFPageDocumentHelper(document).getAllPages()) {
            auto object = page.getObjectHandle();
            object.replaceKey("/MediaBox", box());
            object.replaceKey("/TrimBox", box());
            // A CropBox (Qt writes none) would otherwise override the corrected MediaBox.
            object.removeKey("/CropBox");
        }

        auto root = document.getRoot();
        auto preferences = root.getKey("/ViewerPreferences");
        if (!preferences.isDictionary()) {
            preferences = QPDFObjectHandle::newDictionary();
            root.replaceKey("/ViewerPreferences", preferences);
        }
        preferences.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));

        QPDFWriter writer(document);
        writer.setOutputMemory();
        // Page contents are already compressed; leave them byte for byte. Object streams
        // pack the many small page and font objects (about a tenth off a 167-page sheet run).
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          static_cast<qsizetype>(buffer->getSize()));
    } catch (const std::exception& error) {
        return Error{QStringLiteral("Could not finish the PDF: %1").arg(QString::fromUtf8(error.what())), {}};
    }
}

} // namespace tagsmith
