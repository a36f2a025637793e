/*
 * Checks importRowsForBatch from the argument it is given to the rows or the error it returns. One
 * test feeds it standard input, the others pass file paths, and failures are compared by their
 * exact message and, for an unsupported format, by translation key. The fixtures come from
 * dataFixture.
 */
#include "data/batch_import.h"

#include "data_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tagsmith;
using namespace tagsmith::test;

TEST(BatchImport, ReadsCsvFromStandardInput)
{
    // Standard input is redirected for the whole process and is not restored, so a later test that
    // reads it would continue in this file. Binary mode keeps the bytes unchanged.
    ASSERT_NE(std::freopen(dataFixture("semicolons.csv").toLocal8Bit().constData(), "rb", stdin), nullptr);
    const auto rows = importRowsForBatch(QStringLiteral("-"));
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 2u);
    // The file is separated by semicolons, so the comma belongs to the value, which stays text.
    EXPECT_EQ((*rows)[1].value("Price"), "2,25");
    EXPECT_EQ((*rows)[1].value("name"), "Pear");
}

TEST(BatchImport, ChoosesTheReaderBySuffixInAnyCase)
{
    const auto upper = importRowsForBatch(dataFixture("UPPER_CASE.CSV"));
    ASSERT_TRUE(upper.ok()) << upper.error().message.toStdString();
    EXPECT_EQ((*upper)[0].value("name"), "Apple");

    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("rows.json"));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is well-formed JSON with a usable row, so the refusal is about the format and
    // not about damaged data.
    file.write("[{\"name\":\"x\"}]");
    file.close();
    const auto refused = importRowsForBatch(json);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("Unsupported format. Use .csv, .xlsx, or .xml"));
    EXPECT_EQ(refused.error().key, QStringLiteral("editor.product_list.toast_unsupported"));

    const auto missing = importRowsForBatch(dir.filePath(QStringLiteral("missing.csv")));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message,
              QStringLiteral("An error occurred during file upload: 'missing.csv' does not exist"));
}

TEST(BatchImport, RefusesAFileLargerThanTheLimit)
{
    ImportSettings settings;
    // Sixteen bytes is less than the fixture holds, and the message repeats the limit that was
    // set.
    settings.limits.maxFileBytes = 16;
    const auto rows = importRowsForBatch(dataFixture("quoted.csv"), settings);
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(rows.error().message,
              QStringLiteral(
                  "An error occurred during file upload: the file is larger than 16 bytes, more than can be "
                  "imported"));
}
