#pragma once

// The sound set built into the app, under ":/Sounds".
namespace SoundResources {

// Makes the built-in sounds readable; later calls do nothing.
void install();

} // namespace SoundResources
