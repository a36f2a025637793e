#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tagsmith {

// Looks through the records of a legacy workbook stream for damage that FreeXL trusts and then
// reads or frees memory it does not own: a text whose declared length runs past the end of its
// own record (it reads on beyond its record buffer), or a second size record for one sheet (it
// then frees cells by the new size from the old allocation). No spreadsheet program writes
// either, so the file is damaged or crafted. Returns what is wrong, or nothing.
std::optional<QString> findBiffDamage(QByteArrayView workbookStream);

} // namespace tagsmith
