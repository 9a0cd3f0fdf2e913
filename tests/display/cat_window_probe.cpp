// The cat window on its wardrobe page over a real coin ledger, training and
// timer engine, for test_cat_window.sh. Prints "shown", where each coat card's
// centre lies on the screen, and one line per wardrobe callback. On stdin:
// "close" closes the window, "page <name>" shows a page ("page <name>" once
// drawn), "bottom" scrolls it to its end, "where <key>" prints the screen
// centre of the control bound to the key ("at <key> x y"), "state <key>" its
// state ("state <key> on|off|<label>|none enabled|greyed"), "get <key>" the
// stored value ("value <key> <text>|absent"), "quit" quits; anything else
// prints the balance.

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/training/Training.h"
#include "platform/core/Random.h"
#include "platform/linux/QtScreens.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/x11/X11InputIdle.h"
#include "platform/x11/X11KeyCounter.h"
#include "settings/coins/Coins.h"
#include "settings/pages/BoundRow.h"
#include "settings/pages/CharacterPage.h"
#include "settings/pages/CoinsPage.h"
#include "settings/pages/FormPage.h"
#include "settings/pages/ReactionsPage.h"
#include "settings/pages/SoundPage.h"
#include "settings/pages/TricksPage.h"
#include "settings/wardrobe/ShopCardGrid.h"
#include "settings/wardrobe/WardrobeTab.h"
#include "settings/window/CatWindowPages.h"
#include "settings/window/SettingsWindow.h"
#include "tabs/timers/CatTimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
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
    CatTimer timers(clock, scheduler, defaults);
    // The wardrobe and the pages over the ledger, the training and the
    // settings alone; the app's own window shows the others.
    QtScreens screens;
    SettingsWindow window(
        {clock, scheduler, sprites.get(), screens}, actions,
        [&](CatPage page, const SettingsActions& actions, const SettingsWindow::PageSwitch&, QWidget* parent) -> QWidget* {
            switch (page) {
            case CatPage::wardrobe:
                return new WardrobeTab(coins, defaults, clock, sprites.get(), actions, parent);
            case CatPage::tricks:
                return new TricksPage(training, actions, parent);
            case CatPage::coins:
                return new CoinsPage(coins, clock, parent);
            case CatPage::character:
                return new CharacterPage(defaults, {}, parent);
            case CatPage::reactions:
                return new ReactionsPage(defaults, parent);
            case CatPage::sound:
                return new SoundPage({defaults, nullptr, &timers, nullptr}, parent);
            default:
                return new QWidget(parent);
            }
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
        const QStringList words = QString::fromStdString(line).split(u' ');
        const QString word = words.value(1);
        const auto row = [&]() -> BoundRow* {
            QWidget* page = window.view() ? window.view()->detail() : nullptr;
            for (BoundRow* r : page ? page->findChildren<BoundRow*>() : QList<BoundRow*>())
                if (r->key() == word)
                    return r;
            return nullptr;
        };
        if (line == "close" && window.window()) {
            window.window()->close();
        } else if (words.first() == QLatin1String("page")) {
            if (const std::optional<CatPage> page = fromRawValue<CatPage>(word))
                window.show(*page);
            // Printed once the page has been laid out and drawn.
            QTimer::singleShot(300, &app, [word] {
                std::printf("page %s\n", word.toUtf8().constData());
                std::fflush(stdout);
            });
            return;
        } else if (line == "bottom") {
            if (auto* form = qobject_cast<FormPage*>(window.view()->detail()))
                form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
            QTimer::singleShot(300, &app, [] {
                std::printf("bottom\n");
                std::fflush(stdout);
            });
            return;
        } else if (words.first() == QLatin1String("where") && row()) {
            QWidget* control = row()->isToggle() ? static_cast<QWidget*>(row()->toggleControl())
                                                 : static_cast<QWidget*>(row()->pickerControl());
            // A toggle's box sits at its left end.
            const QPoint spot = row()->isToggle() ? QPoint(8, control->height() / 2) : control->rect().center();
            const QPoint at = control->mapToGlobal(spot);
            std::printf("at %s %d %d\n", word.toUtf8().constData(), at.x(), at.y());
        } else if (words.first() == QLatin1String("state") && row()) {
            BoundRow* r = row();
            const QString shown = r->isToggle() ? (r->isOn() ? QStringLiteral("on") : QStringLiteral("off"))
                                  : r->selectedIndex() < 0 ? QStringLiteral("none")
                                                           : r->selectedLabel();
            std::printf("state %s %s %s\n", word.toUtf8().constData(), shown.toUtf8().constData(),
                        r->isEnabled() ? "enabled" : "greyed");
        } else if (words.first() == QLatin1String("get")) {
            const std::optional<Defaults::Value> value = defaults.value(word);
            QString text = QStringLiteral("absent");
            if (value && std::holds_alternative<bool>(*value))
                text = std::get<bool>(*value) ? QStringLiteral("true") : QStringLiteral("false");
            else if (value && std::holds_alternative<QString>(*value))
                text = std::get<QString>(*value);
            else if (value)
                text = QStringLiteral("other");
            std::printf("value %s %s\n", word.toUtf8().constData(), text.toUtf8().constData());
        } else {
            std::printf("balance %lld\n", static_cast<long long>(coins.balance()));
        }
        std::fflush(stdout);
    });
    return app.exec();
}
