/*
 * Offers the timer sounds in a popup and shows on its icon whether one is set. Choosing an entry
 * changes the sound in CatTimer, whose soundChanged signal brings the icon up to date through
 * follow.
 */
#include "tabs/timers/views/TimerSoundMenu.h"

#include "shell/Icons.h"
#include "shell/MenuModel.h"
#include "tabs/timers/CatTimer.h"

#include <QMenu>

TimerSoundMenu::TimerSoundMenu(CatTimer& timer, QWidget* parent)
    : QToolButton(parent)
    , timer_(timer)
    , menu_(new QMenu(this))
{
    setToolTip(QStringLiteral("Звук таймера"));
    setIconSize(QSize(10, 10));
    MenuModel::attachAsPopup(*this, menu_);
    // Made afresh as it opens, so the tick is where the sound is now.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        menu_->clear();
        MenuModel::fill(*menu_, entries());
    });
    connect(&timer_, &CatTimer::soundChanged, this, &TimerSoundMenu::follow);
    // The icon has to be there before sizeHint is read; the size then stays fixed when the symbol
    // changes.
    follow();
    setFixedSize(sizeHint());
}

QList<MenuEntry> TimerSoundMenu::entries() const
{
    QList<MenuEntry> entries;
    for (const CatTimer::Sound& sound : CatTimer::sounds()) {
        // The action keeps its own copy of the name and the timer's address, so it needs neither
        // the loop variable nor this button. The sound is set first, then played as a sample if it
        // has a name and a player is set.
        MenuEntry entry = MenuEntry::item(sound.title, [timer = &timer_, name = sound.name] {
            timer->setSound(name);
            if (!name.isEmpty() && timer->playSound)
                timer->playSound(name);
        });
        entry.checked = sound.name == timer_.sound();
        entries << entry;
    }
    return entries;
}

QString TimerSoundMenu::symbol() const
{
    return timer_.sound().isEmpty() ? QStringLiteral("speaker.slash") : QStringLiteral("speaker.wave.2");
}

void TimerSoundMenu::follow()
{
    setIcon(Icons::symbol(symbol(), QColor(255, 255, 255, 128)));
}
