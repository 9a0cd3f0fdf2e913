#pragma once

#include "FreshNotesFolders.h"

#include "support/FakeWorkspace.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "tabs/notes/NotesStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A store on virtual time over the test's own data folder; what it opens is
// recorded instead of shown.
class NotesFixture : public ::testing::Test {
protected:
    FreshNotesFolders folders;
    VirtualTime time;
    LogCapture log;
    FakeWorkspace workspace;
    std::unique_ptr<NotesStore> store = make();

    // A store that has read the file, as one is a moment after the start.
    std::unique_ptr<NotesStore> make()
    {
        auto made = std::make_unique<NotesStore>(time, time, workspace);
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
    static void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(NotesStore::file()).absolutePath());
        QFile file(NotesStore::file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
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
