#pragma once

class Clock;

// Judges how long the main thread kept a ping waiting and logs the stalls
// under "lag": anything over 0.3 s counts, and at most one line in 5 s names
// the worst stall since the previous line.
class StallMeter {
public:
    explicit StallMeter(const Clock& clock)
        : clock_(clock)
    {
    }

    // Seconds a ping spent waiting for the main thread; called there.
    void measured(double lag);

private:
    const Clock& clock_;
    double worstLag_ = 0;
    double lastLagLog_ = 0; // uptime of the last line
};
