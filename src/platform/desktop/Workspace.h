#pragma once

#include <QString>
#include <QUrl>

// The desktop's file manager and URL handlers.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Shows the file selected in the user's file manager.
    virtual void revealFile(const QString& path) = 0;
    // Opens a URL with the desktop's handler for it (a browser, a file's application).
    virtual bool openUrl(const QUrl& url) = 0;
};
