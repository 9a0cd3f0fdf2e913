#pragma once

#include <QString>

#include <functional>
#include <optional>

class CatSpriteSheet;
class HotKeys;
class Permissions;
class QWidget;

// The introduction's pages, each built anew when it shows: what they say
// and the controls they hold. The bar under them is the view's.
namespace OnboardingPages {

struct Context {
    CatSpriteSheet* sprites;
    HotKeys& hotKeys;
    // The desktop's permissions, as last read; null while their page is not shown.
    Permissions* permissions;
    // The weather row's button.
    std::function<void()> chooseWeather;
};

// The page's content for `page` 0 to 6.
QWidget* make(int page, const Context& context, QWidget* parent);

// The permission page's four rows on their plate, as `context` reads them:
// the weather scarf, the calendar and reminders, the microphone, pushing
// windows. Made anew each time the states are read again.
QWidget* permissionRows(const Context& context, QWidget* parent);

// The voice row's text with the name as stored ("Кот" when empty).
QString voiceText(const QString& name);
// The hot keys row's title: "Ctrl+ё · Ctrl+Alt+V · Ctrl+Alt+C".
QString keysTitle(const std::optional<QString>& noteKey);
// A row: the symbol in orange, then the bold title, " — " and the text.
QWidget* row(const QString& symbol, const QString& title, const QString& text, QWidget* parent);

} // namespace OnboardingPages
