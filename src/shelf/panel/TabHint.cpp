/*
 * Keeps one flag per page in the user defaults, and `take` gives out the page's tip only while
 * that flag is not true. It sets the flag before returning the text, so asking alone uses the tip
 * up, whether or not the caller then draws it.
 */
#include "shelf/panel/TabHint.h"

#include "platform/storage/Defaults.h"

namespace TabHint {

QString key(ShelfPage page) { return QStringLiteral("hint.") + rawValue(page); }

QString text(ShelfPage page, HotKeys& keys)
{
    switch (page) {
    case ShelfPage::shelf:
        return QStringLiteral("Перетащи файл к вырезу — ляжет сюда. Пробел — просмотр, правый клик — действия");
    case ShelfPage::notes:
        return noteKeyName(keys) +
               QStringLiteral(" из любого места — новая заметка. Enter — готово, Shift+Enter — новая строка");
    case ShelfPage::calendar:
        return QStringLiteral("Плюсик — быстрое событие. Кот предупредит о встрече заранее");
    case ShelfPage::clipboard:
        return QStringLiteral("★ — закрепить навсегда. Ctrl+Alt+V — выбрать с клавиатуры и вставить");
    case ShelfPage::timer:
        return QStringLiteral("Крути барабаны двумя пальцами или тяни мышью. Пробел — выключить звонок");
    case ShelfPage::mac:
        return QStringLiteral("Ctrl+Alt+C — пипетка из любого места, цвет сразу в буфере");
    }
    return {};
}

std::optional<QString> take(ShelfPage page, HotKeys& keys)
{
    Defaults& defaults = Defaults::standard();
    // A flag that was never stored reads as none, which counts as not shown yet.
    if (defaults.boolean(key(page)).value_or(false))
        return std::nullopt;
    defaults.set(key(page), true);
    return text(page, keys);
}

} // namespace TabHint
