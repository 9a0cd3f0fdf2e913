// The shelf panel's keyboard: the keys of the page shown, the hot keys and
// the file preview.

#include "shelf/panel/ShelfController.h"

#include "cat/brain/CatBrain.h"
#include "platform/input/InputMonitor.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/Paster.h"
#include "platform/log/DebugLog.h"
#include "shelf/panel/QuickLookPanel.h"
#include "shelf/panel/ShelfKeyFilter.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {

// The digits 1 to 9 choose the clipboard's first nine entries.
constexpr std::array digitKeys{KeyCode::digit1, KeyCode::digit2, KeyCode::digit3, KeyCode::digit4, KeyCode::digit5,
                               KeyCode::digit6, KeyCode::digit7, KeyCode::digit8, KeyCode::digit9};

// What a plain Return must be without; Caps Lock does not count.
constexpr unsigned anyModifier = ShiftModifier | ControlModifier | OptionModifier | CommandModifier;
// The design's Command key in the panel is Ctrl here.
constexpr unsigned panelCommand = ControlModifier;

bool isReturn(int code) { return code == KeyCode::returnKey || code == KeyCode::keypadEnter; }
bool isDelete(int code) { return code == KeyCode::deleteKey || code == KeyCode::forwardDelete; }

// The index is the key's place in digitKeys, so the key codes themselves need not be consecutive:
// digit1 gives 0 and digit9 gives 8. Any other key, the digit 0 included, gives nothing.
std::optional<int> digitIndex(int code)
{
    const auto it = std::find(digitKeys.begin(), digitKeys.end(), code);
    return it == digitKeys.end() ? std::nullopt : std::optional<int>(int(it - digitKeys.begin()));
}

} // namespace

// Each handle is kept in a member. An empty result means the combination could not be taken; that
// is only logged, and the remaining hot keys are still tried.
void ShelfController::registerHotKeys()
{
    // The callbacks hold a QPointer, which turns null once the controller is destroyed, so a late
    // hot key does nothing instead of reaching a dead object.
    QPointer<ShelfController> self(this);
    hotKey_ = hotKeys_.add(KeyCode::grave, ControlModifier, [self] {
        if (self)
            self->hotKeyNotes();
    });
    if (!hotKey_)
        DebugLog::write("shelf", "⌃ё занято другим приложением");
    clipHotKey_ = hotKeys_.add(KeyCode::v, ControlModifier | OptionModifier, [self] {
        if (self)
            self->hotKeyClipboard();
    });
    if (!clipHotKey_)
        DebugLog::write("shelf", "⌃⌥V занято другим приложением");
    // This return skips only the picker's key; a hot key added below it would also depend on
    // sampleColor being set.
    if (!hooks_.sampleColor)
        return;
    // The picker closes the panel itself (its beforeSample), once it is
    // ready to follow the panel off the screen.
    colorHotKey_ = hotKeys_.add(KeyCode::c, ControlModifier | OptionModifier, [self] {
        if (self)
            self->hooks_.sampleColor();
    });
    if (!colorHotKey_)
        DebugLog::write("shelf", "⌃⌥C занято другим приложением");
}

// Closes the panel only when it is already in typing mode. From closed or any other mode it
// switches to typing, so a panel opened by hovering needs two presses to close.
void ShelfController::hotKeyNotes()
{
    DebugLog::write("shelf", "⌃ё, mode", mode_);
    if (mode_ == ShelfMode::typing)
        close();
    else
        open(ShelfMode::typing);
}

void ShelfController::hotKeyClipboard()
{
    if (mode_ == ShelfMode::picker)
        close();
    else
        open(ShelfMode::picker);
}

// The handlers run in a fixed order and the first that uses the key ends the search. Returning
// false passes the key on to the views, which is how typed text reaches an editor.
bool ShelfController::keyDown(const ShelfKey& key)
{
    const bool isKey = panel_->isKey();
    const bool typing = panel_->typing();
    const ShelfPage page = ui_->tab();
    // Return finishes a note; Shift+Return and the like reach the editor.
    if (isKey && page == ShelfPage::notes && typing && isReturn(key.code) && !(key.modifiers & anyModifier) &&
        !keys_->composing()) {
        // Reached only when no input method is composing, since Return then belongs to the
        // unfinished text.
        finishNote();
        return true;
    }
    // The hook is called as the last condition: when it answers false, nothing was removed and the
    // key goes on.
    if (isKey && page == ShelfPage::mac && isDelete(key.code) && !typing && hooks_.removeHoveredColor &&
        hooks_.removeHoveredColor())
        return true;
    // clipKey and cardKey each check for their own page first, so at most one of them acts on a
    // key.
    if (isKey && !typing && (clipKey(key) || cardKey(key)))
        return true;
    // The preview takes the keyboard when it opens, so its own focus must count here too;
    // otherwise a second Space could not hide it.
    if (key.code == KeyCode::space && (isKey || panel_->quickLook().isKey()) && page == ShelfPage::shelf) {
        if (quickLookShown()) {
            panel_->quickLook().hide();
            return true;
        }
        QList<QUuid> items = ui_->selected().values();
        if (items.isEmpty() && ui_->hovered())
            items = {*ui_->hovered()};
        if (!items.isEmpty()) {
            quickLook(items);
            return true;
        }
    }
    // Escape that nothing used closes the panel through its own handler.
    return false;
}

