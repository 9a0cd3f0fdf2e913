/*
 * Reads onUpdate at each showing, so it may be set after attaching.
 */
#include "app/MenuRefresher.h"

#include <QMenu>

void MenuRefresher::attach(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, this, [this] {
        if (onUpdate)
            onUpdate();
    });
}
