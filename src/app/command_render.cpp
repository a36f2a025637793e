#include "app/commands.h"

#include <cstdio>

namespace tagsmith::app {

int runRender(const QStringList&)
{
    std::fputs("tagsmith render: not available in this build yet\n", stderr);
    return 2;
}

} // namespace tagsmith::app
