#pragma once

// How long the user has left the keyboard and the mouse alone.
class InputIdle {
public:
    virtual ~InputIdle() = default;

    // Seconds since the last key, pointer move, click, scroll or modifier change.
    virtual double secondsSinceInput() = 0;
};
