/*
 * Runs the shelf panel through its modes: it opens, sizes, focuses and closes it, and passes
 * hooks, keys, music commands and store events between its parts. Opening starts a timer that
 * polls the pointer and decides when a drag or hover panel goes away, while the typing, picker and
 * sticky modes end when the panel loses the keyboard. The frame is worked out from the tongue's
 * rectangle, so that has to be set before the first opening. Closing undoes what opening began and
 * does nothing when the panel is already closed.
 */
#include "shelf/panel/ShelfController.h"

#include "cat/brain/CatBrain.h"
#include "platform/input/Haptics.h"
#include "platform/input/InputMonitor.h"
#include "platform/input/Paster.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shelf/panel/QuickLookPanel.h"
#include "shelf/panel/ShelfKeyFilter.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/pdf/PDFBuilder.h"
#include "shelf/pdf/PDFBuilderModel.h"
#include "shelf/pdf/PDFBuilderView.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatHostingView.h"
#include "shell/CatSettings.h"

#include <QPointer>

#include <cmath>

namespace {

// Music rows: the plain one and the one with lyrics.
constexpr double musicRow = 52;
constexpr double musicRowWithLyrics = 86;
// The room under the tongue that every page has.
constexpr double pageRoom = 140;

} // namespace

ShelfController::ShelfController(std::unique_ptr<ShelfStore> store, CatBrain& brain, const Services& services,
                                 ShelfHooks hooks, QObject* parent)
    : QObject(parent)
    , clock_(services.clock)
    , scheduler_(services.scheduler)
    , input_(services.input)
    , hotKeys_(services.hotKeys)
    , haptics_(services.haptics)
    , paster_(services.paster)
    , store_(std::move(store))
    , ui_(std::make_unique<ShelfUI>())
    , brain_(brain)
    , hooks_(std::move(hooks))
    , panel_(std::make_unique<ShelfPanel>())
    , keys_(std::make_unique<ShelfKeyFilter>())
    , pdfBuilder_(std::make_unique<PDFBuilder>(*store_))
{
    panel_->quickLook().setWorker(&store_->worker());
    // The callbacks hold this weak pointer, so one that runs after the controller has gone does
    // nothing. It is still set while the destructor runs and the members go, so it gives no cover
    // then.
    QPointer<ShelfController> self(this);
    CardHooks cards;
    cards.onQuickLook = [self](const QList<QUuid>& ids) {
        if (self)
            self->quickLook(ids);
    };
    cards.onHover = [self] {
        if (self)
            self->cardHovered();
    };
    cards.openWith = hooks_.openWith;
    cards.share = hooks_.share;
    cards.buildPdf = [self](const QList<ShelfItem>& items) {
        if (self)
            self->pdfBuilder_->show(items);
    };
    root_ = new ShelfView(*ui_, *store_, hooks_.pages, ShelfView::Services{clock_, scheduler_, hotKeys_},
                          std::move(cards), hooks_.headerActions);
    // The restore button is offered only while a track exists and its row is hidden.
    root_->restoreShown = [self] {
        return self && self->music && self->music->hasTrack() && !self->music->showRow();
    };
    // Code 4 is the restore command in musicCommand().
    root_->onRestore = [self] {
        if (self)
            self->musicCommand(4);
    };
    root_->musicRowHeight = [self] { return self ? self->musicRowHeight() : 0.0; };
    root_->makeMusicRow = [self](QWidget* parent) -> QWidget* {
        return self && self->music && self->music->row ? self->music->row(parent) : nullptr;
    };
    // The panel grows under the page while its hint shows.
    connect(ui_.get(), &ShelfUI::hintRoomChanged, this, &ShelfController::refit);
    // Queued rather than run inside the tab change, so the refit comes after the code that changed
    // the tab has returned.
    root_->onTabChange = [self] {
        if (self)
            self->scheduler_.post(0, self, [self] { self->refit(); });
    };
    root_->tabBar().hasTimers = hooks_.hasTimers;
    panel_->setContentView(new CatHostingView(root_));
    panel_->onEscape = [self] {
        if (self)
            self->close();
    };
    panel_->onResignKey = [self] {
        if (self)
            self->resignKey();
    };
    store_->onAdd = [self](ShelfItem::Kind kind) {
        if (self)
            self->added(kind);
    };
    keys_->onKey = [self](const ShelfKey& key) { return self && self->keyDown(key); };
    keys_->onText = [self] {
        if (self)
            self->panel_->textEntered();
    };
    keys_->onMenuBegan = [self] {
        if (self)
            self->menuBegan();
    };
    keys_->onMenuEnded = [self] {
        if (self)
            self->menuEnded();
    };
    registerHotKeys();
}

