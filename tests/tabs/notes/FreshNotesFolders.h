#pragma once

#include "platform/storage/AppPaths.h"

#include <QDir>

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
        QDir(AppPaths::dataFolder()).removeRecursively();
        QDir(AppPaths::documentsFolder()).removeRecursively();
    }
};
