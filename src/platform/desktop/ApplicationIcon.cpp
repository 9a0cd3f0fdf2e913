/*
 * Loads an absolute path as a picture and looks up any other name in the icon theme.
 */
#include "platform/desktop/ApplicationIcon.h"

#include <QFileInfo>

QIcon applicationIcon(const DesktopApplication& application)
{
    if (application.icon.isEmpty())
        return {};
    return QFileInfo(application.icon).isAbsolute() ? QIcon(application.icon)
                                                    : QIcon::fromTheme(application.icon);
}
