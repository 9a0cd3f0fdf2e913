#pragma once

#include "platform/desktop/Workspace.h"

class Clock;

// FileManager1 over D-Bus where a file manager offers it, xdg-open otherwise.
class LinuxWorkspace final : public Workspace {
public:
    // xdg-open runs a browser it finds in the foreground and ends with it:
    // an error it reports later than this is the browser's own end, not a
    // URL that found no handler, and the outcome says opened.
    static constexpr double answerSeconds = 10;

    explicit LinuxWorkspace(const Clock& clock);

    void revealFile(const QString& path) override;
    // With an `outcome`, xdg-open is watched to its end; without, let go.
    bool openUrl(const QUrl& url, Outcome outcome = {}) override;

private:
    const Clock& clock_;
};
