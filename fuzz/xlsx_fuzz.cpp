// The .xlsx reader: the zip container, the workbook's parts and the first sheet.
#include "data/xlsx_reader.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tagsmith::fuzz::InputFile input(QStringLiteral("input.xlsx"));
    (void)tagsmith::readXlsx(input.write(data, size), tagsmith::fuzz::fuzzLimits());
    return 0;
}
