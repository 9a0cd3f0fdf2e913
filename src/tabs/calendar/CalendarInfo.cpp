/*
 * Gives calendars a palette colour derived from their title and the collation that sorts them by
 * it.
 */
#include "tabs/calendar/CalendarInfo.h"

#include "tabs/timers/CatTimer.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QLocale>

QColor CalendarInfo::derivedColor(const QString& title)
{
    // qHash is seeded anew in each process; a SHA-1 byte keeps the colour the same after a
    // restart.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1);
    return CatTimer::color(quint8(hash.at(0)));
}

QCollator CalendarInfo::titleOrder()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Russian, QLocale::Russia);
    QCollator order(locale);
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    return order;
}
