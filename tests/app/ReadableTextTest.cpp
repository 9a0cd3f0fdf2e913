// Every page a user can open, at its real size in the light and the dark
// palette and with things on it (coins earned and spent, events, copies,
// a note, a running timer, a finished quest): each text it draws is whole
// (not cut short with "…", not clipped by its widget or the widget's
// parents) and, as drawn, stands out from what is behind it by the WCAG
// contrast ratio for body text, 4.5:1. A page it cannot reach fails.
//
// With READABLE_SHOTS set to a folder, each page's picture is written there.

#include "HubFixture.h"
#include "support/TextProbe.h"

#include "app/StatusItem.h"
#include "cat/brain/Trick.h"
#include "games/overlay/ResultCard.h"
#include "games/overlay/ResultCardView.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/AppPaths.h"
#include "settings/coins/Coins.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/onboarding/OnboardingView.h"
#include "settings/wardrobe/ShopCatalog.h"
#include "settings/window/CatPage.h"
#include "settings/window/CatWindowModel.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/HintCapsule.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPage.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfUI.h"
#include "shell/MenuModel.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "shell/WindowInk.h"
#include "tabs/calendar/views/CalendarLook.h"
#include "tabs/calendar/views/DayButton.h"
#include "tabs/clipboard/ClipboardHistory.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/timers/CatTimer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

constexpr double bodyContrast = 4.5;

// Texts written with an ellipsis of their own: a menu item that opens a
// window, a line that goes on.
const std::set<QString> writtenWithEllipsis{
    QStringLiteral("Настройки…"),
    QStringLiteral("Открыть таймер…"),
    QStringLiteral("Выбрать…"),
    QStringLiteral("+8 … +11"),
    QStringLiteral(" — трюки: сидеть, лежать, дай лапу…"),
    QStringLiteral("костюма своя глава — крыши, метро, порт, огороды, ночной парк…"),
};

// Texts the guard lets pass, each with its reason. Keep it short.
struct Exception {
    QString text;
    const char* reason;
};
const std::vector<Exception> exceptions{};

// What the user wrote or copied, shown on the pages: a preview of it may be
// cut short, as a card or a row holds only so much.
const QStringList userTexts{
    QStringLiteral("Купить корм и наполнитель для лотка"),
    QStringLiteral("Entry five"),
    QStringLiteral("купить корм и наполнитель для лотка, позвонить ветеринару"),
    QStringLiteral("https://example.org/articles/2026/how-to-train-your-cat?from=kestrova"),
    QStringLiteral("Созвон с командой"),
    QStringLiteral("Ветеринар: прививки и осмотр"),
    QStringLiteral("Оплатить интернет"),
};

bool cutShort(const QString& text)
{
    if (!text.contains(u'…') || writtenWithEllipsis.contains(text))
        return false;
    const QString shown = text.section(u'…', 0, 0);
    return !text.endsWith(u'…') || shown.isEmpty()
           || std::none_of(userTexts.begin(), userTexts.end(), [&](const QString& user) { return user.contains(shown); });
}

// A mark of punctuation alone, drawn apart from its words (counting digits
// stand still so): its dot or stroke covers no pixel whole at a body size,
// and it is read with the letters it stands by, which are judged.
bool punctuationAlone(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool excepted(const QString& text)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception& e) { return e.text == text; });
}

// Within a pixel and a half: glyph bounds are measured apart from hinting.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return outer.adjusted(-1.5, -1.5, 1.5, 1.5).contains(inner);
}

// A greyed control, and the words that belong to it, need not stand out,
// as WCAG has it: a control the user cannot use now, or what a greyed row
// holds. A menu's lines are all read (a heading, what runs, a trick not
// learnt yet with the level it needs), greyed or not, and so is any text
// greyed on its own.
bool greyedControl(const QWidget& widget, const QWidget& root)
{
    if (widget.isEnabled() || qobject_cast<const QMenu*>(&root))
        return false;
    const bool control = widget.focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(&widget);
    return control || (widget.parentWidget() && !widget.parentWidget()->isEnabled());
}

// Where a widget's texts may show inside `root`: `fit` is its own rect cut
// by its parents up to a scrolled view (what lies past a scrolled view's edge
// is scrolled to, not lost); `seen` is what is on screen now.
struct Room {
    QRectF fit;
    QRectF seen;
};

