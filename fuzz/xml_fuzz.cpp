// The XML records reader (feeds and record lists).
#include "data/xml_records.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)tagsmith::parseXmlRecords(tagsmith::fuzz::bytesOf(data, size), tagsmith::fuzz::fuzzLimits());
    return 0;
}
