#pragma once

#include <string>

namespace tagsmith {

// True for values a picture can be loaded from: http, https, data, blob, file and asset
// addresses and paths inside the program ("/...").
bool isImageAddress(const std::string& value);

// Of those, the ones a row downloaded from the web may name: http, https and data addresses.
// Any other would read a file of this computer (or of the program) into the label.
bool isWebPictureAddress(const std::string& value);

} // namespace tagsmith
