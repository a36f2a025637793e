#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// Writes a PDF object by object as it is made, keeping only the offsets of what it wrote: a
// document of many thousand pages is never held in memory. Numbers are handed out by
// reserveId() and may be written in any order; finish() writes the cross-reference table.
class PdfObjectWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit PdfObjectWriter(Sink sink) : m_sink(std::move(sink)) {}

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

    // `id 0 obj <dictionary or value> endobj`.
    void writeObject(int id, std::string_view body);
    // A stream: `dictionary` is the inside of << >> without /Length.
    void writeStream(int id, std::string_view dictionary, std::string_view data);

    // The cross-reference table and the trailer; `trailer` is the inside of its << >>
    // without /Size.
    void finish(std::string_view trailer);

private:
    void beginObject(int id);

    Sink m_sink;
    long long m_offset = 0;
    std::vector<long long> m_offsets; // by object number - 1
};

inline std::string reference(int id)
{
    return std::to_string(id) + " 0 R";
}

} // namespace tagsmith
