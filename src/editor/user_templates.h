#pragma once

#include "core/document_model.h"
#include "editor/persistence.h"
#include "core/result.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The user's own designs ("My Templates"). The list lives in Persistence, which reads it at
// start, writes it under "quillory_my_templates" and autosaves the current user design a
// second after its last change; the operations here decide what the list becomes.

inline constexpr const char* kCustomCategory = "custom";
inline constexpr const char* kDeleteTemplateQuestion = "Delete this template?";

// The record that saving stores: a built-in design becomes a copy with the id "custom-" and
// the time in milliseconds, " (Copy)" after its name, category "custom" and an empty
// preview (its thumbnail is drawn); any other design only gets category "custom".
Template userCopyForSaving(const Template& design, qint64 nowMs);

// The list with the entry of the design's id replaced, or the design appended.
std::vector<Template> withTemplateSaved(std::vector<Template> designs, const Template& design);
std::vector<Template> withoutTemplate(std::vector<Template> designs, const std::string& id);

// What saving the current design means for the editor: the stored record becomes the saved
// snapshot, and when it is a new copy it also becomes the current and selected design.
struct SaveOutcome {
    Template saved;
    bool becomesCurrent = false;
    // The list could not be written: the design is in it all the same and written later (the
    // save status says "Not saved" until then). The user must not be told it was saved.
    std::optional<Error> notStored;
};
// Saves the current design (a built-in one as a copy) and writes the list.
SaveOutcome saveTemplate(Persistence& persistence, const Template& current, qint64 nowMs);

// Deleting a user design, after the caller asked kDeleteTemplateQuestion and got a yes: when
// it was the current design, the first built-in design becomes current and selected. When the
// list cannot be written the design stays, in the list as in the store, and the error says why.
struct DeleteOutcome {
    std::optional<Template> nextCurrent;
};
Result<DeleteOutcome> deleteTemplate(Persistence& persistence, const std::string& id,
                                     const std::string& currentId);

} // namespace tagsmith
