/*
 * Holds the wardrobe's fixed price list and the strings its items are stored under. A grid's enum
 * value picks a row of gridRows, which joins the offers to the setting that keeps the choice and
 * to the prefix of the ledger key. The three functions only read that table, so a new grid needs
 * an enum case and a row at the same position.
 */
#include "settings/wardrobe/ShopCatalog.h"

namespace {

constexpr ShopOffer coatOffers[] = {
    {"ginger", nullptr, 0},    {"gray", nullptr, 50},  {"cream", nullptr, 50},        {"white", nullptr, 80},
    {"chocolate", nullptr, 80}, {"blue", nullptr, 120}, {"gingerWhite", nullptr, 150}, {"grayWhite", nullptr, 150},
};
constexpr ShopOffer costumeOffers[] = {
    {"hero", nullptr, 0},        {"witch", nullptr, 0},         {"guardian", nullptr, 0},
    {"dragonAzure", nullptr, 0}, {"dragonEmerald", nullptr, 0}, {"dragonRuby", nullptr, 0},
};
constexpr ShopOffer hatOffers[] = {
    {"none", "Без шапки", 0},         {"pumpkin", "Тыква", 0},  {"witch", "Шапка ведьмы", 100},
    {"santa", "Новогодняя шапка", 0}, {"beanie", "Вязаная шапочка", 60}, {"bow", "Бант", 40},
    {"crown", "Корона", 300},
};
constexpr ShopOffer neckOffers[] = {
    {"none", "Ничего", 0},       {"collar", "Ошейник с колокольчиком", 50}, {"bowtie", "Бабочка", 70},
    {"glasses", "Белые очки", 120}, {"glassesBlack", "Чёрные очки", 120},
};
constexpr ShopOffer bedOffers[] = {
    {"none", "Без лежанки", 0}, {"box", "Коробка", 0}, {"pillow", "Подушка", 80}, {"house", "Домик", 200},
};

// The span views one of the constant arrays above, so what offers() returns stays valid for the
// whole run.
struct GridRow {
    std::span<const ShopOffer> offers;
    const char* setting;
    const char* item;
};

// By grid, in case order; the costumes are coats too, never bought.
constexpr GridRow gridRows[] = {
    {coatOffers, "setting.skin", "skin"}, {costumeOffers, "setting.skin", "skin"},
    {hatOffers, "setting.hat", "hat"},    {neckOffers, "setting.neck", "neck"},
    {bedOffers, "setting.bed", "bed"},
};

} // namespace

namespace ShopCatalog {

// The index is not checked: the rows must match the enum in number and order.
std::span<const ShopOffer> offers(ShopGrid grid) { return gridRows[std::size_t(grid)].offers; }

QString settingKey(ShopGrid grid) { return QString::fromLatin1(gridRows[std::size_t(grid)].setting); }

// The prefix keeps equal case names apart: the witch costume is "skin.witch" and the witch's hat
// "hat.witch", so owning one does not mean owning the other.
QString itemKey(ShopGrid grid, const QString& raw)
{
    return QString::fromLatin1(gridRows[std::size_t(grid)].item) + u'.' + raw;
}

} // namespace ShopCatalog
