/*
 * Returns constant strings fixed at compile time: two from macros, one chosen by the target
 * platform.
 */
#include "core/version.h"

#include <QtGlobal>

namespace tagsmith {

const char* programVersion()
{
    return TAGSMITH_VERSION;
}

const char* applicationId()
{
    return TAGSMITH_APP_ID;
}

const char* programName()
{
#ifdef Q_OS_MACOS
    return "Tagsmith for Mac";
#else
    return "Tagsmith";
#endif
}

} // namespace tagsmith
