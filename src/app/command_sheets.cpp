#include "app/commands.h"

#include <cstdio>

namespace tagsmith::app {

int runSheets(const QStringList&)
{
    std::fputs("tagsmith sheets: not available in this build yet\n", stderr);
    return 2;
}

} // namespace tagsmith::app
