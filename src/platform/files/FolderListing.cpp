#include "platform/files/FolderListing.h"

namespace {

Qt::CaseSensitivity sensitivityOf(QDir::Filters filters)
{
    return filters.testFlag(QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

bool FolderListing::picks(QStringView name, QStringView start, QStringView end,
                          Qt::CaseSensitivity sensitivity)
{
    return name.size() >= start.size() + end.size() && name.startsWith(start, sensitivity) &&
           name.endsWith(end, sensitivity);
}

QStringList FolderListing::names(const QString& folder, QStringView start, QStringView end,
                                 QDir::Filters filters, QDir::SortFlags sort)
{
    QStringList picked;
    for (const QFileInfo& entry : entries(folder, start, end, filters, sort))
        picked.append(entry.fileName());
    return picked;
}

QFileInfoList FolderListing::entries(const QString& folder, QStringView start, QStringView end,
                                     QDir::Filters filters, QDir::SortFlags sort)
{
    const Qt::CaseSensitivity sensitivity = sensitivityOf(filters);
    QFileInfoList listed = QDir(folder).entryInfoList(filters, sort);
    listed.removeIf([&](const QFileInfo& entry) {
        return !(filters.testFlag(QDir::AllDirs) && entry.isDir()) &&
               !picks(entry.fileName(), start, end, sensitivity);
    });
    return listed;
}
