#pragma once

#include "platform/desktop/Workspace.h"

// FileManager1 over D-Bus where a file manager offers it, xdg-open otherwise.
class LinuxWorkspace final : public Workspace {
public:
    void revealFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
};
