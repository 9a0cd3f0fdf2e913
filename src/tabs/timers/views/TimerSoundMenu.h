#pragma once

#include "shell/MenuModel.h"

#include <QToolButton>

class CatTimer;

// The timer page's part of the panel's header: a speaker (crossed out while
// the ring is silent) whose menu lists the ring sounds, the current one
// ticked. A choice is stored and, unless it is silence, played once.
class TimerSoundMenu : public QToolButton {
    Q_OBJECT
public:
    explicit TimerSoundMenu(CatTimer& timer, QWidget* parent = nullptr);

    // The menu as it opens now.
    QList<MenuEntry> entries() const;
    // The symbol shown.
    QString symbol() const;

private:
    void follow();

    CatTimer& timer_;
    QMenu* menu_;
};
