/*
 * Follows the media players on the session bus and hands the current track of one of them to
 * onTrack. Players are found by name, through ListNames at the start and NameOwnerChanged
 * afterwards; a find or a property change leads to refresh(), which reads the player's properties
 * and then calls publish(). publish() takes the player that chosen() prefers and builds the track
 * from it, and playback commands go to that same choice. Replies arrive later, when tracking may
 * have stopped or the player may have quit, so their handlers check listening_ and look the player
 * up again. The changes_ counter stamps players to show which was active last.
 */
#include "platform/linux/MprisNowPlaying.h"

#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

const QString prefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString busService = QStringLiteral("org.freedesktop.DBus");
// MPRIS reserves this path for the absence of a track. It is a well-formed object path, so
// setTime() has to rule it out by name.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString tag = QStringLiteral("music");
constexpr int callTimeoutMs = 2000;
constexpr double artworkSeconds = 8;

// D-Bus hands nested containers over still marshalled; plain values come out.
QVariant plain(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // The signature is checked before extraction, because the cast doesn't report a mismatch.
    // Apart from this map and the string list below, marshalled shapes become an invalid value,
    // which the readers treat as missing.
    if (argument.currentType() == QDBusArgument::MapType && argument.currentSignature() == QLatin1String("a{sv}")) {
        QVariantMap map = qdbus_cast<QVariantMap>(argument);
        // Values inside the map can be marshalled too, as the list of artists is.
        for (QVariant& item : map)
            item = plain(item);
        return map;
    }
    if (argument.currentSignature() == QLatin1String("as"))
        return qdbus_cast<QStringList>(argument);
    return {};
}

QVariantMap plainMap(const QVariant& value)
{
    // Metadata of another type becomes an empty map, so the track's fields come out as missing.
    const QVariant map = plain(value);
    return map.metaType() == QMetaType::fromType<QVariantMap>() ? map.toMap() : QVariantMap();
}

std::optional<QString> text(const QVariantMap& map, const QString& key)
{
    // Checking the type keeps a missing key apart from an empty string, and a number from being
    // turned into text.
    const QVariant value = map.value(key);
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    return std::nullopt;
}

// A number of any of the integer or floating types players send.
std::optional<double> number(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Accepts a plain string as well as an object path, so the result may not be a valid path;
// setTime() checks that before using it as one.
QString trackId(const QVariantMap& metadata)
{
    const QVariant value = metadata.value(QStringLiteral("mpris:trackid"));
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

// Bytes that can't be decoded give a null image.
QImage decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture, which read() ignores by default.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

MprisNowPlaying::MprisNowPlaying(std::function<QDBusConnection()> connect, HttpFetch& http, Clock& clock,
                                 Scheduler& scheduler, QObject* parent)
    : QObject(parent), connect_(std::move(connect)), http_(http), clock_(clock), scheduler_(scheduler)
{
}

// The timer and the artwork request hold callbacks that capture `this`, so they are cancelled
// here. Watchers of pending replies are children and go with the object.
MprisNowPlaying::~MprisNowPlaying() { stop(); }

void MprisNowPlaying::start()
{
    if (listening_)
        return;
    // A connection is asked for at each start, so starting again after the bus was lost doesn't
    // reuse the dead one.
    bus_ = connect_();
    if (!bus_.isConnected()) {
        // Repeated attempts without a bus log it only the first time.
        if (!saidNoBus_)
            DebugLog::write(tag, QStringLiteral("нет сессионной шины D-Bus: музыка не отслеживается"));
        saidNoBus_ = true;
        return;
    }
    listening_ = true;
    // Subscribing comes before listNames(), so that a player appearing in between is announced by
    // the signal. One that is seen both ways is merged in addPlayer().
    bus_.connect(busService, QStringLiteral("/org/freedesktop/DBus"), busService, QStringLiteral("NameOwnerChanged"),
                 this, SLOT(nameOwnerChanged(QString, QString, QString)));
    // The empty service name matches any sender, since players all use the same object path.
    // playerByOwner() then tells which one it was.
    bus_.connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QDBusMessage)));
    bus_.connect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this, SLOT(seeked(QDBusMessage)));
    busCheck_ = scheduler_.every(busCheckSeconds, [this] { checkBus(); }, busCheckSeconds / 2);
    listNames();
}

