/*
 * Builds a clear button that keeps its own visibility in step with the history.
 */
#include "tabs/clipboard/views/ClipboardHeader.h"

#include "shelf/panel/ShelfView.h"
#include "shell/PlainButton.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <algorithm>

QWidget* ClipboardHeader::clearButton(ClipboardHistory& history)
{
    PlainButton* button = ShelfView::clearButton(QStringLiteral("Очистить историю буфера (закреплённое останется)"),
                                                 [&history] { history.clear(); });
    const auto follow = [button, &history] {
        const QList<ClipboardHistory::Entry>& entries = history.entries();
        button->setVisible(std::any_of(entries.cbegin(), entries.cend(),
                                       [](const ClipboardHistory::Entry& entry) { return !entry.pinned; }));
    };
    // The first state must be set by hand, as the signal comes only with a later change; an empty
    // history hides the button too.
    follow();
    QObject::connect(&history, &ClipboardHistory::entriesChanged, button, follow);
    return button;
}
