#include "app/commands.h"

#include <cstdio>

namespace tagsmith::app {

int runTemplates(const QStringList&)
{
    std::fputs("tagsmith templates: not available in this build yet\n", stderr);
    return 2;
}

} // namespace tagsmith::app
