/*
 * Walks through the introduction as a user would, by clicks, key presses and virtual time, and
 * checks its window, its pages, what it stores and what it reports. A test calls show(), moves
 * with forward(), leading() or toPage(), and ends by pressing forward on the last page or skipping
 * on the first; only between show() and that end is there a view to work with. The fixture's
 * location, checks and defaults feed both the introduction and the permission rows, and a test
 * changes them to stand for events outside. Loops over cases finish the introduction each time, so
 * that the next show() starts again at page 0.
 */
#include "settings/onboarding/Onboarding.h"

#include "settings/onboarding/OnboardingPages.h"
#include "settings/onboarding/OnboardingView.h"
#include "settings/permissions/PermissionRow.h"
#include "settings/permissions/PermissionsPage.h"
#include "settings/permissions/PermissionsFixture.h"
#include "support/FakeHotKeys.h"
#include "support/FakeScreens.h"
#include "support/QtPrint.h"
#include "support/TextProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Status = LocationSource::Status;

// Types `text` into the field as key presses (QTest's only know ASCII).
void type(QWidget* field, const QString& text)
{
    // One press per UTF-16 unit, each carrying its character as the event's text with key code 0,
    // since a line edit inserts the text and not the key. Every unit is therefore a separate edit
    // of the field.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
}

// The introduction over fake callbacks that count their calls, the
// permissions over fakes (the place not yet asked for) and virtual time.
class OnboardingTest : public PermissionsFixture {
protected:
    FakeHotKeys hotKeys;
    FakeScreens screens;
    Onboarding onboarding{{time, location, hotKeys, [] { return nullptr; },
                           [this] {
                               // Each call makes a new calendar and keeps it in the fixture,
                               // because Permissions works on the object behind *calendar and does
                               // not own it. Tests that use *calendar themselves do so after
                               // show().
                               calendar = std::make_unique<CatCalendar>(time, time, defaults.store(), store, session);
                               return std::make_unique<Permissions>(
                                   time, Permissions::Sources{checks, location, *calendar, recognizer, defaults.store()});
                           },
                           screens}};
    int weather = 0;
    int named = 0;
    int finished = 0;

    void SetUp() override
    {
        // The starting point for all tests: the place has not been asked for, so a weather scarf
        // cannot work until a test changes this status.
        location.preset(Status::notDetermined);
        onboarding.onWeather = [this] { ++weather; };
        onboarding.onName = [this] { ++named; };
        onboarding.onFinish = [this] { ++finished; };
    }

    // Dereferences without a check, so call it, and the helpers built on it, only while the
    // introduction is open.
    OnboardingView& view() { return *onboarding.view(); }
    void forward() { QTest::mouseClick(view().forwardButton(), Qt::LeftButton); }
    void leading() { QTest::mouseClick(view().leadingButton(), Qt::LeftButton); }
    // Only goes forward: a page already reached or passed leaves the view where it is. The target
    // must be below OnboardingView::pages, because a press on the last page ends the introduction
    // and leaves no view for the next turn of the loop. Starting from page 0 it also stores the
    // name on the way.
    void toPage(int page)
    {
        while (view().page() < page)
            forward();
    }
    // Empty when the key is absent, which lets a test tell an untouched key from one that was
    // written.
    std::optional<QString> stored(const char* key) { return defaults.store().string(QString::fromLatin1(key)); }
    // Searches the current page on every call, so a test does not hold on to rows across a change
    // of page.
    QList<PermissionRow*> permissionRows() const
    {
        return onboarding.view()->pageView()->findChildren<PermissionRow*>();
    }
    // Gives the labels' source text, with its tags and escaped characters as they stand, not the
    // text as drawn.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const QLabel* label : onboarding.view()->pageView()->findChildren<QLabel*>(QStringLiteral("rowText")))
            texts.append(label->text());
        return texts;
    }
};

