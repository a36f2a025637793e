// The legacy .xls reader: the compound file, its streams and the BIFF records.
#include "data/xls_reader.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tagsmith::fuzz::InputFile input(QStringLiteral("input.xls"));
    (void)tagsmith::readXls(input.write(data, size), tagsmith::fuzz::fuzzLimits());
    return 0;
}
