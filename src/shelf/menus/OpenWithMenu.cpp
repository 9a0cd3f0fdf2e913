#include "shelf/menus/OpenWithMenu.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "shelf/store/OpenWithList.h"
#include "shell/ActionMenuItem.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>

namespace {

QIcon iconOf(const DesktopApplication& app)
{
    if (app.icon.isEmpty())
        return {};
    return QFileInfo(app.icon).isAbsolute() ? QIcon(app.icon) : QIcon::fromTheme(app.icon);
}

} // namespace

QMenu* OpenWithMenu::make(ApplicationRegistry& registry, const QList<QUrl>& files, QWidget* parent)
{
    if (files.isEmpty())
        return nullptr;
    const QString type = QMimeDatabase().mimeTypeForUrl(files.first()).name();
    const QList<OpenWithList::Choice> choices = OpenWithList::choices(registry, type);
    if (choices.isEmpty())
        return nullptr;
    auto* menu = new QMenu(QStringLiteral("Открыть с помощью"), parent);
    for (const OpenWithList::Choice& choice : choices) {
        auto* item = new ActionMenuItem(
            choice.title, [&registry, app = choice.application, files] { registry.open(app, files); }, menu);
        item->setIcon(iconOf(choice.application));
        menu->addAction(item);
        if (choice.separatorAfter)
            menu->addSeparator();
    }
    return menu;
}
