/*
 * Makes a submenu of applications for a list of files. The first file's type alone decides the
 * choices, which keep the order they come in, and the chosen application is asked to open the
 * whole list. Without files or choices there is no submenu.
 */
#include "shelf/menus/OpenWithMenu.h"

#include "platform/desktop/ApplicationIcon.h"
#include "platform/desktop/ApplicationRegistry.h"
#include "shelf/store/OpenWithList.h"

#include <QMimeDatabase>

std::optional<MenuEntry> OpenWithMenu::entry(ApplicationRegistry& registry, const QList<QUrl>& files)
{
    if (files.isEmpty())
        return std::nullopt;
    const QString type = QMimeDatabase().mimeTypeForUrl(files.first()).name();
    const QList<OpenWithList::Choice> choices = OpenWithList::choices(registry, type);
    if (choices.isEmpty())
        return std::nullopt;
    QList<MenuEntry> items;
    for (const OpenWithList::Choice& choice : choices) {
        // The registry is held by reference and must outlive the entries; the application and the
        // files are copied.
        MenuEntry item = MenuEntry::item(
            choice.title, [&registry, app = choice.application, files] { registry.open(app, files); });
        item.icon = applicationIcon(choice.application);
        items.append(std::move(item));
        if (choice.separatorAfter)
            items.append(MenuEntry::separator());
    }
    return MenuEntry::submenu(QStringLiteral("Открыть с помощью"), std::move(items));
}