TEST_F(OnboardingTest, TheWindowHasATitleBarButNoCloseButtonAndRefusesToClose)
{
    EXPECT_EQ(onboarding.window(), nullptr);
    onboarding.show();
    QWidget* window = onboarding.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(580, 540));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowTitleHint));
    // Qt picks its usual title bar buttons by itself unless this flag is set; with it, leaving out
    // the close hint really takes the button away.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A new event starts out accepted, so finding it not accepted afterwards means that the window
    // refused it.
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request); // as the window manager's request arrives
    // Delivered as the platform delivers it: sendEvent would drop the flag.
    static_cast<QObject*>(window)->event(&request);
    EXPECT_FALSE(request.isAccepted()) << "the window manager's close request is refused";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view().page(), 0);
    EXPECT_EQ(view().leadingButton()->text(), QStringLiteral("Пропустить знакомство"));
    EXPECT_EQ(view().forwardButton()->text(), QStringLiteral("Дальше"));
}

TEST_F(OnboardingTest, QuittingTheAppClosesTheIntroduction)
{
    onboarding.show();
    // What QCoreApplication::quit asks of every window: a refusal would keep
    // the app from quitting from its menu or on a signal.
    EXPECT_TRUE(onboarding.window()->close());
}

TEST_F(OnboardingTest, SkippingOnTheFirstPageStoresTheTrimmedNameAndEndsTheIntroduction)
{
    onboarding.show();
    type(view().nameField(), QStringLiteral("  Мурка "));
    EXPECT_EQ(stored("setting.catName"), QStringLiteral("  Мурка ")) << "every keystroke is stored";
    leading();
    EXPECT_EQ(stored("setting.catName"), QStringLiteral("Мурка"));
    // Counts the leaving of the page, not the keystrokes: eight characters were typed, and the app
    // is told once.
    EXPECT_EQ(named, 1);
    // The scarf key was absent and the place not determined, so the end writes never and asks for
    // the weather once.
    EXPECT_EQ(stored("setting.scarf"), QStringLiteral("never")) << "no place for the weather";
    EXPECT_EQ(weather, 1);
    EXPECT_EQ(defaults->boolean(QStringLiteral("onboarded")), true);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(onboarding.window(), nullptr);
}

TEST_F(OnboardingTest, ReturnInTheNameFieldGoesOnAndEachLeavingOfTheFirstPageStoresTheName)
{
    onboarding.show();
    type(view().nameField(), QStringLiteral("Бублик"));
    QTest::keyClick(view().nameField(), Qt::Key_Return);
    EXPECT_EQ(view().page(), 1);
    EXPECT_EQ(named, 1);
    leading();
    EXPECT_EQ(view().page(), 0);
    EXPECT_EQ(view().nameField()->text(), QStringLiteral("Бублик"));
    // The space makes the field «Бублик » and leaving trims it again, so the stored name ends up
    // as before; the callback still runs, since it follows the leaving and not a change.
    type(view().nameField(), QStringLiteral(" "));
    forward();
    EXPECT_EQ(view().page(), 1);
    EXPECT_EQ(named, 2);
    EXPECT_EQ(stored("setting.catName"), QStringLiteral("Бублик"));
    forward();
    EXPECT_EQ(named, 2) << "only leaving the first page stores the name";
}

TEST_F(OnboardingTest, TheFocusedCentredNameFieldShowsItsPlaceholderUntilSomethingIsTyped)
{
    // Qt hides a centred field's placeholder while it has the keyboard.
    onboarding.show();
    QLineEdit* field = view().nameField();
    // A widget has the keyboard focus only inside the active window, so without this line the
    // field would not be in the state under test.
    QApplication::setActiveWindow(field->window());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // Collects what the field really paints, because placeholderText() would be the same whether
    // or not the placeholder is visible.
    const auto drawn = [field] {
        QStringList texts;
        for (const DrawnText& text : drawnTexts(*field))
            texts << text.text;
        return texts;
    };
    // Comparing the whole list also rules out a placeholder painted twice or one left standing
    // beside the typed letter.
    EXPECT_EQ(drawn(), QStringList{QStringLiteral("Как меня зовут?")});
    type(field, QStringLiteral("Б"));
    EXPECT_EQ(drawn(), QStringList{QStringLiteral("Б")});
}

