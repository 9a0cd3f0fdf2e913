#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <unistd.h>

// A probe's commands on its standard input, one a line: each whole line goes
// to `run`, however the test's writes are split over reads. Reading stops at
// the end of the input.
class ProbeCommands final {
public:
    explicit ProbeCommands(std::function<void(const QString&)> run)
        : run_(std::move(run))
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { readSome(); });
    }
    ProbeCommands(const ProbeCommands&) = delete;
    ProbeCommands& operator=(const ProbeCommands&) = delete;

private:
    void readSome()
    {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier_.setEnabled(false);
            return;
        }
        pending_.append(chunk, got);
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            run_(line);
        }
    }

    std::function<void(const QString&)> run_;
    QByteArray pending_;
    QSocketNotifier notifier_{STDIN_FILENO, QSocketNotifier::Read};
};
