#pragma once

namespace tagsmith {

// The program's version as the build set it ("0.1.3"), for --version and About.
const char* programVersion();

} // namespace tagsmith
