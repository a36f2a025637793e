#include "export/pdf_page_boxes.h"

// Use qpdf's std::shared_ptr interfaces only (no PointerHolder).
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QIODevice>

#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tagsmith {

namespace {

using Sink = std::function<void(std::string_view)>;

// Object numbers of the joined document that do not come from a part.
constexpr int kCatalogId = 1;
constexpr int kPageTreeId = 2;

// The joined document is written object by object as each part is read: qpdf keeps every
// object of a document it has read, which for a run of 30,000 pages came to over 500 MB when
// qpdf also wrote the result. Here one part at a time is open, and the writer keeps only the
// offsets of what it wrote.
class StreamingPdfWriter {
public:
    explicit StreamingPdfWriter(const Sink& sink) : m_sink(sink) {}

    void write(std::string_view text)
    {
        m_sink(text);
        m_offset += static_cast<long long>(text.size());
    }

    int reserveId()
    {
        m_offsets.push_back(-1);
        return static_cast<int>(m_offsets.size());
    }

    void beginObject(int id)
    {
        m_offsets[static_cast<size_t>(id - 1)] = m_offset;
        write(std::to_string(id));
        write(" 0 obj\n");
    }

    void endObject() { write("\nendobj\n"); }

    // The cross-reference table and the trailer; `trailerExtra` goes into the trailer as is.
    void finish(const std::string& trailerExtra)
    {
        const long long start = m_offset;
        write("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
        char entry[32];
        for (const long long offset : m_offsets) {
            if (offset < 0)
                throw std::logic_error("an object of the joined document was never written");
            // A cross-reference entry has ten digits for the offset.
            if (offset > 9'999'999'999LL)
                throw std::runtime_error("the document is larger than a PDF file can be (10 GB)");
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
            write(entry);
        }
        write("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " +
              std::to_string(kCatalogId) + " 0 R" + trailerExtra + " >>\nstartxref\n" +
              std::to_string(start) + "\n%%EOF\n");
    }

private:
    const Sink& m_sink;
    long long m_offset = 0;
    std::vector<long long> m_offsets; // by object number - 1
};

// Four decimals of a point (0.035 µm) are far below any printer's resolution and keep the
// numbers short.
std::string pointsText(double points)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", points);
    return text;
}

// A name written as it is when it holds only regular characters, else through qpdf's
// encoding (#xx escapes).
std::string nameText(const std::string& name)
{
    for (size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 33 || c > 126 || std::string_view("()<>[]{}/%#").find(char(c)) != std::string_view::npos)
            return QPDFObjectHandle::newName(name).unparse();
    }
    return name;
}

// Copies the objects of one part into the joined document under new numbers, following
// references from its pages, so that what only the part's own catalogue and page tree used
// is left behind.
class PartCopier {
public:
    PartCopier(QPDF& part, StreamingPdfWriter& writer, const std::string& pageBox)
        : m_writer(writer), m_pageBox(pageBox)
    {
        m_pageTree = part.getRoot().getKey("/Pages").getObjGen();
    }

    // The new number of an indirect object of the part; the object is written by drain().
    int idFor(QPDFObjectHandle object)
    {
        const QPDFObjGen source = object.getObjGen();
        if (source == m_pageTree)
            return kPageTreeId;
        const auto [at, added] = m_ids.try_emplace(source, 0);
        if (added) {
            at->second = m_writer.reserveId();
            m_pending.emplace_back(object, at->second);
        }
        return at->second;
    }

    // `object` (direct) in PDF syntax, with references to the part's objects renumbered.
    void appendValue(QPDFObjectHandle object, std::string& out)
    {
        if (object.isIndirect()) {
            // A reference to an object that does not exist reads as null.
            if (object.isNull())
                out += "null";
            else
                out += std::to_string(idFor(object)) + " 0 R";
            return;
        }
        switch (object.getTypeCode()) {
        case ot_array:
            out += '[';
            for (auto item : object.aitems()) {
                appendValue(item, out);
                out += ' ';
            }
            out += ']';
            break;
        case ot_dictionary:
            appendDictionary(object, {}, out);
            break;
        case ot_null:
        case ot_boolean:
        case ot_integer:
        case ot_real:
        case ot_string:
        case ot_name:
            out += object.unparse();
            break;
        default:
            throw std::runtime_error(std::string("unexpected ") + object.getTypeName() + " object in a part");
        }
    }

    // A dictionary; `replace` gives keys written in place of the object's own (an empty value
    // leaves the key out).
    void appendDictionary(QPDFObjectHandle dictionary, const std::map<std::string, std::string>& replace,
                          std::string& out)
    {
        out += "<<";
        for (auto [key, value] : dictionary.ditems()) {
            if (replace.count(key) != 0)
                continue;
            out += nameText(key);
            out += ' ';
            appendValue(value, out);
            out += '\n';
        }
        for (const auto& [key, value] : replace) {
            if (!value.empty())
                out += key + " " + value + "\n";
        }
        out += ">>";
    }

    // Writes an object of the joined document that is not one of the part's.
    void writeObject(int id, QPDFObjectHandle dictionary, const std::map<std::string, std::string>& replace)
    {
        m_text.clear();
        appendDictionary(dictionary, replace, m_text);
        m_writer.beginObject(id);
        m_writer.write(m_text);
        m_writer.endObject();
    }

