#pragma once

#include "core/document_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace tagsmith {

// A search of the design gallery: words looked for in a design's name, id, category and search
// keywords ("avery 5160", "round", "fnsku"), and sizes in millimetres ("62 mm", "100 x 62 mm")
// matched against the label's width and height. A bare number ("5160", "62") matches as a
// word or as a size; "4x6" as a word (the designs that say it) or a size in inches.
struct TemplateQuery {
    QStringList words;
    struct Size {
        double first = 0;
        double second = 0;     // 0: one side only
        bool alsoText = false; // a bare number or "4x6": it may be a part number or keyword too
        QString text;
    };
    std::vector<Size> sizes;

    bool empty() const { return words.isEmpty() && sizes.empty(); }
};

TemplateQuery parseTemplateQuery(const QString& text);

// The shown name of a design category in the interface's language ("avery" -> "Avery
// Compatible Sheets"); the search finds it too.
using CategoryName = std::function<QString(const std::string& category)>;

bool matchesTemplateQuery(const Template& design, const TemplateQuery& query,
                          const CategoryName& categoryName);

// The designs that match, in their order; each design once even where the list repeats it.
std::vector<Template> searchTemplates(const std::vector<Template>& designs, const QString& text,
                                      const CategoryName& categoryName);

} // namespace tagsmith
