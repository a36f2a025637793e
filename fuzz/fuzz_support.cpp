#include "fuzz_limits.h"

#include <QFile>

#include <cstdlib>

namespace tagsmith::fuzz {

const QString& InputFile::write(const uint8_t* data, size_t size)
{
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort(); // a fuzzer that cannot write its input would report nothing useful
    return m_path;
}

} // namespace tagsmith::fuzz
