/*
 * Builds the permissions page over the fixture's fakes and checks what its rows say, which rows
 * carry a button, and when the page reads the states again. A test arranges the fakes first and
 * then calls make(), whose Permissions the page is built on. Changes made to the fakes after that
 * reach the page here through virtual time or a focus signal. The last test drives the
 * accessibility hook and its row without a page.
 */
#include "PermissionsFixture.h"

#include "settings/permissions/AccessibilityRow.h"
#include "settings/permissions/PermissionRow.h"
#include "settings/permissions/PermissionsPage.h"
#include "support/QtPrint.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

class PermissionsPageTest : public PermissionsFixture {
protected:
    QString shown(const PermissionsPage& page, Permission permission) const
    {
        return page.row(permission)->shownState();
    }
};

TEST_F(PermissionsPageTest, EverythingGrantedShowsOnlyGreenMarks)
{
    PermissionsPage page(make(), {});
    for (const Permission permission : allCases<Permission>()) {
        SCOPED_TRACE(rawValue(permission).toStdString());
        EXPECT_EQ(shown(page, permission), text("Разрешено"));
        EXPECT_EQ(page.row(permission)->button(), nullptr);
    }
}

TEST_F(PermissionsPageTest, AskableRowsHaveTheButtonMissingOnesTheirReason)
{
    location.preset(LocationSource::Status::notDetermined);
    checks.trayMissing = text("нет области значков (в GNOME — расширение AppIndicator)");
    PermissionsPage page(make(), {});
    EXPECT_EQ(shown(page, Permission::location), text("Разрешить"));
    EXPECT_EQ(shown(page, Permission::tray), *checks.trayMissing);
    EXPECT_EQ(page.row(Permission::tray)->button(), nullptr);
}

TEST_F(PermissionsPageTest, TheLocationButtonStoresTheWeatherRuleAndRunsTheScarf)
{
    // A refused place is still askable, so the row has a button to click.
    location.preset(LocationSource::Status::denied);
    int scarf = 0;
    SettingsActions actions;
    actions.scarf = [&] { ++scarf; };
    PermissionsPage page(make(), actions);
    page.row(Permission::location)->button()->click();
    EXPECT_EQ(defaults->string(text("setting.scarf")), text("weather"));
    EXPECT_EQ(scarf, 1);
}

TEST_F(PermissionsPageTest, StatesShowWithinTwoSecondsAndAtOnceWhenAWindowGainsFocus)
{
    PermissionsPage page(make(), {});
    // The page has already built its rows by now, so the checks below look only at the difference
    // from this count.
    const int built = page.builds();
    checks.windowControlMissing = text("сеанс Wayland: чужие окна не двигаются");
    time.advance(Permissions::refreshSeconds);
    EXPECT_EQ(shown(page, Permission::accessibility), *checks.windowControlMissing);
    EXPECT_EQ(page.builds(), built + 1);
    time.advance(Permissions::refreshSeconds); // nothing new: not rebuilt
    EXPECT_EQ(page.builds(), built + 1);

    // Back from the desktop's settings: the app's window gains focus.
    location.preset(LocationSource::Status::notDetermined);
    QWindow window;
    // Emitted by hand and with no time advanced, so the new text can come from the signal alone
    // and not from the regular reading.
    Q_EMIT qGuiApp->focusWindowChanged(&window);
    EXPECT_EQ(shown(page, Permission::location), text("Разрешить"));
    // Focus leaving the app reads nothing.
    location.preset(LocationSource::Status::authorized);
    // A null window means that no window of the app has focus. The row keeps its old text although
    // the source already says authorized.
    Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    EXPECT_EQ(shown(page, Permission::location), text("Разрешить"));
}

TEST_F(PermissionsPageTest, ThePageStopsReadingWhenItGoes)
{
    auto page = std::make_unique<PermissionsPage>(make(), SettingsActions{});
    page.reset();
    // Counted once the page is gone. Permissions itself lives on in the fixture, so a reading left
    // running would raise this within the next 10 s.
    const int asked = checks.asked;
    time.advance(10);
    EXPECT_EQ(checks.asked, asked);
}

TEST_F(PermissionsPageTest, TheAccessibilityHookAsksAgainAndItsRowOpensThePermissionsPage)
{
    std::optional<CatPage> opened;
    const AccessibilityHook hook = AccessibilityRow::hook(make(), [&](CatPage page) { opened = page; });
    EXPECT_TRUE(hook.granted());
    checks.windowControlMissing = text("нет: XTEST");
    // The same hook gives the new answer with no time advanced, so granted() reads the check when
    // it is called.
    EXPECT_FALSE(hook.granted());
    EXPECT_FALSE(hook.ask); // Linux has no prompt to show
    QWidget parent;
    auto* row = static_cast<AccessibilityRow*>(hook.row(&parent));
    row->button()->click();
    EXPECT_EQ(opened, CatPage::permissions);
}

} // namespace
