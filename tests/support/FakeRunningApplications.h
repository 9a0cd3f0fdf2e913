#pragma once

#include "platform/desktop/RunningApplications.h"

#include <QHash>

// The application in front and the names of running ones, as the test sets them.
class FakeRunningApplications final : public RunningApplications {
public:
    std::optional<qint64> frontmost;
    QHash<qint64, QString> names;

    std::optional<qint64> frontmostProcess() override { return frontmost; }
    QString name(qint64 pid) override { return names.value(pid); }
};
