/*
 * Turns the stored settings, the coin ledger and the date into cards, and turns taps into either a
 * stored choice or a purchase awaiting confirmation. An owned item goes straight to wear, which
 * stores the choice and runs its callback. An unowned one is kept in pending_ with a closure that
 * will wear it; confirm pays and runs that closure, dismiss drops it. Views follow two signals:
 * changed to read the cards again, pendingChanged to show or close the alert.
 */
#include "settings/wardrobe/WardrobeShop.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "settings/coins/Coins.h"
#include "shell/CoinWords.h"

namespace {

const QString yarnSetting = QStringLiteral("setting.yarn");
const QString scarfSetting = QStringLiteral("setting.scarf");

// The stored choices the page shows, and what each change calls.
bool isChoice(const QString& key)
{
    // A key missing here can still be stored, but its change would not make the page refresh.
    return key == QLatin1StringView("setting.skin") || key == QLatin1StringView("setting.hat") ||
           key == QLatin1StringView("setting.neck") || key == QLatin1StringView("setting.bed") || key == yarnSetting ||
           key == scarfSetting;
}

} // namespace

WardrobeShop::WardrobeShop(Coins& coins, Defaults& defaults, Clock& clock, SettingsActions actions, QObject* parent)
    : QObject(parent)
    , coins_(coins)
    , defaults_(defaults)
    , clock_(clock)
    , actions_(std::move(actions))
{
    // Listening to the stored values means that a change made elsewhere through the same defaults
    // object refreshes the page too. The scarf callback runs from here, while the other callbacks
    // are called where the choice is made.
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == scarfSetting)
            SettingsActions::call(actions_.scarf);
        if (isChoice(key))
            Q_EMIT changed();
    });
    for (auto signal : {&Coins::balanceChanged, &Coins::earnedTodayChanged, &Coins::ownedChanged})
        connect(&coins_, signal, this, &WardrobeShop::changed);
}

QString WardrobeShop::stored(const QString& key, const QString& fallback) const
{
    return defaults_.string(key).value_or(fallback);
}

CatSkin WardrobeShop::wornCoat() const
{
    // An absent setting reads as an empty string, which takes the same path to ginger as an
    // unknown name.
    return fromRawValue<CatSkin>(stored(QStringLiteral("setting.skin"), {})).value_or(CatSkin::ginger);
}

bool WardrobeShop::dragonWorn() const { return isDragon(wornCoat()); }

QList<ShopItem> WardrobeShop::items(ShopGrid grid) const
{
    // Coats and costumes come first in the enum and share one setting, so the comparison covers
    // both. With "witch" stored, the witch costume is selected and no coat is.
    const QString choice = stored(ShopCatalog::settingKey(grid), grid <= ShopGrid::costumes ? QStringLiteral("ginger")
                                                                                               : QStringLiteral("none"));
    const QDate today = clock_.localNow().date();
    QList<ShopItem> items;
    for (const ShopOffer& offer : ShopCatalog::offers(grid)) {
        const QString raw = QString::fromLatin1(offer.raw);
        // A hat out of season is left out even when it is the stored choice, and then no hat card
        // is selected. The dereference requires every raw name in the catalogue to be a real enum
        // case.
        if (grid == ShopGrid::hats && !isAvailable(*fromRawValue<CatHat>(raw), today))
            continue;
        ShopItem item;
        item.grid = grid;
        item.raw = raw;
        item.title = offer.title ? QString::fromUtf8(offer.title) : title(*fromRawValue<CatSkin>(raw));
        item.price = offer.price;
        item.key = ShopCatalog::itemKey(grid, raw);
        item.selected = choice == raw;
        item.costume = grid == ShopGrid::costumes;
        // The ledger is asked last, for priced items only: free items and costumes need no entry
        // in it.
        item.owned = item.costume || item.price == 0 || coins_.owns(item.key);
        items.append(item);
    }
    return items;
}

QString WardrobeShop::hatNote() const
{
    const QString hat = stored(QStringLiteral("setting.hat"), QStringLiteral("none"));
    if (hat == QLatin1StringView("pumpkin"))
        return QStringLiteral("Хэллоуин: 15 октября — 10 ноября");
    if (hat == QLatin1StringView("santa"))
        return QStringLiteral("Новый год: 20 декабря — 10 января");
    return {};
}

