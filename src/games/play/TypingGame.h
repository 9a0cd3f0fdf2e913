#pragma once

#include "games/engine/CatAnimator.h"
#include "games/engine/GameBase.h"

#include <QRectF>
#include <QSet>
#include <QString>

// A Russian word over a strip while the cat runs from the left end to a red
// mark at the right; the player types the word before the cat arrives, in
// either keyboard layout (a Latin key counts as the Cyrillic letter on it).
// A word scores one; each arrival of the cat costs one of 3 lives. Words grow
// longer and the cat quicker with the score.
class TypingGame final : public GameBase {
public:
    QRectF f;          // the field
    QString word;
    QSet<QString> used; // every word shown in this game
    int typed = 0;     // letters of `word` typed so far
    double progress = 0; // the cat's run, 0 to 1
    double duration = 6; // seconds the cat takes for this word
    double miss = 0;     // seconds left of the red flash
    CatAnimator cat;
    double happy = 0;    // seconds left of the cat's jump

    void setup() override;
    void update(double dt, const GameInput& input) override;
    void render() override;

    // Picks a word of the tier the score calls for, one not shown yet while
    // the tier has any, and starts the cat's run for it.
    void next();

    // What a typed character stands for: lower-cased, and a key of the Latin
    // layout as the Cyrillic letter on the same key.
    static QChar letter(QChar typed);
    // The tiers' words, lower-case Russian, shortest tier first.
    static const QStringList& tier(int index);
};
