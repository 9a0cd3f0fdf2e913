#pragma once

#include "shell/PlainButton.h"
#include "tabs/timers/TimerPreset.h"

// A one-click preset: a dot in its colour, its name, its length when the name
// is the user's own, and a star for a favourite, on a faint capsule.
class PresetChip : public PlainButton {
    Q_OBJECT
public:
    static constexpr double chipHeight = 22;

    PresetChip(const TimerPreset& preset, bool favorite, QWidget* parent = nullptr);

    const TimerPreset& preset() const { return preset_; }
    bool favorite() const { return favorite_; }
    // The length after the name, shown only for a name of the user's own.
    QString lengthText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimerPreset preset_;
    bool favorite_;
};