void MprisNowPlaying::stop()
{
    if (!listening_)
        return;
    // Replies still on their way find this false and do nothing. onTrack is not called by
    // stopping.
    listening_ = false;
    busCheck_.cancel();
    artworkFetch_.cancel();
    bus_.disconnect(busService, QStringLiteral("/org/freedesktop/DBus"), busService, QStringLiteral("NameOwnerChanged"),
                    this, SLOT(nameOwnerChanged(QString, QString, QString)));
    bus_.disconnect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QDBusMessage)));
    bus_.disconnect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this, SLOT(seeked(QDBusMessage)));
    players_.clear();
}

// Run by the timer to notice a lost connection. stop() comes before onListenerEnded, so a start()
// made from that callback isn't turned away as already listening.
void MprisNowPlaying::checkBus()
{
    if (!listening_ || bus_.isConnected())
        return;
    DebugLog::write(tag, QStringLiteral("сессионная шина D-Bus пропала"));
    stop();
    if (onListenerEnded)
        onListenerEnded();
}

void MprisNowPlaying::listNames()
{
    auto* watcher = new QDBusPendingCallWatcher(bus_.interface()->asyncCall(QStringLiteral("ListNames")), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QStringList> reply = *call;
        if (!listening_ || reply.isError())
            return;
        for (const QString& name : reply.value()) {
            if (!name.startsWith(prefix))
                continue;
            // Signals carry the sender's unique name, such as :1.42, and not the player's
            // well-known name, so the owner has to be asked for to match them later.
            auto* owner = new QDBusPendingCallWatcher(bus_.interface()->asyncCall(QStringLiteral("GetNameOwner"), name), this);
            QObject::connect(owner, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QString> reply = *call;
                // A player that quit between the two calls gives an error here and is left out.
                if (listening_ && !reply.isError())
                    addPlayer(name, reply.value());
            });
        }
    });
}

void MprisNowPlaying::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner)
{
    Q_UNUSED(oldOwner);
    if (!listening_ || !name.startsWith(prefix))
        return;
    // An empty new owner means that the name has left the bus. Publishing moves on to another
    // player, or reports that there is none.
    if (newOwner.isEmpty()) {
        std::erase_if(players_, [&](const Player& player) { return player.name == name; });
        publish();
        return;
    }
    addPlayer(name, newOwner);
}

void MprisNowPlaying::addPlayer(const QString& name, const QString& owner)
{
    // A known name keeps its entry and its stamp; only the owner is replaced, as signals will now
    // come from the new one.
    if (Player* known = playerByName(name)) {
        known->owner = owner;
    } else {
        Player player;
        player.name = name;
        player.owner = owner;
        // A new player has no properties until refresh() is answered, so until then chosen()
        // counts it as not playing.
        player.changed = ++changes_;
        players_.push_back(player);
    }
    refresh(name);
}

// Everything of the player again, its position too (which it never signals).
void MprisNowPlaying::refresh(const QString& name)
{
    QDBusMessage getAll = QDBusMessage::createMethodCall(name, objectPath, propertiesInterface, QStringLiteral("GetAll"));
    getAll.setArguments({playerInterface});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(getAll, callTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *call;
        // The lookup is repeated because players_ may have grown or shrunk during the call, which
        // would leave an earlier pointer dangling.
        Player* player = listening_ ? playerByName(name) : nullptr;
        if (!player || reply.isError())
            return;
        player->properties = reply.value();
        for (QVariant& value : player->properties)
            value = plain(value);
        player->metadata = plainMap(player->properties.value(QStringLiteral("Metadata")));
        player->position = number(player->properties, QStringLiteral("Position")).value_or(0);
        // The position holds only for this moment. Keeping the time beside it lets setTime() and
        // the track's receiver work out where playback is later.
        player->positionAt = clock_.now().toMSecsSinceEpoch();
        publish();
    });
}

