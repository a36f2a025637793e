#pragma once

#include "catalog/sheet_setup.h"
#include "core/key_value_store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace tagsmith {

class EditorDocument;
class EditorSession;

// What the settings store remembers of the user's work between runs: the design files opened
// or saved last (File > Open Recent) and the sheet setup of the design that was open at quit.

inline constexpr const char* kRecentDesignFilesSettingKey = "recent_design_files";
inline constexpr const char* kLastSheetSetupSettingKey = "last_sheet_setup";
inline constexpr int kRecentDesignFilesLimit = 10;

// The list with `path` in front, once (the same file however it was spelt), at most 10 long.
QStringList withRecentFile(const QStringList& recent, const QString& path);

// Newest first; a stored value that is not a list of texts reads as no files.
QStringList recentDesignFiles(LocalSettings& settings);
void rememberRecentDesignFile(LocalSettings& settings, const QString& path);
void clearRecentDesignFiles(LocalSettings& settings);

// The document's sheet setup, kept for its design (by id) and, for a design file, its path.
void rememberSheetSetup(LocalSettings& settings, const EditorDocument& document,
                        const std::optional<QString>& designFilePath = {});
// The remembered setup when it was kept for this design (and file); none otherwise.
std::optional<SheetSetup> rememberedSheetSetup(LocalSettings& settings, const std::string& designId,
                                               const std::optional<QString>& designFilePath = {});
// The design that was open at quit, as the last sheet setup names it: its id, and the design
// file's path when it came from one.
struct RememberedDesign {
    std::string id;
    std::optional<QString> file;
};
std::optional<RememberedDesign> rememberedDesign(LocalSettings& settings);

// Brings the remembered setup back onto the document when it belongs to its design. A setup
// that no longer resolves (a preset this version lacks) is left alone. True when applied.
bool restoreRememberedSheetSetup(LocalSettings& settings, EditorDocument& document);

// At quit: the design open now and its sheet setup (with the design file's path when it is one).
void rememberOpenDesign(LocalSettings& settings, const EditorSession& session);
// At start: the design that was open at quit comes back on its sheet, a built-in or a user
// design by its id; one that is gone leaves the start design. A design file is not read here:
// its path is returned for the window to open, when the file is still there.
std::optional<QString> reopenRememberedDesign(LocalSettings& settings, EditorSession& session);

} // namespace tagsmith
