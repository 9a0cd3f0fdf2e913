/*
 * Answers questions about coats, hats and neck items from constant tables with one row per enum
 * case. The case's value is the row's index, which compile-time checks guard, so finding a row is
 * a plain array access. Overlay look-ups then pass the frame key on to the row's table, or give an
 * empty span when the row has none. Nothing here changes at run time, and palette spans point at
 * static arrays, so they stay valid after the call.
 */
#include "cat/sprites/Wardrobe.h"

#include "cat/sprites/OverlayTables.h"

#include <type_traits>

namespace {

struct Coat {
    CatSkin skin;
    const char* title;
    bool dragon;
    // No value leaves the user's pick alone, while `CatHat::none` is a value and takes the hat
    // off, as in the dragons' rows.
    std::optional<CatHat> forcedHat;
};

constexpr Coat coats[] = {
    {CatSkin::ginger, "Рыжий", false, std::nullopt},
    {CatSkin::gray, "Серый", false, std::nullopt},
    {CatSkin::cream, "Кремовый", false, std::nullopt},
    {CatSkin::white, "Белый", false, std::nullopt},
    {CatSkin::chocolate, "Шоколадный", false, std::nullopt},
    {CatSkin::blue, "Голубой", false, std::nullopt},
    {CatSkin::gingerWhite, "Рыжий с белым", false, std::nullopt},
    {CatSkin::grayWhite, "Серый с белым", false, std::nullopt},
    {CatSkin::hero, "Паутинщик", false, std::nullopt},
    {CatSkin::witch, "Ведьма", false, CatHat::witch},
    {CatSkin::guardian, "Ночной страж", false, std::nullopt},
    {CatSkin::dragonAzure, "Лазурный дракон", true, CatHat::none},
    {CatSkin::dragonEmerald, "Изумрудный дракон", true, CatHat::none},
    {CatSkin::dragonRuby, "Рубиновый дракон", true, CatHat::none},
};

// Index 1 of every palette is the outline colour of the cat sheet.
constexpr std::uint32_t pumpkinColors[] = {0x000000, 0x222034, 0xE8781E, 0xC45A16,
                                           0xFFDC5A, 0x468C3C, 0x6EB450};
constexpr std::uint32_t witchColors[] = {0x000000, 0x222034, 0x5C348C, 0x402268, 0xF08C28, 0xC86414};
constexpr std::uint32_t santaColors[] = {0x000000, 0x222034, 0xCE2A34, 0x961824, 0xF6F6F6, 0xC4CAD6};
constexpr std::uint32_t beanieColors[] = {0x000000, 0x222034, 0xF6F6F6, 0x3478AA,
                                          0x245A88, 0x5AA0CD, 0x3C82B4};
constexpr std::uint32_t bowColors[] = {0x000000, 0x222034, 0xF070A0, 0xBA3A6E};
constexpr std::uint32_t crownColors[] = {0x000000, 0x222034, 0xFAC832, 0xD6283C, 0x3C6EDC};
constexpr std::uint32_t neckColors[] = {0x000000, 0x222034, 0xC42430, 0x8C1420, 0xFAC832,
                                        0xBE8214, 0xE8EAF4, 0x969EB4, 0xFAFAFA};

// A season from its first to its last day, in two consecutive months
// (possibly across the new year).
struct Season {
    int fromMonth, fromDay, toMonth, toDay;

