/*
 * A repeating timer drives one check, which goes through the settings, the choice of a tip, the
 * stored day and the hub's consent before it writes any progress. A check stopped at one of these
 * leaves the progress as it was, so the next interval tries again. A postponed voice tip has its
 * own stored flag beside the running index, which lets the other tips move on.
 */
#include "app/CatTips.h"

#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"

namespace {

const QString nextKey = QStringLiteral("tips.next");
const QString dayKey = QStringLiteral("tips.day");
// The voice tip was passed over while voice could not work.
const QString voiceLaterKey = QStringLiteral("tips.voiceLater");

} // namespace

CatTips::CatTips(Clock& clock, Scheduler& scheduler, Defaults& defaults, HotKeys& hotKeys, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , defaults_(defaults)
    , hotKeys_(hotKeys)
{
}

void CatTips::start()
{
    if (timer_.isActive())
        return;
    timer_ = scheduler_.every(interval, [this] { check(); }, tolerance);
}

QStringList CatTips::lines(const QString& noteKey)
{
    // The stored progress is a position in this list, so its order and length must stay in step
    // with `voiceTip` and `count`.
    return {
        QStringLiteral("меня можно зажать и сказать «сидеть»"),
        QStringLiteral("правый клик по мне — трюки"),
        QStringLiteral("свайпни двумя пальцами вниз по вырезу — откроется полка"),
        QStringLiteral("Ctrl+") + noteKey + QStringLiteral(" — новая заметка из любого места"),
        QStringLiteral("Ctrl+Alt+V — история буфера, выбирай стрелками"),
        QStringLiteral("Ctrl+Alt+C — пипетка, цвет сразу в буфере"),
        QStringLiteral("погладь меня — води курсором туда-сюда"),
        QStringLiteral("потяни меня — полечу"),
        QStringLiteral("кинь файл к вырезу — я подержу его на полке"),
        QStringLiteral("играет музыка? наверху полки — плеер, там и следующий трек"),
        QStringLiteral("во вкладке «Календарь» плюсик — быстрое событие"),
        QStringLiteral("чем больше играем, тем больше трюков я знаю"),
    };
}

qint64 CatTips::next() const
{
    return std::max<qint64>(defaults_.integer(nextKey).value_or(0), 0);
}

void CatTips::check()
{
    if (lines_.isEmpty())
        lines_ = lines(hotKeys_.character(KeyCode::grave).value_or(QStringLiteral("ё")));
    if (!CatSettings::tips() || !CatSettings::onboarded())
        return;
    const bool voice = !voiceWorks || voiceWorks();
    const bool voiceLater = defaults_.boolean(voiceLaterKey).value_or(false);
    qint64 index = next();
    // Without voice at index 0, tip 1 is said, the flag is set and 2 is stored.
    if (index == voiceTip && !voice)
        ++index;
    const bool heldVoice = voiceLater && voice;
    // A held voice tip still gets through once the index has reached 12.
    if (index >= count && !heldVoice)
        return;
    // The clock's own day, never the locale's way of writing it.
    const QString today = clock_.localNow().date().toString(Qt::ISODate);
    if (defaults_.string(dayKey) == today)
        return;
    if (!canSay || !canSay())
        return;
    defaults_.set(dayKey, today);
    QString tip;
    // The held tip goes ahead of the list and leaves the index alone: with 5 stored, tip 0 is said
    // and 5 stays due.
    if (heldVoice) {
        defaults_.remove(voiceLaterKey);
        tip = lines_.at(voiceTip);
    } else {
        // They differ only when the voice tip was just passed over.
        if (index != next())
            defaults_.set(voiceLaterKey, true);
        defaults_.set(nextKey, index + 1);
        tip = lines_.at(index);
    }
    if (say)
        say(tip);
}
