#pragma once

#include "cat/brain/Trick.h"
#include "shell/MenuModel.h"

#include <QMenu>
#include <QObject>

#include <functional>
#include <memory>

// The tricks offered in menus. As a context menu (the tongue's, the roaming
// cat's): a header with the training level, then one row per trick. As the
// status menu's "Трюки" submenu, this object refills the menu each time it
// opens: the level with its rank, then the tricks. Either way a trick still
// locked is a greyed "… — с N уровня" and the others call `onTrick`.
class TrickMenu final : public QObject {
    Q_OBJECT
public:
    explicit TrickMenu(std::function<int()> level, QObject* parent = nullptr);

    // The trick chosen in the submenu; nothing until the hub sets it.
    std::function<void(Trick)> onTrick;

    // Empties `menu` and fills it anew whenever it is about to show.
    void attach(QMenu& menu);
    // The submenu's rows at the current level.
    QList<MenuEntry> entries() const;

    // The title of a training level (1 to 10).
    static QString rank(int level);
    static std::unique_ptr<QMenu> contextMenu(int level, std::function<void(Trick)> onTrick);

private:
    std::function<int()> level_;
};
