#pragma once

#include "platform/desktop/RunningApplications.h"

// The application in front is the process of the active window; a process
// is named by its command name.
class X11RunningApplications final : public RunningApplications {
public:
    std::optional<qint64> frontmostProcess() override;
    QString name(qint64 pid) override;
};
