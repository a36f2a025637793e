#pragma once

#include <QByteArray>

namespace tagsmith {

// Text files arrive as UTF-8 mostly, but spreadsheet programs also save UTF-16 with a
// byte-order mark and, on Windows, the ANSI code page. This returns the text as UTF-8
// without a byte-order mark: UTF-8 as it is, UTF-16 (LE or BE, with BOM, or without one when
// every other byte is NUL) converted, and anything that is not valid UTF-8 read as
// Windows-1252 rather than shown as mojibake.
QByteArray utf8Text(const QByteArray& bytes);

// True when the start of a text holds a NUL byte: no text file does, so it is binary data
// (or text in an encoding not recognised), never to be read as values.
bool holdsBinaryData(const QByteArray& text);

bool isValidUtf8(const char* data, qsizetype size);

} // namespace tagsmith
