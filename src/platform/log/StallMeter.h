#pragma once

class Clock;

// Judges how long each turn of the main thread's loop kept it from what was
// waiting and logs the stalls under "lag": anything over 0.3 s counts, and at
// most one line in 5 s names the worst stall since the previous line, written
// by the first turn after those 5 s (so never long after the stall). A stall
// over 10 s is told apart by where the time went: mostly asleep (the machine
// was suspended) or awake (the thread hung, or the process was stopped).
class StallMeter {
public:
    explicit StallMeter(const Clock& clock)
        : clock_(clock)
    {
    }

    // Seconds one turn of the main thread's loop took, on a clock that
    // counts suspend (`lag`) and on one that does not (`awake`); called there.
    void measured(double lag, double awake);

private:
    const Clock& clock_;
    double worstLag_ = 0;
    double worstAwake_ = 0; // of the worst lag
    double lastLagLog_ = 0; // uptime of the last line
};
