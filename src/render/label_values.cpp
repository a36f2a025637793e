/*
 * Both entry points try the bound field first and fall back to the static text, carrying a
 * template's error along with its text. A null `fields` leaves the whole choice to the plain,
 * template-free functions. A null row skips plain field lookup, while templates still get the
 * scope as it is.
 */
#include "render/label_values.h"

#include "core/text_trim.h"
#include "render/barcode_formats.h"

namespace tagsmith {

namespace {

ElementValue filled(const FieldTemplate& compiled, const FieldScope& scope)
{
    FieldResult result = evaluateFieldTemplate(compiled, scope);
    return ElementValue{std::move(result.text), std::move(result.error)};
}

bool isThumbnailRow(const ProductRow* row)
{
    // A search back from position 0 can match only at the start, so this tests a prefix.
    return row && row->id().rfind("template-mock-", 0) == 0;
}

} // namespace

ElementValue textElementValue(const TemplateElement& element, const ElementFields* fields,
                              const FieldScope& scope)
{
    if (!fields)
        return ElementValue{elementTextValue(element, scope.row), {}};
    if (fields->field) {
        ElementValue value = filled(*fields->field, scope);
        // An error ends the search even with empty text, so the static text cannot hide a failed
        // template.
        if (value.error || !value.text.empty())
            return value;
    } else if (const auto field = element.field(); field && scope.row) {
        if (auto v = scope.row->value(*field); v && !v->empty())
            return ElementValue{std::move(*v), {}};
    }
    if (fields->staticText)
        return filled(*fields->staticText, scope);
    return ElementValue{element.staticText(), {}};
}

ElementValue symbolElementValue(const TemplateElement& element, const ElementFields* fields,
                                const FieldScope& scope, const std::string& defaultValue)
{
    if (!fields)
        return ElementValue{resolveBarcodeValue(element, scope.row, defaultValue), {}};
    if (!isThumbnailRow(scope.row)) {
        if (fields->field) {
            ElementValue value = filled(*fields->field, scope);
            // Blank counts as missing here, unlike in a text element: "  " falls through to the
            // static text.
            if (value.error || !trimSpace(value.text).empty())
                return value;
        } else if (!fields->staticText) {
            return ElementValue{resolveBarcodeValue(element, scope.row, defaultValue), {}};
        } else if (const auto field = element.field(); field && scope.row) {
            if (auto v = scope.row->value(*field); v && !trimSpace(*v).empty())
                return ElementValue{std::move(*v), {}};
        }
    }
    // This result is final: an empty one does not give way to `defaultValue`.
    if (fields->staticText)
        return filled(*fields->staticText, scope);
    const std::string text = element.staticText();
    return ElementValue{text.empty() ? defaultValue : text, {}};
}

} // namespace tagsmith
