/*
 * Lays out the shelf's settings as form sections, filled mostly with BoundRow controls that are
 * each given the store, a label, a key and a default. Rows whose feature must react at once also
 * get an onChange handler, which receives the new value as a variant and calls an action or goes
 * straight to the clipboard, calendar or music object. The page itself keeps just the tab
 * switches; other rows are found again by key through row. The handlers hold plain pointers to
 * those objects, so they must outlive the page.
 */
#include "settings/notch/NotchPage.h"

#include "settings/notch/ShelfPageToggles.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicWatcher.h"
#include "tabs/calendar/CatCalendar.h"
#include "tabs/clipboard/ClipboardHistory.h"

namespace {

using Option = BoundRow::Option;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Used by both the shelf and the clipboard picker, so the two offer the same ages. The first
// string of a pair is the value stored, the second its label.
QList<Option> cleanupAges()
{
    return {{text("never"), text("Никогда")},
            {text("hour"), text("Через час")},
            {text("day"), text("Через день")},
            {text("week"), text("Через неделю")}};
}

// A value of another type counts as off. The type is asked first because std::get throws on the
// wrong alternative.
bool isOn(const Defaults::Value& value) { return std::holds_alternative<bool>(value) && std::get<bool>(value); }

} // namespace

// The parameters sources and actions are gone once the constructor returns, so the handlers below
// copy the single action or pointer they need and never capture those two.
NotchPage::NotchPage(Sources sources, SettingsActions actions, QWidget* parent)
    : FormPage(parent)
{
    Defaults& defaults = sources.defaults;
    const QString host = Lyrics::serviceHost();

    FormSection* tabs = addSection(
        text("Вкладки"), text("Полка есть всегда. Спрятанные вкладки не тратят ничего — они просто не работают."));
    tabs_ = new ShelfPageToggles(sources.hotKeys, tabs);
    tabs->addRow(tabs_);

    FormSection* tongue = addSection(text("Язычок под вырезом"));
    tongue->addRow(BoundRow::picker(defaults, text("Когда виден"), text("tongueMode"),
                                    {{text("always"), text("Всегда виден")},
                                     {text("whenAsleep"), text("Прятать, когда кот спит")},
                                     {text("auto"), text("Прятать, пока не нужен")}},
                                    text("auto"), tongue)
                       ->onChange([tongueMode = actions.tongueMode](const Defaults::Value& now) {
                           // A choice such as "whenAsleep" is stored as text and handed on as a
                           // TongueMode; a value that is no string, or that fromRawValue can't
                           // turn into a mode, calls nothing.
                           if (!std::holds_alternative<QString>(now))
                               return;
                           if (const auto mode = fromRawValue<TongueMode>(std::get<QString>(now)))
                               SettingsActions::call(tongueMode, *mode);
                       }));

    FormSection* shelf = addSection(text("Полка"));
    shelf->addRow(BoundRow::toggle(defaults, text("Скриншоты сами на полку"), text("setting.shelfScreenshots"),
                                   true, shelf));
    shelf->addRow(BoundRow::toggle(defaults, text("Скачанное — на полку (кот скажет, что скачалось)"),
                                   text("setting.downloads"), true, shelf));
    shelf->addRow(BoundRow::picker(defaults, text("Убирать с полки"), text("setting.cleanup"), cleanupAges(),
                                   text("day"), shelf)
                      ->onChange([cleanup = actions.cleanup](const Defaults::Value&) {
                          SettingsActions::call(cleanup);
                      }));

    ClipboardHistory* clipboard = &sources.clipboard;
    // One key joins the section: the first switch writes it, and the three rows after it are
    // enabled by it.
    const QString clipKey = text("setting.clipboard");
    FormSection* clips = addSection(text("Буфер обмена"),
                                    text("Закреплённое (★) хранится всегда. Картинок — не больше 3. Пароли из "
                                         "менеджеров паролей не запоминаются."));
    clips->addRow(BoundRow::toggle(defaults, text("Помнить, что копировал"), clipKey, true, clips)
                      ->onChange([clipboard](const Defaults::Value& now) { clipboard->setEnabled(isOn(now)); }));
    // No number is passed on: going from 30 to 10 just calls cleanOld, the same call the age
    // picker makes.
    clips->addRow(BoundRow::picker(defaults, text("Сколько записей"), text("setting.clipLimit"),
                                   {{qint64(10), text("10")}, {qint64(20), text("20")}, {qint64(30), text("30")}},
                                   qint64(10), clips)
                      ->enabledWhen(clipKey)
                      ->onChange([clipboard](const Defaults::Value&) { clipboard->cleanOld(); }));
    clips->addRow(BoundRow::picker(defaults, text("Удалять старые"), text("setting.clipCleanup"), cleanupAges(),
                                   text("hour"), clips)
                      ->enabledWhen(clipKey)
                      ->onChange([clipboard](const Defaults::Value&) { clipboard->cleanOld(); }));
    clips->addRow(BoundRow::toggle(defaults, text("Хранить между перезапусками"), text("setting.clipboardPersist"),
                                   false, clips)
                      ->enabledWhen(clipKey)
                      ->onChange([clipboard](const Defaults::Value&) { clipboard->saveNow(); }));

    CatCalendar* calendar = &sources.calendar;
    FormSection* meetings = addSection(text("Календарь"));
    meetings->addRow(BoundRow::picker(defaults, text("Предупреждать о встрече"), text("calendar.lead"),
                                      {{qint64(0), text("Не предупреждать")},
                                       {qint64(5), text("За 5 мин")},
                                       {qint64(10), text("За 10 мин")},
                                       {qint64(15), text("За 15 мин")}},
                                      qint64(10), meetings)
                         ->onChange([calendar](const Defaults::Value& now) {
                             // The options are written as qint64, and this check relies on it; a
                             // value of another type is dropped. 0 is handed to setLead like the
                             // other choices.
                             if (std::holds_alternative<qint64>(now))
                                 calendar->setLead(std::get<qint64>(now));
                         }));

    Lyrics* lyrics = &sources.lyrics;
    MusicWatcher* music = &sources.music;
    FormSection* player = addSection(
        text("Музыка"), text("Видит то, что плееры сообщают рабочему столу (MPRIS): Rhythmbox, Spotify, браузер. "
                             "Для текста песни название и исполнитель уходят на ") +
                            host + text("."));
    // X11 reports no touchpad gestures, so the sideways swipe never comes:
    // the choice is kept, greyed, with the reason under it.
    FormSection* swipe =
        addSection({}, text("Свайпа вбок на этом рабочем столе нет — трек переключают кнопки плеера."));
    swipe->addRow(BoundRow::picker(defaults, text("Свайп влево/вправо по вырезу"), text("setting.musicSwipe"),
                                   {{text("track"), text("следующий / предыдущий трек")},
                                    {text("seek"), text("перемотка ±10 с")},
                                    {text("off"), text("ничего")}},
                                   text("track"), swipe)
                      ->enabledWhen([] { return false; }));
    // Through the player's own switch, which also drops the old track's
    // lines, asks for the current track's and resizes the row.
    player->addRow(BoundRow::toggle(defaults, text("Текст песни на плеере (") + host + text(")"),
                                    text("music.lyrics"), false, player)
                       ->onChange([lyrics, music](const Defaults::Value& now) {
                           // toggleLyrics flips the state rather than setting it, so it is called
                           // only when the two differ. If lyrics are on already and the new value
                           // is true, a flip would turn them off.
                           if (lyrics->enabled() != isOn(now))
                               music->toggleLyrics();
                       }));
}

// Searches the page's descendants, so a row is found in whichever section it sits, and the first
// match wins. The tab switches aren't BoundRows and are reached through tabs instead.
BoundRow* NotchPage::row(const QString& key) const
{
    for (BoundRow* row : findChildren<BoundRow*>())
        if (row->key() == key)
            return row;
    return nullptr;
}