    // Writes every object referred to so far, and what they refer to in turn.
    void drain()
    {
        while (!m_pending.empty()) {
            auto [object, id] = m_pending.front();
            m_pending.pop_front();
            m_text.clear();
            std::shared_ptr<Buffer> data;
            if (object.isStream()) {
                data = object.getRawStreamData();
                appendDictionary(object.getDict(), {{"/Length", std::to_string(data->getSize())}}, m_text);
            } else if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page")) {
                // Exact page boxes: Qt's writer rounds the page to whole points. A CropBox
                // would override the corrected MediaBox.
                appendDictionary(object,
                                 {{"/Parent", std::to_string(kPageTreeId) + " 0 R"},
                                  {"/MediaBox", m_pageBox},
                                  {"/TrimBox", m_pageBox},
                                  {"/CropBox", ""}},
                                 m_text);
            } else {
                appendValue(object.shallowCopy(), m_text);
            }
            m_writer.beginObject(id);
            m_writer.write(m_text);
            if (data) {
                m_writer.write("\nstream\n");
                m_writer.write(
                    std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
                m_writer.write("\nendstream");
            }
            m_writer.endObject();
        }
    }

private:
    StreamingPdfWriter& m_writer;
    const std::string& m_pageBox;
    QPDFObjGen m_pageTree;
    std::map<QPDFObjGen, int> m_ids;
    std::deque<std::pair<QPDFObjectHandle, int>> m_pending;
    std::string m_text;
};

// Joins the parts, in order, into one document with exact page boxes and the print-scaling
// preference, written to `sink` as it is made.
void join(std::size_t partCount, const std::function<void(QPDF&, std::size_t)>& open, QSizeF pageSizeMm,
          const Sink& sink)
{
    const std::string pageBox = "[0 0 " + pointsText(pageSizeMm.width() * kPdfPointsPerMm) + " " +
                                pointsText(pageSizeMm.height() * kPdfPointsPerMm) + "]";
    StreamingPdfWriter writer(sink);
    writer.reserveId(); // the catalogue
    writer.reserveId(); // the page tree
    std::vector<int> pages;
    std::string trailerExtra;
    for (std::size_t i = 0; i < partCount; ++i) {
        QPDF part;
        part.setSuppressWarnings(true);
        open(part, i);
        if (i == 0)
            writer.write("%PDF-" + part.getPDFVersion() + "\n%\xe2\xe3\xcf\xd3\n");
        // Resources and boxes a page takes from its page tree move onto the page itself.
        part.pushInheritedAttributesToPage();
        PartCopier copier(part, writer, pageBox);
        for (auto& page : QPDFPageDocumentHelper(part).getAllPages())
            pages.push_back(copier.idFor(page.getObjectHandle()));
        if (i == 0) {
            // The first part's catalogue (without its page tree) and document information
            // become the document's.
            auto catalog = part.getRoot();
            auto preferences = catalog.getKey("/ViewerPreferences");
            preferences =
                preferences.isDictionary() ? preferences.shallowCopy() : QPDFObjectHandle::newDictionary();
            preferences.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));
            std::string preferencesText;
            copier.appendDictionary(preferences, {}, preferencesText);
            copier.writeObject(
                kCatalogId, catalog,
                {{"/Pages", std::to_string(kPageTreeId) + " 0 R"}, {"/ViewerPreferences", preferencesText}});
            if (auto info = part.getTrailer().getKey("/Info"); info.isDictionary() && info.isIndirect())
                trailerExtra += " /Info " + std::to_string(copier.idFor(info)) + " 0 R";
        }
        copier.drain();
    }
    writer.beginObject(kPageTreeId);
    writer.write("<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [");
    for (const int page : pages)
        writer.write(std::to_string(page) + " 0 R ");
    writer.write("] >>");
    writer.endObject();
    writer.finish(trailerExtra);
}

} // namespace

Status assemblePrintDocument(std::size_t partCount, const std::function<QString(std::size_t)>& partFile,
                             QSizeF pageSizeMm, QIODevice& out)
{
    if (!(pageSizeMm.width() > 0) || !(pageSizeMm.height() > 0))
        return Error{QStringLiteral("The page size must be above zero."), {}};
    if (partCount == 0)
        return Error{QStringLiteral("There is no document to finish."), {}};
    try {
        // A part (a few MB) is read whole: qpdf reading the file itself seeks and reads in
        // small pieces, which took most of the join's time.
        QByteArray part;
        join(
            partCount,
            [&](QPDF& document, std::size_t i) {
                const QString path = partFile(i);
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw std::runtime_error("cannot read a part: " + file.errorString().toStdString());
                part = file.readAll();
                document.processMemoryFile(path.toLocal8Bit().constData(), part.constData(),
                                           static_cast<size_t>(part.size()));
            },
            pageSizeMm,
            [&](std::string_view text) {
                if (out.write(text.data(), qint64(text.size())) != qint64(text.size()))
                    throw std::runtime_error("cannot write the PDF: " + out.errorString().toStdString());
            });
        return Done{};
    } catch (const std::exception& error) {
        return Error{QStringLiteral("Could not finish the PDF: %1").arg(QString::fromUtf8(error.what())), {}};
    }
}

} // namespace tagsmith
