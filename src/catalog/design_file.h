#pragma once

#include "catalog/sheet_setup.h"
#include "core/document_model.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tagsmith {

// Designs are small; a file far larger than any design (with its rows) is not one.
inline constexpr qint64 kMaxDesignFileBytes = 32 * 1024 * 1024;

// A design file (".tagsmith", described in docs/design-file.md): one JSON object with
// `format` "tagsmith-design", `version` 1, the `design` record as the store keeps it, the
// `sheet` setup, optionally the data `source` and, when the user asked for them, the `rows`.
inline constexpr const char* kDesignFileFormat = "tagsmith-design";
inline constexpr int kDesignFileVersion = 1;
inline constexpr const char* kDesignFileSuffix = "tagsmith";

// Where a design's rows come from: a local file (`path`) or a web address (`url`), and the
// column rules applied to what is read there: `columns.quantity` names a column that says how
// many labels each row prints (`columns.keepInvalid`: a row whose quantity is not a number
// prints once instead of not at all). Open record.
struct DataSource {
    Json json = Json::object();

    std::optional<QString> path() const;
    std::optional<QString> url() const;
    // The path or the address, for messages.
    QString location() const;
    std::optional<std::string> quantityColumn() const;
    bool keepInvalidQuantities() const;
};

DataSource fileDataSource(const QString& absolutePath);
DataSource webDataSource(const QString& address);
// The source with its column rules replaced: expansion by `quantityColumn`, or none.
DataSource withQuantityRule(DataSource source, const std::optional<std::string>& quantityColumn,
                            bool keepInvalid);

struct DesignFile {
    // The file's own record as read, fields this version does not know included; empty for a
    // design saved as a bare design record (the older form) and for a new file.
    Json record = Json::object();
    Template design;
    std::optional<SheetSetup> sheet;
    // A local source is held with an absolute path (a relative one is read from the file's folder).
    std::optional<DataSource> source;
    // The rows as the store keeps them (no attached picture files).
    std::optional<Json> rows;
};

// Reads a design file, or a bare design record as older versions and other tools wrote it (an
// object with a list of `elements`). Refused with `name` in the message and a catalog key in
// Error::key under "editor.design_file.": larger than kMaxDesignFileBytes ("too_large"), not
// JSON or nested too deep ("not_json"), another `format` ("other_format"), a newer `version`
// ("newer_version"), no design ("no_design"), a sheet setup, source or rows of the wrong kind
// ("bad_sheet", "bad_source", "bad_rows").
Result<DesignFile> parseDesignFile(const QByteArray& bytes, const QString& name);

// A design file on disk; also refuses a path that is missing ("missing") or not a regular
// file, and reads a relative source path from the file's folder.
Result<DesignFile> readDesignFile(const QString& path);

// The text of the file to be written at `path`: the file's record with `format`, `version`,
// `design`, `sheet`, `source` and `rows` set from the members (absent ones removed), every
// other field kept in its place. A local source inside the file's folder is written relative to
// it, so the folder can be moved or mailed whole. UTF-8, indented, one object.
QByteArray designFileText(const DesignFile& file, const QString& path);

// A design named on the command line: a design file (a name ending in ".tagsmith" or ".json",
// holding a "/", or naming an existing file), else the id of a built-in design, which gives a
// file of that design alone. Unknown ids fail rather than fall back to the first design,
// which would print the wrong labels.
Result<DesignFile> loadDesign(const QString& reference);

} // namespace tagsmith
