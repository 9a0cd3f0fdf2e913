#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// What a share sends: files (attached) and texts (written in).
struct ShareItems {
    QList<QUrl> files;
    QStringList texts;

    bool isEmpty() const { return files.isEmpty() && texts.isEmpty(); }
    bool operator==(const ShareItems&) const = default;
};

// One way of sending things to someone, as the desktop offers it.
struct ShareService {
    QString id;
    // Named after the application that does it ("Thunderbird").
    QString title;
    QIcon icon;
};

// The desktop's ways of sending files and texts to someone.
class ShareServices {
public:
    virtual ~ShareServices() = default;
    // The services that can send these items, in the order to offer them.
    virtual QList<ShareService> servicesFor(const ShareItems& items) = 0;
    // Starts the service; `done` gets nothing once it has taken the items,
    // else why it failed.
    virtual void perform(const ShareService& service, const ShareItems& items,
                         std::function<void(std::optional<QString> error)> done) = 0;
};