ShelfController::~ShelfController()
{
    // The panel's callbacks reach back here while it goes.
    panel_->onResignKey = nullptr;
    panel_->onEscape = nullptr;
}

// --- Geometry

double ShelfController::musicRowHeight() const
{
    // A hidden row, or no music at all, takes no height; a shown one takes 86 with lyrics and 52
    // without.
    if (!music || !music->showRow || !music->showRow())
        return 0;
    return music->lyrics && music->lyrics() ? musicRowWithLyrics : musicRow;
}

// The panel spans the tongue and the room under it, with y growing upwards. For a tongue at minY
// 1050, 30 high, with no music, hint or extra, `below` is 140: the frame starts at 910 and is 170
// high, so its top stays at 1080, the tongue's own. The width is centred on the tongue, not fitted
// to it.
Rect ShelfController::shelfFrame() const
{
    const double width = ui_->metrics().width;
    const double below = ui_->metrics().extra + pageRoom + musicRowHeight() + ui_->metrics().hint;
    return {std::round(tongue_.midX() - width / 2), tongue_.minY() - below, width, tongue_.height + below};
}

void ShelfController::setTongue(const Rect& rect)
{
    // An open panel is closed before the tongue moves, so it does not stay up at the old place.
    // The width must be set before shelfFrame() reads it.
    close();
    tongue_ = rect;
    ui_->setWidth(ShelfMetrics::widthFor(rect.width));
    ui_->setTongue({rect.width, rect.height});
    panel_->setFrame(shelfFrame());
}

void ShelfController::refit()
{
    // Lays the view out again, which places the music row too.
    root_->refreshHeader();
    // A closed panel needs no new frame, as open() sets one itself.
    if (isOpen())
        panel_->setFrame(shelfFrame());
}

// --- Opening and closing

void ShelfController::open(ShelfMode mode)
{
    // A close still waiting must not take down the panel being opened.
    closeWork_.cancel();
    // Hover and sticky keep the tab that was last shown.
    switch (mode) {
    case ShelfMode::drag:
        ui_->setTab(ShelfPage::shelf);
        break;
    case ShelfMode::picker:
        ui_->setTab(ShelfPage::clipboard);
        break;
    case ShelfMode::typing:
        ui_->setTab(ShelfPage::notes);
        if (hooks_.newNote)
            ui_->setNoteID(hooks_.newNote());
        break;
    default:
        break;
    }
    // Only a closed panel goes through this. One already open just changes its mode, without a
    // second poll timer or another `onOpen`.
    if (mode_ == ShelfMode::closed) {
        if (onOpen)
            onOpen();
        cleanUp();
        store_->refresh();
        panel_->setFrame(shelfFrame());
        panel_->orderFrontRegardless();
        // The hover grace counts from the opening; an old value could close the panel at the first
        // poll, before the pointer gets there.
        lastInside_ = clock_.uptime();
        pollTimer_ = scheduler_.every(
            pollInterval, [this] { poll(); }, 0.03);
        DebugLog::write("shelf", "open", mode);
    }
    mode_ = mode;
    // Needed for a panel that was already open, since the tab chosen above may call for another
    // height.
    panel_->setFrame(shelfFrame());
    if (mode == ShelfMode::picker) {
        ui_->setClipIndex(0);
        ui_->setClipKeys(true);
        makeKey();
        // Returns before the last line, which turns the clipboard keys off for the other modes.
        return;
    }
    if (mode == ShelfMode::typing) {
        // The panel takes the keyboard first, then the tick asks for the focus in the note.
        makeKey();
        ui_->countFocusTick();
    }
    ui_->setClipKeys(false);
}

