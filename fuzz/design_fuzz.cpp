// The design-file loader and what reading a design's fields does with a hostile record.
#include "catalog/design_file.h"
#include "fuzz_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tagsmith;
    const auto file = parseDesignFile(fuzz::bytesOf(data, size), QStringLiteral("input.json"));
    if (!file)
        return 0;
    const Template& design = file->design;
    (void)design.width();
    (void)design.height();
    (void)design.elements();
    (void)design.background();
    (void)design.suggestedLayout();
    (void)design.isTent();
    return 0;
}
