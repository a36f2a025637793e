// A print job stopped between pages, on a real CUPS server: the job reaches the scheduler
// held, is cancelled there through libcups, and the printer never gets a page.

#include "cups_test_server.h"

#include "host/printing.h"

#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace tagsmith {
namespace {

class PrintJobOnCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        server = &test::processCupsServer(&problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    test::CupsTestServer* server = nullptr;
};

TEST_F(PrintJobOnCups, CancelledBetweenPagesTheHeldJobIsCancelledAndNothingPrints)
{
    ASSERT_TRUE(server->waitUntilIdle());
    const int kept = int(server->keptJobs("office").size());
    const int before = server->newestJobId("office");

    host::PrintJob job(QStringLiteral("office"));
    ASSERT_TRUE(job.isValid());
    job.setPaper(QSizeF(215.9, 279.4));
    job.setDocumentName(QStringLiteral("Tagsmith – stopped at page 3"));
    std::atomic<bool> cancelled = false;
    int painted = 0;
    const auto result = job.print(
        {0, 1, 2, 3, 4, 5},
        [&](QPainter& painter, std::int64_t page) {
            painter.drawRect(QRectF(20, 20, 100, 50));
            painter.drawText(QPointF(30, 40), QString::number(page + 1));
            if (++painted == 3)
                cancelled = true; // Cancel pressed while page 3 was drawn
            return true;
        },
        QTransform(), [&] { return cancelled.load(); }, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().key, QString::fromLatin1(host::kPrintCancelled));
    EXPECT_EQ(painted, 3);

    // The scheduler has the job, cancelled before it could go to the printer.
    const int id = server->newestJobId("office");
    ASSERT_GT(id, before) << "the job never reached the scheduler";
    EXPECT_EQ(server->jobAttribute("office", id, "job-name").toStdString(), "Tagsmith – stopped at page 3");
    EXPECT_EQ(server->jobAttribute("office", id, "job-state").toStdString(), "canceled");
    ASSERT_TRUE(server->waitUntilIdle());
    QThread::msleep(500);
    EXPECT_EQ(server->keptJobs("office").size(), kept);
}

} // namespace
} // namespace tagsmith
