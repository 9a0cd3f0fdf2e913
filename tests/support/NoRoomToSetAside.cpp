/*
 * Moves XDG_DATA_HOME to a chain of folders 4051 characters long where PATH_MAX is 4096: with the
 * 20 of "/Kestrova/notes.json" a path fits, with the full 47 it does not.
 */
#include "support/NoRoomToSetAside.h"

#include "platform/storage/AppPaths.h"

#include <QDir>
#include <QFile>

#include <climits>

namespace {

// "/Kestrova/notes.json" fits below the limit; that with ".unreadable-yyyyMMdd-HHmmss" does not.
constexpr int dataHomeLength =
    PATH_MAX - QByteArrayView("/Kestrova/notes.json.unreadable-20260302-060000").size() + 2;

} // namespace

NoRoomToSetAside::NoRoomToSetAside()
    : previous_(qgetenv("XDG_DATA_HOME"))
    , deep_(QDir::homePath() + QStringLiteral("/deep"))
{
    QString home = deep_;
    // Steps stay at 200 letters because one folder's name has its own limit, usually 255 bytes.
    while (home.size() < dataHomeLength)
        home += u'/' + QString(std::min<qsizetype>(200, dataHomeLength - home.size() - 1), u'd');
    QDir().mkpath(home);
    qputenv("XDG_DATA_HOME", QFile::encodeName(home));
}

NoRoomToSetAside::~NoRoomToSetAside()
{
    qputenv("XDG_DATA_HOME", previous_);
    QDir(deep_).removeRecursively();
}
