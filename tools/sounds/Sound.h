#pragma once

#include "Wave.h"

#include <string>
#include <vector>

// One file of the sound set: its name without extension, the folder it goes
// to below the sound root ("" or "Alerts") and its samples.
struct Sound {
    std::string name;
    Wave wave;
    std::string folder = {};
};

std::vector<Sound> catSounds();
std::vector<Sound> gameCues();
std::vector<Sound> alertSounds();
std::vector<Sound> music();

// A short purr that fades in and out, for places that want a taste of it.
Wave purrBurst();
