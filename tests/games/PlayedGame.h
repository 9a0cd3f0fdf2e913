#pragma once

#include "expression/sound/GameAudio.h"
#include "games/engine/GameBase.h"
#include "support/FakeAudioOutput.h"
#include "support/FakeHaptics.h"
#include "support/ScopedDefaults.h"
#include "support/ScriptedRandom.h"
#include "support/VirtualTime.h"

#include <QStringList>

// A mini-game as the controller sets it up, on a 1512 × 982 screen with the
// notch's lower edge at 32, lent a scripted random, a silent cue player and
// fake haptics; ticks of 1/60 s.
template <class Game>
struct PlayedGame {
    static constexpr double tickSeconds = 1.0 / 60;

    ScopedDefaults defaults; // the haptics switch
    ScriptedRandom random;
    VirtualTime time;
    FakeAudioOutput output;
    GameAudio audio{output, time};
    FakeHaptics haptics;
    Game game;

    PlayedGame()
    {
        game.screen = QSizeF(1512, 982);
        game.notch = QRectF(656, 0, 200, 32);
        game.random = &random;
        game.haptics = &haptics;
        game.audio = &audio;
    }

    // The game's own cues so far, each as "g_jump 0.5" (file and volume).
    QStringList cues() const
    {
        QStringList heard;
        for (const FakeAudioOutput::Play& play : output.plays())
            heard << QStringLiteral("%1 %2").arg(play.fileName.chopped(4)).arg(play.volume);
        return heard;
    }

    // setup() and the first render(), after the test scripted its draws.
    void start()
    {
        game.setup();
        game.render();
    }

    void tick(const GameInput& input = {}, double dt = tickSeconds)
    {
        game.update(dt, input);
        game.render();
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }
};
