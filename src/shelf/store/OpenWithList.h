#pragma once

#include "platform/desktop/ApplicationRegistry.h"

#include <QList>
#include <QString>

// The choices of the "Открыть с помощью" menu for files of one type: the
// default application first, marked " (по умолчанию)" and followed by a
// separator when others follow, then the others by name as a Russian reader
// sorts them; at most 25.
namespace OpenWithList {

inline constexpr int limit = 25;

struct Choice {
    DesktopApplication application;
    QString title;
    bool separatorAfter = false;
};

QList<Choice> choices(ApplicationRegistry& registry, const QString& mimeType);

} // namespace OpenWithList
