#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, loaded with the modules given (null
// outputs, say) besides its socket; nothing of the desktop's sound is touched.
class PrivatePulseServer {
public:
    // Each module as pulseaudio's -L takes it: "module-null-sink sink_name=speakers".
    explicit PrivatePulseServer(const QStringList& modules);
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // The server's address for libpulse; empty when it could not start (see `why`).
    const QByteArray& address() const { return address_; }
    const QString& why() const { return why_; }
    // Runs pactl against the server; its error output when it fails, else
    // nothing. What it printed goes to `printed` when given.
    QString pactl(const QStringList& arguments, QByteArray* printed = nullptr);
    // For a tool of the server's (parec, say) that the test runs itself.
    QProcessEnvironment toolEnvironment() const;
    // Sends the server a signal: SIGSTOP to have it stop answering, SIGCONT to wake it.
    void signal(int number);
    // Ends the server, as when the desktop's sound server goes away.
    void stop();

private:
    QTemporaryDir home_;
    QProcess server_;
    QByteArray address_;
    QString why_;
};
