#pragma once

#include "data/import_record.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace tagsmith::fuzz {

// Bounds small enough that one input stays well inside the fuzzer's time and memory budget:
// the readers must stop at them, the fuzzer is not meant to discover them.
inline ImportLimits fuzzLimits()
{
    ImportLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxUnpackedBytes = 16 << 20;
    limits.maxCells = 100'000;
    limits.maxXmlElements = 200'000;
    limits.maxXmlDepth = 128;
    return limits;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The workbook readers take a path: each input is written to one file that is reused.
class InputFile {
public:
    explicit InputFile(const QString& name) : m_path(m_dir.filePath(name)) {}
    const QString& write(const uint8_t* data, size_t size);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace tagsmith::fuzz
