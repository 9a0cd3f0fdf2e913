#pragma once

#include "platform/desktop/ApplicationRegistry.h"

#include <QIcon>

// An application's icon as its desktop entry names it: a theme icon or a
// picture's path; a null icon for none.
QIcon applicationIcon(const DesktopApplication& application);
