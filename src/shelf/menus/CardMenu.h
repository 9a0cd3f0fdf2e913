#pragma once

#include "platform/desktop/ShareServices.h"
#include "platform/desktop/Workspace.h"
#include "shelf/store/ShelfItem.h"
#include "shell/MenuModel.h"

#include <QList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class ShelfStore;

// A shelf card's context menu, built afresh from the card's targets each
// time it opens: the file actions, the picture and PDF actions, the single
// entry's own, sharing, and pinning or removal.
namespace CardMenu {

struct Context {
    // The card's targets (the selection when the card is in it), in shelf order.
    QList<ShelfItem> targets;
    ShelfStore& store;
    std::function<void(const QList<QUuid>& ids)> quickLook;
    // "Открыть с помощью" for these files; nothing when no application opens them.
    std::function<std::optional<MenuEntry>(const QList<QUrl>& files)> openWith;
    // The PDF builder's window on these entries.
    std::function<void(const QList<ShelfItem>& items)> buildPdf;
    // "Поделиться" with its submenu.
    std::function<MenuEntry(const ShareItems& items)> share;
    // The card's removal, which takes the targets anew when chosen.
    std::function<void()> remove;
    // The outcome for an open or a showing chosen here: when nothing opened
    // it, `line` is said beside the card.
    std::function<Workspace::Outcome(const QString& line)> opened{};
};

QList<MenuEntry> build(const Context& context);

} // namespace CardMenu
