#include "JobFixture.h"

#include "shelf/jobs/Thumbnails.h"

namespace {

using ThumbnailsTest = JobFixture;

// What this process has read from files so far, as the kernel counts it.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A huge file of zeros named .pdf made poppler scan all of it in small
// steps, minutes for gigabytes, and the batch's other files waited for a
// picture they never got. The cost is judged by the bytes read.
TEST_F(ThumbnailsTest, AHugeFileOfZerosNamedPdfReadsNoMoreThanTheBudgetAndTheBatchGoesOn)
{
    const QString zeros = path(QStringLiteral("huge.pdf"));
    {
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: four budgets long, and no room taken on the disk.
        ASSERT_TRUE(file.resize(4 * Thumbnails::readBudget));
    }
    ShelfJob thumbnails = job(ShelfJob::Kind::thumbnails,
                              {zeros, picture(QStringLiteral("red.png"), {300, 150}, Qt::red), pdf(QStringLiteral("page.pdf"), 1)});
    thumbnails.size = 88;
    if (bytesRead() < 0)
        GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    const qint64 before = bytesRead();
    Thumbnails::run(thumbnails, report);
    const qint64 read = bytesRead() - before;

    // The budget, and a little for the other two files and the type database.
    EXPECT_LT(read, Thumbnails::readBudget + 8 * 1024 * 1024) << read << " bytes read";
    const QList<ShelfJobEvent> skipped = of(ShelfJobEvent::Kind::skipped);
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped.first().source, 0);
    const QList<ShelfJobEvent> pictures = of(ShelfJobEvent::Kind::picture);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].source, 1);
    EXPECT_EQ(pictures[0].image.size(), QSize(88, 44));
    EXPECT_EQ(pictures[1].source, 2);
    EXPECT_EQ(pictures[1].image.height(), 88) << "a sound PDF's first page, within the budget";
}

} // namespace