Room roomOf(QWidget* widget, QWidget* root)
{
    Room room;
    room.fit = QRectF(QRect(widget->mapTo(root, QPoint()), widget->size()));
    room.seen = room.fit;
    bool scrolled = false;
    for (QWidget* w = widget->parentWidget(); w && w != root->parentWidget(); w = w->parentWidget()) {
        const QRectF rect(QRect(w->mapTo(root, QPoint()), w->size()));
        const auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        scrolled = scrolled || (area && area->viewport() == w);
        if (!scrolled)
            room.fit &= rect;
        room.seen &= rect;
    }
    return room;
}

// One look at `root` as it shows now: each fault once, named by the page.
void lookOver(QWidget& root, const QString& page, std::set<QString>& faults)
{
    QImage shot(root.size(), QImage::Format_RGB32);
    shot.fill(Qt::black); // what a clear window shows without a compositor
    root.render(&shot);
    QList<QWidget*> widgets{&root};
    widgets += root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // A window of its own is looked at on its own.
        if ((widget != &root && !widget->isVisibleTo(&root)) || greyedControl(*widget, root)
            || widget->window() != root.window())
            continue;
        const Room room = roomOf(widget, &root);
        const QPoint corner = widget->mapTo(&root, QPoint());
        const std::vector<DrawnText> texts = drawnTexts(*widget);
        for (const DrawnText& text : texts) {
            if (text.text.trimmed().isEmpty() || excepted(text.text))
                continue;
            const QString where = page + QStringLiteral(" «") + text.text + QStringLiteral("» (")
                                  + QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(")");
            const QRectF ink = text.ink.translated(corner);
            if (cutShort(text.text))
                faults.insert(where + QStringLiteral(": cut short"));
            if (!inside(text.ink, text.room) || !inside(ink, room.fit))
                faults.insert(where + QStringLiteral(": clipped (ink %1,%2 %3×%4 in %5,%6 %7×%8)")
                                          .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                          .arg(room.fit.x()).arg(room.fit.y()).arg(room.fit.width())
                                          .arg(room.fit.height()));
            // Another text over this one (its own shadow, the same words, aside).
            for (const DrawnText& other : texts)
                if (other.text != text.text && !other.text.trimmed().isEmpty()
                    && other.ink.adjusted(1, 1, -1, -1).intersects(text.ink.adjusted(1, 1, -1, -1)))
                    faults.insert(where + QStringLiteral(": overlaps «") + other.text + QStringLiteral("»"));
            if (!inside(ink, room.seen) || text.color.alpha() == 0 || punctuationAlone(text.text))
                continue;
            const ShownInk shown = shownInk(shot, text, corner);
            if (shown.contrast < bodyContrast)
                faults.insert(where + QStringLiteral(": contrast %1:1 (%2 on %3)")
                                          .arg(shown.contrast, 0, 'f', 2)
                                          .arg(shown.ink.name(), shown.background.name()));
        }
    }
    const QString folder = qEnvironmentVariable("READABLE_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        shot.save(folder + QLatin1Char('/') + QString(page).replace(QLatin1Char(' '), QLatin1Char('-')) + ".png");
    }
}

// A page seen at every scroll position of its scrolled views.
void lookThrough(QWidget& root, const QString& page, std::set<QString>& faults)
{
    root.show();
    QApplication::processEvents();
    lookOver(root, page, faults);
    for (QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        if (!area->isVisibleTo(&root) || bar->maximum() <= 0)
            continue;
        for (int value = bar->pageStep(); value < bar->maximum() + bar->pageStep(); value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            lookOver(root, page + QStringLiteral(" scrolled"), faults);
        }
        bar->setValue(0);
    }
}

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x2B, 0x2B, 0x2E), base(0x1E, 0x1E, 0x21), text(0xEE, 0xEE, 0xF0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3E));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x8B, 0xFF));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA6));
    dark.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4E));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1A));
    dark.setColor(QPalette::Shadow, Qt::black);
    // No link colour: a scheme that names none leaves Qt's pure blue.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x84));
    return dark;
}

// The desktop's palette, set before the hub builds anything and put back after.
class DesktopLook {
public:
    explicit DesktopLook(bool dark)
    {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    }
    ~DesktopLook() { QApplication::setPalette(QApplication::style()->standardPalette()); }
};

class ReadableText : public DesktopLook, public AppDelegateTest, public ::testing::WithParamInterface<bool> {
protected:
    ReadableText()
        : DesktopLook(GetParam())
    {
    }