TEST_F(OnboardingTest, EveryPagesTitleSitsInTheMiddle)
{
    onboarding.show();
    for (int page = 0; page < OnboardingView::pages; ++page) {
        SCOPED_TRACE(page);
        QWidget* shown = view().pageView();
        // Lets pending layout work finish, so that the positions measured below are final.
        QCoreApplication::processEvents();
        // The title: the one label in the heaviest weight.
        QLabel* title = nullptr;
        for (QLabel* label : shown->findChildren<QLabel*>())
            if (!title && label->font().weight() >= QFont::Black)
                title = label;
        ASSERT_NE(title, nullptr);
        // Joins the rectangles of all the pieces drawn, so a title that wraps is measured as one
        // block. The ink is measured and not the label, which can be centred while its text is
        // not.
        QRect ink;
        for (const DrawnText& text : drawnTexts(*title))
            ink |= text.ink.toAlignedRect();
        const int middle = title->mapTo(shown, ink.center()).x();
        // Two pixels of slack absorb the rounding to whole pixels: on a page 580 wide the middle
        // may lie from 288 to 292.
        EXPECT_NEAR(middle, shown->width() / 2, 2) << title->text().toStdString();
        if (page + 1 < OnboardingView::pages)
            view().next();
    }
}

// Ending on the last page without the weather row's button: a scarf that
// follows the weather needs the place, so without it the scarf goes off and
// the weather is asked once; a rule the user set stays.
TEST_F(OnboardingTest, FinishingWithoutTheWeatherButtonTurnsOnlyAWeatherScarfOffAndOnlyWithoutThePlace)
{
    struct Case {
        const char* name;
        Status status;
        // A Defaults::Value and not a string, so that a case can store a number; nullopt means
        // that the key is absent.
        std::optional<Defaults::Value> scarf;
        std::optional<QString> after;
        int weatherCalls;
    };
    const Case cases[]{
        {"absent, not asked", Status::notDetermined, std::nullopt, QStringLiteral("never"), 1},
        {"weather, denied", Status::denied, QStringLiteral("weather"), QStringLiteral("never"), 1},
        {"absent, granted", Status::authorized, std::nullopt, std::nullopt, 0},
        {"weather, granted", Status::authorized, QStringLiteral("weather"), QStringLiteral("weather"), 0},
        {"always kept on a replay", Status::notDetermined, QStringLiteral("always"), QStringLiteral("always"), 0},
        {"never kept", Status::denied, QStringLiteral("never"), QStringLiteral("never"), 0},
        {"a number reads as absent", Status::notDetermined, qint64(2), QStringLiteral("never"), 1},
        {"an unknown rule reads as absent", Status::restricted, QStringLiteral("rain"), QStringLiteral("never"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store and the counters live on through the loop, so each case first clears what the
        // one before it left; otherwise a never written earlier would pass for the user's own
        // rule.
        defaults->remove(QStringLiteral("setting.scarf"));
        if (c.scarf)
            defaults->set(QStringLiteral("setting.scarf"), *c.scarf);
        location.preset(c.status);
        weather = finished = 0;
        onboarding.show();
        toPage(OnboardingView::pages - 1);
        EXPECT_EQ(view().forwardButton()->text(), QStringLiteral("Готово"));
        forward();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(weather, c.weatherCalls);
        EXPECT_EQ(stored("setting.scarf"), c.after);
    }
}

TEST_F(OnboardingTest, TheWeatherButtonAsksOnceAndTheEndLeavesTheWeatherScarf)
{
    // Starts from never, so the weather found after the press can only come from the button.
    defaults->set(QStringLiteral("setting.scarf"), QStringLiteral("never"));
    onboarding.show();
    toPage(5);
    ASSERT_EQ(permissionRows().size(), 4);
    ASSERT_NE(permissionRows()[0]->button(), nullptr) << "the weather row asks";
    QTest::mouseClick(permissionRows()[0]->button(), Qt::LeftButton);
    EXPECT_TRUE(view().weatherChosen());
    EXPECT_EQ(weather, 1);
    EXPECT_EQ(stored("setting.scarf"), QStringLiteral("weather"));
    // The press stored the scarf but gave no place, so even after a refresh the row must still
    // offer to ask.
    time.advance(OnboardingView::refreshInterval);
    EXPECT_EQ(permissionRows()[0]->shownState(), QStringLiteral("Разрешить")) << "no place given yet";
    location.fix(55.75, 37.62);
    time.advance(OnboardingView::refreshInterval);
    EXPECT_EQ(permissionRows()[0]->shownState(), QStringLiteral("Разрешено"));
    // From page 5 the first press leads to the last page and the second ends the introduction.
    forward();
    forward();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(weather, 1) << "the end asks nothing more";
    EXPECT_EQ(stored("setting.scarf"), QStringLiteral("weather"));
}

// The introduction's rows say what the cat window's permissions page says,
// whatever was pressed here: choosing the weather scarf is not the place.
TEST_F(OnboardingTest, ThePermissionRowsSayWhatThePermissionsPageSays)
{
    const struct {
        const char* name;
        Status status;
        bool chosen;
        const char* weather;
    } cases[]{
        {"not asked", Status::notDetermined, false, "Разрешить"},
        {"no GeoClue", Status::restricted, false, "нет службы GeoClue"},
        {"no GeoClue found once the weather was chosen", Status::restricted, true, "нет службы GeoClue"},
        {"refused once the weather was chosen", Status::denied, true, "Разрешить"},
        {"given once the weather was chosen", Status::authorized, true, "Разрешено"},
    };
    checks.windowControlMissing = QStringLiteral("нет XTEST");
    checks.inputMissing = QStringLiteral("нет микрофона");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with a press starts as not asked, because the row needs its button to be pressed;
        // the status under test arrives afterwards through setStatus(), while the page is open.
        location.preset(c.chosen ? Status::notDetermined : c.status);
        onboarding.show();
        toPage(5);
        if (c.chosen) {
            ASSERT_NE(permissionRows()[0]->button(), nullptr);
            QTest::mouseClick(permissionRows()[0]->button(), Qt::LeftButton);
            location.setStatus(c.status);
            time.advance(OnboardingView::refreshInterval);
        }
        // A second Permissions over the same sources feeds the settings page, so both sides judge
        // the same state separately. It is made after the refresh above, when the row has caught
        // up with the new status.
        Permissions shown(time, Permissions::Sources{checks, location, *calendar, recognizer, defaults.store()});
        const PermissionsPage page(shown, {});
        const QList<PermissionRow*> rows = permissionRows();
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0]->shownState(), QString::fromUtf8(c.weather));
        // In the order of the rows on the introduction's page, since the rows there are matched by
        // index.
        const Permission same[]{Permission::location, Permission::calendar, Permission::voice, Permission::accessibility};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows[i]->shownState(), page.row(same[i])->shownState()) << caseName(same[i]);
        // Ends the introduction, so that the next case's show() opens a new one instead of keeping
        // this page.
        toPage(OnboardingView::pages - 1);
        forward();
    }
}

