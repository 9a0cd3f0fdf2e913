/*
 * Answers application lookups from two tables keyed by MIME type and logs each open request
 * instead of launching anything.
 */
#pragma once

#include "platform/desktop/ApplicationRegistry.h"

#include <QHash>
#include <QList>

// Applications by type, as a test sets them, and what was opened with them.
class FakeApplicationRegistry final : public ApplicationRegistry {
public:
    std::optional<DesktopApplication> defaultFor(const QString& mimeType) override
    {
        // The contains check keeps a type with no entry apart from one with a default-constructed
        // application: only the former gives nullopt.
        return defaults.contains(mimeType) ? std::optional(defaults.value(mimeType)) : std::nullopt;
    }
    QList<DesktopApplication> applicationsFor(const QString& mimeType) override { return applications.value(mimeType); }
    bool open(const DesktopApplication& application, const QList<QUrl>& files) override
    {
        opened.append({application, files});
        return true;
    }

    QHash<QString, DesktopApplication> defaults;
    QHash<QString, QList<DesktopApplication>> applications;
    QList<std::pair<DesktopApplication, QList<QUrl>>> opened;
};
