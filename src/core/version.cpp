#include "core/version.h"

namespace tagsmith {

const char* programVersion()
{
    return TAGSMITH_VERSION;
}

const char* applicationId()
{
    return TAGSMITH_APP_ID;
}

} // namespace tagsmith
