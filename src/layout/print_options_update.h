#pragma once

#include "core/document_model.h"
#include "layout/print_settings.h"

#include <optional>
#include <string>

namespace tagsmith {

// What the editor keeps beside the document for printing: the first slot used on the first
// sheet, the copies chosen in the print settings (absent until the user picks some) and how
// printed slots are marked for cutting ("corner", "full" or "none"; absent until the user
// picks one: then the sheet's default, see cutMarksFor).
struct PrintChoices {
    int startSlot = 1;
    std::optional<double> printQuantity;
    std::optional<std::string> cutMarks = std::nullopt; // none: the sheet's default

    friend bool operator==(const PrintChoices&, const PrintChoices&) = default;
};

// A change reported by the print-layout settings (each member optional): another design by
// id, the current design with a new size, a quantity, a whole new sheet in spacing mode, the
// cut marks chosen.
struct PrintOptionsUpdate {
    std::optional<std::string> templateId;
    std::optional<Template> customTemplate;
    std::optional<double> printQuantity;
    std::optional<PrintSettings> paper;
    std::optional<std::string> cutMarks = std::nullopt;
};

} // namespace tagsmith
