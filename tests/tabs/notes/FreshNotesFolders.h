#pragma once

#include "platform/storage/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The tests of a suite share one home: each starts without the app's data
// and documents folders and leaves none behind. Declared first in a fixture,
// it wipes them before anything there is made and after all of it is gone.
struct FreshNotesFolders {
    FreshNotesFolders() { wipe(); }
    ~FreshNotesFolders() { wipe(); }
    FreshNotesFolders(const FreshNotesFolders&) = delete;
    FreshNotesFolders& operator=(const FreshNotesFolders&) = delete;

    static void wipe()
    {
        for (const QString& path : {AppPaths::dataFolder(), AppPaths::documentsFolder()}) {
            // A test may leave a file or a link where the folder belongs.
            const QFileInfo info(path);
            if (info.isDir() && !info.isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
};
