#pragma once

#include "games/engine/GameBase.h"

#include <functional>
#include <vector>

// A game that records what the controller asks of it and does what the test
// scripts on each update.
class FakeGame : public GameBase {
public:
    int setups = 0;
    int renders = 0;
    int rendersBeforeSetup = 0;
    std::vector<double> steps;
    std::vector<GameInput> inputs;
    std::function<void(FakeGame&)> onUpdate;
    bool pixelLayer = false;
    bool page = false;

    bool usesPixelLayer() const override { return pixelLayer; }
    bool waitsOnPage() const override { return page; }
    void setup() override { ++setups; }
    void update(double dt, const GameInput& input) override
    {
        steps.push_back(dt);
        inputs.push_back(input);
        if (onUpdate)
            onUpdate(*this);
    }
    void render() override
    {
        if (setups == 0)
            ++rendersBeforeSetup;
        ++renders;
    }
};
