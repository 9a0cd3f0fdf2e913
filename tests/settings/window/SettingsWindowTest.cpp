/*
 * Drives the settings window through its public calls on virtual time and checks its title, the
 * choice of page, how long a replaced page lives and what happens after closing. The fixture's
 * page maker returns a label holding the page's raw name, so a test reads the shown page back as
 * text, and it stores the switch function it was given, so a test can change pages as a page
 * would. Replaced pages go by deferred deletion, which the tests deliver by hand. Closing first
 * hides the window; the tests move the clock on to reach its release, which also trims the sprite
 * sheet.
 */
#include "settings/window/SettingsWindow.h"

#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/PaintedFrames.h"
#include "settings/window/CatSidebar.h"
#include "support/FakeScreens.h"
#include "support/ScopedDefaults.h"
#include "support/VirtualTime.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window with two pages that exist (wardrobe and games, plain labels
// here) on virtual time, over the real sprite sheet.
class SettingsWindowTest : public ::testing::Test {
protected:
    ScopedDefaults defaults;
    // The date matters to the hat test, which needs a day when the Santa hat is out of season.
    VirtualTime time{QDateTime(QDate(2026, 7, 6), QTime(12, 0), QTimeZone("Europe/Moscow"))};
    std::unique_ptr<CatSpriteSheet> sheet = CatSpriteSheet::load();
    FakeScreens screens;
    int built = 0;
    // Overwritten on each build, so it belongs to the page built last. A test has to show a page
    // before calling it.
    SettingsWindow::PageSwitch openPage;
    // Stands last because its initializer uses time, sheet and screens, and members are built in
    // the order they are declared. It is also destroyed first, while the sheet it got as a raw
    // pointer still exists.
    SettingsWindow window{
        {time, time, sheet.get(), screens},
        {},
        [this](CatPage page, const SettingsActions&, const SettingsWindow::PageSwitch& open, QWidget* parent) {
            ++built;
            openPage = open;
            return new QLabel(rawValue(page), parent);
        },
        [](CatPage page) { return page == CatPage::wardrobe || page == CatPage::games; }};

    // The unchecked cast holds because the fixture's page maker returns nothing but QLabel. Call
    // it only after show().
    QString shown() const { return static_cast<QLabel*>(window.view()->detail())->text(); }
};

TEST_F(SettingsWindowTest, TitleIsTheCatsNameAsStored)
{
    window.updateTitle(); // no window yet: nothing to do
    window.show(CatPage::wardrobe);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Кот"));
    EXPECT_EQ(window.window()->size(), QSize(860, 600));
    defaults->set(QStringLiteral("setting.catName"), QString());
    window.updateTitle();
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Кот"));
    // Only an empty name falls back to the default. Three spaces count as a name and are neither
    // trimmed nor replaced.
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("   "));
    window.updateTitle();
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("   "));
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик"));
    // Showing another page refreshes the title too, with no call to updateTitle().
    window.show(CatPage::games);
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Барсик"));
    // A pasted page of a name: the title bar gets its start.
    defaults->set(QStringLiteral("setting.catName"), QStringLiteral("Барсик Мурлыкович ").repeated(2000));
    window.updateTitle();
    const QString title = window.window()->windowTitle();
    // One repeat is 18 characters, so the stored name has 36,000 and three repeats give 54. That
    // is enough for the comparison as long as titleLength is not above 54. The ellipsis comes on
    // top of titleLength.
    EXPECT_EQ(title, QStringLiteral("Барсик Мурлыкович ").repeated(3).left(SettingsWindow::titleLength) + QChar(0x2026));
}

TEST_F(SettingsWindowTest, PagesAreBuiltOnEachSelectionAndMissingOnesGiveWay)
{
    window.show(CatPage::home); // not in this build: the first page that is
    EXPECT_EQ(shown(), QStringLiteral("wardrobe"));
    EXPECT_EQ(window.view()->sidebar()->current(), CatPage::wardrobe);
    EXPECT_FALSE(window.view()->sidebar()->available(CatPage::home));
    window.show(CatPage::games);
    EXPECT_EQ(shown(), QStringLiteral("games"));
    // Taken just before the click, so the check below counts what this one click built, whatever
    // the earlier calls to show() did.
    const int before = built;
    QTest::mouseClick(window.view()->sidebar(), Qt::LeftButton, {},
                      window.view()->sidebar()->rowRect(CatPage::wardrobe).center());
    EXPECT_EQ(window.model().page(), CatPage::wardrobe);
    EXPECT_EQ(shown(), QStringLiteral("wardrobe"));
    EXPECT_EQ(built, before + 1);
    QTest::mouseClick(window.view()->sidebar(), Qt::LeftButton, {},
                      window.view()->sidebar()->rowRect(CatPage::tricks).center());
    EXPECT_EQ(window.model().page(), CatPage::wardrobe) << "a greyed row takes no click";
}

// A page with a link to another page, which goes on after following it.
class LinkingPage final : public QLabel {
public:
    LinkingPage(std::function<void()> go, QWidget* parent)
        : QLabel(QStringLiteral("linking"), parent)
        , go_(std::move(go))
    {
    }
    void follow()
    {
        go_();
        // Touches the page after go_() has already replaced it. If the window deleted the old page
        // at once, this would write to a destroyed object.
        setText(QStringLiteral("followed"));
    }

private:
    std::function<void()> go_;
};

