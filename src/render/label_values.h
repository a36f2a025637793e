#pragma once

#include "core/document_model.h"
#include "fields/design_fields.h"

#include <optional>
#include <string>

namespace tagsmith {

// What one element shows for one label: its text, or why it cannot show one.
struct ElementValue {
    std::string text;
    std::optional<FieldError> error;
};

// A text element's value: a template in its bound field, else the bound row value when it is
// present and not empty, else its static text (a template filled in, or the text as it is).
ElementValue textElementValue(const TemplateElement& element, const ElementFields* fields,
                              const FieldScope& scope);

// A barcode or QR element's value: a template in its bound field, or in its static text
// (which then names its own fields: the "sku" a plain barcode falls back to does not apply),
// else the plain rule of resolveBarcodeValue. Thumbnail rows show the static sample.
ElementValue symbolElementValue(const TemplateElement& element, const ElementFields* fields,
                                const FieldScope& scope, const std::string& defaultValue);

} // namespace tagsmith