    bool contains(QDate date) const
    {
        // An invalid date gives month and day 0, which no season holds.
        const int month = date.month(), day = date.day();
        // Either test alone is enough because the two months differ and adjoin: for 20 December to
        // 10 January, 25 December passes the first and 5 January the second. A month lying between
        // them would be missed, and a season within one month would let in days outside it.
        const bool afterStart = month == fromMonth && day >= fromDay;
        const bool beforeEnd = month == toMonth && day <= toDay;
        return afterStart || beforeEnd;
    }
};

struct Hat {
    CatHat hat;
    const OverlayTable* pixels;
    // Null for a hat that hides nothing; `lookUp` turns that into an empty span.
    const OverlayTable* erase;
    std::span<const std::uint32_t> palette;
    // No value means wearable on every date, even an invalid one.
    std::optional<Season> season;
};

constexpr Hat hats[] = {
    {CatHat::none, nullptr, nullptr, {}, std::nullopt},
    {CatHat::pumpkin, &HatTable::pumpkin, &HatTable::pumpkinErase, pumpkinColors, Season{10, 15, 11, 10}},
    {CatHat::witch, &HatTable::witch, &HatTable::witchErase, witchColors, std::nullopt},
    {CatHat::santa, &HatTable::santa, &HatTable::santaErase, santaColors, Season{12, 20, 1, 10}},
    {CatHat::beanie, &HatTable::beanie, &HatTable::beanieErase, beanieColors, std::nullopt},
    {CatHat::bow, &HatTable::bow, nullptr, bowColors, std::nullopt},
    {CatHat::crown, &HatTable::crown, nullptr, crownColors, std::nullopt},
};

struct Neck {
    CatNeck neck;
    const OverlayTable* pixels;
    bool onNeck;
};

constexpr Neck necks[] = {
    {CatNeck::none, nullptr, false},
    {CatNeck::collar, &NeckTable::collar, true},
    {CatNeck::bowtie, &NeckTable::bowtie, true},
    {CatNeck::glasses, &NeckTable::glasses, false},
    {CatNeck::glassesBlack, &NeckTable::glassesBlack, false},
};

// Row i must hold the case of value i, and the number of rows must equal `caseCount`; a row
// swapped, left out or doubled stops the build. Without this the indexing below could hand out
// another case's row.
template <class Row, std::size_t N>
constexpr bool inCaseOrder(const Row (&rows)[N], auto field)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].*field) != i)
            return false;
    }
    return N == caseCount<std::remove_cvref_t<decltype(rows[0].*field)>>();
}
static_assert(inCaseOrder(coats, &Coat::skin));
static_assert(inCaseOrder(hats, &Hat::hat));
static_assert(inCaseOrder(necks, &Neck::neck));

// There is no range check here or in the two look-ups below: the value must be a declared case, or
// the read leaves the array.
const Coat& coat(CatSkin skin) { return coats[static_cast<std::size_t>(skin)]; }
const Hat& hatRow(CatHat hat) { return hats[static_cast<std::size_t>(hat)]; }
const Neck& neckRow(CatNeck neck) { return necks[static_cast<std::size_t>(neck)]; }

std::span<const OverlayPixel> lookUp(const OverlayTable* table, int key)
{
    return table ? table->pixels(key) : std::span<const OverlayPixel>{};
}

} // namespace

QString title(CatSkin skin) { return QString::fromUtf8(coat(skin).title); }

bool isDragon(CatSkin skin) { return coat(skin).dragon; }

std::optional<CatHat> forcedHat(CatSkin skin) { return coat(skin).forcedHat; }

bool isAvailable(CatHat hat, QDate date)
{
    const auto& season = hatRow(hat).season;
    return !season || season->contains(date);
}

std::span<const OverlayPixel> pixels(CatHat hat, int key) { return lookUp(hatRow(hat).pixels, key); }

std::span<const OverlayPixel> erase(CatHat hat, int key) { return lookUp(hatRow(hat).erase, key); }

std::span<const std::uint32_t> palette(CatHat hat) { return hatRow(hat).palette; }

bool onNeck(CatNeck neck) { return neckRow(neck).onNeck; }

std::span<const OverlayPixel> pixels(CatNeck neck, int key) { return lookUp(neckRow(neck).pixels, key); }

// The argument only picks this overload over the hats' one; `CatNeck::none` gets the colours too,
// unlike `CatHat::none`.
std::span<const std::uint32_t> palette(CatNeck) { return neckColors; }
