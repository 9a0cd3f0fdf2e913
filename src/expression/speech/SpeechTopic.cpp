/*
 * Keeps the remarks as compile-time tables and turns a topic into the strings that may be said. A
 * topic's numeric value indexes one table that pairs a bubble style with a view of its lines;
 * lines() and style() read that table directly. candidates() builds on lines() and settles the
 * name placeholder, while growled() is a separate text pass that knows nothing of topics. There is
 * no mutable state, so calls may come in any order.
 */
#include "expression/speech/SpeechTopic.h"

#include <array>

namespace {

constexpr QStringView pokeLines[] = {u"мяу",     u"чего?",         u"мрр?", u"не трогай",  u"ещё",
                                     u"я занят", u"погладь лучше", u"м?",   u"{имя} занят"};
constexpr QStringView capsLockLines[] = {u"КАПС ВКЛЮЧЁН", u"ЧЕГО ОРЁШЬ", u"ТИШЕ, Я СПАЛ", u"КАПС!"};
constexpr QStringView foundLines[] = {u"нашёл всё-таки", u"эх, нашёл", u"ещё раз?"};
constexpr QStringView notFoundLines[] = {u"не нашёл!", u"я победил", u"плохо ищешь"};
constexpr QStringView chargingLines[] = {u"о, еда!", u"зарядка — кайф", u"мрр, тепло"};
constexpr QStringView lowBatteryLines[] = {u"батарейка садится", u"заряди меня", u"я устал… и комп тоже"};
constexpr QStringView headphonesLines[] = {u"наушники!", u"что слушаем?", u"о, музыка?"};
constexpr QStringView screenshotLines[] = {u"вспышка!", u"я не готов!", u"сфоткал?"};
constexpr QStringView captureToolLines[] = {u"фоткай меня!", u"я фотогеничный",
                                            u"с лучшей стороны, пожалуйста"};
constexpr QStringView removedLines[] = {u"закопал", u"был установщик — нет установщика", u"чисто"};
constexpr QStringView removeFailedLines[] = {u"не вышло, образ занят", u"не получилось"};
constexpr QStringView rainLines[] = {u"дождь пошёл", u"мокро там", u"хорошо, что я дома"};
constexpr QStringView coldLines[] = {u"холодно, надел шарф", u"брр", u"шарф — не роскошь"};
constexpr QStringView morningLines[] = {u"доброе утро", u"утро. где завтрак?", u"проснулся наконец",
                                        u"доброе утро, это {имя}"};
constexpr QStringView nightLines[] = {u"пора спать", u"уже ночь вообще-то", u"я сплю, и тебе советую"};
constexpr QStringView takeBreakLines[] = {u"отдохни", u"встань, потянись", u"час без перерыва. перерыв?"};
constexpr QStringView welcomeBackLines[] = {u"о, вернулся", u"{имя} скучал", u"наконец-то"};
constexpr QStringView cameraLines[] = {u"я не смотрю", u"камера! я стесняюсь", u"меня не снимать",
                                       u"я не накрашен"};
constexpr QStringView timerDoneLines[] = {u"время!", u"дзынь! таймер", u"всё, время вышло", u"мяу! время"};

struct Topic {
    BubbleStyle style;
    // Refers to one of the constant arrays above without copying it. Those arrays last as long as
    // the program, so a span handed out by lines() never dangles.
    std::span<const QStringView> lines;
};

// In the order of the cases.
constexpr std::array<Topic, caseCount<SpeechTopic>()> topics = {{
    {BubbleStyle::normal, pokeLines},         {BubbleStyle::shout, capsLockLines},
    {BubbleStyle::happy, foundLines},         {BubbleStyle::think, notFoundLines},
    {BubbleStyle::happy, chargingLines},      {BubbleStyle::think, lowBatteryLines},
    {BubbleStyle::happy, headphonesLines},    {BubbleStyle::shout, screenshotLines},
    {BubbleStyle::happy, captureToolLines},   {BubbleStyle::happy, removedLines},
    {BubbleStyle::normal, removeFailedLines}, {BubbleStyle::think, rainLines},
    {BubbleStyle::think, coldLines},          {BubbleStyle::happy, morningLines},
    {BubbleStyle::think, nightLines},         {BubbleStyle::think, takeBreakLines},
    {BubbleStyle::happy, welcomeBackLines},   {BubbleStyle::normal, cameraLines},
    {BubbleStyle::normal, timerDoneLines},
}};

constexpr QStringView namePlaceholder = u"{имя}";
// Has to equal the start of the entry in welcomeBackLines. If the two drift apart, that entry is
// simply dropped for a cat without a name.
constexpr QStringView missedLine = u"{имя} скучал";

} // namespace

std::span<const QStringView> lines(SpeechTopic topic)
{
    // The cast relies on the cases being numbered from 0 without gaps. A row out of place would
    // give a topic another one's words and style.
    return topics[std::size_t(topic)].lines;
}

BubbleStyle style(SpeechTopic topic)
{
    return topics[std::size_t(topic)].style;
}

// With the name "Барсик", welcomeBack gives "о, вернулся", "Барсик скучал" and "наконец-то"; with
// an empty name the middle one becomes "я скучал". For poke, an empty name leaves eight of the
// nine lines.
QStringList candidates(SpeechTopic topic, const QString& name)
{
    QStringList result;
    for (QStringView line : lines(topic)) {
        if (!line.contains(namePlaceholder))
            result.append(line.toString());
        else if (!name.isEmpty())
            result.append(line.toString().replace(namePlaceholder.toString(), name));
        else if (line.startsWith(missedLine))
            result.append(QStringLiteral("я скучал"));
    }
    return result;
}

// The match is case-sensitive, and `line` is the function's own copy, edited in place. The order
// shows when the first step makes text for the second: "ммяу" turns into "мррр" and then "гррр".
QString growled(QString line)
{
    return line.replace(QStringLiteral("мяу"), QStringLiteral("ррр"))
        .replace(QStringLiteral("мрр"), QStringLiteral("грр"));
}
