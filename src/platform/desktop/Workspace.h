#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The desktop's file manager and URL handlers.
class Workspace {
public:
    // How an open went: nothing when a handler took the URL, else why not,
    // in a few words for the log.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;

    virtual ~Workspace() = default;
    // Shows the file selected in the user's file manager. `outcome`, when
    // given, hears once how it went, as an open's does.
    virtual void revealFile(const QString& path, Outcome outcome = {}) = 0;
    // Opens a URL with the desktop's handler for it (a browser, a file's
    // application); false when no handler could be started. `outcome`, when
    // given, hears once how it went: at once when nothing could be started,
    // else when the handler ends.
    virtual bool openUrl(const QUrl& url, Outcome outcome = {}) = 0;
};
