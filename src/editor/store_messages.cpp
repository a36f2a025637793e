/*
 * Looks up the cause named in a store failure's key in a small table and returns that key with its
 * English text; an unknown or empty key gets the last row.
 */
#include "editor/store_messages.h"

#include "core/key_value_store.h"

namespace tagsmith {

UiText storeCauseText(const Error& failure)
{
    struct Cause {
        const char* key;
        const char* english;
    };
    static constexpr Cause causes[] = {
        {kStoreDiskFull, "The disk is full."},
        {kStoreLocked, "Another program is using Tagsmith's saved data."},
        {kStoreReadOnly, "Tagsmith's saved data can only be read here."},
        {kStoreWriteFailed, "Tagsmith's saved data could not be written."},
    };
    for (const Cause& cause : causes)
        if (failure.key == QLatin1String(cause.key))
            return {QString::fromLatin1(cause.key), QString::fromUtf8(cause.english)};
    // Index 3 is the kStoreWriteFailed row, so it must keep its place.
    return {QString::fromLatin1(kStoreWriteFailed), QString::fromUtf8(causes[3].english)};
}

} // namespace tagsmith
