// The engine's static tables and texts, shared by the timer views and the notes tab.

#include "tabs/timers/CatTimer.h"

#include <algorithm>
#include <cmath>

// Turns a timer's plain numbers into what the user sees: a palette index into a colour, seconds
// into clock digits or into a label in words. Beside these sit two fixed tables, of colour names
// and of sounds. The tables are built on first use and handed out by reference, so callers share
// one copy.
QColor CatTimer::color(qint64 index)
{
    // The mask keeps the subscript within 0 to 7 for whatever index was stored: 9 gives 1 and -1
    // gives 7.
    return QColor::fromRgb(QRgb(0xFF000000u | rgb[size_t(index & 7)]));
}

const QStringList& CatTimer::colorNames()
{
    static const QStringList names{
        QStringLiteral("Оранжевый"), QStringLiteral("Красный"),    QStringLiteral("Розовый"),
        QStringLiteral("Фиолетовый"), QStringLiteral("Синий"),      QStringLiteral("Бирюзовый"),
        QStringLiteral("Зелёный"),   QStringLiteral("Жёлтый"),
    };
    return names;
}

// Rounds up, so 0.2 seconds still shows 0:01 and 0:00 appears only at zero; 3661 gives 1:01:01.
QString CatTimer::text(double seconds)
{
    // Clamped first: a float beyond the 64-bit range has no integer value.
    const qint64 s = qint64(std::ceil(std::clamp(seconds, 0.0, RunningTimer::longest)));
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s < 3600)
        return QString::number(s / 60) + QLatin1Char(':') + two(s % 60);
    return QString::number(s / 3600) + QLatin1Char(':') + two(s / 60 % 60) + QLatin1Char(':') + two(s % 60);
}

QString CatTimer::label(qint64 seconds)
{
    QStringList parts;
    if (seconds >= 3600)
        parts << QString::number(seconds / 3600) + QStringLiteral(" ч");
    // Minutes beyond the whole hours: 5400 gives 90 - 60 = 30.
    const qint64 minutes = seconds / 60 - seconds / 3600 * 60;
    if (minutes > 0)
        parts << QString::number(minutes) + QStringLiteral(" мин");
    // Without the second test a length of 0 would give an empty label instead of "0 с".
    if (seconds % 60 > 0 || parts.isEmpty())
        parts << QString::number(seconds % 60) + QStringLiteral(" с");
    return parts.join(QLatin1Char(' '));
}

const QList<CatTimer::Sound>& CatTimer::sounds()
{
    static const QList<Sound> table{
        {QStringLiteral("Glass"), QStringLiteral("Стекло")},
        {QStringLiteral("Ping"), QStringLiteral("Пинг")},
        {QStringLiteral("Hero"), QStringLiteral("Герой")},
        {QStringLiteral("Submarine"), QStringLiteral("Субмарина")},
        {QStringLiteral("Funk"), QStringLiteral("Фанк")},
        {QStringLiteral("Purr"), QStringLiteral("Мурр")},
        {QStringLiteral("Tink"), QStringLiteral("Динь")},
        {QString(), QStringLiteral("Без звука")},
    };
    return table;
}
