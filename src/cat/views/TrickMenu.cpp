#include "cat/views/TrickMenu.h"

std::unique_ptr<QMenu> makeTrickMenu(int level, std::function<void(Trick)> onTrick)
{
    auto menu = std::make_unique<QMenu>();
    menu->addSection(QStringLiteral("Трюки — уровень %1").arg(level));
    for (const Trick trick : allCases<Trick>()) {
        if (level < unlockLevel(trick)) {
            QAction* row =
                menu->addAction(QStringLiteral("%1 — с %2 уровня").arg(title(trick)).arg(unlockLevel(trick)));
            row->setEnabled(false);
            continue;
        }
        menu->addAction(title(trick), menu.get(), [onTrick, trick] {
            if (onTrick)
                onTrick(trick);
        });
    }
    return menu;
}
