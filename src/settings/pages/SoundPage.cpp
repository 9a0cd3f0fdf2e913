/*
 * Builds the haptics, sound and timer ring rows and ties two of them to live services. Rows write
 * their own keys in the store. The callbacks added here pass the new value on, to stop a purr or
 * to set and play a ring. The row order matters, because ring() takes the last recorded row.
 */
#include "settings/pages/SoundPage.h"

#include "expression/sound/AlertSounds.h"
#include "expression/sound/SoundPlayer.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "tabs/timers/CatTimer.h"

SoundPage::SoundPage(Services services, QWidget* parent)
    : FormPage(parent)
{
    Defaults& defaults = services.defaults;
    const auto add = [this](FormSection* section, BoundRow* row) {
        section->addRow(row);
        rows_.append(row);
        return row;
    };
    FormSection* haptics = addSection({}, QStringLiteral("Тачпад здесь не вибрирует."));
    // The condition is constantly false, so the row stays disabled whatever is stored under its
    // key.
    add(haptics, BoundRow::toggle(defaults, QStringLiteral("Вибрация тачпада: мурчание, щелчки"),
                                  QStringLiteral("setting.haptics"), true))
        ->enabledWhen([] { return false; });

    FormSection* sound = addSection(QStringLiteral("Звук"));
    // Copied to a local so the callback can hold the pointer itself: `services` is a parameter and
    // is gone when the constructor returns. The same goes for the timers and alerts below.
    SoundPlayer* player = services.sounds;
    add(sound, BoundRow::toggle(defaults, QStringLiteral("Звуки кота: мяу, мурчание"), QStringLiteral("setting.sounds"),
                                true))
        ->onChange([player](const Defaults::Value& now) {
            // Only switching off acts; switching on starts no sound. std::get expects exactly a
            // bool here, and text in the ring's callback.
            if (player && !std::get<bool>(now))
                player->purring(false);
        });
    add(sound, BoundRow::toggle(defaults, QStringLiteral("Звуки в мини-играх"), QStringLiteral("setting.gameSounds"),
                                true));
    add(sound, BoundRow::toggle(defaults, QStringLiteral("Музыка в мини-играх"), QStringLiteral("setting.gameMusic"),
                                true));
    QList<BoundRow::Option> rings;
    // The name is what is stored and handed to the services, while the title is what the user
    // reads.
    for (const CatTimer::Sound& ring : CatTimer::sounds())
        rings.append({ring.name, ring.title});
    CatTimer* timers = services.timers;
    AlertSounds* alerts = services.alerts;
    // Bound to the timers' own key, so the ring chosen on the shelf shows here too.
    add(sound, BoundRow::picker(defaults, QStringLiteral("Звонок таймера"), QStringLiteral("timer.sound"), rings,
                                QStringLiteral("Glass")))
        ->onChange([timers, alerts](const Defaults::Value& now) {
            // The timers get the name even when it is empty, but an empty name plays nothing.
            const QString name = std::get<QString>(now);
            if (timers)
                timers->setSound(name);
            if (alerts && !name.isEmpty())
                alerts->play(name);
        });
}
