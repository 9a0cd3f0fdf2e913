#pragma once

#include "expression/sound/SoundResources.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away sound folder laid out like the app's: files at the root and in
// "Sounds". Files are copies of a real built-in sound under any name.
class SoundFolder {
public:
    SoundFolder()
    {
        SoundResources::install();
        QDir(dir_.path()).mkpath(QStringLiteral("Sounds"));
    }

    QStringList folders() const { return {dir_.path(), dir_.path() + QStringLiteral("/Sounds")}; }

    // `relative` like "meow2.wav" or "Sounds/purr.wav".
    void add(const QString& relative, const QString& source = QStringLiteral(":/Sounds/coin.wav"))
    {
        QFile::copy(source, path(relative));
        QFile::setPermissions(path(relative), QFile::ReadOwner | QFile::WriteOwner);
    }
    void addUnreadable(const QString& relative)
    {
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
        file.write("not a sound");
    }
    void remove(const QString& relative) { QFile::remove(path(relative)); }
    QString path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
};
