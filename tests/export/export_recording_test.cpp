/*
 * Follows one finished export into the history: a record is made from the file name, template id,
 * row count and PDF figures, saved with the bytes, then read back and compared field by field.
 */
#include "export/export_naming.h"
#include "export/export_recording.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

TEST(ExportRecording, KeepsTheFileAndItsFiguresInTheHistory)
{
    QTemporaryDir folder;
    KeyValueStore store(folder.filePath("store.sqlite"));
    ExportHistoryStore history(store);

    PdfExport pdf;
    // The bytes need not form a valid PDF, because the test only checks that they come back
    // unchanged.
    pdf.bytes = QByteArray("%PDF-1.4 not really\n");
    pdf.fileSize = pdf.bytes.size();
    pdf.pageCount = 2;
    const QDateTime when(QDate(2026, 3, 14), QTime(9, 5));
    const auto name = exportFileName("avery-5160-compatible", when);
    const auto record = makeExportRecord(name, "avery-5160-compatible", 40, pdf, when);
    ASSERT_TRUE(recordExport(history, record, pdf.bytes).ok());

    // fromString gives a null UUID for malformed text, so this proves that the id is a well-formed
    // one.
    EXPECT_FALSE(QUuid::fromString(QString::fromStdString(record.id)).isNull());
    const auto all = history.getAll(std::string("price-tag"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, record.id);
    EXPECT_EQ(all[0].name, "Tagwright_avery-5160-compatible_20260314_0905.pdf");
    // The history keeps the moment as milliseconds since the epoch, which does not depend on the
    // local zone.
    EXPECT_EQ(all[0].createdAt, when.toMSecsSinceEpoch());
    EXPECT_EQ(all[0].metadata.value("toolType", ""), "price-tag");
    EXPECT_EQ(all[0].metadata.value("templateId", ""), "avery-5160-compatible");
    EXPECT_EQ(all[0].metadata.value("productCount", 0), 40);
    EXPECT_EQ(all[0].metadata.value("pageCount", 0), 2);
    EXPECT_EQ(all[0].metadata.value("fileSize", 0), pdf.fileSize);
    EXPECT_EQ(history.getBlob(record.id), pdf.bytes);

    // Two exports never share an id.
    EXPECT_NE(makeExportRecord(name, "x", 1, pdf, when).id, record.id);
}

} // namespace
} // namespace tagsmith
