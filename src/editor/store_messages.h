#pragma once

#include "core/result.h"
#include "data/import_messages.h"

namespace tagsmith {

// Why the saved data could not be written or read, in the words the window shows, from the
// cause a store failure names in Error::key (kStoreDiskFull, kStoreLocked, kStoreReadOnly);
// any other failure reads as the store's data not being written.
UiText storeCauseText(const Error& failure);

} // namespace tagsmith
