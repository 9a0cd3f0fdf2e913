#pragma once

#include "expression/audio/AudioOutputs.h"
#include "platform/time/Scheduler.h"
#include "shell/OpacityFade.h"
#include "system/music/LyricsText.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class EqualizerBars;
class Lyrics;
class MusicState;
class PlainButton;
class QMenu;
class SoundServer;

// The shelf panel's strip for the track playing now: artwork, title and
// artist with the equalizer, previous / play-pause / next, the audio-output
// menu, lyrics on or off, hide; the progress line (a click seeks) and, while
// lyrics are on, the line sung now and the next. It keeps no state of its
// own: it draws `MusicState` and `Lyrics`, and what it does goes out through
// `Actions`.
class MusicRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 52;
    static constexpr int rowHeightWithLyrics = 86;
    // A new line of the lyrics comes up over this many seconds, easing out.
    static constexpr double lineFadeTime = 0.2;

    struct Actions {
        std::function<void()> previous;
        std::function<void()> toggle;
        std::function<void()> next;
        std::function<void()> close;
        std::function<void(double seconds)> seek;
        std::function<void()> lyrics;
    };

    MusicRow(MusicState& music, Lyrics& lyrics, Clock& clock, Scheduler& scheduler, SoundServer* sound,
             Actions actions, QWidget* parent = nullptr);

    // "m:ss", or "h:mm:ss" from an hour; whole seconds, 0 for a negative or
    // non-finite value.
    static QString time(double seconds);
    // The desktop's sound settings found on PATH; none when there are none.
    static std::optional<QStringList> soundSettingsCommand();

    // Where things are, for the tests: the progress bar and the buttons.
    QRectF barRect() const;
    PlainButton* button(const QString& symbol) const;
    // The audio-output menu as it would open now.
    QMenu* outputMenu();
    // The lyrics line's note in place of the words ("ищу текст…", "♪", …);
    // empty while words show.
    QString lyricsNote() const;
    // How far the words shown have come up: 0 just changed, 1 settled.
    double lyricsOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void armTimeline();
    // Takes the line sung now; a new one fades in.
    void followLyrics();
    void layOut();
    double position() const;
    void paintTitles(QPainter& painter);
    void paintProgress(QPainter& painter, double position);
    void paintLyrics(QPainter& painter);
    // The top of the row's content, centred in the widget's height.
    double contentTop() const;
    QRectF progressRect() const;

    MusicState& music_;
    Lyrics& lyrics_;
    Clock& clock_;
    Scheduler& scheduler_;
    SoundServer* sound_;
    Actions actions_;
    PlainButton* previous_;
    PlainButton* toggle_;
    PlainButton* next_;
    PlainButton* output_;
    PlainButton* lyricsButton_;
    PlainButton* close_;
    EqualizerBars* equalizer_;
    QMenu* menu_ = nullptr;
    TimerHandle timeline_;
    bool timelinePlaying_ = false;
    std::optional<LyricsPair> shownLine_;
    // The fade's linear progress; the painting eases it out.
    double lineProgress_ = 1;
    OpacityFade lineFade_;
};
