#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace FileTimes {
// When a file came to be as it is: the later of its birth and its last
// change (a download's parts are written into a file made earlier; a copy
// keeps its old change time but is born now). Nothing when neither can be read.
std::optional<QDateTime> created(const QString& path);
} // namespace FileTimes
