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

class QWidget;

// What every shelf card is handed by the panel, beside the shelf and its UI
// state; each may be left unset (a feature not there: its menu item is missing).
struct CardHooks {
    // Shows these entries in the preview window.
    std::function<void(const QList<QUuid>& ids)> onQuickLook;
    // The pointer came onto a card.
    std::function<void()> onHover;
    std::function<std::optional<MenuEntry>(const QList<QUrl>& files)> openWith;
    std::function<void(const QList<ShelfItem>& items)> buildPdf;
    std::function<MenuEntry(const ShareItems& items)> share;
    // The outcome for an open a card started: when nothing opened it, `line`
    // is said beside the card.
    std::function<Workspace::Outcome(QWidget& card, const QString& line)> opened;
};