    void SetUp() override
    {
        // Today's quests, the notes and the calendar, read when the hub is
        // made: a hub made after they are set.
        hub.reset();
        QDir(AppPaths::dataFolder()).removeRecursively();
        defaults->set(QStringLiteral("coins.quests"),
                      QByteArray(R"([{"kind":"note","progress":0,"done":false},)"
                                 R"({"kind":"pet3","progress":1,"done":false},)"
                                 R"({"kind":"type2000","progress":700,"done":false}])"));
        calendars.calendarList = {{QStringLiteral("work"), QStringLiteral("Работа"), QColor(0x0A, 0x84, 0xFF), true}};
        calendars.eventList = {event(userTexts[4], -600, 1800), event(userTexts[5], 7200, 3600)};
        // A to-do from yesterday, overdue: its date in red.
        CalendarReminder late;
        late.calendarId = QStringLiteral("work");
        late.uid = late.title = userTexts[6];
        late.dueDay = time.localNow().date().addDays(-1);
        calendars.reminderList = {late};
        hub = std::make_unique<AppDelegate>(servicesAt(time));
        screens.set({external});
        launch();

        // A note, which finishes the note quest and pays for it.
        ShelfController& shelf = *hub->shelf();
        ASSERT_TRUE(hotKeys.press(KeyCode::grave, ControlModifier));
        ASSERT_TRUE(shelf.ui().noteID());
        hub->notes().update(*shelf.ui().noteID(), userTexts[0]);
        shelf.finishNote();
        shelf.close();
        Coins& coins = hub->coins();
        ASSERT_TRUE(coins.quests().front().done);
        // Medal coins, and a hat bought with them.
        const ShopOffer& hat = *std::find_if(ShopCatalog::offers(ShopGrid::hats).begin(),
                                             ShopCatalog::offers(ShopGrid::hats).end(),
                                             [](const ShopOffer& offer) { return offer.price > 0; });
        coins.award(hat.price, QStringLiteral("Змейка: бронза, серебро"));
        ASSERT_TRUE(coins.buy(ShopCatalog::itemKey(ShopGrid::hats, QString::fromLatin1(hat.raw)), hat.price,
                              QString::fromUtf8(hat.title)));
        ASSERT_TRUE(hub->timers().start({QStringLiteral("Чай"), 300, hub->timers().nextColor()}));
        // Copies long enough to wrap on their cards, the newest last.
        for (const QString& text : userTexts.mid(1, 3)) {
            pasteboard.copyElsewhere(PasteboardData::text(text));
            time.advance(ClipboardHistory::lookDelay);
        }
    }

    void TearDown() override
    {
        hub.reset();
        QDir(AppPaths::dataFolder()).removeRecursively();
    }

    // An event of the work calendar, `from` seconds from now, `seconds` long.
    CalendarEvent event(const QString& title, qint64 from, qint64 seconds) const
    {
        CalendarEvent made;
        made.calendarId = QStringLiteral("work");
        made.uid = title;
        made.title = title;
        made.start = time.now().addSecs(from);
        made.end = made.start.addSecs(seconds);
        return made;
    }

    QString look(const QString& page) const
    {
        return (GetParam() ? QStringLiteral("dark ") : QStringLiteral("light ")) + page;
    }