void WardrobeShop::wear(ShopGrid grid, const QString& raw)
{
    // Stored before the matching callback is called. Coats and costumes write the same key, so
    // wearing one replaces the other.
    defaults_.set(ShopCatalog::settingKey(grid), raw);
    switch (grid) {
    case ShopGrid::coats:
    case ShopGrid::costumes:
        return SettingsActions::call(actions_.skin);
    case ShopGrid::hats:
        return SettingsActions::call(actions_.hat);
    case ShopGrid::necks:
        return SettingsActions::call(actions_.neck);
    case ShopGrid::beds:
        return SettingsActions::call(actions_.bed);
    }
}

void WardrobeShop::tap(const ShopItem& item)
{
    if (item.owned) {
        wear(item.grid, item.raw);
        return;
    }
    // The closure copies the grid and raw name, as it runs after the alert is answered, when the
    // tapped item may be gone. A second tap replaces the earlier pending purchase.
    setPending(ShopPurchase{item.key, item.title, item.price,
                            [this, grid = item.grid, raw = item.raw] { wear(grid, raw); }});
}

PurchaseAlert WardrobeShop::alert() const
{
    if (!pending_)
        return {};
    const qint64 balance = coins_.balance();
    const ShopPurchase& p = *pending_;
    // A balance equal to the price is enough: 80 coins for an item of 80 ask the question with 0
    // left, while 50 coins give the notice "Нужно 80, есть 50".
    if (balance < p.price)
        return {false, QStringLiteral("Не хватает монет"),
                QStringLiteral("Нужно ") + QString::number(p.price) + QStringLiteral(", есть ") +
                    QString::number(balance) + QStringLiteral(". Монеты дают задания дня — раздел «Главная».")};
    return {true,
            QStringLiteral("Купить «") + p.title + QStringLiteral("» за ") + CoinWords::paid(p.price) + u'?',
            QStringLiteral("Останется ") + QString::number(balance - p.price) + u'.'};
}

void WardrobeShop::confirm()
{
    if (!pending_)
        return;
    // Copied first, as clearing the pending purchase destroys the stored one and its closure. It
    // is cleared before paying, so a second confirm finds nothing to buy.
    const ShopPurchase purchase = *pending_;
    setPending(std::nullopt);
    // When the ledger refuses, the closure is not run and the stored choice stays as it was.
    if (coins_.buy(purchase.key, purchase.price, purchase.title) && purchase.apply)
        purchase.apply();
}

void WardrobeShop::dismiss() { setPending(std::nullopt); }

void WardrobeShop::setPending(std::optional<ShopPurchase> purchase)
{
    // Clearing what is already clear sends no signal; replacing one purchase with another does, so
    // the alert is built anew.
    if (!pending_ && !purchase)
        return;
    pending_ = std::move(purchase);
    Q_EMIT pendingChanged();
}

bool WardrobeShop::yarn() const { return defaults_.boolean(yarnSetting).value_or(false); }

QString WardrobeShop::yarnLabel() const
{
    if (coins_.owns(Coins::yarnKey))
        return QStringLiteral("Клубок в язычке");
    return QStringLiteral("Клубок в язычке — ") + CoinWords::count(ShopCatalog::yarnPrice);
}

void WardrobeShop::setYarn(bool on)
{
    // The closure below keeps its own copy of this lambda, as the local one is gone when the
    // purchase is confirmed.
    const auto wearYarn = [this](bool value) {
        defaults_.set(yarnSetting, value);
        SettingsActions::call(actions_.yarn);
    };
    // Turning off needs no ownership. Turning on an unowned ball leaves the setting untouched
    // until the purchase succeeds.
    if (!on || coins_.owns(Coins::yarnKey)) {
        wearYarn(on);
        return;
    }
    setPending(ShopPurchase{Coins::yarnKey, QStringLiteral("Клубок"), ShopCatalog::yarnPrice,
                            [wearYarn] { wearYarn(true); }});
}

QString WardrobeShop::scarf() const { return stored(scarfSetting, QStringLiteral("weather")); }

// No callback is called here: the constructor's connection runs it when the stored value changes,
// and a second call would run it twice.
void WardrobeShop::setScarf(const QString& raw) { defaults_.set(scarfSetting, raw); }
