/*
 * Decides when a design holds more elements than kMaxDesignElements allows, and words the two
 * notices about it, each as a catalog key with English text and the values for its placeholders.
 */
#include "editor/design_bounds.h"

namespace tagsmith {

namespace {

UiText text(const char* name, const char* english, MessageValues args = {})
{
    return {QStringLiteral("editor.design_limits.") + QLatin1String(name), QString::fromUtf8(english),
            std::move(args)};
}

} // namespace

std::optional<UiText> oversizedDesignNotice(const Template& design)
{
    const std::size_t count = design.elements().size();
    if (count <= kMaxDesignElements)
        return std::nullopt;
    return text("too_large",
                "“{name}” has {count} elements: Tagsmith opens designs of at most {limit} elements.",
                {{QStringLiteral("name"), QString::fromStdString(design.name())},
                 {QStringLiteral("count"), qint64(count)},
                 {QStringLiteral("limit"), qint64(kMaxDesignElements)}});
}

bool growsPastTheLimit(std::size_t currentCount, std::size_t elementCount)
{
    // Both parts are needed: 1000 to 1001 elements is refused, while 1200 to 1100 passes although
    // it is still above the limit.
    return elementCount > kMaxDesignElements && elementCount > currentCount;
}

UiText fullDesignNotice()
{
    return text("full", "A design holds at most {limit} elements.",
                {{QStringLiteral("limit"), qint64(kMaxDesignElements)}});
}

} // namespace tagsmith
