#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/linux/LazyBus.h"

#include <QObject>

class Clock;

// FileManager1 over D-Bus where a file manager offers it, xdg-open otherwise.
// Nothing waits on the main thread for either: the bus's answer and
// xdg-open's end come later, and a watched open or showing hears how it went
// then. What found no way to open is logged.
class LinuxWorkspace final : public Workspace {
public:
    // xdg-open runs a browser it finds in the foreground and ends with it:
    // an error it reports later than this is the browser's own end, not a
    // URL that found no handler, and the outcome says opened.
    static constexpr double answerSeconds = 10;

    // `bus`: where a file manager is looked for (the session bus).
    explicit LinuxWorkspace(const Clock& clock, LazyBus bus = LazyBus::session());

    // The bus is asked for a file manager; without one the folder goes to
    // xdg-open.
    void revealFile(const QString& path, Outcome outcome = {}) override;
    // With an `outcome`, xdg-open is watched to its end; without, let go.
    bool openUrl(const QUrl& url, Outcome outcome = {}) override;

private:
    const Clock& clock_;
    LazyBus bus_;
    // The bus's answers still awaited go with the workspace.
    QObject calls_;
};
