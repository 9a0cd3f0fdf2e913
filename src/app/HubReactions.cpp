#include "app/HubReactions.h"

#include "app/AppDelegate.h"
#include "app/HubCallback.h"
#include "app/HubCommands.h"
#include "app/HubWatchers.h"
#include "cat/brain/CatBrain.h"
#include "cat/brain/CatEvent.h"
#include "cat/training/Training.h"
#include "expression/speech/Speech.h"
#include "platform/core/Random.h"
#include "platform/desktop/Workspace.h"
#include "platform/input/Haptics.h"
#include "platform/log/DebugLog.h"
#include "platform/time/Clock.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/store/ShelfStore.h"
#include "shell/CatSettings.h"
#include "system/watchers/SystemWatcher.h"
#include "system/weather/WeatherWatcher.h"
#include "tabs/calendar/CatCalendar.h"

#include <QFileInfo>
#include <QPointer>

#include <array>
#include <cmath>
#include <memory>

namespace HubReactions {

namespace {

using Lines = std::array<QStringView, 3>;
constexpr Lines networkBack{u"интернет вернулся", u"о, сеть есть", u"снова онлайн"};
constexpr Lines networkGone{u"интернет пропал?", u"где сеть?..", u"без интернета грустно"};
constexpr Lines volumeMax{u"ГРОМКО!", u"МОИ УШИ!", u"ТИШЕ!"};
constexpr Lines volumeMuted{u"тишина…", u"звук выключен?", u"ш-ш-ш"};

// What the cat does at each system event: the event it gets and the topic it says.
struct SystemAnswer {
    CatEventKind event;
    std::optional<SpeechTopic> topic;
};

SystemAnswer answerTo(SystemEventKind kind)
{
    switch (kind) {
    case SystemEventKind::lowBattery:
        return {CatEventKind::tired, SpeechTopic::lowBattery};
    case SystemEventKind::headphones:
        return {CatEventKind::notice, SpeechTopic::headphones};
    case SystemEventKind::screenshot:
        return {CatEventKind::scared, SpeechTopic::screenshot};
    case SystemEventKind::recording:
        return {CatEventKind::notice, std::nullopt};
    case SystemEventKind::charging:
        return {CatEventKind::happy, SpeechTopic::charging};
    case SystemEventKind::captureTool:
        return {CatEventKind::notice, SpeechTopic::captureTool};
    }
    return {CatEventKind::notice, std::nullopt};
}

void send(AppDelegate& hub, CatEventKind kind)
{
    hub.brain().send(CatEvent::plain(kind));
}

void say(AppDelegate& hub, SpeechTopic topic)
{
    if (hub.speech())
        hub.speech()->say(topic, true);
}

QString randomLine(AppDelegate& hub, const Lines& lines)
{
    return hub.services().random.pick(lines).toString();
}

void putOnShelf(AppDelegate& hub, const QString& path, bool silent)
{
    if (hub.shelf() && !path.isEmpty())
        hub.shelf()->store().addFile(QUrl::fromLocalFile(path), false, silent);
}

double secondsTo(AppDelegate& hub, const QDateTime& start)
{
    return double(hub.services().clock.now().msecsTo(start)) / 1000;
}

// The meeting is `meetingGrace` under way and its warning was never seen:
// given up, and the log says so.
bool missed(AppDelegate& hub, const QDateTime& start)
{
    if (secondsTo(hub, start) >= -meetingGrace)
        return false;
    DebugLog::write("calendar", "предупреждение о встрече не показано: кот так и не смог сказать");
    return true;
}

} // namespace

void wireCompanions(AppDelegate& hub)
{
    hub.calendar().onSoon = onHub<const CalendarEvent&>(hub, [](AppDelegate& h, const CalendarEvent& event) {
        const QString title = event.title.isEmpty() ? QStringLiteral("встреча") : event.title;
        meetingSoon(h, title, event.start, CatCalendar::meetingURL(event));
    });
    hub.training().onLevelUp = onHub<int, const QList<Trick>&>(hub, levelUp);
}

bool catOut(const AppDelegate& hub)
{
    return hub.brain().place() == CatPlace::out;
}

bool quietSkip(AppDelegate& hub, const char* reaction)
{
    if (!hub.quiet())
        return false;
    DebugLog::write("quiet", QStringLiteral("молчу: ") + QLatin1String(reaction));
    return true;
}

void pulse(AppDelegate& hub)
{
    CatSettings::feel(hub.services().haptics, HapticPattern::levelChange);
}

void systemEvent(AppDelegate& hub, const SystemEvent& event)
{
    const bool capture = event.kind == SystemEventKind::screenshot || event.kind == SystemEventKind::recording;
    if (capture && CatSettings::on(CatSettings::Flag::shelfScreenshots))
        putOnShelf(hub, event.path, true);
    if (!CatSettings::on(CatSettings::Flag::system) || hub.tongueHidden() || hub.screenAsleep() || hub.quiet())
        return;
    const SystemAnswer answer = answerTo(event.kind);
    hub.tongueFirst(onHub(hub, [answer](AppDelegate& h) {
        send(h, answer.event);
        if (answer.topic)
            say(h, *answer.topic);
    }));
}

void cameraOn(AppDelegate& hub)
{
    if (quietSkip(hub, "cameraOn") || !CatSettings::on(CatSettings::Flag::camera) || hub.tongueHidden() ||
        hub.screenAsleep() || hub.gameRuns())
        return;
    hub.tongueFirst(onHub(hub, [](AppDelegate& h) {
        send(h, CatEventKind::camera);
        say(h, SpeechTopic::camera);
    }));
}

void downloaded(AppDelegate& hub, const QString& path)
{
    // Shelved unsilenced: the shelf's own answers to a new card count it.
    putOnShelf(hub, path, false);
    if (hub.screenAsleep() || hub.gameRuns() || hub.tongueHidden() || catOut(hub))
        return;
    const QString text = QStringLiteral("скачалось: ") + QFileInfo(path).fileName();
    hub.tongueFirst(onHub(hub, [text](AppDelegate& h) { h.bubble(text, BubbleStyle::happy); }), downloadLead);
}

void networkChanged(AppDelegate& hub, bool online)
{
    if (quietSkip(hub, "networkChanged") || hub.screenAsleep() || hub.gameRuns() || hub.tongueHidden() ||
        catOut(hub))
        return;
    hub.tongueFirst(onHub(hub, [online](AppDelegate& h) {
        send(h, online ? CatEventKind::happy : CatEventKind::tired);
        h.bubble(randomLine(h, online ? networkBack : networkGone), online ? BubbleStyle::happy : BubbleStyle::think);
    }));
}

void volumeReaction(AppDelegate& hub, bool max)
{
    if (quietSkip(hub, "volumeReaction") || hub.screenAsleep() || hub.gameRuns() || hub.tongueHidden() ||
        catOut(hub))
        return;
    hub.tongueFirst(onHub(hub, [max](AppDelegate& h) {
        // At the top the cat covers its face with its paws.
        send(h, max ? CatEventKind::camera : CatEventKind::notice);
        h.bubble(randomLine(h, max ? volumeMax : volumeMuted), max ? BubbleStyle::shout : BubbleStyle::think);
    }));
}

void offerRemoval(AppDelegate& hub, const InstallerWatcher::Installer& installer)
{
    if (!CatSettings::on(CatSettings::Flag::installers) || hub.tongueHidden() || hub.screenAsleep() ||
        !hub.speech())
        return;
    send(hub, CatEventKind::notice);
    const QString text = QStringLiteral("Удалить установщик ") + installer.app + QStringLiteral("?");
    hub.speech()->offer(text, {QStringLiteral("Удалить"), QStringLiteral("Оставить")},
                        [guard = QPointer<AppDelegate>(&hub), installer](std::optional<int> choice) {
                            if (guard && choice == 0)
                                guard->installerWatcher().remove(installer, removalAnswer(*guard));
                        });
}

std::function<void(bool)> removalAnswer(AppDelegate& hub)
{
    auto answered = std::make_shared<bool>(false);
    return [guard = QPointer<AppDelegate>(&hub), answered](bool removed) {
        if (!guard || std::exchange(*answered, true))
            return;
        if (removed) {
            send(*guard, CatEventKind::dig);
            guard->after(removedLineDelay, onHub(*guard, [](AppDelegate& h) { say(h, SpeechTopic::removed); }));
        } else {
            guard->after(removeFailedDelay, onHub(*guard, [](AppDelegate& h) { say(h, SpeechTopic::removeFailed); }));
        }
    };
}

void wearChanged(AppDelegate& hub, CatWear wear)
{
    switch (CatSettings::scarf()) {
    case CatSettings::Scarf::weather:
        break;
    case CatSettings::Scarf::always:
        wear = wear | CatWear::scarf;
        break;
    case CatSettings::Scarf::never:
        wear = wear.subtracting(CatWear::scarf);
        break;
    }
    CatBrain& brain = hub.brain();
    const CatWear before = brain.wear();
    if (wear != before)
        brain.setWear(wear);
    const CatWear added = wear.subtracting(before);
    if (added.isEmpty() || hub.tongueHidden() || hub.screenAsleep())
        return;
    send(hub, CatEventKind::notice);
    say(hub, added.contains(CatWear::rain) ? SpeechTopic::rain : SpeechTopic::cold);
}

void scarfRuleChanged(AppDelegate& hub)
{
    if (CatSettings::scarf() == CatSettings::Scarf::weather)
        HubWatchers::askWeather(hub);
    else
        wearChanged(hub, hub.weatherWatcher().wear());
}

QString missedMeetingText(const QString& title)
{
    return QStringLiteral("пропущена встреча: ") + title;
}

QString meetingText(const QString& title, double secondsLeft)
{
    if (secondsLeft < meetingStartsWithin)
        return QStringLiteral("начинается: ") + title;
    const double minutes = std::round(secondsLeft / 60); // halves away from zero
    return QStringLiteral("через %1 мин: ").arg(minutes < 2 ? 1 : qint64(minutes)) + title;
}

void meetingSoon(AppDelegate& hub, const QString& title, const QDateTime& start,
                 const std::optional<QUrl>& link)
{
    // Without speech there is no one to say it. A blocker only delays it:
    // the looks below bring it as the last ends, its minutes worked out anew.
    if (!hub.speech())
        return;
    // A meeting that passed while nobody could see the cat (a long screen
    // saver) is not warned of, but the user learns of it once.
    if (missed(hub, start)) {
        hub.tell(missedMeetingText(title), BubbleStyle::think);
        return;
    }
    if (catOut(hub)) {
        hub.brain().roamComeHome();
    } else if (hub.tongueFolded() && !hub.shelfOpen() && !HubCommands::outOfReach(hub)) {
        // Tucked away, the cat counts as quiet and the offer would be refused:
        // the tongue comes out and the warning looks again once it is out.
        hub.tongueFirst(
            onHub(hub, [title, start, link](AppDelegate& h) { meetingSoon(h, title, start, link); }));
        return;
    }
    if (catOut(hub) || !hub.canSpeak()) {
        // Until the cat is home and may speak, however long that takes while
        // the meeting is near: as the last blocker ends, else a little later.
        hub.speech()->whenOpen(
            onHub(hub, [title, start, link](AppDelegate& h) { meetingSoon(h, title, start, link); }));
        return;
    }
    pulse(hub);
    send(hub, CatEventKind::notice);
    if (link) {
        const auto answered = [title, start, link](AppDelegate& h, std::optional<int> choice) {
            if (choice == 0)
                openMeetingLink(h, *link);
            // Cut short by whatever hides the cat (the saver, a lock, a
            // full-screen window, the panel) before the user could see it
            // through: offered again once nothing does.
            else if (!choice && h.blockers().any())
                meetingSoon(h, title, start, link);
        };
        hub.speech()->offer(meetingText(title, secondsTo(hub, start)),
                            {QStringLiteral("Подключиться"), QStringLiteral("Ок")},
                            onHub<std::optional<int>>(hub, answered));
        return;
    }
    // Told in the minutes of its telling: a gate that closes on it, or a
    // blocker that cuts it short, keeps it in speech's line for as long;
    // past the grace, that it was missed.
    const auto words = [guard = QPointer<AppDelegate>(&hub), title, start]() -> std::optional<Speech::Line> {
        if (!guard)
            return std::nullopt;
        if (missed(*guard, start))
            return Speech::Line{missedMeetingText(title), BubbleStyle::think};
        return Speech::Line{meetingText(title, secondsTo(*guard, start)), BubbleStyle::happy};
    };
    hub.tongueFirst(onHub(hub, [words](AppDelegate& h) { h.speech()->tell(words); }));
}

void openMeetingLink(AppDelegate& hub, const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        DebugLog::write("calendar", "ссылка встречи не открыта — не веб-адрес:", link.toDisplayString());
        return;
    }
    // The desktop takes a moment to answer, seconds when it looks for a
    // browser in vain: the offer's place says the click was heard.
    const Speech::Release opening =
        hub.speech() ? hub.speech()->hold(linkOpening, openingWait) : Speech::Release([](auto) {});
    hub.services().workspace.openUrl(
        link, onHub<const std::optional<QString>&>(
                  hub, [opening](AppDelegate& h, const std::optional<QString>& failure) {
                      if (!failure)
                          return opening(std::nullopt);
                      DebugLog::write("calendar", "ссылка встречи не открылась:", *failure);
                      // Out already under «открываю…»; brought out should it have gone.
                      h.tongueFirst([opening] { opening(Speech::Line{linkNotOpened, BubbleStyle::think}); });
                  }));
}

QString levelText(int level, const QList<Trick>& tricks)
{
    QString text = QStringLiteral("уровень %1!").arg(level);
    if (tricks.isEmpty())
        return text;
    QStringList titles;
    for (Trick trick : tricks)
        titles.append(title(trick));
    return text + QStringLiteral(" выучил «") + titles.join(QStringLiteral("», «")) + QStringLiteral("»");
}

void levelUp(AppDelegate& hub, int level, const QList<Trick>& tricks)
{
    if (quietSkip(hub, "levelUp") || hub.gameRuns() || hub.screenAsleep() || hub.tongueHidden() || catOut(hub))
        return;
    hub.tongueFirst(onHub(hub, [text = levelText(level, tricks)](AppDelegate& h) {
        pulse(h);
        send(h, CatEventKind::happy);
        h.bubble(text, BubbleStyle::happy);
    }));
}

} // namespace HubReactions
