// A media player on the session bus as MPRIS 2 describes one, for the music
// part of test_notch_panel.sh: one track, playing, with its commands taken.
// Commands on standard input: "pause", "play". Prints "ready" once on the bus.

#include "ProbeCommands.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>

#include <cstdio>

namespace {

// Answers D-Bus calls on one object path from a small playback state: a playing flag, a stored
// position and the moment it was stored. Property reads work out the current values from these
// three. A PlayPause call on the bus and the commands on standard input change the state through
// the same method, which also sends the change signal and prints the new status.
const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

class Player final : public QDBusVirtualObject {
public:
    // Playback starts as playing, so the start time is needed at once; left at zero, the position
    // would count from 1970.
    explicit Player(QDBusConnection bus) : bus_(std::move(bus)) { since_ = QDateTime::currentMSecsSinceEpoch(); }

    void setPlaying(bool playing)
    {
        // Must come before the two fields below change, since position() reads their old values.
        // Paused 2 s after the start, this stores 63,000,000 + 2,000 * 1000 = 65,000,000
        // microseconds; with playing_ cleared first, those two seconds would be lost.
        position_ = position();
        since_ = QDateTime::currentMSecsSinceEpoch();
        playing_ = playing;
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal.setArguments({playerInterface, QVariantMap{{QStringLiteral("PlaybackStatus"), status()}}, QStringList()});
        bus_.send(signal);
        std::printf("%s\n", playing ? "playing" : "paused");
        std::fflush(stdout);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties())));
            return true;
        }
        if (message.member() == QLatin1String("Get")) {
            const QVariant value = properties().value(message.arguments().value(1).toString());
            // Get returns a variant by its D-Bus signature, so the value is wrapped; a bare string
            // or number would reach the client as another type.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        // Any other method gets an empty reply and a "call" line, but PlayPause alone changes the
        // state, and its "playing" or "paused" line comes before its "call" line.
        if (message.member() == QLatin1String("PlayPause"))
            setPlaying(!playing_);
        std::printf("call %s\n", qPrintable(message.member()));
        std::fflush(stdout);
        connection.send(message.createReply());
        return true;
    }

private:
    QString status() const { return playing_ ? QStringLiteral("Playing") : QStringLiteral("Paused"); }
    qlonglong position() const
    {
        return playing_ ? position_ + (QDateTime::currentMSecsSinceEpoch() - since_) * 1000 : position_;
    }
    QVariantMap properties() const
    {
        const QVariantMap metadata{
            {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/probe/track/1")))},
            {QStringLiteral("xesam:title"), QStringLiteral("Кошачий вальс")},
            {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Мурка"), QStringLiteral("Барсик")}},
            {QStringLiteral("xesam:album"), QStringLiteral("Крыши")},
            {QStringLiteral("mpris:length"), qlonglong(215'000'000)},
        };
        return {{QStringLiteral("PlaybackStatus"), status()}, {QStringLiteral("Rate"), 1.0},
                {QStringLiteral("CanSeek"), true},            {QStringLiteral("Position"), position()},
                {QStringLiteral("Metadata"), metadata}};
    }

    QDBusConnection bus_;
    bool playing_ = true;
    qlonglong position_ = 63'000'000;
    qint64 since_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Player player(bus);
    // The object is registered before the name, so a client that reacts to the name finds it
    // already answering.
    if (!bus.registerVirtualObject(path, &player) || !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.probe"))) {
        std::fprintf(stderr, "music probe: cannot register on the session bus\n");
        return 1;
    }
    ProbeCommands commands([&](const QString& line) {
        if (line == QLatin1String("pause"))
            player.setPlaying(false);
        else if (line == QLatin1String("play"))
            player.setPlaying(true);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
