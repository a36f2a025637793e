#include "data/csv_reader.h"

#include "data/text_decoding.h"

#include <csv.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace tagsmith {

namespace {

constexpr char kCandidateDelimiters[] = {',', '\t', '|', ';', '\x1e', '\x1f'};
constexpr int kGuessRows = 10;
// The guess reads at most this much: the first rows, unless one holds an enormous value.
constexpr std::size_t kGuessBytes = 1 << 16;
// The tokenizer gets a line in pieces of this size, the limits checked between them.
constexpr std::size_t kPieceBytes = 1 << 16;

// Values keep their spaces: " 7 " is what the user typed, and tab may be the delimiter.
int noSpaceCharacters(unsigned char)
{
    return 0;
}

// One libcsv parser, freed on every path.
class Tokenizer {
public:
    Tokenizer(unsigned char options, char delimiter)
    {
        csv_init(&m_parser, options);
        csv_set_delim(&m_parser, static_cast<unsigned char>(delimiter));
        csv_set_space_func(&m_parser, noSpaceCharacters);
        // A long value grows the field buffer by this much at a time.
        csv_set_blk_size(&m_parser, 1 << 16);
    }
    ~Tokenizer() { csv_free(&m_parser); }
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    csv_parser* get() { return &m_parser; }

private:
    csv_parser m_parser{};
};

// Calls f with each physical line, its terminator included, so that every callback of the
// tokenizer happens while we know which line it is on. Files with old Mac line ends (CR only)
// are split at CR.
template <typename F> void forEachLine(std::string_view text, F&& f)
{
    const char terminator = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    std::size_t start = 0;
    long line = 1;
    while (start < text.size()) {
        const std::size_t end = text.find(terminator, start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (!f(text.substr(start, next - start), line))
            return;
        start = next;
        ++line;
    }
}

bool isBlankLine(std::string_view line)
{
    return line.find_first_not_of("\r\n") == std::string_view::npos;
}

// Field counts of the first rows under one delimiter, for the guess.
struct RowShapes {
    std::vector<int> fieldCounts;
    std::vector<bool> emptyRows;
    int fields = 0;
    std::size_t characters = 0;

    static void onField(void*, std::size_t length, void* self)
    {
        auto* s = static_cast<RowShapes*>(self);
        ++s->fields;
        s->characters += length;
    }
    static void onRow(int, void* self)
    {
        auto* s = static_cast<RowShapes*>(self);
        s->fieldCounts.push_back(s->fields);
        s->emptyRows.push_back(s->fields == 1 && s->characters == 0);
        s->fields = 0;
        s->characters = 0;
    }
};

QString lineText(long line)
{
    return QStringLiteral("line %1").arg(line);
}

// Reads the whole text with one delimiter, building the import record as rows arrive.
class CsvBuilder {
public:
    CsvBuilder(CsvMode mode, const ImportLimits& limits) : m_mode(mode), m_limits(limits) {}

    Result<ImportRecord> read(std::string_view text, char delimiter)
    {
        Tokenizer tokens(0, delimiter);
        // Strict reading also runs libcsv's strict mode over the same lines to find quoting
        // problems; its data is not used.
        std::optional<Tokenizer> checker;
        if (m_mode == CsvMode::Strict)
            checker.emplace(CSV_STRICT | CSV_STRICT_FINI, delimiter);

        forEachLine(text, [&](std::string_view chunk, long line) {
            m_line = line;
            if (m_awaitingRecord && !isBlankLine(chunk)) {
                m_recordStartLine = line;
                m_awaitingRecord = false;
            }
            // Fed in pieces, so that a line of a hundred megabytes is refused as soon as one of
            // its values, or its number of values, passes a limit.
            for (std::size_t at = 0; at < chunk.size() && !m_failure; at += kPieceBytes) {
                const std::string_view piece = chunk.substr(at, kPieceBytes);
                if (csv_parse(tokens.get(), piece.data(), piece.size(), onField, onRow, this) !=
                        piece.size() &&
                    !m_failure)
                    m_failure = QStringLiteral("the text could not be read (%1)")
                                    .arg(QString::fromLatin1(csv_strerror(csv_error(tokens.get()))));
                if (!m_failure && qint64(tokens.get()->entry_pos) > m_limits.maxCellBytes)
                    m_failure = QStringLiteral("a value in the row that starts on %1 is longer than %2, more "
                                               "than one cell can hold")
                                    .arg(lineText(m_recordStartLine),
                                         QString::fromStdString(describeBytes(m_limits.maxCellBytes)));
                if (checker && !m_problem)
                    checkQuoting(*checker, piece);
            }
            return !m_failure && !(m_mode == CsvMode::Strict && m_problem);
        });
        if (!m_failure && !(m_mode == CsvMode::Strict && m_problem)) {
            if (checker && csv_fini(checker->get(), nullptr, nullptr, nullptr) != 0)
                noteProblem(QStringLiteral("a quoted value in the row that starts on %1 is never closed")
                                .arg(lineText(m_recordStartLine)));
            csv_fini(tokens.get(), onField, onRow, this);
        }
        if (m_failure)
            return limitError(*m_failure);
        if (m_mode == CsvMode::Strict && m_problem)
            return Error{*m_problem, {}};
        return std::move(m_result);
    }

private:
    static void onField(void* data, std::size_t length, void* self)
    {
        auto* b = static_cast<CsvBuilder*>(self);
        if (b->m_failure)
            return;
        if (qint64(b->m_fields.size()) >= b->m_limits.maxFieldsPerRow) {
            b->m_failure = QStringLiteral("the row that starts on %1 has more than %2 values, more than a "
                                          "row can hold")
                               .arg(lineText(b->m_recordStartLine))
                               .arg(b->m_limits.maxFieldsPerRow);
            b->m_fields.clear();
            return;
        }
        b->m_fields.emplace_back(data ? static_cast<const char*>(data) : "", length);
    }

    static void onRow(int, void* self) { static_cast<CsvBuilder*>(self)->endRow(); }

    void endRow()
    {
        m_awaitingRecord = true;
        if (m_failure || (m_fields.size() == 1 && m_fields.front().empty())) {
            // A line holding nothing, or only "", is an empty line.
            m_fields.clear();
            return;
        }
        if (!m_haveHeader) {
            m_result.headers = std::move(m_fields);
            makeHeadersUnique(m_result.headers);
            m_haveHeader = true;
            m_fields = {};
            return;
        }
        const std::size_t columns = m_result.headers.size();
        if (m_fields.size() != columns)
            noteProblem(QStringLiteral("%1 has %2 values but the header row has %3 columns")
                            .arg(lineText(m_recordStartLine))
                            .arg(m_fields.size())
                            .arg(columns));
        if (qint64(m_result.records.size() + 1) * qint64(std::max<std::size_t>(columns, 1)) >
            m_limits.maxCells) {
            m_failure = QStringLiteral("the file has more than %1 cells (rows times columns), which is more "
                                       "than can be imported at once")
                            .arg(m_limits.maxCells);
            m_fields.clear();
            return;
        }
        std::vector<CellValue> record;
        const std::size_t kept = std::min(m_fields.size(), columns);
        record.reserve(kept);
        for (std::size_t i = 0; i < kept; ++i)
            record.emplace_back(std::move(m_fields[i]));
        m_result.records.push_back(std::move(record));
        m_fields.clear();
    }

    void noteProblem(const QString& description)
    {
        if (!m_problem)
            m_problem = description;
    }

    // Feeds one line to the strict checker. A quote inside an unquoted value is taken literally,
    // as every spreadsheet program does (12" ruler), so after that complaint the checker
    // restarts inside an unquoted value and goes on.
    void checkQuoting(Tokenizer& checker, std::string_view chunk)
    {
        std::size_t offset = 0;
        while (offset < chunk.size()) {
            const std::size_t done = csv_parse(checker.get(), chunk.data() + offset, chunk.size() - offset,
                                               nullptr, nullptr, nullptr);
            if (done == chunk.size() - offset)
                return;
            const std::size_t bad = offset + done;
            if (csv_error(checker.get()) == CSV_EPARSE && chunk[bad] == '"') {
                csv_fini(checker.get(), nullptr, nullptr, nullptr);
                csv_parse(checker.get(), "x", 1, nullptr, nullptr, nullptr);
                offset = bad + 1;
                continue;
            }
            noteProblem(QStringLiteral("%1 has text right after the closing quote of a quoted value")
                            .arg(lineText(m_line)));
            return;
        }
    }

    CsvMode m_mode;
    const ImportLimits& m_limits;
    ImportRecord m_result;
    std::vector<std::string> m_fields;
    bool m_haveHeader = false;
    long m_line = 1;
    long m_recordStartLine = 1;
    bool m_awaitingRecord = true;
    std::optional<QString> m_problem;
    std::optional<QString> m_failure;
};

} // namespace

char guessCsvDelimiter(std::string_view text)
{
    char best = ',';
    std::optional<double> bestDelta;
    std::optional<double> bestAverage;
    text = text.substr(0, kGuessBytes);
    for (const char delimiter : kCandidateDelimiters) {
        RowShapes shapes;
        Tokenizer tokens(0, delimiter);
        forEachLine(text, [&](std::string_view chunk, long) {
            csv_parse(tokens.get(), chunk.data(), chunk.size(), RowShapes::onField, RowShapes::onRow,
                      &shapes);
            return shapes.fieldCounts.size() < std::size_t(kGuessRows);
        });
        if (shapes.fieldCounts.size() < std::size_t(kGuessRows))
            csv_fini(tokens.get(), RowShapes::onField, RowShapes::onRow, &shapes);

        double delta = 0;
        double average = 0;
        int counted = 0;
        std::optional<int> previous;
        for (std::size_t i = 0; i < shapes.fieldCounts.size() && i < std::size_t(kGuessRows); ++i) {
            if (shapes.emptyRows[i])
                continue;
            const int count = shapes.fieldCounts[i];
            average += count;
            ++counted;
            if (!previous) {
                previous = count;
            } else if (count > 0) {
                delta += std::abs(count - *previous);
                previous = count;
            }
        }
        if (counted > 0)
            average /= counted;
        // The most even split wins, and among equally even ones the one with more fields; a
        // delimiter that leaves rows in one piece never does. (Preferring more fields before
        // evenness would split "1,5;2,5" rows of a semicolon file at their decimal commas.)
        if (average > 1.99 &&
            (!bestDelta || delta < *bestDelta || (delta == *bestDelta && average > *bestAverage))) {
            best = delimiter;
            bestDelta = delta;
            bestAverage = average;
        }
    }
    return best;
}

Result<ImportRecord> readCsv(const QByteArray& bytes, CsvMode mode, const ImportLimits& limits)
{
    const QByteArray utf8 = utf8Text(bytes);
    // Left as they were, the NUL bytes would be read as part of the values and no header would
    // match: the labels would quietly print the design's placeholder texts.
    if (holdsBinaryData(utf8))
        return Error{QStringLiteral("the file is not text (it holds NUL bytes); save it as CSV in UTF-8"),
                     {}};
    const std::string_view text(utf8.constData(), std::size_t(utf8.size()));
    CsvBuilder builder(mode, limits);
    return builder.read(text, guessCsvDelimiter(text));
}

} // namespace tagsmith
