/*
 * Builds the trick rows for two menus that differ in when the level is read. A submenu given to
 * attach() gets its rows from entries(), which asks for the level at every refill, while
 * contextMenu() fills one menu for the level it is handed. Both share trickRows() and pass it a
 * maker of click actions.
 */
#include "cat/views/TrickMenu.h"

#include "shell/Icons.h"

#include <QMenu>
#include <QPointer>

#include <array>

namespace {

struct Rank {
    int upTo;
    const char* title;
};

// Ascending by `upTo`, because rank() stops at the first bound that is not below the level: 5
// passes 2 and 4 and stops at 6, "Умелец".
constexpr std::array ranks{
    Rank{2, "Котёнок"}, Rank{4, "Ученик"}, Rank{6, "Умелец"},
    Rank{8, "Мастер"},  Rank{9, "Звезда"}, Rank{10, "Легенда"},
};

QString lockedTitle(Trick trick)
{
    return QStringLiteral("%1 — с %2 уровня").arg(title(trick)).arg(unlockLevel(trick));
}

// One row per trick in menu order; `choose` makes the action of an unlocked one.
QList<MenuEntry> trickRows(int level, const std::function<std::function<void()>(Trick)>& choose)
{
    QList<MenuEntry> rows;
    for (const Trick trick : allCases<Trick>()) {
        // A trick opens on reaching its level exactly; `choose` is not called for a locked one.
        if (level < unlockLevel(trick)) {
            MenuEntry locked = MenuEntry::disabledItem(lockedTitle(trick));
            locked.icon = Icons::menuSymbol(u"lock");
            rows.append(locked);
            continue;
        }
        MenuEntry row = MenuEntry::item(title(trick), choose(trick));
        row.icon = Icons::menuSymbol(symbol(trick));
        rows.append(row);
    }
    return rows;
}

} // namespace

TrickMenu::TrickMenu(std::function<int()> level, QObject* parent)
    : QObject(parent)
    , level_(std::move(level))
{
}

void TrickMenu::attach(QMenu& menu)
{
    MenuModel::refillOnShow(menu, this, [this] { return entries(); });
}

QList<MenuEntry> TrickMenu::entries() const
{
    // With no level source the menu shows level 1.
    const int level = level_ ? level_() : 1;
    QList<MenuEntry> entries{
        MenuEntry::heading(QStringLiteral("Уровень %1 · %2").arg(level).arg(rank(level))),
        MenuEntry::separator(),
    };
    // The actions hold a weak pointer, so a click after this object is gone does nothing.
    // `onTrick` is read at the click, so a handler set after the rows were built still runs.
    QPointer<const TrickMenu> self(this);
    entries.append(trickRows(level, [self](Trick trick) -> std::function<void()> {
        return [self, trick] {
            if (self && self->onTrick)
                self->onTrick(trick);
        };
    }));
    return entries;
}

QString TrickMenu::rank(int level)
{
    for (const Rank& rank : ranks)
        if (level <= rank.upTo)
            return QString::fromUtf8(rank.title);
    // Levels past the last bound keep the top title.
    return QString::fromUtf8(ranks.back().title);
}

std::unique_ptr<QMenu> TrickMenu::contextMenu(int level, std::function<void(Trick)> onTrick)
{
    auto menu = std::make_unique<QMenu>();
    menu->addSection(QStringLiteral("Трюки — уровень %1").arg(level));
    MenuModel::fill(*menu, trickRows(level, [onTrick](Trick trick) -> std::function<void()> {
        return [onTrick, trick] {
            if (onTrick)
                onTrick(trick);
        };
    }));
    return menu;
}
