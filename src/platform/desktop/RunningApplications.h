#pragma once

#include <QString>

#include <optional>

// The applications the user is running, as the desktop sees them.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // The process of the application in front, nothing when none is.
    virtual std::optional<qint64> frontmostProcess() = 0;
    // The name of the application running as `pid`, empty when there is none.
    virtual QString name(qint64 pid) = 0;
};
