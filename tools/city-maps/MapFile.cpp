/*
 * Cuts a text file into map sections at its blank lines, or returns nothing and sets the error if
 * it can't be opened.
 */
#include "MapFile.h"

#include <QFile>

std::optional<MapFile> MapFile::read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    MapFile map;
    std::vector<std::string> section;
    const auto close = [&map, &section] {
        // Several blank lines in a row, or one at the end, make no empty section.
        if (!section.empty())
            map.rows.push_back(std::move(section));
        section.clear();
    };
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray row = line.trimmed();
        if (row.isEmpty())
            close();
        else
            section.push_back(row.toStdString());
    }
    close();
    // The views are built once rows is complete, since growing it could move the strings they look
    // at.
    for (const auto& rows : map.rows)
        map.sections.push_back(MapSection(rows.begin(), rows.end()));
    return map;
}
