/*
 * Paths to the test fixtures and to the built program, both joined from string macros at compile
 * time.
 */
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace tagsmith::test {

inline QString fixturePath(const QString& name)
{
    return QStringLiteral(TAGSMITH_FIXTURES "/") + name;
}

inline QString tagsmithBinary()
{
    return QStringLiteral(TAGSMITH_BINARY);
}

} // namespace tagsmith::test
