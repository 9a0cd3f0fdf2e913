/*
 * Gives each page its texts and keeps the choice of visible tabs in the standard `Defaults`. The
 * texts come from one table indexed by the page's number; the notes summary is put together at the
 * call, because its key name depends on the keyboard layout. Nothing is cached, so each question
 * about visibility reads the stored value.
 */
#include "shelf/panel/ShelfPage.h"

#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"

#include <array>

namespace {

struct PageText {
    const char* title;
    const char* icon;
    const char* about; // the notes page's is made at each call
};

// In the order of the pages.
constexpr std::array<PageText, 6> pageTexts{{
    {"Полка", "tray", "файлы и текст под рукой"},
    {"Заметки", "note.text", nullptr},
    {"Календарь", "calendar", "встречи и напоминания"},
    {"Буфер", "doc.on.clipboard", "история копирования, Ctrl+Alt+V"},
    {"Таймер", "timer", "таймеры с будильником"},
    {"Комп", "cpu", "пипетка Ctrl+Alt+C и графики системы"},
}};

// The enum's number is the row, so a page added or moved in `ShelfPage` needs the same change in
// the table.
const PageText& textOf(ShelfPage page) { return pageTexts[std::size_t(page)]; }

} // namespace

QString title(ShelfPage page) { return QString::fromUtf8(textOf(page).title); }

QString icon(ShelfPage page) { return QString::fromUtf8(textOf(page).icon); }

QString about(ShelfPage page, HotKeys& keys)
{
    // Taken first, since the notes row holds a null summary.
    if (page == ShelfPage::notes)
        return QStringLiteral("заметки, ") + noteKeyName(keys);
    return QString::fromUtf8(textOf(page).about);
}

QString noteKeyName(HotKeys& keys)
{
    return QStringLiteral("Ctrl+") + keys.character(KeyCode::grave).value_or(QStringLiteral("ё"));
}

namespace ShelfPages {

QString visibilityKey(ShelfPage page) { return QStringLiteral("tab.") + rawValue(page); }

bool isVisible(ShelfPage page)
{
    // The shelf answers true before its key is read, so a stored false cannot leave the bar
    // without a tab.
    return page == ShelfPage::shelf || Defaults::standard().boolean(visibilityKey(page)).value_or(true);
}

void setVisible(ShelfPage page, bool on) { Defaults::standard().set(visibilityKey(page), on); }

QList<ShelfPage> visible()
{
    QList<ShelfPage> pages;
    for (const ShelfPage page : allCases<ShelfPage>())
        if (isVisible(page))
            pages.append(page);
    return pages;
}

QList<ShelfPage> optional()
{
    QList<ShelfPage> pages;
    for (const ShelfPage page : allCases<ShelfPage>())
        if (page != ShelfPage::shelf)
            pages.append(page);
    return pages;
}

} // namespace ShelfPages
