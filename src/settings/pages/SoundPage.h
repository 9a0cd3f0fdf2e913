#pragma once

#include "settings/pages/FormPage.h"

class AlertSounds;
class BoundRow;
class CatTimer;
class Defaults;
class SoundPlayer;

// The sound page: the cat's and the games' sound switches and the timer's
// ring. Switching the cat's sounds off ends a purr at once; a ring picked is
// handed to the timers and played once. The haptics switch stays greyed:
// this desktop gives no tactile feedback. Null services are left out (the
// rows still write their keys).
class SoundPage final : public FormPage {
    Q_OBJECT
public:
    struct Services {
        Defaults& defaults;
        SoundPlayer* sounds;
        CatTimer* timers;
        AlertSounds* alerts;
    };

    explicit SoundPage(Services services, QWidget* parent = nullptr);

    const QList<BoundRow*>& rows() const { return rows_; }
    BoundRow* ring() const { return rows_.constLast(); }

private:
    QList<BoundRow*> rows_;
};
