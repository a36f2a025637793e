#pragma once

#include "core/document_model.h"
#include "core/result.h"
#include "data/data_manager_state.h"
#include "data/import_record.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tagsmith {

// A picture file the user attached to a row. Rows hold it under `_imageFile` in memory only:
// the row keeps the file's name, size, modified time and media type, and a handle to its
// bytes, which live once per distinct content so that the copies a quantity expansion makes
// share them, until releaseUnusedAttachedImages finds no row referring to them.
struct AttachedImage {
    QString name;
    qint64 size = 0;
    QDateTime lastModified;
    QString mediaType;
    QByteArray bytes;
};

// Reads a chosen file (its whole contents, bounded by the file limit).
Result<AttachedImage> readAttachedImage(const QString& path, const ImportLimits& limits = {});

// The `_imageFile` value of a row for a file, and the file back from a row (none without one).
Json attachmentJson(const AttachedImage& image);
std::optional<AttachedImage> attachedImageOf(const ProductRow& row);

// Frees the bytes of every attached picture that none of the given row lists refers to any
// more. The owner of the rows calls it after the rows changed, with every list it keeps (the
// current rows and any kept earlier version). Returns how many pictures were freed.
std::size_t releaseUnusedAttachedImages(std::initializer_list<const ProductList*> rowLists);
// How many distinct attached pictures are held, and their bytes in total.
std::pair<std::size_t, qint64> attachedImagesHeld();

// The file lookup of one linking run: the whole name and the name without its last extension,
// lower-cased, each to the first chosen file that claims it; values are indices into `files`.
QHash<QString, std::size_t> buildFileLookup(const std::vector<AttachedImage>& files);

// Attaches to every row the file whose name matches one of the row's values, looked at in the
// row's key order (not `id`, not "_..." keys, not empty values), the first match deciding.
// None when no file was chosen; "No matching images found" when no row matched (rows unchanged);
// else the new rows with "Successfully linked {n} images".
std::optional<Result<DataChange>> linkImagesByFileName(DataManagerState state,
                                                       const std::vector<AttachedImage>& files);

// The columns that show the link button and thumbnails: the fields of the design's bound image
// elements, else every grid column whose key contains "image" in any case.
std::vector<std::string> imageColumns(const ProductList& rows, const Template& design,
                                      const QLocale& locale = {});
// The same from the grid's columns, when they are at hand.
std::vector<std::string> imageColumnsOf(std::vector<std::string> gridColumns, const Template& design);

} // namespace tagsmith
