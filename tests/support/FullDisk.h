#pragma once

#include <QString>
#include <QTemporaryDir>

// A small tmpfs mounted for one test and filled to the last byte, so every
// write into it fails with "No space left on device". Mounting needs root
// (CI runs as root); elsewhere `available()` is false and `why()` says so.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool available() const { return mounted_; }
    QString why() const { return why_; }
    // The mounted folder.
    QString path() const { return folder_.path(); }
    // Takes every free byte with a filler file; true when the disk is full.
    bool fill(const QString& name = QStringLiteral(".filler"));
    // Gives the room back by removing the filler.
    void free(const QString& name = QStringLiteral(".filler"));

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString why_;
};
