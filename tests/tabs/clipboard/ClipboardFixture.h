#pragma once

#include "platform/desktop/PasteboardData.h"
#include "support/FakePasteboard.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A history over a clipboard of the test's own, in a folder of its own, on
// virtual time with fresh settings. Other programs' copies are made with
// `copied…`; `poll` lets the time pass in which the history looks at a change.
class ClipboardFixture : public ::testing::Test {
protected:
    VirtualTime time;
    ScopedDefaults defaults;
    FakePasteboard pasteboard;
    LogCapture log;
    QTemporaryDir home;
    QString folder = home.path() + QStringLiteral("/ClipHistory");
    std::unique_ptr<ClipboardHistory> history;

    // The history a launch makes and starts, over what is on disk now; returns
    // once the loaded pictures have their thumbnails.
    ClipboardHistory& launch()
    {
        history.reset();
        history = std::make_unique<ClipboardHistory>(time, time, pasteboard, folder);
        history->start();
        const auto waiting = [this] {
            return std::any_of(history->entries().cbegin(), history->entries().cend(),
                               [](const ClipEntry& e) { return e.image() && e.image()->thumb.isNull(); });
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting(); }, 5000));
        return *history;
    }

    void poll() { time.advance(ClipboardHistory::lookDelay); }

    void set(const char* key, Defaults::Value value) { defaults->set(QString::fromUtf8(key), std::move(value)); }

    void copiedText(const QString& text)
    {
        pasteboard.copyElsewhere(PasteboardData::text(text));
        poll();
    }

    void copiedFiles(const QList<QUrl>& files)
    {
        pasteboard.copyElsewhere(PasteboardData::files(files));
        poll();
    }

    // A picture of one colour, offered as PNG; returns once the history's
    // worker has answered and the entry is recorded.
    QByteArray copiedPicture(QColor color, QSize size = {40, 30})
    {
        const QByteArray bytes = png(color, size);
        copiedPictureData(PasteboardData::png(bytes));
        return bytes;
    }

    // Offers `data` and waits for the worker's answer, whatever it is.
    void copiedPictureData(QMimeData* data)
    {
        pasteboard.copyElsewhere(data);
        poll();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !history->copyUnderWay(); }, 5000));
    }

    static QByteArray png(QColor color, QSize size = {40, 30})
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        return encoded(image, "PNG");
    }

    static QByteArray encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }

    // What the history shows, newest first: texts as they are, pictures as
    // "picture <first pixel's colour name>", files as their names joined by "+".
    QStringList shown() const { return describe(history->entries()); }
    QStringList shownOrdered() const { return describe(history->ordered()); }

    static QStringList describe(const QList<ClipEntry>& entries)
    {
        QStringList lines;
        for (const ClipEntry& e : entries) {
            QString line;
            if (const QString* text = e.text())
                line = *text;
            else if (const ClipImage* image = e.image())
                line = QStringLiteral("picture ") + QImage::fromData(image->png).pixelColor(0, 0).name();
            else
                for (const QUrl& url : *e.files())
                    line += (line.isEmpty() ? QString() : QStringLiteral("+")) + url.fileName();
            lines.append(line + (e.pinned ? QStringLiteral(" *") : QString()));
        }
        return lines;
    }

    const ClipEntry& entry(int index) const { return history->entries().at(index); }

    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // history.json as stored, and the picture files beside it.
    QJsonArray stored() const
    {
        QFile f(file(QStringLiteral("history.json")));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).array() : QJsonArray();
    }
    QStringList pictureFiles() const { return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name); }

    static QString pngName(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png"); }

    void write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

    static QString str(const char* utf8) { return QString::fromUtf8(utf8); }
};
