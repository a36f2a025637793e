#include "catalog/design_file.h"

#include "catalog/template_catalog.h"

#include <QFile>
#include <QFileInfo>

namespace tagsmith {

namespace {

bool looksLikeDesignFile(const QString& reference)
{
    return reference.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ||
           reference.contains(QLatin1Char('/')) || QFileInfo::exists(reference);
}

} // namespace

Result<Template> parseDesignFile(const QByteArray& bytes, const QString& name)
{
    if (bytes.size() > kMaxDesignFileBytes)
        return Error{QStringLiteral("design file '%1' is too large to be a design").arg(name), {}};
    const Json record = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return Error{QStringLiteral("design file '%1' is not a JSON design").arg(name), {}};
    const auto elements = record.find("elements");
    if (elements == record.end() || !elements->is_array())
        return Error{QStringLiteral("design file '%1' has no list of elements").arg(name), {}};
    return Template(record);
}

Result<Template> loadDesign(const QString& reference)
{
    if (!looksLikeDesignFile(reference)) {
        const std::string id = reference.toStdString();
        for (const auto& design : systemTemplates())
            if (design.id() == id)
                return design;
        return Error{QStringLiteral("unknown template '%1' (see 'tagsmith templates')").arg(reference), {}};
    }
    QFile file(reference);
    if (!file.exists())
        return Error{QStringLiteral("design file '%1' does not exist").arg(reference), {}};
    if (!QFileInfo(reference).isFile() || !file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("cannot read design file '%1': %2").arg(reference, file.errorString()),
                     {}};
    if (file.size() > kMaxDesignFileBytes)
        return Error{QStringLiteral("design file '%1' is too large to be a design").arg(reference), {}};
    return parseDesignFile(file.read(kMaxDesignFileBytes + 1), reference);
}

} // namespace tagsmith
