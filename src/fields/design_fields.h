#pragma once

#include "core/document_model.h"
#include "fields/field_template.h"

#include <memory>
#include <string>
#include <vector>

namespace tagsmith {

// The field templates of one element: its bound field and its static text may each hold one.
struct ElementFields {
    FieldTemplatePtr field;
    FieldTemplatePtr staticText;

    bool any() const { return field || staticText; }
};

// The templates of a design's text, barcode and QR elements, parsed once for every label the
// design prints.
struct DesignFields {
    std::vector<ElementFields> elements; // by element index; empty when no element holds one
    bool usesPosition = false;
    bool usesTime = false;

    bool any() const { return !elements.empty(); }
    // The element's templates, or none.
    const ElementFields* of(std::size_t elementIndex) const
    {
        return elementIndex < elements.size() && elements[elementIndex].any() ? &elements[elementIndex]
                                                                              : nullptr;
    }
};

using DesignFieldsPtr = std::shared_ptr<const DesignFields>;

// Whether any text, barcode or QR element of the design holds a template.
bool designHoldsFieldTemplates(const Template& design);

DesignFieldsPtr compileDesignFields(const Template& design);

// A named counter with continue=true that the design prints, once per name (the first
// element's wins when two differ).
std::vector<CounterSpec> continuingCounters(const Template& design);
std::vector<CounterSpec> continuingCounters(const DesignFields& fields);

} // namespace tagsmith
