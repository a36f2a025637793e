#pragma once

#include "core/document_model.h"

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// A format the designer offers, with a value it accepts.
struct BarcodeFormat {
    std::string id;
    std::string label;
    std::string category;
    std::string description;
    std::string sample;
};

// Every symbology id a design may store, two-dimensional ones first.
const std::vector<std::string>& symbologyIds();
// The ids a `qrcode` element may use; a `barcode` element uses only the others.
const std::vector<std::string>& twoDSymbologies();
bool isTwoDSymbology(const std::string& id);
// 2D symbols drawn in a square: every 2D id but PDF417, its variants and rectangular Data Matrix.
bool isSquareSymbology(const std::string& id);

// The designer's catalogue, in display order.
const std::vector<BarcodeFormat>& barcodeFormats();
// The entries an element type offers: linear ones for "barcode", QR/Data Matrix/PDF417/Aztec
// for "qrcode" (MaxiCode stays in the catalogue but neither list offers it).
std::vector<BarcodeFormat> barcodeFormatsFor(const std::string& elementType);

inline constexpr const char* kQrErrorLevels[] = {"L", "M", "Q", "H"};
inline constexpr const char* kDefaultBarcodeValue = "12345678";

// The symbology an element draws: a 2D id only on `qrcode` elements (else "qrcode"), a linear
// id only on `barcode` elements (else "code128"); nothing for other element types.
std::optional<std::string> resolveSymbology(const std::string& elementType,
                                            const std::optional<std::string>& barcodeFormat);

// The value an element encodes for a row: the bound (or "sku") value when it is not blank,
// else the static text, else `defaultValue`. Thumbnail rows ("template-mock-" ids) always show
// the static sample.
std::string resolveBarcodeValue(const TemplateElement& element, const ProductRow* row,
                                const std::string& defaultValue = kDefaultBarcodeValue);

// Trimmed value; for "sscc18" white space is dropped and 17/18 digits get the "(00)" prefix.
std::string normalizeBarcodeValue(const std::string& symbologyId, const std::string& value);

// A symbology's name as users know it ("EAN-13", "GS1 DataBar"); the id for an unknown one.
std::string symbologyLabel(const std::string& id);

// The symbologies that take GS1 data written with application identifiers, "(01)...(17)...".
bool isGs1Symbology(const std::string& id);

// The plain symbology a GS1 one falls back to when its value is not GS1 data.
std::optional<std::string> gs1FallbackFor(const std::string& symbologyId);

} // namespace tagsmith
