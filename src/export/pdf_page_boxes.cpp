#include "export/pdf_page_boxes.h"

// Use qpdf's std::shared_ptr interfaces only (no PointerHolder).
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QIODevice>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tagsmith {

namespace {

// Four decimals of a point (0.035 µm) are far below any printer's resolution and keep the
// numbers short.
QPDFObjectHandle pointsValue(double points)
{
    return QPDFObjectHandle::newReal(points, 4, true);
}

// Collects qpdf's output straight into the result: a memory buffer and a copy of it would
// hold the finished document three times at the end of a long run.
class ByteArrayPipeline final : public Pipeline {
  public:
    explicit ByteArrayPipeline(QByteArray& out) : Pipeline("export output", nullptr), m_out(out) {}
    void write(unsigned char const* data, size_t len) override
    {
        m_out.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
    }
    void finish() override {}

  private:
    QByteArray& m_out;
};

// Writes qpdf's output to a device; a failed write stops the run with an exception, which
// becomes the export's error.
class DevicePipeline final : public Pipeline {
  public:
    explicit DevicePipeline(QIODevice& out) : Pipeline("export output", nullptr), m_out(out) {}
    void write(unsigned char const* data, size_t len) override
    {
        if (m_out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(len)) != qint64(len))
            throw std::runtime_error("cannot write the PDF: " + m_out.errorString().toStdString());
    }
    void finish() override {}

  private:
    QIODevice& m_out;
};

// Opens every part, appends the pages of the later parts to the first, fixes the page boxes
// and the print-scaling preference, and writes the document to `output`.
void assemble(std::size_t partCount, const std::function<void(QPDF&, std::size_t)>& open, QSizeF pageSizeMm,
              Pipeline& output)
{
    // Every part stays open until the result is written: appended pages refer to them.
    std::vector<std::unique_ptr<QPDF>> documents;
    for (std::size_t i = 0; i < partCount; ++i) {
        auto document = std::make_unique<QPDF>();
        document->setSuppressWarnings(true);
        open(*document, i);
        documents.push_back(std::move(document));
    }
    QPDF& document = *documents.front();
    QPDFPageDocumentHelper pages(document);
    for (size_t i = 1; i < documents.size(); ++i) {
        for (auto& page : QPDFPageDocumentHelper(*documents[i]).getAllPages())
            pages.addPage(page, false);
    }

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
    for (auto& page : pages.getAllPages()) {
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
    writer.setOutputPipeline(&output);
    // Page contents are already compressed; leave them byte for byte. Object streams
    // pack the many small page and font objects (about a tenth off a 167-page sheet run).
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
}

} // namespace

Result<QByteArray> fixPageBoxesForPrinting(const QByteArray& pdf, QSizeF pageSizeMm)
{
    return assemblePrintDocument({pdf}, pageSizeMm);
}

Result<QByteArray> assemblePrintDocument(const std::vector<QByteArray>& parts, QSizeF pageSizeMm)
{
    if (!(pageSizeMm.width() > 0) || !(pageSizeMm.height() > 0))
        return Error{QStringLiteral("The page size must be above zero."), {}};
    if (parts.empty())
        return Error{QStringLiteral("There is no document to finish."), {}};
    try {
        QByteArray result;
        qsizetype inputSize = 0;
        for (const auto& part : parts)
            inputSize += part.size();
        result.reserve(inputSize + inputSize / 16 + 4096);
        ByteArrayPipeline output(result);
        assemble(
            parts.size(),
            [&](QPDF& document, std::size_t i) {
                document.processMemoryFile("export.pdf", parts[i].constData(), static_cast<size_t>(parts[i].size()));
            },
            pageSizeMm, output);
        return result;
    } catch (const std::exception& error) {
        return Error{QStringLiteral("Could not finish the PDF: %1").arg(QString::fromUtf8(error.what())), {}};
    }
}

} // namespace tagsmith

namespace tagsmith {

Status assemblePrintDocument(const std::vector<QString>& partFiles, QSizeF pageSizeMm, QIODevice& out)
{
    if (!(pageSizeMm.width() > 0) || !(pageSizeMm.height() > 0))
        return Error{QStringLiteral("The page size must be above zero."), {}};
    if (partFiles.empty())
        return Error{QStringLiteral("There is no document to finish."), {}};
    try {
        DevicePipeline output(out);
        assemble(
            partFiles.size(),
            [&](QPDF& document, std::size_t i) { document.processFile(partFiles[i].toLocal8Bit().constData()); },
            pageSizeMm, output);
        return Done{};
    } catch (const std::exception& error) {
        return Error{QStringLiteral("Could not finish the PDF: %1").arg(QString::fromUtf8(error.what())), {}};
    }
}

} // namespace tagsmith