void ShelfController::showPage(ShelfPage page)
{
    // Set before opening, because sticky mode leaves the tab alone. The keyboard is taken
    // afterwards, since losing it is what closes this mode.
    ui_->setTab(page);
    open(ShelfMode::sticky);
    makeKey();
}

bool ShelfController::drop(const QMimeData& data)
{
    return root_->take(data);
}

void ShelfController::close()
{
    closeWork_.cancel();
    if (mode_ == ShelfMode::closed)
        return;
    DebugLog::write("shelf", "close from", mode_);
    // Set before the panel is hidden: hiding can make it lose the keyboard, and resignKey() must
    // then find the closed mode and not close again.
    mode_ = ShelfMode::closed;
    pollTimer_.cancel();
    ui_->setSelected({});
    ui_->setHovered(std::nullopt);
    ui_->setClipKeys(false);
    // Empty notes are dropped before saving, so they are not saved with the rest.
    if (hooks_.dropEmptyNotes)
        hooks_.dropEmptyNotes();
    if (hooks_.saveNotes)
        hooks_.saveNotes();
    // The keyboard goes back where it came from when the panel held it.
    const bool hadKeyboard = panel_->isKey();
    panel_->hide();
    if (hadKeyboard)
        paster_.restoreFocus();
    if (onClose)
        onClose();
}

void ShelfController::tongueClicked()
{
    // The tongue is a toggle: a click closes the panel in whatever mode it is open.
    if (isOpen()) {
        close();
        return;
    }
    open(ShelfMode::hover);
    makeKey();
    if (ui_->tab() == ShelfPage::notes)
        ui_->countFocusTick();
}

void ShelfController::makeKey()
{
    // Asked only while the panel is not key; otherwise the panel itself could be remembered as the
    // place the keyboard returns to on closing.
    if (!panel_->isKey())
        paster_.rememberTarget();
    panel_->makeKey();
}

bool ShelfController::quickLookShown() const
{
    return panel_->quickLook().isVisible();
}

void ShelfController::poll()
{
    const Point location = input_.pointerLocation();
    const bool leftDown = input_.pressedButtons() & Qt::LeftButton;
    const Rect frame = shelfFrame();
    // A negative inset widens the frame, so the pointer may stray a little outside and still count
    // as inside.
    const bool inside = frame.insetBy(-insideMargin, -insideMargin).contains(location);
    const double now = clock_.uptime();
    if (inside)
        lastInside_ = now;
    switch (mode_) {
    case ShelfMode::drag:
        // While the button is held, only leaving the wider drag margin closes the panel. Once it
        // is released, a pointer inside turns the drag into a hover, and one outside closes at
        // once without grace.
        if (leftDown) {
            if (!frame.insetBy(-dragMargin, -dragMargin).contains(location))
                close();
        } else if (inside) {
            // The drop was made.
            mode_ = ShelfMode::hover;
        } else {
            close();
        }
        return;
    case ShelfMode::hover: {
        // A field that only has the keyboard (a click on the timers page
        // left it there) holds nothing: the user walked away.
        const bool held = panel_->typedInto() || inside || leftDown || quickLookShown() || menuOpen_;
        // Both must hold: nothing keeps the panel open, and the pointer has been away longer than
        // the grace. An open menu or preview blocks the closing however long it lasts.
        if (!held && now - lastInside_ > hoverGrace)
            close();
        return;
    }
    // The pointer does not close the typing, picker and sticky modes; resignKey() does.
    default:
        return;
    }
}

