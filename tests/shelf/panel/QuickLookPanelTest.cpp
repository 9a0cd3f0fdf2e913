#include "shelf/panel/QuickLookPanel.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(QuickLookPanel, ShowsPicturesPdfPagesTextsAndIconsAndStepsThroughThem)
{
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("кот.png"));
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(png));
    const QString pdf = folder.filePath(QStringLiteral("отчёт.pdf"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("один"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("два"));
    }
    const QString text = folder.filePath(QStringLiteral("список.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("молоко\n").repeated(20000));
    file.close();
    const QString binary = folder.filePath(QStringLiteral("data.bin"));
    QFile data(binary);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(64, '\0'));
    data.close();

    QuickLookPanel preview;
    preview.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(text),
                     QUrl::fromLocalFile(binary)});
    preview.showItem(0);
    preview.show();
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::picture);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("кот.png (1 из 4)"));

    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::picture);
    EXPECT_EQ(preview.pageCount(), 2);
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(preview.page(), 1);
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(preview.page(), 1) << "the last page";
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("отчёт.pdf — стр. 2 из 2 (2 из 4)"));

    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::text);
    EXPECT_EQ(preview.page(), 0);
    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.content(), QuickLookPanel::Content::icon);
    QTest::keyClick(&preview, Qt::Key_Right);
    EXPECT_EQ(preview.index(), 3) << "the last file";

    // It paints each without trouble.
    QImage canvas(preview.size(), QImage::Format_ARGB32);
    preview.render(&canvas);
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

} // namespace
