#pragma once

#include "system/color/ColorFormat.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// The screen's colour sampler: shows the screens with a loupe until the user
// picks a pixel (0xRRGGBB) or gives up. `done` runs exactly once, however
// the sampler ends (a pick, Escape, a window closed under it), unless the
// sampler is destroyed first.
class ColorSampler {
public:
    virtual ~ColorSampler() = default;
    // `format` is the form of the code the loupe shows.
    virtual void show(ColorFormat format, std::function<void(std::optional<quint32> color)> done) = 0;
};
