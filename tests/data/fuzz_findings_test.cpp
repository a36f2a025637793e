// Inputs the fuzz targets once stopped on, kept so that every run reads them again; a
// sanitized run (scripts/test --sanitize) fails on any read past a buffer they bring back.
#include "data/file_import.h"

#include "test_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tagsmith;

TEST(FuzzFindings, EveryFoundDataFileIsReadOrRefusedWithAReason)
{
    const QDir folder(test::fixturePath(QStringLiteral("fuzz")));
    const QStringList files = folder.entryList({"*.csv", "*.xls", "*.xlsx", "*.xml"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto record = readImportFile(folder.filePath(name));
        if (!record.ok()) {
            EXPECT_FALSE(record.error().message.isEmpty());
        }
    }
}
