#pragma once

#include "core/document_model.h"
#include "core/key_value_store.h"
#include "core/result.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// The user's own designs ("My Templates"), kept as one list under "quillory_my_templates".

// The stored list; a stored value that is not a list reads as an empty list.
Result<std::vector<Template>> readUserTemplates(KeyValueStore& store);
Status writeUserTemplates(KeyValueStore& store, const std::vector<Template>& designs);

// The record that saving stores: a built-in design becomes a copy with the id "custom-" and
// the time in milliseconds, " (Copy)" after its name, category "custom" and an empty
// preview (its thumbnail is drawn); any other design only gets category "custom".
Template userCopyForSaving(const Template& design, qint64 nowMs);

// The list with the entry of the design's id replaced, or the design appended.
std::vector<Template> withTemplateSaved(std::vector<Template> designs, const Template& design);
// The list with the entry of the design's id replaced; unchanged when there is none.
std::vector<Template> withTemplateReplaced(std::vector<Template> designs, const Template& design);
std::vector<Template> withoutTemplate(std::vector<Template> designs, const std::string& id);

// The in-memory list and its store. Every change is written back as a whole list; a write
// that fails leaves the change in memory (it is written with the next change) and is
// reported to the caller.
class UserTemplates {
  public:
    explicit UserTemplates(KeyValueStore& store) : m_store(store) {}

    // Reads the stored list; a failing read is logged and leaves the list empty.
    void load();

    const std::vector<Template>& list() const { return m_designs; }
    bool contains(const std::string& id) const;
    std::optional<Template> find(const std::string& id) const;

    // Saves a design (a built-in one as a copy) and returns the record that was stored.
    Result<Template> save(const Template& design, qint64 nowMs);
    Status remove(const std::string& id);
    // The automatic save of the current design: replaces the entry with its id. A design
    // that is not in the list (a built-in one) is never stored this way.
    Status storeEdited(const Template& current);

  private:
    Status writeBack();

    KeyValueStore& m_store;
    std::vector<Template> m_designs;
};

// What saving the current design means for the editor: the stored record becomes the saved
// snapshot, and when it is a new copy it also becomes the current and selected design.
struct SaveOutcome {
    Template saved;
    bool becomesCurrent = false;
};
Result<SaveOutcome> saveTemplate(UserTemplates& designs, const Template& current, qint64 nowMs);

// Deleting a user design (after the user said yes to "Delete this template?"): when it was
// the current design, the first built-in design becomes current and selected.
struct DeleteOutcome {
    std::optional<Template> nextCurrent;
};
Result<DeleteOutcome> deleteTemplate(UserTemplates& designs, const std::string& id,
                                     const std::string& currentId);

inline constexpr const char* kCustomCategory = "custom";
inline constexpr const char* kDeleteTemplateQuestion = "Delete this template?";

} // namespace tagsmith
