/*
 * Checks the guards between outside input and the rest of the program: JSON text is refused when
 * it is malformed or nested too deeply, and files are read only when they are regular and within a
 * size cap. Both tests run a table of cases and compare the exact error text or problem code.
 */
#include "core/bounded_read.h"
#include "core/json_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tagsmith;

namespace {

// Puts inner at the centre of depth arrays: nested(2, "1") gives [[1]].
std::string nested(int depth, const std::string& inner = {})
{
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

} // namespace

TEST(JsonText, RefusesNestingBeyondTheDepthLimit)
{
    struct Case {
        std::string text;
        const char* error; // none: parses
    };
    // Characters are counted from 1, and the error points at the bracket that goes too deep. In
    // the object case the brace is already level 1 and the text before the arrays takes 5
    // characters, so the 512th bracket opens level 513 at character 5 + 512 = 517.
    const Case cases[] = {
        {nested(kMaxJsonDepth), nullptr},
        // Deep enough to overflow the stack once copied or written out.
        {nested(50'000), "nested more than 512 levels deep (at character 513)"},
        {"{\"a\":" + nested(kMaxJsonDepth) + "}", "nested more than 512 levels deep (at character 517)"},
        // Brackets inside texts (escaped quotes included) are not nesting.
        {"[\"" + std::string(2000, '[') + "\\\"[[\"]", nullptr},
        {"{oops", "not valid JSON (error at character 2)"},
        {"[1e400]", "not valid JSON (a number is out of range)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto parsed = parseJsonText(c.text);
        if (!c.error) {
            EXPECT_TRUE(parsed.ok()) << parsed.error().message.toStdString();
            continue;
        }
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().message.toStdString(), c.error);
    }
}

TEST(BoundedRead, ReadsOnlyRegularFilesAndNeverBeyondTheCap)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.txt"));
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    const QString zero = dir.filePath(QStringLiteral("zero.csv"));
    // The device never reports an end, so reading it through the link until the end would not
    // finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // A pipe with no writer: opening it for reading would wait forever.
    const QString fifo = dir.filePath(QStringLiteral("fifo.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString path;
        qint64 cap;
        FileReadProblem problem;
    };
    // The cap is inclusive: the 10-byte file is read with a cap of 10 and refused with 9.
    const Case cases[] = {
        {small, 10, FileReadProblem::None},
        {small, 9, FileReadProblem::TooLarge},
        {zero, 1 << 20, FileReadProblem::NotRegularFile},
        {fifo, 1 << 20, FileReadProblem::NotRegularFile},
        {dir.path(), 1 << 20, FileReadProblem::Folder},
        {dir.filePath(QStringLiteral("missing")), 1 << 20, FileReadProblem::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileRead read = readRegularFile(c.path, c.cap);
        EXPECT_EQ(read.problem, c.problem);
        // A refused file must hand back no bytes at all, not the part that would have fitted.
        EXPECT_EQ(read.bytes, c.problem == FileReadProblem::None ? QByteArray("0123456789") : QByteArray());
    }
}
