#pragma once

#include "settings/window/SettingsActions.h"
#include "settings/wardrobe/ShopCatalog.h"
#include "shell/WardrobeCases.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class Coins;
class Defaults;

// One card of a grid as the page shows it now.
struct ShopItem {
    ShopGrid grid = ShopGrid::coats;
    QString raw;
    QString title;
    int price = 0;
    QString key; // the ledger's item key
    bool selected = false;
    bool costume = false;
    bool owned = false;
};

// A priced item tapped but not yet paid for.
struct ShopPurchase {
    QString key;
    QString title;
    int price = 0;
    std::function<void()> apply; // wears it
};

// The alert a pending purchase shows: a question when the coins suffice
// ("Купить" / "Отмена"), else a notice ("Понятно").
struct PurchaseAlert {
    bool enough = false;
    QString title;
    QString message;
};

// The wardrobe page's behaviour without its widgets: which cards show and
// how, what a tap does, the pending purchase and its alert, the yarn ball's
// toggle and the scarf rule. The choices live in the user defaults; after
// each change of one the matching callback of the actions runs. `changed`
// follows every change of a stored choice, the balance, the day's earnings
// or the owned items. Main thread only.
class WardrobeShop final : public QObject {
    Q_OBJECT
public:
    WardrobeShop(Coins& coins, Defaults& defaults, Clock& clock, SettingsActions actions, QObject* parent = nullptr);

    // The grid's cards; hats in season on the clock's local date only.
    QList<ShopItem> items(ShopGrid grid) const;
    // The coat the previews wear: ginger for a stored value naming no coat.
    CatSkin wornCoat() const;
    // A dragon is worn: the cat's accessories give way to the dragon's note.
    bool dragonWorn() const;
    // The season note under the hats, from the stored hat alone.
    QString hatNote() const;

    // A tap on a card: free, owned and costume items are worn at once (again
    // when already worn); a priced one becomes the pending purchase.
    void tap(const ShopItem& item);
    const std::optional<ShopPurchase>& pending() const { return pending_; }
    // The alert of the pending purchase, with the balance as it is now.
    PurchaseAlert alert() const;
    // "Купить": pays and, when the ledger agrees, wears; the purchase is done.
    void confirm();
    // Either button's close.
    void dismiss();

    bool yarn() const;
    QString yarnLabel() const;
    // On: worn when owned, else offered for sale (the toggle stays off). Off: always.
    void setYarn(bool on);

    // The stored scarf rule ("weather" when absent).
    QString scarf() const;
    // Stores a rule; the scarf callback follows every change of the stored rule.
    void setScarf(const QString& raw);

Q_SIGNALS:
    void changed();
    void pendingChanged();

private:
    QString stored(const QString& key, const QString& fallback) const;
    void wear(ShopGrid grid, const QString& raw);
    void setPending(std::optional<ShopPurchase> purchase);

    Coins& coins_;
    Defaults& defaults_;
    Clock& clock_;
    SettingsActions actions_;
    std::optional<ShopPurchase> pending_;
};
