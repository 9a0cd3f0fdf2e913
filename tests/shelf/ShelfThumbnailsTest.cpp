#include "shelf/store/ShelfThumbnails.h"
#include "shelf/store/ShelfWorker.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A worker standing in for the real one: it tells each file as it starts it
// and answers with a small picture, but hangs on a file named "hang…" and
// crashes on one named "crash…", as a decoder caught in a loop or a damaged
// file would. On the hang it leaves a mark for the test.
QString fakeWorker(const QTemporaryDir& dir)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString script = dir.filePath(QStringLiteral("fake-worker"));
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n"
               "while [ \"$1\" != -- ]; do shift; done; shift\n"
               "i=0\n"
               "for f in \"$@\"; do\n"
               "  echo \"{\\\"event\\\":\\\"progress\\\",\\\"source\\\":$i}\"\n"
               "  case \"$f\" in\n"
               "  */hang*) : > '" + QFile::encodeName(dir.filePath(QStringLiteral("hanging"))) + "'; exec sleep 600 ;;\n"
               "  */crash*) kill -SEGV $$ ;;\n"
               "  esac\n"
               "  echo \"{\\\"event\\\":\\\"picture\\\",\\\"source\\\":$i,\\\"png\\\":\\\"" + png.toBase64() + "\\\"}\"\n"
               "  i=$((i + 1))\n"
               "done\n"
               "echo '{\"event\":\"done\"}'\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

// A file the worker hangs or crashes on gets no picture; before, the whole
// batch behind it got none either (the hang held it for two minutes first).
TEST(ShelfThumbnails, AFileThatHangsOrCrashesTheWorkerGetsNoPictureAndTheBatchGoesOn)
{
    QTemporaryDir dir;
    VirtualTime time;
    LogCapture log;
    ShelfWorker worker(fakeWorker(dir), time);
    ShelfThumbnails thumbnails(worker);
    QStringList pictured;
    const QStringList files{QStringLiteral("a"), QStringLiteral("hang"), QStringLiteral("b"), QStringLiteral("crash"),
                            QStringLiteral("c")};
    for (const QString& name : files)
        thumbnails.request(dir.filePath(name), [&pictured, name](const QImage&) { pictured.append(name); });

    // The silence is counted on the virtual clock, moved on once the worker hangs.
    const QString hanging = dir.filePath(QStringLiteral("hanging"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (QFile::remove(hanging))
                time.advance(ShelfThumbnails::fileSeconds + 1);
            return pictured.size() == 3 && worker.running() == 0;
        },
        60000))
        << pictured.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pictured, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(log.contains("shelf", QString::fromUtf8("задание thumbnails молчит 30 с — остановлено")));
    EXPECT_TRUE(log.contains("shelf", QString::fromUtf8("задание thumbnails не вышло: упало")));
}

} // namespace
