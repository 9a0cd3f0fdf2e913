// The cat window on its wardrobe page over a real coin ledger, for
// test_cat_window.sh, until the status menu opens it in the app. Prints
// "shown", where each coat card's centre lies on the screen, and one line per
// wardrobe callback; "close" on stdin closes the window and "quit" quits.

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/training/Training.h"
#include "games/kinds/GameStats.h"
#include "platform/core/Random.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11InputIdle.h"
#include "platform/x11/X11KeyCounter.h"
#include "settings/coins/Coins.h"
#include "settings/wardrobe/ShopCardGrid.h"
#include "settings/wardrobe/WardrobeTab.h"
#include "settings/window/CatWindowPages.h"
#include "settings/window/SettingsWindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // As in the app: closing the window releases it and the program goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    SystemClock clock;
    QtScheduler scheduler;
    SeededRandom random(7);
    X11KeyCounter keys;
    X11InputIdle idle;
    Defaults& defaults = Defaults::standard();
    Training training(clock, defaults);
    Coins coins({clock, scheduler, random, defaults, training, keys, idle});
    coins.validateSelections();
    coins.start();
    GameStats stats(defaults);
    const std::unique_ptr<CatSpriteSheet> sprites = CatSpriteSheet::load();

    SettingsActions actions;
    const auto say = [](const char* what) {
        return [what] {
            std::printf("%s\n", what);
            std::fflush(stdout);
        };
    };
    actions.skin = say("skin");
    actions.hat = say("hat");
    actions.neck = say("neck");
    actions.bed = say("bed");
    actions.yarn = say("yarn");
    actions.scarf = say("scarf");
    X11HotKeys hotKeys;
    LinuxWorkspace workspace;
    CatWindowPages pages({clock, scheduler, defaults, coins, stats, sprites.get(), hotKeys, workspace});
    SettingsWindow window({clock, scheduler, sprites.get()}, actions,
                          [&pages](CatPage page, const SettingsActions& actions, QWidget* parent) {
                              return pages.make(page, actions, parent);
                          },
                          &CatWindowPages::available);
    window.show(CatPage::wardrobe);

    QTimer::singleShot(500, &app, [&] {
        auto* tab = qobject_cast<WardrobeTab*>(window.view()->detail());
        std::printf("shown %s\n", window.window()->windowTitle().toUtf8().constData());
        if (tab) {
            ShopCardGrid* coats = tab->grid(0);
            for (int i = 0; i < coats->items().size(); ++i) {
                const QPoint at = coats->mapToGlobal(coats->cardRect(i).center().toPoint());
                std::printf("card %s %d %d\n", coats->items()[i].raw.toUtf8().constData(), at.x(), at.y());
            }
        }
        std::fflush(stdout);
    });

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            app.quit();
            return;
        }
        if (line == "close" && window.window())
            window.window()->close();
        std::printf("balance %lld\n", static_cast<long long>(coins.balance()));
        std::fflush(stdout);
    });
    return app.exec();
}
