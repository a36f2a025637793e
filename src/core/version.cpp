/*
 * Hands out the version text that the build supplies as TAGSMITH_VERSION.
 */
#include "core/version.h"

namespace tagsmith {

const char* programVersion() { return TAGSMITH_VERSION; }

} // namespace tagsmith
