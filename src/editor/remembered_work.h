#pragma once

#include "catalog/sheet_setup.h"
#include "core/key_value_store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace tagsmith {

class EditorDocument;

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
// Brings the remembered setup back onto the document when it belongs to its design. A setup
// that no longer resolves (a preset this version lacks) is left alone. True when applied.
bool restoreRememberedSheetSetup(LocalSettings& settings, EditorDocument& document);

} // namespace tagsmith
