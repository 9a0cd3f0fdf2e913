#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

// One entry carried out of the panel: a file's URL, else a text, and the
// picture the drag shows for it.
struct DragPiece {
    std::optional<QUrl> file;
    QString text;
    QImage image;
};

// What a card (or the drag-all handle) does with the mouse, as closures the
// `CardInteractionView` under it calls; set afresh whenever the card changes.
struct CardInteraction {
    std::function<void(bool inside)> onHover;
    std::function<void()> onPress;
    std::function<void(Qt::KeyboardModifiers)> onClick;
    std::function<QList<DragPiece>()> dragItems;
    // Built anew for each opening; the caller owns nothing of it after.
    std::function<std::unique_ptr<QMenu>()> menu;
};
