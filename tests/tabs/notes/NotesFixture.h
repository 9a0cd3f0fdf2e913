#pragma once

#include "FreshNotesFolders.h"

#include "support/FakeFileEvents.h"
#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "tabs/notes/NotesStore.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include <memory>

// A store on virtual time over the test's own data folder; what it opens is
// recorded instead of shown, and what happens to its folder the test says.
class NotesFixture : public ::testing::Test {
protected:
    FreshNotesFolders folders;
    VirtualTime time;
    LogCapture log;
    FakeWorkspace workspace;
    // The watcher of the store made last.
    FakeFileEvents* files = nullptr;
    std::unique_ptr<NotesStore> store = make();

    // A store that has read the file, as one is a moment after the start.
    std::unique_ptr<NotesStore> make()
    {
        auto watcher = std::make_unique<FakeFileEvents>();
        files = watcher.get();
        auto made =
            std::make_unique<NotesStore>(time, time, workspace, NotesStore::file(), std::move(watcher));
        made->settle();
        return made;
    }

    // What a restart reads back from the file.
    void restart()
    {
        store.reset();
        store = make();
    }

    static QString str(const char* utf8) { return QString::fromUtf8(utf8); }

    // The file as the store left it once its writes under way have ended.
    QByteArray fileBytes() const
    {
        settle();
        QFile file(NotesStore::file());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool fileExists() const
    {
        settle();
        return QFileInfo::exists(NotesStore::file());
    }
    void settle() const
    {
        if (store)
            store->settle();
    }
    // Lets `seconds` pass a second at a time, what the store's thread hands
    // back taken in between, as the event loop would.
    void pass(double seconds)
    {
        for (double left = seconds; left > 0; left -= 1) {
            time.advance(std::min(1.0, left));
            settle();
        }
    }
    static void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(NotesStore::file()).absolutePath());
        QFile file(NotesStore::file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Another program puts a new notes.json in place, as sync programs do:
    // written beside it, then renamed over it. The fake watcher of the store
    // make() made hears of both when `heard`.
    void replaceFromOutside(const QByteArray& bytes, bool heard = true) const
    {
        const QString folder = QFileInfo(NotesStore::file()).absolutePath();
        const QString beside = folder + QStringLiteral("/.notes.json.sync");
        QFile file(beside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_EQ(std::rename(QFile::encodeName(beside).constData(),
                              QFile::encodeName(NotesStore::file()).constData()),
                  0);
        if (!heard)
            return;
        files->send(folder, QStringLiteral(".notes.json.sync"), FileChange::written);
        files->send(folder, QStringLiteral("notes.json"), FileChange::movedTo);
    }
    void removeFile() const
    {
        settle();
        QFile::remove(NotesStore::file());
    }
    // The files set aside beside notes.json.
    static QStringList setAside()
    {
        return QDir(QFileInfo(NotesStore::file()).absolutePath())
            .entryList({QStringLiteral("notes.json.unreadable-*")}, QDir::Files | QDir::Dirs | QDir::System);
    }

    QList<QUuid> ids(const QList<CatNote>& notes) const
    {
        QList<QUuid> result;
        for (const CatNote& n : notes)
            result << n.id;
        return result;
    }
};