TEST_F(SettingsWindowTest, APageThatSwitchesToAnotherOutlivesItsOwnHandler)
{
    // The page maker is passed to the constructor of the very window it has to reach, so it
    // captures this pointer by reference and reads it when the link is followed. It must be set
    // before follow().
    SettingsWindow* self = nullptr;
    SettingsWindow linking{{time, time, sheet.get(), screens},
                           {},
                           [&self](CatPage page, const SettingsActions&, const SettingsWindow::PageSwitch&,
                                   QWidget* parent) -> QWidget* {
                               if (page == CatPage::games)
                                   return new QLabel(QStringLiteral("games"), parent);
                               return new LinkingPage([&self] { self->model().setPage(CatPage::games); }, parent);
                           },
                           [](CatPage page) { return page == CatPage::wardrobe || page == CatPage::games; }};
    self = &linking;
    linking.show(CatPage::wardrobe);
    // QPointer turns null when its object is destroyed, so the test can ask whether the page is
    // alive without touching it.
    QPointer<LinkingPage> page = dynamic_cast<LinkingPage*>(linking.view()->detail());
    ASSERT_TRUE(page);
    page->follow();
    EXPECT_EQ(static_cast<QLabel*>(linking.view()->detail())->text(), QStringLiteral("games"));
    ASSERT_TRUE(page) << "still there while its handler runs";
    EXPECT_FALSE(page->isVisible());
    // No event loop runs here, so the deferred deletion has to be delivered by asking for that
    // event type. The null receiver means all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page) << "gone once it returned";
}

TEST_F(SettingsWindowTest, WithoutAPageMakerThePageIsBlank)
{
    SettingsWindow bare{{time, time, sheet.get(), screens}, {}, {}, [](CatPage) { return true; }};
    bare.show(CatPage::wardrobe);
    ASSERT_TRUE(bare.view()->detail());
    EXPECT_TRUE(bare.view()->detail()->isVisibleTo(bare.window()));
    EXPECT_EQ(bare.view()->sidebar()->current(), CatPage::wardrobe);
}

TEST_F(SettingsWindowTest, APageSwitchesToAnotherAndGoesOnceItsOwnEventIsDone)
{
    window.show(CatPage::wardrobe);
    QPointer<QWidget> asking = window.view()->detail();
    openPage(CatPage::games);
    EXPECT_EQ(shown(), QStringLiteral("games"));
    // The asking page is still there for the rest of its click.
    EXPECT_TRUE(asking);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(asking);
}

TEST_F(SettingsWindowTest, ReopenedWithinHalfASecondTheWindowStays)
{
    window.show(CatPage::wardrobe);
    QPointer<QWidget> first = window.window();
    first->close();
    // 0.3 s falls before the release that follows a close. The further second below carries the
    // clock past the moment it was due, so a release that ignored the reopening would show up.
    time.advance(0.3);
    window.show(CatPage::games);
    time.advance(1);
    EXPECT_EQ(window.window(), first.data());
    EXPECT_TRUE(first->isVisible());
}

TEST_F(SettingsWindowTest, TwoClosesReleaseOnceAndTheLastPageSurvives)
{
    window.show(CatPage::games);
    window.window()->close();
    time.advance(0.2);
    window.show(CatPage::games);
    QPointer<QWidget> first = window.window();
    window.window()->close(); // two releases scheduled, 0.3 s apart
    // The closes came at 0 and 0.2 s. With half a second of waiting the releases fall due at 0.5
    // and 0.7, so this step to 0.55 lands between them.
    time.advance(0.35);
    EXPECT_FALSE(first) << "the first release finds it hidden";
    // Passes the second release, which finds the window already gone. The model outlives the
    // window and still knows the page.
    time.advance(1);
    EXPECT_EQ(window.window(), nullptr);
    EXPECT_EQ(window.model().page(), CatPage::games);
    window.show(CatPage::games);
    EXPECT_NE(window.window(), nullptr) << "built again";
}

TEST_F(SettingsWindowTest, TheReleaseTrimsToTheWornCoatAndAHatInSeason)
{
    ASSERT_TRUE(sheet);
    // A July day with the Santa hat stored: the sheet keeps white without a hat.
    defaults->set(QStringLiteral("setting.skin"), QStringLiteral("white"));
    defaults->set(QStringLiteral("setting.hat"), QStringLiteral("santa"));
    const SpriteFrame seated{0, 0}, broom{firstMadeRow + 3, 0};
    // Kept until the end for the pointer comparison. QImage shares its pixels between copies, so
    // equal addresses mean the sheet still holds this very frame, and holding it here keeps the
    // address from being used again.
    const QImage white = sheet->image(seated, CatSkin::white, CatHat::none);
    // A row made in code has each coat's whole sheet made.
    sheet->image(broom, CatSkin::gray, CatHat::none);
    sheet->image(broom, CatSkin::white, CatHat::none);
    ASSERT_TRUE(sheet->holdsSheet(CatSkin::gray));
    window.show(CatPage::wardrobe);
    window.window()->close();
    time.advance(0.5);
    EXPECT_FALSE(sheet->holdsSheet(CatSkin::gray));
    EXPECT_TRUE(sheet->holdsSheet(CatSkin::white));
    EXPECT_EQ(sheet->image(seated, CatSkin::white, CatHat::none).constBits(), white.constBits())
        << "the worn coat's bare frame is kept";
}

} // namespace
