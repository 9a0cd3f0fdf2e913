/*
 * Joins a level's sections side by side into 15 text rows, squaring each one first so that the
 * next begins at the same column in every row.
 */
#include "platformer/maps/CityLevelData.h"

QStringList CityLevelData::rows(const MapSections& sections)
{
    constexpr int rowCount = 15;
    QStringList out;
    for (int i = 0; i < rowCount; ++i)
        out.append(QString());
    for (const MapSection& section : sections) {
        const int n = int(section.size());
        const qsizetype width = n == 0 ? 0 : qsizetype(section.front().size());
        for (int i = 0; i < rowCount; ++i) {
            // A 3-row section gives its rows 0, 1 and 2, then row 2 again for rows 3 to 14.
            QString row = n == 0 ? QString() : QString::fromLatin1(section[std::size_t(std::min(i, n - 1))]);
            if (row.size() < width)
                row.append(QString(width - row.size(), QLatin1Char('.')));
            out[i].append(row);
        }
    }
    return out;
}
