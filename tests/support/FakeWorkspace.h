#pragma once

#include "platform/desktop/Workspace.h"

#include <QList>
#include <QStringList>

// Records what would have been opened and shown.
class FakeWorkspace final : public Workspace {
public:
    void revealFile(const QString& path) override { revealed.append(path); }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }

    QStringList revealed;
    QList<QUrl> opened;
};
