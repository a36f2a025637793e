// The JSON rows reader.
#include "data/json_records.h"
#include "fuzz_limits.h"

// The parse result is dropped, so rejected input counts as a normal run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)tagsmith::parseJsonRecords(tagsmith::fuzz::bytesOf(data, size), tagsmith::fuzz::fuzzLimits());
    return 0;
}