    static QString report(const std::set<QString>& faults)
    {
        QStringList lines(faults.begin(), faults.end());
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_P(ReadableText, EveryCatWindowPage)
{
    std::set<QString> faults;
    for (CatPage page : allCases<CatPage>()) {
        hub->showCat(page);
        SettingsWindow* window = hub->settingsWindow();
        ASSERT_NE(window, nullptr);
        if (window->model().page() != page) {
            faults.insert(look(QStringLiteral("cat ") + rawValue(page)) + QStringLiteral(": not shown"));
            continue;
        }
        lookThrough(*window->window(), look(QStringLiteral("cat ") + rawValue(page)), faults);
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, EveryShelfPanelTab)
{
    std::set<QString> faults;
    ShelfController& shelf = *hub->shelf();
    // The clipboard key's picker: numbered cards.
    ASSERT_TRUE(hotKeys.press(KeyCode::v, ControlModifier | OptionModifier));
    ASSERT_EQ(shelf.mode(), ShelfMode::picker);
    lookThrough(shelf.panel(), look(QStringLiteral("shelf picker")), faults);
    shelf.close();
    for (ShelfPage page : allCases<ShelfPage>()) {
        shelf.showPage(page);
        if (shelf.ui().tab() != page || !shelf.panel().isVisible()) {
            faults.insert(look(QStringLiteral("shelf ") + rawValue(page)) + QStringLiteral(": not shown"));
            continue;
        }
        // The calendar's to-dos, which the store hands over late.
        while (!calendars.fetches.isEmpty())
            calendars.answerFetch();
        // The page's one-time hint, faded in.
        time.advance(HintCapsule::fadeSeconds);
        lookThrough(shelf.panel(), look(QStringLiteral("shelf ") + rawValue(page)), faults);
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, EveryIntroductionPage)
{
    std::set<QString> faults;
    Onboarding& onboarding = hub->onboarding();
    onboarding.show();
    ASSERT_NE(onboarding.window(), nullptr);
    for (int page = 0; page < OnboardingView::pages; ++page) {
        ASSERT_EQ(onboarding.view()->page(), page);
        lookThrough(*onboarding.window(), look(QStringLiteral("intro %1").arg(page)), faults);
        if (page + 1 < OnboardingView::pages)
            onboarding.view()->next();
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, TheStatusMenuAndItsSubmenus)
{
    std::set<QString> faults;
    QMenu& menu = hub->statusItem()->menu();
    Q_EMIT menu.aboutToShow();
    menu.popup(QPoint(1500, 30));
    lookThrough(menu, look(QStringLiteral("status menu")), faults);
    QStringList submenus{QStringLiteral("Таймер"), QStringLiteral("Трюки"), QStringLiteral("Мини-игры")};
    for (QAction* action : menu.actions())
        if (QMenu* sub = action->menu()) {
            submenus.removeOne(action->text());
            Q_EMIT sub->aboutToShow();
            sub->popup(QPoint(1300, 60));
            lookThrough(*sub, look(QStringLiteral("status menu ") + action->text()), faults);
            sub->hide();
        }
    menu.hide();
    for (const QString& missing : submenus)
        faults.insert(look(QStringLiteral("status menu ") + missing) + QStringLiteral(": not shown"));
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, TheResultCard)
{
    std::set<QString> faults;
    ResultCard card;
    card.cup = 3;
    card.cupName = QStringLiteral("Золотой кубок");
    card.cupColor = QColor(0xFA, 0xC8, 0x32);
    card.title = QStringLiteral("Игра окончена");
    card.summary = {QStringLiteral("Огурцов: 4")};
    card.score = QStringLiteral("1 584 очка");
    card.recordLine = QStringLiteral("Новый рекорд!");
    card.newRecord = true;
    card.medals = {{2, QStringLiteral("Золото: 60"), QStringLiteral("+15 монет")}};
    card.buttons = {{QStringLiteral("Ещё раз  ⎵"), 110, ResultCard::Action::again, true},
                    {QStringLiteral("Выйти  esc"), 90, ResultCard::Action::exit, false}};
    ResultCardView view({});
    view.setCard(card);
    view.resize(view.sizeHint().expandedTo(QSize(420, 420)));
    lookThrough(view, look(QStringLiteral("result card")), faults);
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableText, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Dark") : std::string("Light");
                         });

// The guard itself, on texts drawn as the faults it is there for were drawn.

// A text on a plain ground, in a pen at an opacity.
class Lettering final : public QWidget {
public:
    struct Look {
        QColor ground;
        QColor pen;
        double opacity = 1;
        QFont font;
        QString text;
    };

    explicit Lettering(Look look)
        : look_(std::move(look))
    {
        resize(120, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), look_.ground);
        painter.setOpacity(look_.opacity);
        painter.setPen(look_.pen);
        painter.setFont(look_.font);
        painter.drawText(rect(), Qt::AlignCenter, look_.text);
    }

private:
    Look look_;
};

std::set<QString> faultsOf(QWidget& root)
{
    std::set<QString> faults;
    if (auto* menu = qobject_cast<QMenu*>(&root))
        menu->popup(QPoint(100, 100));
    lookThrough(root, QStringLiteral("guard"), faults);
    root.hide();
    return faults;
}

TEST(ReadableTextGuard, JudgesATextByThePixelsItIsDrawnIn)
{
    const QColor plate(0xE3, 0xE3, 0xE3); // the light window's sections
    const QColor panel(0x0D, 0x0D, 0x0D); // a row on the shelf panel
    const QPalette light = QApplication::style()->standardPalette();
    // The small face as the weekdays were drawn: regular, hinted only upright.
    QFont thin = UiFont::system(9);
    thin.setHintingPreference(QFont::PreferDefaultHinting);
    struct Case {
        const char* what;
        Lettering::Look look;
        bool fault;
    };
    const Case cases[]{
        {"a credit in the panels' green on the light plate, as the coins page drew it",
         {plate, SystemColors::green, 1, UiFont::system(12, QFont::DemiBold), QStringLiteral("+3")}, true},
        {"a purchase in the panels' red there",
         {plate, SystemColors::red, 1, UiFont::system(12, QFont::DemiBold), QStringLiteral("-60")}, true},
        {"the green as the page draws it now",
         {plate, WindowInk::signal(SystemColors::green, light), 1, UiFont::system(12, QFont::DemiBold),
          QStringLiteral("+3")}, false},
        {"the red as the page draws it now",
         {plate, WindowInk::signal(SystemColors::red, light), 1, UiFont::system(12, QFont::DemiBold),
          QStringLiteral("-60")}, false},
        // 4.6:1 as a pen; its 9-pixel strokes never reach it.
        {"a weekday in white at 45 % on a panel's row",
         {panel, Qt::white, 0.45, thin, QStringLiteral("вт")}, true},
        // 6.6:1 as a pen; in the thin face, as the strip drew it, 3.6:1 where
        // its box put its strokes between pixels (here they lie on them).
        {"a weekday in the strip's grey in the thin face",
         {panel, CalendarLook::dim(), 1, thin, QStringLiteral("чт")}, true},
        {"a weekday as the strip draws it now",
         {panel, CalendarLook::dim(), 1, DayButton::nameFont(), QStringLiteral("чт")}, false},
        {"the weekday with the roundest letters as the strip draws it now",
         {panel, CalendarLook::dim(), 1, DayButton::nameFont(), QStringLiteral("сб")}, false},
        {"black on white", {Qt::white, Qt::black, 1, UiFont::system(12), QStringLiteral("Монеты")}, false},
    };
    for (const Case& c : cases) {
        Lettering lettering(c.look);
        EXPECT_EQ(faultsOf(lettering).empty(), !c.fault) << c.what;
    }
}

TEST(ReadableTextGuard, LetsOnlyGreyedControlsAndChoicesPass)
{
    const QString locked = QStringLiteral("%1 — с %2 уровня")
                               .arg(title(allCases<Trick>().back()))
                               .arg(unlockLevel(allCases<Trick>().back()));
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> make;
        bool fault;
    };
    const auto menu = [](const std::function<void(QMenu&)>& add) {
        return [add] {
            auto made = std::make_unique<QMenu>();
            made->addAction(QStringLiteral("Полка"));
            add(*made);
            return std::unique_ptr<QWidget>(std::move(made));
        };
    };
    const auto greyed = [](const QString& text) {
        return [text](QMenu& into) { into.addAction(text)->setEnabled(false); };
    };
    const auto page = [](QWidget* greyedChild) {
        return [greyedChild] {
            auto made = std::make_unique<QWidget>();
            made->resize(240, 60);
            auto* column = new QVBoxLayout(made.get());
            greyedChild->setParent(made.get());
            greyedChild->setEnabled(false);
            column->addWidget(greyedChild);
            return made;
        };
    };
    const Case cases[]{
        {"a menu's heading greyed, as the status menu drew it", menu(greyed(QStringLiteral("Шторка"))), true},
        {"a greyed line of a menu that says what runs", menu(greyed(QStringLiteral("Чай — идёт"))), true},
        {"a menu's heading as it is drawn now",
         menu([](QMenu& into) { MenuModel::addCaption(into, QStringLiteral("Шторка"), MenuCaption::Look::heading); }), false},
        {"a trick not learnt yet, greyed, as the trick menu drew it", menu(greyed(locked)), true},
        {"a trick not learnt yet as it is drawn now",
         menu([locked](QMenu& into) { MenuModel::fill(into, {MenuEntry::disabledItem(locked)}); }), false},
        {"a greyed check box", page(new QCheckBox(QStringLiteral("Вибрация тачпада"))), false},
        {"a text greyed on its own", page(new QLabel(QStringLiteral("Пока пусто"))), true},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> root = c.make();
        EXPECT_EQ(faultsOf(*root).empty(), !c.fault) << c.what;
    }
}

} // namespace
