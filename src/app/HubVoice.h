#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class VoiceCommands;

// Push-to-talk voice commands: holding the roaming cat still listens, and
// what was heard becomes a trick, a call home, an animation, a photo or a walk.
namespace HubVoice {

// Made idle with the companions.
std::unique_ptr<VoiceCommands> makeVoice(const HubServices& services);

// Once, after speech and roaming exist: the hold starts and ends listening,
// and the controller's outcomes reach the cat. Without a roamer only the
// controller's callbacks are set.
void setUpVoice(AppDelegate& hub, Haptics& haptics);

} // namespace HubVoice
