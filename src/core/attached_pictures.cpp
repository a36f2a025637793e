/*
 * Holds picture bytes in one process-wide map keyed by a hash of their content. The functions
 * below take the same mutex before touching the map, and a handle stays valid until a release call
 * whose `used` set lacks it.
 */
#include "core/attached_pictures.h"

#include <QCryptographicHash>
#include <QMutex>

#include <unordered_map>

namespace tagsmith {

namespace {

struct Store {
    QMutex mutex;
    std::unordered_map<std::string, QByteArray> bytes;
};

Store& store()
{
    // Never destroyed: labels may still be drawn while static objects go away at exit.
    static auto* instance = new Store();
    return *instance;
}

} // namespace

std::string holdAttachedPicture(const QByteArray& bytes)
{
    // Hashed before the lock is taken, so a large picture does not hold up other threads.
    const std::string handle =
        "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    const QMutexLocker lock(&store().mutex);
    // Leaves an existing entry alone, so equal contents are kept once.
    store().bytes.try_emplace(handle, bytes);
    return handle;
}

std::optional<QByteArray> attachedPictureBytes(const std::string& handle)
{
    const QMutexLocker lock(&store().mutex);
    const auto it = store().bytes.find(handle);
    // The returned QByteArray shares the data and keeps it alive even if the entry is released
    // afterwards.
    return it == store().bytes.end() ? std::nullopt : std::optional<QByteArray>(it->second);
}

std::size_t releaseAttachedPicturesBut(const std::unordered_set<std::string>& used)
{
    const QMutexLocker lock(&store().mutex);
    return std::erase_if(store().bytes, [&](const auto& entry) { return !used.contains(entry.first); });
}

std::pair<std::size_t, qint64> attachedPicturesHeld()
{
    const QMutexLocker lock(&store().mutex);
    qint64 total = 0;
    for (const auto& entry : store().bytes)
        total += entry.second.size();
    return {store().bytes.size(), total};
}

} // namespace tagsmith
