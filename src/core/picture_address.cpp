/*
 * Sorts addresses by their opening characters alone; nothing is opened or fetched.
 */
#include "core/picture_address.h"

#include <QString>

namespace tagsmith {

bool isImageAddress(const std::string& value)
{
    const QString v = QString::fromStdString(value);
    if (v.startsWith(QLatin1Char('/')))
        return true;
    for (const char* scheme : {"http:", "https:", "data:", "blob:", "file:", "asset:", "tagsmith:"})
        if (v.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

// "/a.png" passes isImageAddress but matches no scheme here.
bool isWebPictureAddress(const std::string& value)
{
    const QString v = QString::fromStdString(value);
    for (const char* scheme : {"http:", "https:", "data:"})
        if (v.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace tagsmith
