/*
 * Offers the services that fit the items as a submenu and runs the chosen one. Choosing records
 * the service as running and posts its start to the scheduler; its report clears the record. Weak
 * pointers in the entries and in the report let either arrive after this object has gone.
 */
#include "shelf/menus/ShareKeeper.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Scheduler.h"
#include "shell/Icons.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

ShareKeeper::ShareKeeper(ShareServices& services, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , services_(services)
    , scheduler_(scheduler)
{
}

MenuEntry ShareKeeper::menuItem(const ShareItems& items)
{
    QList<MenuEntry> choices;
    QPointer<ShareKeeper> self(this);
    for (const ShareService& service : services_.servicesFor(items)) {
        MenuEntry choice = MenuEntry::item(service.title, [self, service, items] {
            if (self)
                self->perform(service, items);
        });
        choice.icon = service.icon;
        choices.append(std::move(choice));
    }
    if (choices.isEmpty())
        choices.append(MenuEntry::disabledItem(QStringLiteral("Нет доступных сервисов")));
    MenuEntry share = MenuEntry::submenu(QStringLiteral("Поделиться"), std::move(choices));
    share.icon = Icons::symbol(QStringLiteral("square.and.arrow.up"),
                               QGuiApplication::palette().color(QPalette::Text));
    return share;
}

void ShareKeeper::perform(const ShareService& service, const ShareItems& items)
{
    running_ = service.id;
    // Numbers each start so that a late report can be told apart: when run 1 reports after run 2
    // has begun, the numbers differ and the record of the second stays.
    const int run = ++started_;
    DebugLog::write("shelf", "поделиться:", service.title);
    QPointer<ShareKeeper> self(this);
    scheduler_.post(0, this, [self, service, items, run] {
        self->services_.perform(service, items, [self, run](std::optional<QString> error) {
            if (!self)
                return;
            // A failure is logged and then ends the run just as a success does.
            if (error)
                DebugLog::write("shelf", "поделиться не вышло:", *error);
            if (run == self->started_)
                self->running_.reset();
        });
    });
}
