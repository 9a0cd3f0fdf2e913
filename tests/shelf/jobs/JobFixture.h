#pragma once

#include "shelf/jobs/JobReport.h"
#include "shelf/protocol/ShelfJob.h"
#include "support/LogCapture.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A job's files made at test time in a folder of the test's own, its output
// folder beside them, and what the job told.
class JobFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    LogCapture log;
    QList<ShelfJobEvent> events;
    JobReport report{[this](const ShelfJobEvent& event) { events.append(event); }};

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString outFolder() const { return path(QStringLiteral("out")); }

    // A picture of one colour (a gradient when asked, so it does not
    // compress to nothing), saved under `name` in the format of its extension.
    QString picture(const QString& name, QSize size, QColor color = Qt::darkCyan, bool noise = false,
                    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) const
    {
        QImage image(size, color.alpha() < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(color);
        if (noise) {
            quint32 seed = 7;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    image.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF));
                }
        }
        return save(name, image, turn);
    }

    QString save(const QString& name, const QImage& image,
                 QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) const
    {
        QImageWriter writer(path(name));
        writer.setTransformation(turn);
        EXPECT_TRUE(writer.write(image)) << name.toStdString() << writer.errorString().toStdString();
        return path(name);
    }

    // A PDF of `pages` pages, each `size` points and filled with its colour.
    QString pdf(const QString& name, int pages, QSizeF size = {200, 300}) const
    {
        QPdfWriter writer(path(name));
        writer.setResolution(72);
        writer.setPageMargins({0, 0, 0, 0});
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            painter.fillRect(QRectF(QPointF(0, 0), size), colors[i % 5]);
        }
        return path(name);
    }

    // Kept in the test folder's renders/ for a look.
    static void look(const char* name, const QImage& image)
    {
        QDir().mkpath(QStringLiteral("renders"));
        image.save(QStringLiteral("renders/shelf-%1.png").arg(QString::fromUtf8(name)));
    }

    QString file(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    ShelfJob job(ShelfJob::Kind kind, const QStringList& files) const
    {
        ShelfJob j;
        j.kind = kind;
        j.files = files;
        j.folder = outFolder();
        return j;
    }

    QList<ShelfJobEvent> of(ShelfJobEvent::Kind kind) const
    {
        QList<ShelfJobEvent> found;
        for (const ShelfJobEvent& e : events)
            if (e.kind == kind)
                found.append(e);
        return found;
    }

    // The names of the files made, in order.
    QStringList made() const
    {
        QStringList names;
        for (const ShelfJobEvent& e : of(ShelfJobEvent::Kind::output))
            names.append(QFileInfo(e.path).fileName());
        return names;
    }

    // What the output folder holds, sorted.
    QStringList folderNames() const { return QDir(outFolder()).entryList(QDir::Files, QDir::Name); }

    QString str(const char* utf8) const { return QString::fromUtf8(utf8); }
};
