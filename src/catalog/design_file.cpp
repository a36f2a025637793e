/*
 * Reads a design from JSON bytes, a file or the built-in catalogue, and writes one back as
 * versioned JSON text. loadDesign decides between file and catalogue; readDesignFile fetches the
 * bytes, has parseDesignFile check them and then makes a relative data path absolute. A record
 * with a format key goes through parseVersionedFile, another one is taken as a bare design.
 * designFileText reverses the path step for data at or below the design's folder. Reading stops at
 * the first problem, which comes back as an Error.
 */
#include "catalog/design_file.h"

#include "catalog/template_catalog.h"
#include "core/bounded_read.h"
#include "core/json_text.h"

#include <QDir>
#include <QFileInfo>

namespace tagsmith {

namespace {

// The key becomes the last part of the error's code: "missing" gives "editor.design_file.missing".
Error fileProblem(const char* key, const QString& message)
{
    return Error{message, QStringLiteral("editor.design_file.") + QLatin1String(key)};
}

// A suffix or a slash is enough, whether or not the file exists, so a mistyped path is reported as
// a missing file and not as an unknown template. A bare name counts only when something of that
// name exists relative to the working directory.
bool looksLikeDesignFile(const QString& reference)
{
    return reference.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ||
           reference.endsWith(QStringLiteral(".") + QLatin1String(kDesignFileSuffix), Qt::CaseInsensitive) ||
           reference.contains(QLatin1Char('/')) || QFileInfo::exists(reference);
}

bool isWebAddressText(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

std::optional<QString> nonEmptyText(const Json& record, const char* key)
{
    const auto text = optText(record, key);
    if (!text || text->empty())
        return std::nullopt;
    return QString::fromStdString(*text);
}

// What is wrong with a source record, if anything.
std::optional<QString> sourceProblem(const Json& source)
{
    if (!source.is_object())
        return QStringLiteral("a source that is not a record");
    const bool path = nonEmptyText(source, "path").has_value();
    const auto url = nonEmptyText(source, "url");
    // The two flags are equal when both are set or neither is, so this one comparison refuses both
    // cases.
    if (path == url.has_value())
        return QStringLiteral("a source that names neither a path nor a url, or both");
    if (url && !isWebAddressText(*url))
        return QStringLiteral("a source url that is not an http or https address");
    // Columns are optional, and only the two entries read below are checked for type; others pass
    // and are kept.
    if (const auto columns = source.find("columns"); columns != source.end()) {
        if (!columns->is_object())
            return QStringLiteral("source columns that are not a record");
        if (columns->contains("quantity") && !columns->at("quantity").is_string())
            return QStringLiteral("a source quantity column that is not a column name");
        if (columns->contains("keepInvalid") && !columns->at("keepInvalid").is_boolean())
            return QStringLiteral("a source keepInvalid that is not true or false");
    }
    return std::nullopt;
}

// Needs a record that has a "format" key, since at() throws without one; parseDesignFile checks
// that first. Format and version are settled before the rest, so a file from a newer version is
// reported as such and not as a broken design.
Result<DesignFile> parseVersionedFile(const Json& record, const QString& name)
{
    const Json& format = record.at("format");
    if (!format.is_string() || format.get<std::string>() != kDesignFileFormat)
        return fileProblem("other_format",
                           QStringLiteral("'%1' is a %2 file, not a Tagsmith design")
                               .arg(name, format.is_string()
                                              ? QStringLiteral("\"%1\"").arg(
                                                    QString::fromStdString(format.get<std::string>()))
                                              : QStringLiteral("different kind of")));
    const auto version = record.find("version");
    // The type is tested before get(), which would throw on a version given as text; 1.0 is a
    // float in JSON and is refused too.
    if (version == record.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        return fileProblem("other_format",
                           QStringLiteral("design file '%1' has no version number").arg(name));
    if (version->get<std::int64_t>() > kDesignFileVersion)
        return fileProblem("newer_version",
                           QStringLiteral("design file '%1' was written by a newer version of Tagsmith (file "
                                          "version %2; this version reads version %3)")
                               .arg(name)
                               .arg(version->get<std::int64_t>())
                               .arg(kDesignFileVersion));

    DesignFile file;
    // The whole record is kept, as designFileText starts from it: top-level fields this code does
    // not know survive a load and save.
    file.record = record;
    const auto design = record.find("design");
    if (design == record.end() || !design->is_object())
        return fileProblem("no_design", QStringLiteral("design file '%1' holds no design").arg(name));
    if (const auto elements = design->find("elements"); elements == design->end() || !elements->is_array())
        return fileProblem("no_design", QStringLiteral("design file '%1' has no list of elements").arg(name));
    file.design = Template(*design);

    if (const auto sheet = record.find("sheet"); sheet != record.end()) {
        if (!sheet->is_object())
            return fileProblem(
                "bad_sheet",
                QStringLiteral("design file '%1' has a sheet setup that is not a record").arg(name));
        file.sheet = SheetSetup{*sheet};
        // Resolved only to find out whether the setup works with this design. The result is
        // dropped and the setup kept as written, so a user of the file resolves it again, as
        // chooseLabel does.
        const auto resolved = resolveSheetSetup(*file.sheet, file.design, suggestedSheetOf(file.design));
        if (!resolved)
            return fileProblem("bad_sheet",
                               QStringLiteral("design file '%1': %2").arg(name, resolved.error().message));
    }
    if (const auto source = record.find("source"); source != record.end()) {
        if (const auto problem = sourceProblem(*source))
            return fileProblem("bad_source", QStringLiteral("design file '%1' has %2").arg(name, *problem));
        file.source = DataSource{*source};
    }
    if (const auto rows = record.find("rows"); rows != record.end()) {
        // Anything but an array starts as false and loops over an empty list, so it is refused
        // without being walked. An empty array passes and gives rows that are present but empty.
        bool allRecords = rows->is_array();
        for (const Json& row : allRecords ? *rows : Json::array())
            allRecords = allRecords && row.is_object();
        if (!allRecords)
            return fileProblem(
                "bad_rows",
                QStringLiteral("design file '%1' has rows that are not a list of records").arg(name));
        file.rows = *rows;
    }
    return file;
}

} // namespace

std::optional<QString> DataSource::path() const
{
    return nonEmptyText(json, "path");
}

std::optional<QString> DataSource::url() const
{
    return nonEmptyText(json, "url");
}

QString DataSource::location() const
{
    // A checked source has exactly one of the two; with neither, the result is an empty string.
    return path().value_or(url().value_or(QString()));
}

std::optional<std::string> DataSource::quantityColumn() const
{
    const auto text = optText(objectOr(json, "columns"), "quantity");
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

bool DataSource::keepInvalidQuantities() const
{
    // Invalid quantities are kept unless the source says otherwise.
    return boolOr(objectOr(json, "columns"), "keepInvalid", true);
}

DataSource fileDataSource(const QString& absolutePath)
{
    // cleanPath only tidies the text, "/a/b/../c.csv" to "/a/c.csv"; it does not make a relative
    // path absolute, so the caller must pass an absolute one.
    return DataSource{Json{{"path", QDir::cleanPath(absolutePath).toStdString()}}};
}

DataSource webDataSource(const QString& address)
{
    return DataSource{Json{{"url", address.trimmed().toStdString()}}};
}

DataSource withQuantityRule(DataSource source, const std::optional<std::string>& quantityColumn,
                            bool keepInvalid)
{
    // Starts from the columns already there, so entries other than the quantity rule stay.
    Json columns = objectOr(source.json, "columns");
    if (quantityColumn && !quantityColumn->empty()) {
        columns["quantity"] = *quantityColumn;
        columns["keepInvalid"] = keepInvalid;
    } else {
        // keepInvalid goes together with the column it qualifies, and a columns record left empty
        // is removed below.
        columns.erase("quantity");
        columns.erase("keepInvalid");
    }
    if (columns.empty())
        source.json.erase("columns");
    else
        source.json["columns"] = std::move(columns);
    return source;
}

Result<DesignFile> parseDesignFile(const QByteArray& bytes, const QString& name)
{
    // Repeats the limit readDesignFile reads with, because bytes can also be passed in directly.
    if (bytes.size() > kMaxDesignFileBytes)
        return fileProblem("too_large",
                           QStringLiteral("design file '%1' is too large to be a design").arg(name));
    const auto parsed = parseJsonText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!parsed)
        return fileProblem("not_json",
                           QStringLiteral("design file '%1' is %2").arg(name, parsed.error().message));
    if (!parsed->is_object())
        return fileProblem("no_design", QStringLiteral("design file '%1' is not a JSON design").arg(name));
    // The format key alone tells the two forms apart: a record that has one is held to the
    // versioned rules and never falls back to a bare design.
    if (parsed->contains("format"))
        return parseVersionedFile(*parsed, name);
    // A bare design record.
    const auto elements = parsed->find("elements");
    if (elements == parsed->end() || !elements->is_array())
        return fileProblem("no_design", QStringLiteral("design file '%1' has no list of elements").arg(name));
    DesignFile file;
    file.design = Template(*parsed);
    return file;
}

Result<DesignFile> readDesignFile(const QString& path)
{
    const FileRead read = readRegularFile(path, kMaxDesignFileBytes);
    // Every problem returns, so only a complete read gets past the switch.
    switch (read.problem) {
    case FileReadProblem::None:
        break;
    case FileReadProblem::Missing:
        return fileProblem("missing", QStringLiteral("design file '%1' does not exist").arg(path));
    case FileReadProblem::Folder:
        return fileProblem("unreadable", QStringLiteral("design file '%1' is a folder").arg(path));
    case FileReadProblem::NotRegularFile:
        return fileProblem("unreadable",
                           QStringLiteral("design file '%1' is a device or a pipe, not a file").arg(path));
    case FileReadProblem::TooLarge:
        return fileProblem("too_large",
                           QStringLiteral("design file '%1' is too large to be a design").arg(path));
    case FileReadProblem::Unreadable:
        return fileProblem("unreadable",
                           QStringLiteral("cannot read design file '%1': %2").arg(path, read.systemMessage));
    }
    auto file = parseDesignFile(read.bytes, path);
    if (file && file->source) {
        // A relative path counts from the design file's folder, not the working directory:
        // "data/items.csv" in /home/labels/shop.tagsmith becomes /home/labels/data/items.csv. It
        // is done here because parseDesignFile knows only a name for its messages.
        if (const auto relative = file->source->path(); relative && QDir::isRelativePath(*relative)) {
            const QString folder = QFileInfo(path).absolutePath();
            file.value().source->json["path"] =
                QDir::cleanPath(QDir(folder).filePath(*relative)).toStdString();
        }
    }
    return file;
}

QByteArray designFileText(const DesignFile& file, const QString& path)
{
    // Fields carried over from the loaded record come first and the known keys overwrite them.
    // Parts the design no longer has must be erased, or the old sheet, source or rows would be
    // saved again.
    Json record = file.record.is_object() ? file.record : Json::object();
    record["format"] = kDesignFileFormat;
    record["version"] = kDesignFileVersion;
    record["design"] = file.design.json();
    if (file.sheet)
        record["sheet"] = file.sheet->json;
    else
        record.erase("sheet");
    if (file.source) {
        Json source = file.source->json;
        // Data at or below the design's folder is written relative, so the folder can be moved as
        // a whole. For a design in /home/labels, /home/labels/data/items.csv becomes
        // "data/items.csv", while /home/items.csv would give "../items.csv" and stays absolute.
        // Only the copy in `source` changes.
        if (const auto dataPath = file.source->path(); dataPath && !QDir::isRelativePath(*dataPath)) {
            const QDir folder(QFileInfo(path).absolutePath());
            const QString relative = folder.relativeFilePath(*dataPath);
            if (!relative.startsWith(QLatin1String("../")) && relative != QLatin1String(".."))
                source["path"] = relative.toStdString();
        }
        record["source"] = std::move(source);
    } else {
        record.erase("source");
    }
    if (file.rows)
        record["rows"] = *file.rows;
    else
        record.erase("rows");
    // Texts that are not UTF-8 (a row read from a file in another encoding) are written with
    // replacement characters rather than failing the save.
    const std::string text = record.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return QByteArray(text.data(), qsizetype(text.size()));
}

Result<DesignFile> loadDesign(const QString& reference)
{
    // Files are tried first, so an existing file named like a built-in id hides that design.
    if (looksLikeDesignFile(reference))
        return readDesignFile(reference);
    const std::string id = reference.toStdString();
    // Ids must match exactly, case included. A built-in design comes with an empty record and no
    // sheet, source or rows.
    for (const auto& design : systemTemplates())
        if (design.id() == id)
            return DesignFile{Json::object(), design, std::nullopt, std::nullopt, std::nullopt};
    return Error{QStringLiteral("unknown template '%1' (see 'tagsmith templates')").arg(reference), {}};
}

} // namespace tagsmith
