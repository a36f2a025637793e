/*
 * Frames objects and the closing table as PDF syntax; all output goes through write(), whose
 * running byte count gives the offsets finish() lists, so finish() must come after the last
 * object.
 */
#include "export/pdf_object_writer.h"

#include <cstdio>
#include <stdexcept>

namespace tagsmith {

void PdfObjectWriter::beginObject(int id)
{
    // Recorded before the header moves m_offset on; at() throws for an id never reserved,
    // including 0, which wraps to a huge index.
    m_offsets.at(static_cast<size_t>(id - 1)) = m_offset;
    write(std::to_string(id));
    write(" 0 obj\n");
}

void PdfObjectWriter::writeObject(int id, std::string_view body)
{
    beginObject(id);
    write(body);
    write("\nendobj\n");
}

void PdfObjectWriter::writeStream(int id, std::string_view dictionary, std::string_view data)
{
    beginObject(id);
    write("<<");
    write(dictionary);
    write(" /Length ");
    write(std::to_string(data.size()));
    write(">>\nstream\n");
    write(data);
    // The newline before endstream is not counted in /Length.
    write("\nendstream\nendobj\n");
}

void PdfObjectWriter::finish(std::string_view trailer)
{
    const long long start = m_offset;
    write("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
    char entry[32];
    for (const long long offset : m_offsets) {
        // Still -1 from reserveId(): the id was handed out but no object begun.
        if (offset < 0)
            throw std::logic_error("an object of the document was never written");
        // A cross-reference entry has ten digits for the offset.
        if (offset > 9'999'999'999LL)
            throw std::runtime_error("the document is larger than a PDF file can be (10 GB)");
        // Readers expect entries of exactly 20 bytes, hence the space before the newline: 1234
        // becomes "0000001234 00000 n ".
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
        write(entry);
    }
    write("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " " + std::string(trailer) +
          " >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n");
}

} // namespace tagsmith
