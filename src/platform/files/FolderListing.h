#pragma once

#include <QDir>
#include <QFileInfoList>
#include <QStringList>
#include <QStringView>

// A folder's entries picked by how their names begin and end, as QDir picks
// them by a name filter "<start>*<end>" (letter case aside unless the filters
// hold QDir::CaseSensitive; directories all kept under QDir::AllDirs), but
// with the start and end taken as they are. QDir turns each name filter into
// a regular expression at every listing, which pages PCRE2's compiler and its
// JIT into the process (half a MiB resident) for a plain test of a name, and
// reads '[', '?' and '*' in a name as wildcards.
namespace FolderListing {

// Whether `name` begins with `start` and ends with `end` (either may be
// empty), the two not overlapping.
bool picks(QStringView name, QStringView start, QStringView end, Qt::CaseSensitivity sensitivity);

// What QDir(folder).entryList(filters, sort) gives, of the names picked.
QStringList names(const QString& folder, QStringView start, QStringView end, QDir::Filters filters,
                  QDir::SortFlags sort = QDir::NoSort);

// What QDir(folder).entryInfoList(filters, sort) gives, of the names picked.
QFileInfoList entries(const QString& folder, QStringView start, QStringView end, QDir::Filters filters,
                      QDir::SortFlags sort = QDir::NoSort);

} // namespace FolderListing
