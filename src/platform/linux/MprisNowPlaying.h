#pragma once

#include "platform/media/NowPlaying.h"
#include "platform/network/HttpFetch.h"
#include "platform/time/Scheduler.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <vector>

class Clock;
class QDBusMessage;

// The desktop's players over MPRIS 2 on the session bus: every
// "org.mpris.MediaPlayer2.*" name, followed as names come and go. The one
// playing is followed, else the one that changed last. Artwork comes from
// "mpris:artUrl": a local file, or http(s) through the fetch worker (at
// most 5 MB and 8 s); no other scheme.
class MprisNowPlaying final : public QObject, public NowPlaying {
    Q_OBJECT
public:
    // `connect` gives a fresh connection to the session bus on each start,
    // so a restart after the bus went away connects anew.
    MprisNowPlaying(std::function<QDBusConnection()> connect, HttpFetch& http, Clock& clock,
                    Scheduler& scheduler, QObject* parent = nullptr);
    ~MprisNowPlaying() override;

    void start() override;
    void stop() override;
    void togglePlayPause() override;
    void nextTrack() override;
    void previousTrack() override;
    void setTime(double seconds) override;

    // How often a lost bus is noticed.
    static constexpr double busCheckSeconds = 15;
    static constexpr qint64 largestArtwork = 5 * 1024 * 1024;

    // A position in seconds as the bus carries it, in microseconds. Times
    // come from players and may be anything: negative and NaN give 0, and
    // past about 285,000 years (9e12 s) the largest such position, so the
    // conversion and a difference of two always fit.
    static qlonglong microseconds(double seconds);

private Q_SLOTS:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);
    void seeked(const QDBusMessage& message);

private:
    struct Player {
        QString name;
        QString owner;
        QVariantMap properties;
        QVariantMap metadata;
        double position = 0; // µs, as read at `positionAt` (ms since 1970)
        qint64 positionAt = 0;
        quint64 changed = 0;
    };

    void listNames();
    void addPlayer(const QString& name, const QString& owner);
    void refresh(const QString& name);
    Player* playerByName(const QString& name);
    Player* playerByOwner(const QString& owner);
    const Player* chosen() const;
    void publish();
    void loadArtwork(const QString& url);
    void call(const QString& method, const QVariantList& arguments = {});
    void checkBus();

    std::function<QDBusConnection()> connect_;
    HttpFetch& http_;
    Clock& clock_;
    Scheduler& scheduler_;
    QDBusConnection bus_{QString()};
    bool listening_ = false;
    bool saidNoBus_ = false;
    std::vector<Player> players_;
    quint64 changes_ = 0;
    TimerHandle busCheck_;
    QString artworkUrl_;
    QImage artwork_;
    HttpFetch::Handle artworkFetch_;
};
