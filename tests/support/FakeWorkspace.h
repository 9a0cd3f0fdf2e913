#pragma once

#include "platform/desktop/Workspace.h"

#include <QList>
#include <QStringList>

// Records what would have been opened and shown; the test ends an open or a
// showing it watches as the desktop would, by calling its entry in `watching`.
class FakeWorkspace final : public Workspace {
public:
    void revealFile(const QString& path, Outcome outcome = {}) override
    {
        revealed.append(path);
        if (outcome)
            watching.append(std::move(outcome));
    }
    bool openUrl(const QUrl& url, Outcome outcome = {}) override
    {
        opened.append(url);
        if (outcome)
            watching.append(std::move(outcome));
        return true;
    }

    QStringList revealed;
    QList<QUrl> opened;
    QList<Outcome> watching;
};
