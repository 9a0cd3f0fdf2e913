// The music watcher's work for a record of the track already shown (players
// repeat their record on every pause, seek and rate change; the artwork is
// drawn once per track), and the lyrics line sung now in a 300-line song,
// which the music row asks twice a second.

#include "RunBenchmarks.h"

#include "platform/network/HttpFetch.h"
#include "support/FakeNowPlaying.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"
#include "system/music/Lyrics.h"
#include "system/music/LyricsText.h"
#include "system/music/MusicState.h"
#include "system/music/MusicWatcher.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

static void repeatedRecord(benchmark::State& state)
{
    ScopedDefaults defaults;
    VirtualTime time;
    FakeNowPlaying player;
    MusicState music(time.now());
    HttpFetch http(QStringLiteral("/nonexistent/kestrova-fetch"), time);
    Lyrics lyrics(http, Lyrics::serviceBase());
    MusicWatcher watcher(player, music, lyrics, time, time);
    watcher.start();
    NowPlayingTrack track;
    track.title = QStringLiteral("Кошачий вальс");
    track.artist = QStringLiteral("Мурка, Барсик");
    track.album = QStringLiteral("Крыши");
    track.playing = true;
    track.duration = 215e6;
    track.elapsed = 63e6;
    track.rate = 1;
    track.uniqueID = QStringLiteral("player/track/1");
    track.artwork = QImage(600, 600, QImage::Format_RGB32);
    track.artwork.fill(Qt::darkCyan);
    player.send(track);
    int changes = 0;
    QObject::connect(&music, &MusicState::changed, [&changes] { ++changes; });
    for (auto _ : state)
        player.send(track);
    state.counters["redraws"] = changes;
}
BENCHMARK(repeatedRecord)->Unit(benchmark::kMicrosecond);

static void lineSungNow(benchmark::State& state)
{
    QList<LyricsLine> lines;
    for (int i = 0; i < 300; ++i)
        lines.append({i * 1.5, QStringLiteral("строка %1 песни о коте на крыше").arg(i)});
    double position = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LyricsText::lineAt(lines, position));
        position = position > 450 ? 0 : position + 0.5;
    }
}
BENCHMARK(lineSungNow)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
