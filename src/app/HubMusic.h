#pragma once

class AppDelegate;
struct HubServices;

// The music playing now, wired at launch: the shelf panel's row, heights,
// swipes and buttons go to the music watcher and its players; the tongue's
// cat bobs to the beat; listening starts while "setting.music" is on.
namespace HubMusic {

void wire(AppDelegate& hub, const HubServices& services);

} // namespace HubMusic
