/*
 * Links chosen picture files to product rows by file name, keeping the bytes in a shared store
 * rather than in the rows. readAttachedImage loads a file, linkImagesByFileName matches it against
 * cell values through buildFileLookup, and attachmentJson puts the bytes into the store and gives
 * the row a handle under `_imageFile`. attachedImageOf goes the other way, from the handle back to
 * a picture. Whoever changes the rows must afterwards pass every list still in use to
 * releaseUnusedAttachedImages. The last two functions choose the columns that show pictures.
 */
#include "data/image_linking.h"

#include "core/attached_pictures.h"
#include "data/column_rules.h"
#include "data/import_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <unordered_set>

namespace tagsmith {

Result<AttachedImage> readAttachedImage(const QString& path, const ImportLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1 cannot be read").arg(QFileInfo(path).fileName()), {}};
    // The size is checked before readAll, so an oversized file is refused without being loaded; a
    // file of exactly the limit passes.
    if (file.size() > limits.maxFileBytes)
        return limitError(
            QStringLiteral("%1 is larger than %2")
                .arg(QFileInfo(path).fileName(), QString::fromStdString(describeBytes(limits.maxFileBytes))));
    AttachedImage image;
    image.bytes = file.readAll();
    const QFileInfo info(path);
    image.name = info.fileName();
    image.size = image.bytes.size();
    image.lastModified = info.lastModified();
    image.mediaType = QMimeDatabase().mimeTypeForFileNameAndData(image.name, image.bytes).name();
    return image;
}

Json attachmentJson(const AttachedImage& image)
{
    // An invalid modified time is stored as 0, which attachedImageOf reads back as the start of
    // 1970, not as an invalid time.
    return Json{{"name", image.name.toStdString()},
                {"size", image.size},
                {"lastModified", image.lastModified.isValid() ? image.lastModified.toMSecsSinceEpoch() : 0},
                {"type", image.mediaType.toStdString()},
                {"handle", holdAttachedPicture(image.bytes)}};
}

std::optional<AttachedImage> attachedImageOf(const ProductRow& row)
{
    const auto attached = row.get("_imageFile");
    if (!attached || !attached->is_object())
        return std::nullopt;
    const Json& record = *attached;
    // The row holds only the handle, so once the store has no bytes for it the row counts as
    // having no picture, whatever name and size it still records.
    auto bytes = attachedPictureBytes(textOr(record, "handle"));
    if (!bytes)
        return std::nullopt;
    AttachedImage image;
    image.name = QString::fromStdString(textOr(record, "name"));
    image.size = qint64(numberOr(record, "size", double(bytes->size())));
    image.lastModified = QDateTime::fromMSecsSinceEpoch(qint64(numberOr(record, "lastModified", 0)));
    image.mediaType = QString::fromStdString(textOr(record, "type"));
    image.bytes = std::move(*bytes);
    return image;
}

std::size_t releaseUnusedAttachedImages(std::initializer_list<const ProductList*> rowLists)
{
    // Most lists have no pictures attached: then no row needs looking at.
    if (attachedImagesHeld().first == 0)
        return 0;
    // Handles are gathered from all lists before anything is freed: a picture used only by a list
    // the caller left out loses its bytes. Null lists are skipped.
    std::unordered_set<std::string> used;
    for (const ProductList* rows : rowLists) {
        if (!rows)
            continue;
        for (const ProductRow& row : *rows) {
            if (const std::optional<Json> file = row.get("_imageFile"); file && file->is_object())
                used.insert(textOr(*file, "handle"));
        }
    }
    return releaseAttachedPicturesBut(used);
}

std::pair<std::size_t, qint64> attachedImagesHeld()
{
    return attachedPicturesHeld();
}

QHash<QString, std::size_t> buildFileLookup(const std::vector<AttachedImage>& files)
{
    QHash<QString, std::size_t> lookup;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString whole = files[i].name.toLower();
        const auto dot = whole.lastIndexOf(QLatin1Char('.'));
        // Only the last extension is cut: "mug.front.jpg" gives "mug.front". A name such as ".png"
        // gives an empty stem, which linkImagesByFileName never looks up.
        const QString stem = dot < 0 ? whole : whole.left(dot);
        // The first file keeps a contested key: with "mug.jpg" and "mug.png", "mug" leads to index
        // 0, while "mug.png" still leads to index 1.
        for (const QString& key : {whole, stem})
            if (!lookup.contains(key))
                lookup.insert(key, i);
    }
    return lookup;
}

std::optional<Result<DataChange>> linkImagesByFileName(DataManagerState state,
                                                       const std::vector<AttachedImage>& files)
{
    if (files.empty())
        return std::nullopt;
    const auto lookup = buildFileLookup(files);
    std::vector<std::optional<Json>> attachments(files.size());
    ProductList rows = state.rows;
    int linked = 0;
    for (auto& row : rows) {
        std::optional<std::size_t> match;
        for (const RowField& field : row) {
            if (field.key() == "id" || isInternalKey(field.key()))
                continue;
            const auto text = field.text();
            if (!text || text->empty())
                continue;
            // Lower-cased like the lookup keys, and trimmed, so " Mug.JPG " finds "mug.jpg". A
            // value of spaces alone becomes empty here and is passed over.
            const QString key = QString::fromStdString(*text).toLower().trimmed();
            if (!key.isEmpty() && lookup.contains(key)) {
                match = lookup.value(key);
                break;
            }
        }
        if (!match)
            continue;
        // Built on the first match and reused, so ten rows naming one file store its bytes once,
        // and a file that matches no row never enters the store.
        if (!attachments[*match])
            attachments[*match] = attachmentJson(files[*match]);
        row.set("_imageFile", *attachments[*match]);
        ++linked;
    }
    if (linked == 0)
        return Result<DataChange>(
            Error{QStringLiteral("No matching images found"),
                  QString::fromLatin1(importMessage::kFamily) + QStringLiteral("toast_link_none")});
    Toast toast{ToastKind::Success,
                productListText("toast_link_success", QStringLiteral("Successfully linked {n} images"),
                                {{QStringLiteral("n"), linked}})};
    return Result<DataChange>(DataChange{replaceRows(std::move(state), std::move(rows)), std::move(toast)});
}

std::vector<std::string> imageColumns(const ProductList& rows, const Template& design, const QLocale& locale)
{
    return imageColumnsOf(gridColumns(rows, design, locale), design);
}

std::vector<std::string> imageColumnsOf(std::vector<std::string> gridColumns, const Template& design)
{
    std::vector<std::string> columns;
    for (const auto& element : design.elements())
        if (const auto field = element.field();
            field && element.type() == "image" &&
            std::find(columns.begin(), columns.end(), *field) == columns.end())
            columns.push_back(*field);
    // Column names are searched for "image" only when the design binds no image element to a
    // field; one bound element is enough to rule the search out.
    if (!columns.empty())
        return columns;
    for (auto& column : gridColumns)
        if (QString::fromStdString(column).contains(QLatin1String("image"), Qt::CaseInsensitive))
            columns.push_back(std::move(column));
    return columns;
}

} // namespace tagsmith