void MprisNowPlaying::propertiesChanged(const QDBusMessage& message)
{
    // The same object also announces changes of other interfaces, such as the player's root one,
    // which say nothing about the track.
    if (message.arguments().value(0).toString() != playerInterface)
        return;
    Player* player = playerByOwner(message.service());
    if (!player)
        return;
    // The stamp marks this player as the latest active. The values in the signal are not used;
    // refresh() reads them all again.
    player->changed = ++changes_;
    refresh(player->name);
}

void MprisNowPlaying::seeked(const QDBusMessage& message)
{
    Player* player = playerByOwner(message.service());
    const QVariant position = message.arguments().value(0);
    if (!player || position.metaType() != QMetaType::fromType<qlonglong>())
        return;
    // Seeked brings the new position itself, in microseconds, so no refresh is needed.
    player->position = position.toDouble();
    player->positionAt = clock_.now().toMSecsSinceEpoch();
    player->changed = ++changes_;
    publish();
}

// The pointer is good only until players_ next changes; don't keep it across a call to the bus.
MprisNowPlaying::Player* MprisNowPlaying::playerByName(const QString& name)
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.name == name; });
    return it == players_.end() ? nullptr : &*it;
}

MprisNowPlaying::Player* MprisNowPlaying::playerByOwner(const QString& owner)
{
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.owner == owner; });
    return it == players_.end() ? nullptr : &*it;
}

// A playing player beats one that isn't, and between equals the higher stamp wins. With A playing
// at stamp 3 and B paused at 7, A is chosen. When A pauses, its stamp becomes 8, so it stays
// chosen over B.
const MprisNowPlaying::Player* MprisNowPlaying::chosen() const
{
    const Player* best = nullptr;
    for (const Player& player : players_) {
        const bool playing = text(player.properties, QStringLiteral("PlaybackStatus")) == QStringLiteral("Playing");
        const bool bestPlaying = best && text(best->properties, QStringLiteral("PlaybackStatus")) == QStringLiteral("Playing");
        if (!best || (playing && !bestPlaying) || (playing == bestPlaying && player.changed > best->changed))
            best = &player;
    }
    return best;
}

void MprisNowPlaying::publish()
{
    if (!listening_ || !onTrack)
        return;
    const Player* player = chosen();
    if (!player) {
        // Tells the receiver explicitly that nothing is there, so the last track doesn't linger.
        onTrack(std::nullopt);
        return;
    }
    const QVariantMap& metadata = player->metadata;
    NowPlayingTrack track;
    track.title = text(metadata, QStringLiteral("xesam:title"));
    // The artists are a list in MPRIS and are joined into one line. A value of another type leaves
    // the artist unset.
    const QVariant artists = metadata.value(QStringLiteral("xesam:artist"));
    if (artists.metaType() == QMetaType::fromType<QStringList>())
        track.artist = artists.toStringList().join(QStringLiteral(", "));
    track.album = text(metadata, QStringLiteral("xesam:album"));
    track.duration = number(metadata, QStringLiteral("mpris:length"));
    if (const std::optional<QString> status = text(player->properties, QStringLiteral("PlaybackStatus")))
        track.playing = *status == QLatin1String("Playing");
    track.rate = number(player->properties, QStringLiteral("Rate"));
    track.elapsed = player->position;
    // From milliseconds to microseconds, the unit of the position and the length: 5000 becomes
    // 5000000.
    track.timestamp = double(player->positionAt) * 1000;
    // Browsers give every track the same id: the words tell tracks apart.
    track.uniqueID = QStringList{player->name, trackId(metadata), track.title.value_or(QString()),
                                 track.artist.value_or(QString()), track.album.value_or(QString())}
                         .join(QChar(0x1f));
    // A missing address counts as empty and clears the old picture. A local picture is ready for
    // this very track; one from the web follows in a second publish().
    const QString artUrl = text(metadata, QStringLiteral("mpris:artUrl")).value_or(QString());
    if (artUrl != artworkUrl_)
        loadArtwork(artUrl);
    track.artwork = artwork_;
    onTrack(track);
}

