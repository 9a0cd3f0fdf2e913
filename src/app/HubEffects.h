#pragma once

class AppDelegate;

// The desktop effects of the cat's tricks: the web shot's corner web (the
// guardian's paw signal instead), the dragons' fire breath and the
// fireworks. The hub makes them idle; launch connects the cat to them.
namespace HubEffects {

// The cat's web shot, fire and fireworks reach the effects; a burst is felt as a tap.
// A web shot hangs its web in a top corner of the notch panel's screen (else the first screen).
void wire(AppDelegate& hub);
// The cat woke: a web or paw signal still shown fades away.
void wake(AppDelegate& hub);

} // namespace HubEffects
