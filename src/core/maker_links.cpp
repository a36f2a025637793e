/*
 * Hands out one MakerLinks shared program-wide, built on first call and changeable by reference.
 */
#include "core/maker_links.h"

namespace tagsmith {

MakerLinks& makerLinks()
{
    static MakerLinks links;
    return links;
}

} // namespace tagsmith
