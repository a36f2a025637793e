/*
 * Finds the field templates in a design's elements, parses them and notes whether they use the
 * print position or the time. compileDesignFields builds the shared result that labels are painted
 * from, and continuingCounters collects the named counters out of it. designHoldsFieldTemplates
 * answers the yes or no question without compiling.
 */
#include "fields/design_fields.h"

#include <algorithm>

namespace tagsmith {

namespace {

// Both the check and the compile step ask this, so they agree on which elements count.
bool takesFields(const TemplateElement& element)
{
    const std::string type = element.type();
    return type == "text" || type == "barcode" || type == "qrcode";
}

FieldTemplatePtr compiledIf(const std::string& text)
{
    return holdsFieldTemplate(text) ? compileFieldTemplate(text) : nullptr;
}

} // namespace

bool designHoldsFieldTemplates(const Template& design)
{
    for (const auto& element : design.elements()) {
        if (!takesFields(element))
            continue;
        if (holdsFieldTemplate(element.staticText()) || holdsFieldTemplate(element.field().value_or("")))
            return true;
    }
    return false;
}

DesignFieldsPtr compileDesignFields(const Template& design)
{
    auto fields = std::make_shared<DesignFields>();
    const auto& elements = design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!takesFields(elements[i]))
            continue;
        ElementFields parsed{compiledIf(elements[i].field().value_or("")),
                             compiledIf(elements[i].staticText())};
        if (!parsed.any())
            continue;
        // Sized at the first template found, so that indexes match the design's elements;
        // repeating it changes nothing. Without templates the list stays empty, which any() relies
        // on.
        fields->elements.resize(elements.size());
        for (const auto& compiled : {parsed.field, parsed.staticText}) {
            if (!compiled)
                continue;
            fields->usesPosition = fields->usesPosition || usesPrintPosition(*compiled);
            fields->usesTime = fields->usesTime || usesTime(*compiled);
        }
        // Moved last, as the loop above still reads `parsed`.
        fields->elements[i] = std::move(parsed);
    }
    return fields;
}

std::vector<CounterSpec> continuingCounters(const DesignFields& fields)
{
    std::vector<CounterSpec> counters;
    for (const auto& element : fields.elements) {
        for (const auto& compiled : {element.field, element.staticText}) {
            if (!compiled)
                continue;
            for (const auto& counter : countersOf(*compiled)) {
                // `counters` holds continuing ones alone, so a counter of the same name that does
                // not continue cannot keep a later continuing one out.
                const bool known = std::any_of(counters.begin(), counters.end(),
                                               [&](const CounterSpec& c) { return c.name == counter.name; });
                if (counter.continues && !known)
                    counters.push_back(counter);
            }
        }
    }
    return counters;
}

// Compiles the design on each call; where a DesignFields is at hand, the other overload saves
// that.
std::vector<CounterSpec> continuingCounters(const Template& design)
{
    return continuingCounters(*compileDesignFields(design));
}

} // namespace tagsmith
