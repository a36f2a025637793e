#pragma once

#include <QByteArray>

namespace tagsmith {

// Text files arrive as UTF-8 mostly, but spreadsheet programs also save UTF-16 with a
// byte-order mark and, on Windows, the ANSI code page. This returns the text as UTF-8
// without a byte-order mark: UTF-8 as it is, UTF-16 (LE or BE, with BOM) converted, and
// anything that is not valid UTF-8 read as Windows-1252 rather than shown as mojibake.
QByteArray utf8Text(const QByteArray& bytes);

bool isValidUtf8(const char* data, qsizetype size);

} // namespace tagsmith
