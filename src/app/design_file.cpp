/*
 * Loads a saved design for a headless command and turns each way it can fail into one message
 * naming the path. The checks run from the outside in: the file itself, its JSON syntax, then the
 * shape of the top-level value, and a Template is built only once all have passed.
 */
#include "app/design_file.h"

#include "core/bounded_read.h"
#include "core/json_text.h"

namespace tagsmith::app {

namespace {
// Designs are small; a file far larger than any design is not one.
constexpr qint64 kMaxDesignBytes = 32 * 1024 * 1024;
} // namespace

Result<Template> readDesignFile(const QString& path)
{
    const FileRead read = readRegularFile(path, kMaxDesignBytes);
    switch (read.problem) {
    case FileReadProblem::None:
        break;
    case FileReadProblem::Missing:
        return Error{QStringLiteral("design file '%1' does not exist").arg(path), {}};
    case FileReadProblem::Folder:
        return Error{QStringLiteral("design file '%1' is a folder").arg(path), {}};
    case FileReadProblem::NotRegularFile:
        return Error{QStringLiteral("design file '%1' is a device or a pipe, not a file").arg(path), {}};
    case FileReadProblem::TooLarge:
        return Error{QStringLiteral("design file '%1' is too large to be a design").arg(path), {}};
    case FileReadProblem::Unreadable:
        return Error{QStringLiteral("cannot read design file '%1': %2").arg(path, read.systemMessage), {}};
    }
    // The view borrows the bytes held by read, which therefore has to outlive this call.
    const auto parsed =
        parseJsonText(std::string_view(read.bytes.constData(), std::size_t(read.bytes.size())));
    if (!parsed)
        return Error{QStringLiteral("design file '%1' is %2").arg(path, parsed.error().message), {}};
    // Valid JSON such as a bare number or an array stops here, before any lookup by key.
    if (!parsed->is_object())
        return Error{QStringLiteral("design file '%1' is not a JSON design").arg(path), {}};
    // The presence test has to come first: parsed is const, so indexing cannot add a missing key.
    if (!parsed->contains("elements") || !(*parsed)["elements"].is_array())
        return Error{QStringLiteral("design file '%1' has no list of elements").arg(path), {}};
    return Template(*parsed);
}

} // namespace tagsmith::app