// The questions that take a while (the buses, the sound server) go out
// with the introduction: by the permissions page the rows say what is there.
// A user quicker than the answers sees them being asked, and each row turns
// as its answer comes; never an empty row, nor a weather button for a
// GeoClue that is not there.
TEST_F(OnboardingTest, ThePermissionRowsKnowTheirAnswersWhenTheirPageShows)
{
    checks.answerLater(time, 0.3);
    checks.locationMissing = QStringLiteral("нет службы GeoClue");
    checks.inputMissing = QStringLiteral("нет микрофона");
    const QStringList answered{QStringLiteral("нет службы GeoClue"), QStringLiteral("Разрешено"),
                               QStringLiteral("нет микрофона"), QStringLiteral("Разрешено")};
    const struct {
        const char* name;
        // Seconds spent on each page before going on. At 1.0 the five pages take 5 seconds and the
        // answers, due after 0.3, are long there; at 0.0 no time passes and they are still on
        // their way.
        double reading;
        QStringList first;
    } cases[]{
        {"a user who reads the pages", 1.0, answered},
        {"a user quicker than the answers", 0.0,
         {QStringLiteral("проверяю…"), QStringLiteral("Разрешено"), QStringLiteral("проверяю…"),
          QStringLiteral("Разрешено")}},
    };
    const auto states = [this] {
        QStringList shown;
        for (const PermissionRow* row : permissionRows())
            shown.append(row->shownState());
        return shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onboarding.show();
        // Does the work of toPage(5), but lets the reading time pass before each press.
        while (view().page() < 5) {
            time.advance(c.reading);
            forward();
        }
        EXPECT_EQ(states(), c.first);
        // Just enough for the answers and far less than the 1.5 seconds between refreshes, so it
        // is the answer itself that turns the row, not the next reading.
        time.advance(0.3);
        EXPECT_EQ(states(), answered);
        toPage(OnboardingView::pages - 1);
        forward();
    }
}

