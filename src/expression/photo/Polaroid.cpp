/*
 * Builds the path of the photo folder and asks for the folder before returning it.
 */
#include "expression/photo/Polaroid.h"

#include "platform/storage/AppPaths.h"

QString Polaroid::folder()
{
    const QString path = AppPaths::picturesFolder() + QStringLiteral("/Kestrova");
    AppPaths::ensureFolder(path);
    return path;
}
