#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/import_messages.h"

#include <optional>

namespace tagsmith {

// Rows downloaded from a web address, marked as such (`_origin` "web"): their picture columns
// may name pictures on the web only.
Result<ProductList> markedAsFromTheWeb(Result<ProductList> rows);

// How many rows from the web name a picture on this computer (a file: address, a path), which
// labels leave out.
int webRowsNamingLocalPictures(const ProductList& rows);

// The one warning for those rows, none when there are none.
std::optional<Toast> localPicturesWarning(const ProductList& rows);

} // namespace tagsmith
