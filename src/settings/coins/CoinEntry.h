#pragma once

#include <QString>

// One line of the coin history.
struct CoinEntry {
    // Seconds since 1970 (UTC), with fractions; also the line's identity.
    double date = 0;
    // Positive for credits, negative for purchases, 0 for the welcome gift.
    qint64 amount = 0;
    // The reason shown in the history.
    QString text;

    friend bool operator==(const CoinEntry&, const CoinEntry&) = default;
};
