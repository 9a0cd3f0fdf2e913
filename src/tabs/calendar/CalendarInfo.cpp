#include "tabs/calendar/CalendarInfo.h"

#include "tabs/timers/CatTimer.h"

#include <QCryptographicHash>

QColor CalendarInfo::derivedColor(const QString& title)
{
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1);
    return CatTimer::color(quint8(hash.at(0)));
}