void MprisNowPlaying::loadArtwork(const QString& address)
{
    // Recorded before loading, even if that fails: it keeps publish() from loading the same
    // address again and lets a late reply be recognised.
    artworkUrl_ = address;
    // The previous picture goes at once, so the new track is not shown with the old cover while
    // its own is loading.
    artwork_ = QImage();
    artworkFetch_.cancel();
    const QUrl url(address);
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        // isFile() keeps out folders and pipes, and the size is checked before anything is read.
        if (file.isFile() && file.size() <= largestArtwork) {
            QImageReader reader(file.filePath());
            reader.setAutoTransform(true);
            artwork_ = reader.read();
        }
        return;
    }
    // Addresses of other schemes leave the track without artwork.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return;
    HttpFetch::Request request;
    request.url = url;
    request.transferTimeout = artworkSeconds;
    request.timeout = artworkSeconds;
    request.maxBytes = largestArtwork;
    artworkFetch_ = http_.get(request, [this, address](const HttpFetch::Reply& reply) {
        // A reply for an address that has since been replaced would put the wrong cover on the
        // current track.
        if (address != artworkUrl_ || reply.status != 200)
            return;
        artwork_ = decoded(reply.body);
        // artworkUrl_ already holds this address, so publishing the same track again adds the
        // picture without starting another request.
        if (!artwork_.isNull())
            publish();
    });
}

void MprisNowPlaying::call(const QString& method, const QVariantList& arguments)
{
    const Player* player = listening_ ? chosen() : nullptr;
    if (!player)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(player->name, objectPath, playerInterface, method);
    message.setArguments(arguments);
    // The reply is not waited for. What the command did comes back through the player's own
    // signals.
    bus_.asyncCall(message, callTimeoutMs);
}

void MprisNowPlaying::togglePlayPause() { call(QStringLiteral("PlayPause")); }
void MprisNowPlaying::nextTrack() { call(QStringLiteral("Next")); }
void MprisNowPlaying::previousTrack() { call(QStringLiteral("Previous")); }

// Prefers SetPosition, which is absolute but must name the track, and otherwise sends a relative
// Seek.
void MprisNowPlaying::setTime(double seconds)
{
    const Player* player = listening_ ? chosen() : nullptr;
    if (!player)
        return;
    const qlonglong target = microseconds(seconds);
    const QString id = trackId(player->metadata);
    const QVariant canSeek = player->properties.value(QStringLiteral("CanSeek"));
    // QDBusObjectPath needs valid syntax, and a message with a bad path can't be sent. "/" and
    // "/a/b_1" match; an empty id, "/a/" and "track:12" don't.
    static const QRegularExpression objectPathPattern(QStringLiteral("^/([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)?$"));
    if (id != noTrack && objectPathPattern.match(id).hasMatch()
        && canSeek.metaType() == QMetaType::fromType<bool>() && canSeek.toBool()) {
        call(QStringLiteral("SetPosition"), {QVariant::fromValue(QDBusObjectPath(id)), target});
        return;
    }
    // Without a track id to name, move by the difference from where it is now.
    double now = player->position;
    // While playing, the stored position is carried forward by the time passed and the rate. A
    // position of 60000000 taken 5000 ms ago at rate 1 gives 60000000 + 5000 * 1000 = 65000000
    // microseconds.
    if (text(player->properties, QStringLiteral("PlaybackStatus")) == QStringLiteral("Playing"))
        now += double(clock_.now().toMSecsSinceEpoch() - player->positionAt) * 1000
            * number(player->properties, QStringLiteral("Rate")).value_or(1);
    // Seek takes a signed offset: from 65 s to a target of 90 s it is 25000000, and a target
    // behind the current position makes it negative. The division is there because microseconds()
    // expects seconds.
    call(QStringLiteral("Seek"), {target - microseconds(now / 1e6)});
}

qlonglong MprisNowPlaying::microseconds(double seconds)
{
    // In microseconds this is 9e18, just under the largest qlonglong of about 9.22e18, so the
    // rounding below can't overflow, even for infinity.
    constexpr double largest = 9e12;
    if (!(seconds > 0)) // NaN too
        return 0;
    // 1.5 seconds gives 1500000.
    return std::llround(std::min(seconds, largest) * 1e6);
}
