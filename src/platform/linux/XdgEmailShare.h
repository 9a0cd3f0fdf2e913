#pragma once

#include "platform/desktop/ShareServices.h"

#include <QObject>

class ApplicationRegistry;

// Sharing on a Linux desktop: e-mail through xdg-email, when the desktop has
// an application for "mailto:" links. Files go as attachments, texts as the
// letter's body; the service is named after that application.
class XdgEmailShare final : public QObject, public ShareServices {
    Q_OBJECT
public:
    // `program`: the xdg-email to run; empty when there is none.
    explicit XdgEmailShare(ApplicationRegistry& registry, QString program = installedProgram(),
                           QObject* parent = nullptr);

    static QString installedProgram();
    // What xdg-email is given for these items.
    static QStringList arguments(const ShareItems& items);

    QList<ShareService> servicesFor(const ShareItems& items) override;
    void perform(const ShareService& service, const ShareItems& items,
                 std::function<void(std::optional<QString> error)> done) override;

private:
    ApplicationRegistry& registry_;
    QString program_;
};
