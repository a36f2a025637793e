#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace tagsmith {

// The bytes of the picture files attached to rows (`_imageFile`), held in memory once per
// distinct content for the run, while rows refer to them by handle. Rows carry the handle
// only, so copies of rows (a quantity expansion, undo) share the bytes, and the label painter
// finds them below the data layer that attaches them. Safe to use from several threads.

// Keeps `bytes` and returns their handle ("sha256:" and the hash of the contents).
std::string holdAttachedPicture(const QByteArray& bytes);
// The bytes of a handle, none once they were released (or never held).
std::optional<QByteArray> attachedPictureBytes(const std::string& handle);
// Releases every picture whose handle is not in `used`; returns how many were released.
std::size_t releaseAttachedPicturesBut(const std::unordered_set<std::string>& used);
// How many pictures are held, and their bytes in total.
std::pair<std::size_t, qint64> attachedPicturesHeld();

// The picture address of a handle, as the picture cache loads it: "attached:" and the handle.
inline constexpr const char* kAttachedScheme = "attached:";

} // namespace tagsmith
