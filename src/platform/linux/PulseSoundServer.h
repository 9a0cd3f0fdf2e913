#pragma once

#include "platform/audio/SoundServer.h"

#include <QByteArray>

#include <memory>

// The sound server through libpulse (PulseAudio, or PipeWire's server for
// PulseAudio clients). libpulse is opened and the server connected at the
// first read or the first listener to a signal, not before; from then the
// client runs libpulse's own thread. Reads wait for their answer at most half
// a second, and news of a change reaches the main thread as the SoundServer
// signals. A server that goes away is logged once
// under "audio" and looked for again every 10 s.
class PulseSoundServer final : public SoundServer {
    Q_OBJECT
public:
    // `server`: the server's address; empty for the desktop's own.
    explicit PulseSoundServer(const QByteArray& server = {}, QObject* parent = nullptr);
    ~PulseSoundServer() override;

    std::optional<SoundOutput> defaultOutput() override;
    QList<SoundOutput> outputs() override;
    int select(const QString& output, const QString& port) override;

    struct Client;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // Opens libpulse and connects, the first time it is asked; whether the client runs.
    bool started();

    std::unique_ptr<Client> client_;
};
