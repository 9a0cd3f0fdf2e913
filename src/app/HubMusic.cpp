/*
 * Joins the music models to the shelf panel and to the cat at home. The shelf receives a set of
 * functions that read the state and steer the player, and a track change makes the panel fit
 * itself again. The cat's layer follows the playing state and the beat through signals. The shelf
 * and the tongue are each optional, and the watcher starts last, when its listeners are in place.
 */
#include "app/HubMusic.h"

#include "app/AppDelegate.h"
#include "app/NotchTongueView.h"
#include "cat/views/HomeCatLayer.h"
#include "platform/time/Clock.h"
#include "shelf/panel/ShelfController.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/MusicWatcher.h"
#include "system/music/views/MusicRow.h"

#include <QPointer>

namespace HubMusic {

namespace {

// The row closes itself for this track, and the panel fits around the change.
void hideRow(MusicState& music, MusicWatcher& watcher)
{
    // The dismissal is stored as the current track's ID, so it stands for this track alone.
    // Dismissing is not a track change, so the callback is called by hand, after the ID is set,
    // for the panel to measure the new state.
    music.setDismissedID(music.trackID());
    if (watcher.onTrackChange)
        watcher.onTrackChange();
}

} // namespace

void wire(AppDelegate& hub, const HubServices& services)
{
    MusicState& music = hub.music();
    Lyrics& lyrics = hub.lyrics();
    MusicWatcher& watcher = hub.musicWatcher();
    NowPlaying& player = watcher.controller();
    Clock& clock = services.clock;
    Scheduler& scheduler = services.scheduler;
    SoundServer* sound = &services.sound;
    // The music outlives the panel: the hub makes it first.
    if (ShelfController* shelf = hub.shelf()) {
        // The watcher may outlive the panel, so the panel is held weakly here. The hooks below go
        // the other way, from the shelf to the music, and use plain references.
        QPointer<ShelfController> panel(shelf);
        watcher.onTrackChange = [panel] {
            if (panel)
                panel->refit();
        };
        ShelfMusic hooks;
        hooks.hasTrack = [&music] { return music.hasTrack(); };
        hooks.showRow = [&music] { return music.showRow(); };
        hooks.lyrics = [&lyrics] { return lyrics.enabled(); };
        // The position is worked out for the moment of the call, so a caller that wants it to move
        // has to ask again.
        hooks.position = [&music, &clock] { return music.position(clock.now()); };
        hooks.seek = [&watcher](double seconds) { watcher.seek(seconds); };
        hooks.previous = [&player] { player.previousTrack(); };
        hooks.playPause = [&player] { player.togglePlayPause(); };
        hooks.next = [&player] { player.nextTrack(); };
        hooks.hideRow = [&music, &watcher] { hideRow(music, watcher); };
        hooks.toggleLyrics = [&watcher] { watcher.toggleLyrics(); };
        hooks.restore = [&watcher] { watcher.restore(); };
        // The function copies `hooks` before its own `row` is assigned, so the copy holds what was
        // set above and not itself. A hook the row needs must therefore be filled in before this
        // line.
        hooks.row = [&music, &lyrics, &clock, &scheduler, sound, hooks](QWidget* parent) -> QWidget* {
            MusicRow::Actions actions{hooks.previous, hooks.playPause, hooks.next,
                                      hooks.hideRow, hooks.seek,      hooks.toggleLyrics};
            return new MusicRow(music, lyrics, clock, scheduler, sound, actions, parent);
        };
        shelf->music = hooks;
    }
    if (NotchTongueView* tongue = hub.tongueView()) {
        HomeCatLayer* layer = tongue->homeLayer();
        // No value means that nothing plays, while true and false are the two states of the beat;
        // a pause is thus distinct from a beat that is off.
        const auto beat = [layer, &music] {
            layer->setMusic(music.playing() ? std::optional<bool>(music.beat()) : std::nullopt);
        };
        // The layer is the context of both connections, so Qt drops them when the layer is
        // destroyed and its plain pointer isn't used afterwards.
        QObject::connect(&music, &MusicState::changed, layer, beat);
        QObject::connect(&music, &MusicState::beatChanged, layer, beat);
        // Called once by hand, because music already playing has no change to signal and the layer
        // would otherwise wait for the next one.
        beat();
    }
    if (MusicWatcher::enabled())
        watcher.start();
}

} // namespace HubMusic
