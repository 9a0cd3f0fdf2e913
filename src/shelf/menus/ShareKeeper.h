#pragma once

#include "platform/desktop/ShareServices.h"
#include "shell/MenuModel.h"

#include <QObject>

#include <optional>

class Scheduler;

// The card menu's "Поделиться": one item per way the desktop has to send
// the items ("Нет доступных сервисов" when it has none). The chosen service
// starts on the next turn of the event loop and is held until it reports.
class ShareKeeper : public QObject {
    Q_OBJECT
public:
    ShareKeeper(ShareServices& services, Scheduler& scheduler, QObject* parent = nullptr);

    MenuEntry menuItem(const ShareItems& items);
    // The service started last, until it reports back.
    const std::optional<QString>& running() const { return running_; }

private:
    void perform(const ShareService& service, const ShareItems& items);

    ShareServices& services_;
    Scheduler& scheduler_;
    std::optional<QString> running_;
    int started_ = 0;
};
