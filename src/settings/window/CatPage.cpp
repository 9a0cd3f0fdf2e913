/*
 * Holds the fixed data behind the cat window's pages: title, sidebar section and pixel icon for
 * each. Callers pass a page, its enum value picks the entry in one table, and the text or picture
 * is built from that entry on each call. The icon rows are static, so a returned picture's span
 * stays valid however long it is kept. Nothing here changes at run time, so calls can come in any
 * order.
 */
#include "settings/window/CatPage.h"

#include <array>

namespace {

using Rows = std::span<const std::string_view>;

// clang-format off
constexpr std::string_view homeRows[] = {
    ".x........x.", ".xx......xx.", ".xxx....xxx.", ".xxxxxxxxxx.", "xxxxxxxxxxxx", "xxooxxxxooxx",
    "xxooxxxxooxx", "xxxxx..xxxxx", "xxxxxxxxxxxx", ".xxxxxxxxxx.", "..xxxxxxxx..",
};
// Without an 'o' cell the accent is never drawn, which is why this page's entry in the table
// carries `none`.
constexpr std::string_view tricksRows[] = {
    "...xx..xx...", "...xx..xx...", ".xx......xx.", ".xx......xx.", "............", "....xxxx....",
    "...xxxxxx...", "..xxxxxxxx..", "..xxxxxxxx..", "...xx..xx...",
};
constexpr std::string_view wardrobeRows[] = {
    "...xxxxxx...", "...xxxxxx...", "...xxxxxx...", "...xxxxxx...", "...xxxxxx...", "...oooooo...",
    "...oooooo...", "xxxxxxxxxxxx", ".xxxxxxxxxx.",
};
constexpr std::string_view gamesRows[] = {
    ".xxxxxxxxxx.", "xxxxxxxxxxxx", "xx.xxxxxxoxx", "x...xxxxoxox", "xx.xxxxxxoxx", "xxxxxxxxxxxx",
    "xxx......xxx", ".x........x.",
};
constexpr std::string_view coinsRows[] = {
    "....oooo....", "..oooooooo..", ".ooo.oooooo.", ".oo.ooooooo.", "oo.ooooooooo", "oo.ooooooooo",
    "oooooooooooo", "oooooooooooo", ".oooooooooo.", ".oooooooooo.", "..oooooooo..", "....oooo....",
};
constexpr std::string_view characterRows[] = {
    ".ooo...ooo.", "ooooo.ooooo", "ooooooooooo", "ooooooooooo", ".ooooooooo.", "..ooooooo..",
    "...ooooo...", "....ooo....", ".....o.....",
};
constexpr std::string_view reactionsRows[] = {
    ".xxxxxxxxxx.", "xxxxxxxxxxxx", "xxxxx..xxxxx", "xxxxx..xxxxx", "xxxxx..xxxxx", "xxxxxxxxxxxx",
    "xxxxx..xxxxx", ".xxxxxxxxxx.", "..xxx.......", "..xx........", "..x.........",
};
constexpr std::string_view soundRows[] = {
    "....x....o..", "...xx..o..o.", "xxxxx...o.o.", "xxxxx...o..o", "xxxxx...o..o", "xxxxx...o.o.",
    "...xx..o..o.", "....x....o..",
};
constexpr std::string_view notchRows[] = {
    "xxxxxxxxxxxx", "x..oooooo..x", "x...oooo...x", "x..........x", "x..........x", "x..........x",
    "x..........x", "xxxxxxxxxxxx", "....xxxx....", "..xxxxxxxx..",
};
// With 8 columns and 12 rows this one sits 2 cells in from the left and fills the full height.
constexpr std::string_view controlsRows[] = {
    "x.......", "xx......", "xxx.....", "xxxx....", "xxxxx...", "xxxxxx..",
    "xxxxxxx.", "xxxxxxxx", "xxxxx...", "xx.xx...", "x...xx..", "....xx..",
};
constexpr std::string_view permissionsRows[] = {
    "...xxxxxx...", "..xx....xx..", "..x......x..", "..x......x..", "xxxxxxxxxxxx", "xxxxxxxxxxxx",
    "xxxxx..xxxxx", "xxxxx..xxxxx", "xxxxxx.xxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx",
};
constexpr std::string_view guideRows[] = {
    ".xxxxxxxxxx", "x.xxxxxxxxx", "x.xx.....xx", "x.xxxxxxxxx", "x.xx.....xx", "x.xxxxxxxxx",
    "x.xxxxxxxxx", "x.xxxxxxxxx", "x.xxxxxxxxx", "xx.......xx", ".xxxxxxxoxx", "........o..",
};
constexpr std::string_view aboutRows[] = {
    "...xxxxxx...", ".xxxxxxxxxx.", ".xxxx..xxxx.", "xxxxxxxxxxxx", "xxxx...xxxxx", "xxxxx..xxxxx",
    "xxxxx..xxxxx", "xxxxx..xxxxx", ".xxxx..xxxx.", ".xxx....xxx.", "...xxxxxx...",
};
// clang-format on

constexpr QRgb green = 0x7FD36B, orange = 0xE8913A, red = 0xE85A5A, gold = 0xF2C14E, none = 0;

// Plain pointers and a span: an entry owns nothing and relies on the literals and arrays above,
// which live for the whole program.
struct PageRow {
    const char* title;
    const char* section;
    Rows rows;
    // Written as 0xRRGGBB without alpha. As 0 means no accent, black written that way cannot be
    // used as one.
    QRgb accent; // 0: none
};

// By page, in case order.
const std::array<PageRow, 13> pageRows{{
    {"Главная", "Кот", homeRows, green},
    {"Трюки", "Кот", tricksRows, none},
    {"Гардероб", "Кот", wardrobeRows, orange},
    {"Игры", "Кот", gamesRows, red},
    {"Монеты", "Кот", coinsRows, gold},
    {"Характер", "Настройки", characterRows, red},
    {"Реакции", "Настройки", reactionsRows, none},
    {"Звук и вибрация", "Настройки", soundRows, orange},
    {"Шторка", "Настройки", notchRows, orange},
    {"Управление", "Настройки", controlsRows, none},
    {"Разрешения", "Настройки", permissionsRows, none},
    {"Что умеет", "Справка", guideRows, red},
    {"О приложении", "Справка", aboutRows, none},
}};
// Checks the count only. A page added to the enum without an entry stops the build, but two
// entries in the wrong order still compile and swap their titles and icons.
static_assert(pageRows.size() == allCases<CatPage>().size());

// The enum value is used as the index unchecked, so `page` must be one of the declared pages.
const PageRow& row(CatPage page) { return pageRows[std::size_t(page)]; }

} // namespace

namespace CatPages {

QString title(CatPage page) { return QString::fromUtf8(row(page).title); }

QString section(CatPage page) { return QString::fromUtf8(row(page).section); }

PixelPicture picture(CatPage page)
{
    const PageRow& r = row(page);
    // QColor::fromRgb ignores the alpha byte, so the accents come out opaque although their
    // constants leave it at zero.
    return {r.rows, r.accent ? std::optional<QColor>(QColor::fromRgb(r.accent)) : std::nullopt};
}

} // namespace CatPages
