// The CSV reader with its delimiter guess, leniently (files) and strictly (pasted text).
#include "data/csv_reader.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tagsmith;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)guessCsvDelimiter(std::string_view(bytes.constData(), size_t(bytes.size())));
    (void)readCsv(bytes, CsvMode::Lenient, fuzz::fuzzLimits());
    (void)readCsv(bytes, CsvMode::Strict, fuzz::fuzzLimits());
    return 0;
}
