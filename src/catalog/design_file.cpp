/*
 * Resolves a design reference to a Template, from a saved file or from the built-in catalogue.
 * loadDesign picks the source by the look of the reference; the file route reads the bytes under a
 * size limit and hands them to parseDesignFile, which can also be called directly with bytes from
 * elsewhere. Each failure comes back as an Error that names the input.
 */
#include "catalog/design_file.h"

#include "catalog/template_catalog.h"
#include "core/bounded_read.h"
#include "core/json_text.h"

#include <QFileInfo>

namespace tagsmith {

namespace {

// One sign is enough. Because existence counts too, a file in the working directory named like a
// built-in id is taken instead of that design.
bool looksLikeDesignFile(const QString& reference)
{
    return reference.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ||
           reference.contains(QLatin1Char('/')) || QFileInfo::exists(reference);
}

} // namespace

Result<Template> parseDesignFile(const QByteArray& bytes, const QString& name)
{
    // The file route has already applied this limit while reading; the test here covers callers
    // that pass bytes directly. Exactly the limit is still accepted.
    if (bytes.size() > kMaxDesignFileBytes)
        return Error{QStringLiteral("design file '%1' is too large to be a design").arg(name), {}};
    const auto parsed = parseJsonText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!parsed)
        return Error{QStringLiteral("design file '%1' is %2").arg(name, parsed.error().message), {}};
    if (!parsed->is_object())
        return Error{QStringLiteral("design file '%1' is not a JSON design").arg(name), {}};
    // A single lookup serves both tests, and the end check has to come before the iterator is
    // used.
    const auto elements = parsed->find("elements");
    if (elements == parsed->end() || !elements->is_array())
        return Error{QStringLiteral("design file '%1' has no list of elements").arg(name), {}};
    return Template(*parsed);
}

Result<Template> readDesignFile(const QString& path)
{
    const FileRead read = readRegularFile(path, kMaxDesignFileBytes);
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
    return parseDesignFile(read.bytes, path);
}

Result<Template> loadDesign(const QString& reference)
{
    // A reference that looks like a file is not looked up in the catalogue afterwards, so a
    // mistyped path is reported as a missing file and not as an unknown id.
    if (looksLikeDesignFile(reference))
        return readDesignFile(reference);
    const std::string id = reference.toStdString();
    for (const auto& design : systemTemplates())
        if (design.id() == id)
            return design;
    return Error{QStringLiteral("unknown template '%1' (see 'tagsmith templates')").arg(reference), {}};
}

} // namespace tagsmith
