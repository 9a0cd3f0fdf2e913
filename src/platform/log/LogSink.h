#pragma once

#include <QString>

// Receives every diagnostic line. The log file is the real one; tests install
// a capture to read what was logged.
class LogSink {
public:
    virtual ~LogSink() = default;
    // `items` are already turned into text and joined by single blanks.
    // Called from any thread; must return at once.
    virtual void append(const QString& tag, const QString& items) = 0;
};
