#pragma once

#include "app/Blockers.h"
#include "app/HubServices.h"
#include "expression/speech/BubbleStyle.h"
#include "games/kinds/GameKind.h"
#include "platform/core/Geometry.h"
#include "platform/desktop/Screens.h"
#include "platform/input/HotKeys.h"
#include "settings/window/CatPage.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AlertSounds;
class CatCalendar;
class CatTips;
class CameraWatcher;
class ColorPick;
class Coins;
class CatBrain;
class CatSpriteSheet;
class CatTimer;
class ClipboardHistory;
class CornerWeb;
class CursorTracker;
class DownloadWatcher;
class FireBreath;
class Fireworks;
class FullScreenWatcher;
class GameAudio;
class GameController;
class GameStats;
class InstallerWatcher;
class Lyrics;
class MenuIcon;
class MusicState;
class MusicWatcher;
class NetworkWatcher;
class NotchPanel;
class NotchTongueView;
class NotesStore;
class Onboarding;
class PawSignal;
class Prankster;
class QuietWatch;
class Roamer;
class SettingsWindow;
class SoundPlayer;
class ShelfController;
class Speech;
class StatusItem;
class SystemStats;
class SystemWatcher;
class TongueController;
class Training;
class VoiceCommands;
class VolumeWatcher;
class WindowOutlines;
class WeatherWatcher;
class YarnToss;