// A note with text is rewarded and saved, then in typing mode the panel closes after a delay. A
// blank or missing note closes a typing panel at once. In other modes the panel stays and only the
// editor loses focus.
void ShelfController::finishNote()
{
    const std::optional<QUuid> id = ui_->noteID();
    const std::optional<QString> text = id && hooks_.noteText ? hooks_.noteText(*id) : std::nullopt;
    if (text && !text->trimmed().isEmpty()) {
        // Rewarded once for each text: a second Return on the same note adds nothing.
        if (rewarded_.value(*id) != *text) {
            // A note not in the map reads as an empty string, which non-blank text never equals,
            // so its first Return pays. Only the latest text is kept: going from "a" to "b" and
            // back to "a" pays each time.
            rewarded_.insert(*id, *text);
            if (hooks_.noteWritten)
                hooks_.noteWritten();
        }
        brain_.send(CatEvent::plain(CatEventKind::meow));
        if (hooks_.saveNotes)
            hooks_.saveNotes();
        if (mode_ == ShelfMode::typing) {
            closeWork_ = scheduler_.after(noteCloseDelay, [this] {
                // The mode may have changed during the delay, for example by a hot key; the panel
                // then belongs to that newer mode and is left alone.
                if (mode_ != ShelfMode::typing)
                    return;
                if (shelfFrame().contains(input_.pointerLocation())) {
                    // Leaving typing mode keeps the panel open under the pointer as a hovered one.
                    mode_ = ShelfMode::hover;
                    panel_->clearFirstResponder();
                } else {
                    close();
                }
            });
            return;
        }
    } else if (mode_ == ShelfMode::typing) {
        close();
        return;
    }
    panel_->clearFirstResponder();
}

bool ShelfController::clipKey(const ShelfKey& key)
{
    if (ui_->tab() != ShelfPage::clipboard || !ui_->clipKeys())
        return false;
    // Without a clipCount hook the history counts as empty, so neither removeClip nor copyClip is
    // reached.
    const int count = hooks_.clipCount ? hooks_.clipCount() : 0;
    const int index = ui_->clipIndex();
    if (isReturn(key.code)) {
        pickClip(index);
        return true;
    }
    if (isDelete(key.code)) {
        if (index >= 0 && index < count) {
            hooks_.removeClip(index);
            // The count was taken before the removal, so the last valid index is now count - 2.
            // With 5 entries, removing index 4 selects 3, while removing index 2 keeps 2, now the
            // following entry. Removing the only entry gives 0.
            ui_->setClipIndex(std::min(index, std::max(count - 2, 0)));
        }
        return true;
    }
    if (key.code == KeyCode::leftArrow) {
        ui_->setClipIndex(std::max(index - 1, 0));
        return true;
    }
    if (key.code == KeyCode::rightArrow) {
        // Stops at the last entry; the inner max keeps the index at 0 when the history is empty.
        ui_->setClipIndex(std::min(index + 1, std::max(count - 1, 0)));
        return true;
    }
    if (const std::optional<int> digit = digitIndex(key.code)) {
        if (key.modifiers & panelCommand)
            return false;
        pickClip(*digit);
        return true;
    }
    return false;
}

void ShelfController::pickClip(int index)
{
    const int count = hooks_.clipCount ? hooks_.clipCount() : 0;
    // A digit can point past the end: with 3 entries, key 5 asks for index 4. Nothing is copied
    // and the panel stays open, though clipKey still counts the key as used.
    if (index < 0 || index >= count)
        return;
    // Copying comes before the check of the paster, so when pasting is not possible the entry is
    // still on the clipboard for the user to paste by hand.
    hooks_.copyClip(index);
    close();
    if (!paster_.trusted())
        return;
    paster_.pasteSoon([] { DebugLog::write("shelf", "буфер: вставлено"); });
}

bool ShelfController::cardKey(const ShelfKey& key)
{
    if (ui_->tab() != ShelfPage::shelf)
        return false;
    // Targets are the selected items in the store's order, or the hovered one when nothing is
    // selected. Hovering never adds to an existing selection.
    QList<ShelfItem> targets;
    for (const ShelfItem& item : store_->items())
        if (ui_->selected().contains(item.id))
            targets.append(item);
    if (ui_->selected().isEmpty() && ui_->hovered())
        for (const ShelfItem& item : store_->items())
            if (item.id == *ui_->hovered())
                targets.append(item);
    if (isDelete(key.code)) {
        if (targets.isEmpty())
            return false;
        QSet<QUuid> gone;
        for (const ShelfItem& item : std::as_const(targets))
            gone.insert(item.id);
        store_->remove(gone);
        // Removed ids must leave the selection too, or it would stay non-empty and keep the
        // hovered card from being a target.
        ui_->setSelected(ui_->selected() - gone);
        return true;
    }
    if (key.code == KeyCode::a) {
        if (!(key.modifiers & panelCommand))
            return false;
        QSet<QUuid> all;
        for (const ShelfItem& item : store_->items())
            all.insert(item.id);
        ui_->setSelected(all);
        return true;
    }
    if (key.code == KeyCode::c) {
        if (!(key.modifiers & panelCommand) || targets.isEmpty())
            return false;
        store_->copy(targets);
        return true;
    }
    // Escape first clears the selection; with nothing selected it is not used here, so the next
    // press can close the panel.
    if (key.code == KeyCode::escape && !ui_->selected().isEmpty()) {
        ui_->setSelected({});
        return true;
    }
    return false;
}

void ShelfController::quickLook(const QList<QUuid>& ids)
{
    // Ids that yield no files leave the preview as it was.
    const QList<QUrl> urls = store_->urls(ids);
    if (urls.isEmpty())
        return;
    QuickLookPanel& preview = panel_->quickLook();
    preview.setUrls(urls);
    preview.showItem(0);
    preview.showUnder(*panel_);
    preview.makeKey();
    DebugLog::write("shelf", "быстрый просмотр", int(urls.size()));
}
