#pragma once

#include "platform/log/LogSink.h"

#include <QStringList>

#include <mutex>

// Collects what is logged while it lives: "tag|items" per line.
class LogCapture final : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void append(const QString& tag, const QString& items) override;

    QStringList lines() const;
    // The lines of one tag, items only.
    QStringList lines(const QString& tag) const;
    bool contains(const QString& tag, const QString& items) const { return lines(tag).contains(items); }
    void clear();

private:
    mutable std::mutex mutex_;
    QStringList lines_;
    LogSink* previous_;
};
