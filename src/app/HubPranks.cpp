/*
 * Connects the prankster to the hub and the shelf through callbacks that look at the present state
 * whenever a prank asks. Each holds a guarded pointer, so a prank that outlasts the hub or the
 * store gets a refusal or does nothing. A card knocked off is handed over as a copy, and its id
 * later leads back to the store's own record.
 */
#include "app/HubPranks.h"

#include "app/AppDelegate.h"
#include "cat/roam/Roamer.h"
#include "expression/pranks/Prankster.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"

#include <QPointer>

namespace HubPranks {

std::unique_ptr<Prankster> makePrankster(AppDelegate& hub, const HubServices& services)
{
    // Speech is dereferenced here, so the hub must have it before the prankster is made.
    auto prankster =
        std::make_unique<Prankster>(hub.brain(), hub.panel(), *hub.speech(),
                                    Prankster::Services{services.clock, services.scheduler, services.random,
                                                        services.input, hub.sounds()});
    prankster->canRun = [guard = QPointer<AppDelegate>(&hub)] {
        return guard && !guard->tongueHidden() && !guard->screenAsleep() && !guard->gameRuns() &&
               !guard->shelfOpen() && !guard->tongueFolded() && !guard->quiet();
    };
    prankster->shoveWindow = [guard = QPointer<AppDelegate>(&hub)] {
        return guard && guard->roamer() && guard->roamer()->tryShove();
    };
    // Without a shelf the callbacks are still set, over a null store: nothing is knocked off, and
    // the other two return at once.
    wireShelf(*prankster, hub.shelf() ? &hub.shelf()->store() : nullptr);
    return prankster;
}

void wireShelf(Prankster& prankster, ShelfStore* shelf)
{
    QPointer<ShelfStore> store(shelf);
    prankster.knockOff = [store]() -> std::optional<KnockedCard> {
        const std::optional<ShelfStore::Knocked> knocked = store ? store->knockOff() : std::nullopt;
        if (!knocked)
            return std::nullopt;
        const ShelfItem& item = knocked->item;
        return KnockedCard{.id = item.id,
                           .kind = item.kind == ShelfItemKind::text ? KnockedCard::Kind::text
                                                                    : KnockedCard::Kind::file,
                           .text = item.text.value_or(QString()),
                           .fileName = item.name,
                           .index = knocked->index};
    };
    prankster.putBack = [store](const KnockedCard& card) {
        if (!store)
            return;
        // The item put back is the store's, found by id, but the place is the card's. An id no
        // longer among the knocked changes nothing. Returning at once matters, as putting back may
        // change the list being walked.
        for (const ShelfStore::Knocked& knocked : store->knocked()) {
            if (knocked.item.id == card.id) {
                store->putBack(knocked.item, card.index);
                return;
            }
        }
    };
    prankster.leaveOff = [store](const KnockedCard& card) {
        if (store)
            store->leaveOff(card.id);
    };
}

} // namespace HubPranks
