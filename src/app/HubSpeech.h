#pragma once

#include "app/HubServices.h"

#include <memory>

class AppDelegate;
class Speech;

// The hub's wiring of speech: when the cat may speak and how a bubble gets
// the tongue out first. Lines of other concerns reach it through their own
// files (HubCat, HubTimers) or the hub's `bubble`.
namespace HubSpeech {

// Speech on the notch panel, asking the hub's gates; not started yet.
std::unique_ptr<Speech> makeSpeech(AppDelegate& hub, const HubServices& services);

} // namespace HubSpeech