// The hub: owns every feature object, makes them in a fixed order and runs
// the launch sequence. What connects one feature to another lives in the
// wiring file named for its concern (HubCat, HubTongue, HubShelf, HubSpeech,
// HubMenus, HubGames, HubTimers, HubNotes, HubSession, HubPranks, HubRoam,
// HubEffects, HubWatchers, HubReactions, HubTips, HubVoice, HubOnboarding), which gets the
// hub's parts explicitly and asks the hub's shared questions below.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    using Services = HubServices;

    // How long a reaction waits for the tongue to come out.
    static constexpr double tongueOutDelay = 0.35;

    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Runs once, after this copy has taken the single-instance lock and
    // started the log: makes and shows the tongue with the dressed cat on it,
    // and the rest of the hub (the status item, the shelf, the cat's companions,
    // the watchers) just after the tongue's first paint, so the user sees it sooner.
    void launch();
    // On quit: writes the pending saves of the notes and the clipboard history,
    // and what a store's failed save left unwritten (every other store has
    // saved itself already), then closes the log.
    void terminate();

    // Runs `action` on the main thread `seconds` from now, unless the hub is gone by then.
    void after(double seconds, std::function<void()> action);
    // Runs `action` once, just after the tongue's first paint, so the start
    // shares no processor with it; at once when no tongue is to be painted,
    // and at the latest 3 s after the launch (a tongue hidden before its first
    // paint). Asked once that moment has passed, it runs on the next turn.
    void afterFirstPaint(std::function<void()> action);

    // Builds the notch panel on the home screen, or lays it out there again.
    void showPanel();
    // The screen the notch panel lies on, else the first one; none without screens.
    std::optional<ScreenInfo> panelScreen() const;

    // The hub's text in a speech bubble: with the speech switch on, at
    // once whatever the gap since the last bubble, and beside the cat also
    // while it roams. Nothing before speech exists.
    void bubble(const QString& text, BubbleStyle style);
    // A text the user must see (`Speech::tell`): as `bubble`, but when the
    // cat cannot speak now it waits until it can.
    void tell(const QString& text, BubbleStyle style);
    // Brings the tongue out before the cat reacts at home: `action` runs at
    // once when the tongue was out and still (or there is none), else once
    // it has slid out; `lead` seconds later still (a download's). A gate of
    // the caller that changes meanwhile is not asked again.
    void tongueFirst(std::function<void()> action, double lead = 0);
    // May a bubble show now at all.
    bool canSpeak();
    // The cat is kept silent by more than its tucked tongue: the tongue
    // hidden, the shelf panel open, a game, the display kept awake in front.
    bool hushed();
    // The shelf panel is open, in any mode.
    bool shelfOpen() const;
    // The tongue is folded away into the notch.
    bool tongueFolded() const;
    // The cat keeps still and silent: its tongue is tucked away in the
    // automatic mode, or the application in front keeps the display awake.
    bool quiet();
    // A game holds the screen.
    bool gameRuns() const;
    // What keeps the cat out of sight now.
    const Blockers& blockers() const { return blockers_; }
    // A blocker begins or ends: the one way each of them is told
    // (`HubSession::blocked` holds what follows from it).
    void block(Blocker blocker, bool holds);
    // The screens sleep or the session is not in front.
    bool screenAsleep() const { return blockers_.unseen(); }
    // A full-screen application keeps the tongue out of sight.
    bool tongueHidden() const { return blockers_.holds(Blocker::fullScreen); }

    // The status menu's game items.
    void playGame(GameKind kind);
    // Opens the cat window on `page`, made with the hub's actions on first use.
    void showCat(CatPage page);
    // Null until the first `showCat`.
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }
    // The desktop the hub was made with, for the commands that reach it later.
    const Services& services() const { return services_; }

    // The parts; those made at launch are null before it (and without a notch panel).
    CatBrain& brain() const { return *brain_; }
    Training& training() const { return *training_; }
    Coins& coins() const { return *coins_; }
    NotchPanel* panel() const { return panel_.get(); }
    TongueController* tongue() const { return tongue_.get(); }
    // The notch panel's root view; null without a panel.
    NotchTongueView* tongueView() const;
    CursorTracker* tracker() const { return tracker_.get(); }
    Roamer* roamer() const { return roamer_.get(); }
    YarnToss* yarnToss() const { return yarnToss_.get(); }
    Speech* speech() const { return speech_.get(); }
    ShelfController* shelf() const { return shelf_.get(); }
    Prankster* prankster() const { return prankster_.get(); }
    StatusItem* statusItem() const { return statusItem_.get(); }
    MenuIcon* menuIcon() const { return menuIcon_.get(); }
    CatSpriteSheet* sprites() const { return sprites_.get(); }
    SoundPlayer& sounds() const { return *sounds_; }
    AlertSounds* alerts() const { return alerts_.get(); }
    CatTimer& timers() const { return *timers_; }
    CatCalendar& calendar() const { return *calendar_; }
    NotesStore& notes() const { return *notes_; }
    ClipboardHistory& clipboard() const { return *clipboard_; }
    SystemStats& stats() const { return *stats_; }
    ColorPick& colorPick() const { return *colorPick_; }
    GameController& games() const { return *games_; }
    FullScreenWatcher& fullScreenWatcher() const { return *fullScreen_; }
    SystemWatcher& systemWatcher() const { return *system_; }
    InstallerWatcher& installerWatcher() const { return *installers_; }
    DownloadWatcher& downloadWatcher() const { return *downloads_; }
    NetworkWatcher& networkWatcher() const { return *network_; }
    VolumeWatcher& volumeWatcher() const { return *volume_; }
    CameraWatcher& cameraWatcher() const { return *camera_; }
    MusicState& music() const { return *music_; }
    Lyrics& lyrics() const { return *lyrics_; }
    MusicWatcher& musicWatcher() const { return *musicWatcher_; }
    WeatherWatcher& weatherWatcher() const { return *weather_; }
    CornerWeb& cornerWeb() const { return *cornerWeb_; }
    PawSignal& pawSignal() const { return *pawSignal_; }
    Fireworks& fireworks() const { return *fireworks_; }
    FireBreath& fireBreath() const { return *fireBreath_; }
    VoiceCommands& voice() const { return *voice_; }
    Onboarding& onboarding() const { return *onboarding_; }

