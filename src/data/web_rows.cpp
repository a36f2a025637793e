/*
 * Marks downloaded rows with their origin, and counts the web rows whose fields name a picture
 * that is not on the web. Marking has to come first, since the count passes over rows that did not
 * come from the web. The warning is built from that count alone.
 */
#include "data/web_rows.h"

#include "core/picture_address.h"

namespace tagsmith {

Result<ProductList> markedAsFromTheWeb(Result<ProductList> rows)
{
    // A failed import passes through untouched, so its error reaches the caller as it was.
    if (!rows)
        return rows;
    ProductList list = std::move(rows).value();
    for (auto& row : list)
        row.setText(kRowOriginKey, kWebOrigin);
    return list;
}

int webRowsNamingLocalPictures(const ProductList& rows)
{
    int count = 0;
    for (const ProductRow& row : rows) {
        if (!cameFromTheWeb(row))
            continue;
        for (const RowField& field : row) {
            if (isInternalKey(field.key()))
                continue;
            const auto text = field.text();
            if (text && isImageAddress(*text) && !isWebPictureAddress(*text)) {
                ++count;
                // One such field is enough: a row naming two local pictures still counts once.
                break;
            }
        }
    }
    return count;
}

std::optional<Toast> localPicturesWarning(const ProductList& rows)
{
    const int count = webRowsNamingLocalPictures(rows);
    if (count == 0)
        return std::nullopt;
    return Toast{
        ToastKind::Info,
        UiText{QStringLiteral("editor.web_data.local_pictures_left_out"),
               QStringLiteral("{n, plural, one {# row from the web names a picture on this computer} "
                              "other {# rows from the web name pictures on this computer}}: rows from the "
                              "web may only use pictures on the web, so those are left out."),
               {{QStringLiteral("n"), count}}}};
}

} // namespace tagsmith