TEST_F(OnboardingTest, ASecondShowKeepsThePageAndAShowAfterTheEndStartsAnew)
{
    onboarding.show();
    QWidget* first = onboarding.window();
    forward();
    forward();
    // While the window is open, show() must neither build a new one nor go back to page 0.
    onboarding.show();
    EXPECT_EQ(onboarding.window(), first);
    EXPECT_EQ(view().page(), 2);
    toPage(6);
    QTest::keyClick(view().leadingButton(), Qt::Key_Return);
    EXPECT_EQ(finished, 1) << "Return on the last page runs «Готово», whichever button has the focus";
    EXPECT_EQ(onboarding.window(), nullptr);
    // Stored while no introduction is open, so the new one has to read it from the defaults.
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Пух"));
    onboarding.show();
    EXPECT_EQ(view().page(), 0);
    EXPECT_EQ(view().nameField()->text(), QStringLiteral("Пух"));
}

TEST_F(OnboardingTest, TheVoiceRowSaysTheStoredNameOrKotAndTheUsersTextStaysText)
{
    EXPECT_EQ(OnboardingPages::voiceText(QString()), QStringLiteral("скажи «Кот, сидеть» или «место»"));
    onboarding.show();
    forward();
    EXPECT_TRUE(rowTexts().filter(QStringLiteral("скажи «Кот, сидеть» или «место»")).size() == 1) << rowTexts().join('\n').toStdString();
    EXPECT_TRUE(rowTexts().filter(QStringLiteral("<b>Ctrl+ё · Ctrl+Alt+V · Ctrl+Alt+C</b>")).size() == 1)
        << "no character from the layout: ё";
    leading();
    type(view().nameField(), QStringLiteral("<i>Том"));
    // Put in between leaving page 1 and coming back to it, so the row has to ask for the character
    // again and show it in place of ё.
    hotKeys.characters.insert(50, QStringLiteral("`"));
    forward();
    // The row's text is markup, as its bold shortcuts show, so the typed <i> must be escaped or it
    // would turn the name italic and vanish from view.
    EXPECT_TRUE(rowTexts().filter(QStringLiteral("скажи «&lt;i&gt;Том, сидеть»")).size() == 1) << rowTexts().join('\n').toStdString();
    EXPECT_TRUE(rowTexts().filter(QStringLiteral("<b>Ctrl+` · Ctrl+Alt+V")).size() == 1);
}

TEST_F(OnboardingTest, ThePermissionRowsAreReadAgainEveryOneAndAHalfSecondsOnlyOnTheirPage)
{
    onboarding.show();
    // Two intervals go by on page 0 and the count stays 0, since readings belong to the
    // permissions page alone.
    time.advance(3);
    EXPECT_EQ(view().tick(), 0);
    checks.windowControlMissing = QStringLiteral("нет XTEST");
    toPage(5);
    const auto states = [this] {
        QStringList shown;
        for (const PermissionRow* row : permissionRows())
            shown.append(row->shownState());
        return shown;
    };
    const QStringList before = states();
    EXPECT_EQ(before.size(), 4);
    EXPECT_NE(before[3], QStringLiteral("Разрешено")) << "no pushing windows without X11";
    checks.windowControlMissing.reset();
    // 1.4 seconds fall short of the interval, so the rows still show the old state; 0.2 more makes
    // 1.6 and passes the first reading at 1.5. Another 1.5 makes 3.1 and passes the second at 3.0.
    time.advance(1.4);
    EXPECT_EQ(states(), before);
    time.advance(0.2);
    EXPECT_EQ(view().tick(), 1);
    EXPECT_EQ(states()[3], QStringLiteral("Разрешено")) << "the rows follow a change made elsewhere";
    time.advance(1.5);
    EXPECT_EQ(view().tick(), 2);
    // Leaving the page has to stop the readings: 3 more seconds would otherwise bring the count to
    // 4.
    forward();
    time.advance(3);
    EXPECT_EQ(view().tick(), 2);
}

} // namespace