private:
    void buildPanel(const Rect& frame);
    // The launch's steps the tongue's first paint does not need.
    void launchRest();
    // The first paint came, or its time ran out: what waited for it runs.
    void firstPaintPassed();

    Services services_;
    // Shapes every translucent window while no compositor runs: made before them all.
    std::unique_ptr<WindowOutlines> outlines_;
    std::unique_ptr<CatBrain> brain_;
    std::unique_ptr<Training> training_;
    // Reads the training it feeds: made after it, gone before it.
    std::unique_ptr<Coins> coins_;
    // The system watchers, idle until launch starts each at its place.
    std::unique_ptr<FullScreenWatcher> fullScreen_;
    std::unique_ptr<SystemWatcher> system_;
    std::unique_ptr<InstallerWatcher> installers_;
    std::unique_ptr<SoundPlayer> sounds_;
    std::unique_ptr<AlertSounds> alerts_;
    std::unique_ptr<GameAudio> gameAudio_;
    std::unique_ptr<GameStats> gameStats_;
    std::unique_ptr<DownloadWatcher> downloads_;
    std::unique_ptr<NetworkWatcher> network_;
    std::unique_ptr<VolumeWatcher> volume_;
    // Holds the game panel and hides the cat while it runs: gone before the brain.
    std::unique_ptr<GameController> games_;
    // The desktop effects of the cat's tricks, idle until the cat calls for them.
    std::unique_ptr<CornerWeb> cornerWeb_;
    std::unique_ptr<PawSignal> pawSignal_;
    std::unique_ptr<Fireworks> fireworks_;
    std::unique_ptr<FireBreath> fireBreath_;
    std::unique_ptr<CameraWatcher> camera_;
    // The music playing now: made with the hub, listening from launch.
    std::unique_ptr<MusicState> music_;
    std::unique_ptr<Lyrics> lyrics_;
    std::unique_ptr<MusicWatcher> musicWatcher_;
    std::unique_ptr<WeatherWatcher> weather_;
    // Taken while a timer rings; outlives the timers, which give it back as they go.
    std::optional<HotKey> spaceKey_;
    std::unique_ptr<CatTimer> timers_;
    std::unique_ptr<CatCalendar> calendar_;
    std::unique_ptr<NotesStore> notes_;
    // Made with the hub, for the settings pages; started with the notch panel's features.
    std::unique_ptr<ClipboardHistory> clipboard_;
    // The «Комп» page's models: idle until the page shows, the heat check from launch.
    std::unique_ptr<SystemStats> stats_;
    std::unique_ptr<ColorPick> colorPick_;
    std::unique_ptr<QuietWatch> quietWatch_;
    // Push-to-talk: idle until the roaming cat is held still.
    std::unique_ptr<VoiceCommands> voice_;
    std::unique_ptr<CatSpriteSheet> sprites_;
    std::unique_ptr<TongueController> tongue_;
    // Made after the tongue and gone before it: its view reads the tongue's state.
    std::unique_ptr<NotchPanel> panel_;
    std::unique_ptr<StatusItem> statusItem_;
    // Reads the brain and draws into the status item's tray icon: gone before both.
    std::unique_ptr<MenuIcon> menuIcon_;
    // Reads the cat and the notch panel; made after both and gone before them.
    std::unique_ptr<Speech> speech_;
    // The cat's outings and the thrown ball, on the notch panel: gone before it and the brain.
    std::unique_ptr<Roamer> roamer_;
    std::unique_ptr<YarnToss> yarnToss_;
    // Reads the panel and feeds the roamer, the brain, the tongue and speech: gone before them.
    std::unique_ptr<CursorTracker> tracker_;
    // The shelf panel and its store; the tongue's drops go onto the shelf.
    std::unique_ptr<ShelfController> shelf_;
    // Plays with the cat, speech and the shelf: gone before them.
    std::unique_ptr<Prankster> prankster_;
    // The daily tip: asks the cat, the shelf and the tongue before each.
    std::unique_ptr<CatTips> tips_;
    // Its actions call into every part above.
    std::unique_ptr<SettingsWindow> settingsWindow_;
    // The first-run introduction; its window opens the cat window when it ends.
    std::unique_ptr<Onboarding> onboarding_;
    Blockers blockers_;
    // From the launch until the tongue's first paint (or its time limit):
    // what waits for it, in order.
    std::optional<std::vector<std::function<void()>>> awaitingPaint_;
};
