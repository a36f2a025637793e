#include "app/commands.h"

#include <cstdio>

namespace tagsmith::app {

int runExport(const QStringList&)
{
    std::fputs("tagsmith export: not available in this build yet\n", stderr);
    return 2;
}

} // namespace tagsmith::app
