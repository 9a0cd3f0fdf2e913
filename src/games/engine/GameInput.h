#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <vector>

// What a game receives each tick, gathered by the controller since the
// previous one. Key codes are the virtual key codes of platform/input/KeyCodes.
struct GameInput {
    QPointF mouse;         // the pointer in game coordinates
    int clicks = 0;        // mouse-button presses (the runner also counts Space and up)
    QString chars;         // typed characters, in order
    std::vector<int> dirs; // direction presses in order: 0 up, 1 right, 2 down, 3 left
    QSet<int> held;        // keys down now
    QSet<int> pressed;     // keys that went down, not auto-repeats

    // Forgets what this tick consumed; held keys stay.
    void consume()
    {
        clicks = 0;
        chars.clear();
        dirs.clear();
        pressed.clear();
    }
};