void ShelfController::resignKey()
{
    switch (mode_) {
    case ShelfMode::typing:
    case ShelfMode::picker:
    case ShelfMode::sticky:
        close();
        return;
    case ShelfMode::hover:
        // Uses the bare frame, without poll()'s margin. A keyboard lost to the preview or a menu
        // is no reason to close.
        if (!shelfFrame().contains(input_.pointerLocation()) && !quickLookShown() && !menuOpen_)
            close();
        return;
    case ShelfMode::drag:
    case ShelfMode::closed:
        return;
    }
}

void ShelfController::menuBegan()
{
    menuOpen_ = true;
}

void ShelfController::menuEnded()
{
    menuOpen_ = false;
    // The pointer may have been outside the panel on a menu item, so the grace starts afresh when
    // the menu goes.
    lastInside_ = clock_.uptime();
}

// --- Start, stop and the clean-up

void ShelfController::start()
{
    if (running_)
        return;
    running_ = true;
    cleanUp();
    // Repeated because the program may run for long without the panel being opened, which also
    // cleans up.
    cleanTimer_ = scheduler_.every(
        cleanInterval, [this] { cleanUp(); }, 60);
    input_.setWatchingButtons(true);
    // The connections are kept so that stop() can undo exactly these; starting twice would double
    // them, which the check on `running_` prevents.
    monitors_ = {connect(&input_, &InputMonitor::leftPressed, this, &ShelfController::pressed),
                 connect(&input_, &InputMonitor::scrolled, this, &ShelfController::scrolled)};
}

void ShelfController::stop()
{
    if (!running_)
        return;
    running_ = false;
    for (const QMetaObject::Connection& monitor : std::as_const(monitors_))
        disconnect(monitor);
    monitors_.clear();
    input_.setWatchingButtons(false);
    pressTimer_.cancel();
    // An open panel does not outlive the stop, and its poll timer ends with it.
    close();
}

// A cleanup choice that has no age removes nothing.
void ShelfController::cleanUp()
{
    // Not on a default that stands in for a choice the settings could not tell.
    if (const std::optional<CatSettings::Cleanup> cleanup = CatSettings::cleanup())
        if (const std::optional<double> age = CatSettings::cleanupAge(*cleanup))
            store_->cleanup(*age);
}

// --- What lands on the shelf

void ShelfController::added(ShelfItem::Kind kind)
{
    const double now = clock_.uptime();
    // Several entries dropped together get one reaction. The time is stored only when the cat
    // reacts, so a steady stream still gets one after each gap instead of silence until it ends.
    if (now - lastReaction_ <= reactionGap)
        return;
    lastReaction_ = now;
    if (kind == ShelfItem::Kind::file) {
        haptic();
        brain_.send(CatEvent::plain(CatEventKind::happy));
    } else {
        brain_.send(CatEvent::plain(CatEventKind::meow));
    }
}

void ShelfController::haptic()
{
    CatSettings::feel(haptics_, HapticPattern::generic);
}

// --- What the root view calls

void ShelfController::cardHovered()
{
    // A panel opened by a drag or hover may lack the keyboard, so pointing at a card takes it. The
    // other modes took it on opening.
    if ((mode_ == ShelfMode::drag || mode_ == ShelfMode::hover) && !panel_->isKey())
        makeKey();
}

void ShelfController::musicCommand(int code)
{
    if (!music)
        return;
    // Commands the music side has not set are skipped.
    const auto run = [](const std::function<void()>& action) {
        if (action)
            action();
    };
    switch (code) {
    case -1:
        run(music->previous);
        return;
    case 1:
        run(music->next);
        return;
    case 2:
        run(music->hideRow);
        return;
    case 3:
        run(music->toggleLyrics);
        return;
    case 4:
        run(music->restore);
        return;
    // Any code not listed, 0 included, toggles between play and pause.
    default:
        run(music->playPause);
        return;
    }
}

void ShelfController::seek(double seconds)
{
    if (music && music->seek)
        music->seek(seconds);
}
