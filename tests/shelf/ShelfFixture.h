#pragma once

#include "platform/storage/AppPaths.h"
#include "shelf/store/ShelfFile.h"
#include "shelf/store/ShelfStore.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A store in a data folder and a trash of its own (both emptied before each
// test), on virtual time, with the user's files in a folder under the home
// folder. Every add reaction is counted.
class ShelfFixture : public ::testing::Test {
protected:
    VirtualTime time;
    ScriptedRandom random;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    ScopedDefaults defaults;
    LogCapture log;
    QTemporaryDir files{QDir::homePath() + QStringLiteral("/files-XXXXXX")};
    QList<ShelfItem::Kind> added;
    int coinEvents = 0;
    std::unique_ptr<ShelfStore> store;

    ShelfFixture()
    {
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir(trashFolder()).removeRecursively();
        QDir(QDir::homePath() + QStringLiteral("/Pictures")).removeRecursively();
    }

    // The store a launch makes from what is on disk now.
    ShelfStore& open()
    {
        store.reset();
        store = std::make_unique<ShelfStore>(services());
        store->onAdd = [this](ShelfItem::Kind kind) { added.append(kind); };
        store->onCoinEvent = [this] { ++coinEvents; };
        return *store;
    }

    ShelfStore::Services services()
    {
        return {time, time, random, workspace, pasteboard, defaults.store(), workerProgram()};
    }

    // The worker program of this build.
    static QString workerProgram() { return QStringLiteral(KESTROVA_SHELF_JOBS); }

    static QString trashFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    // Names of what went to the trash.
    static QStringList trashed() { return QDir(trashFolder() + QStringLiteral("/files")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    // A file with `content` at `relative` below the files folder (folders made).
    QString makeFile(const QString& relative, const QByteArray& content = "x") const
    {
        return write(files.path() + QLatin1Char('/') + relative, content);
    }

    static QString write(const QString& path, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(content);
        return path;
    }

    static QUrl fileUrl(const QString& path) { return QUrl::fromLocalFile(path); }

    // A file the app made in one of its own folders.
    static QString ownFile(const QString& folder, const QString& name)
    {
        return write(ShelfStore::ownDir(folder) + QLatin1Char('/') + name);
    }

    const ShelfItem& item(int index) const { return store->items().at(index); }

    QStringList names() const
    {
        QStringList result;
        for (const ShelfItem& i : store->items())
            result.append(i.kind == ShelfItem::Kind::file ? i.name : i.text.value_or(QString()));
        return result;
    }

    // Texts "<prefix>1" … "<prefix>N" put on the shelf one by one; pinned
    // ones each join the bottom of the pinned block.
    void addTexts(int count, const QString& prefix = QStringLiteral("t"), bool pin = false)
    {
        for (int i = 1; i <= count; ++i) {
            store->addText(prefix + QString::number(i));
            if (pin)
                store->togglePin(store->items().at(firstUnpinnedIndex()).id);
        }
    }

    int firstUnpinnedIndex() const
    {
        int i = 0;
        while (i < store->items().size() && store->items().at(i).isPinned())
            ++i;
        return i;
    }

    static QByteArray stored()
    {
        QFile f(AppPaths::dataFolder() + QStringLiteral("/shelf.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QJsonArray storedArray() { return QJsonDocument::fromJson(stored()).array(); }

    static void writeStored(const QByteArray& bytes) { write(ShelfFile::path(), bytes); }

    QString str(const char* utf8) const { return QString::fromUtf8(utf8); }
};
