#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// An installed application that opens files.
struct DesktopApplication {
    // The desktop entry's id: "org.gnome.eog.desktop".
    QString id;
    // The name the desktop shows (Russian when the entry has it).
    QString name;
    // A theme icon's name or a picture's path; empty for none.
    QString icon;

    bool operator==(const DesktopApplication&) const = default;
};

// The desktop's applications by the types of files they open: what the
// user chose as the default for a type, and every one that can open it.
class ApplicationRegistry {
public:
    virtual ~ApplicationRegistry() = default;
    // The default application for files of `mimeType`; nothing when none is
    // set and none opens them.
    virtual std::optional<DesktopApplication> defaultFor(const QString& mimeType) = 0;
    // Every shown application that opens files of `mimeType` (or of a type
    // it is a kind of), in no particular order.
    virtual QList<DesktopApplication> applicationsFor(const QString& mimeType) = 0;
    // Starts `application` with `files`; false when it could not be started.
    virtual bool open(const DesktopApplication& application, const QList<QUrl>& files) = 0;
};
