/*
 * Checks the list of applications offered for a file type and the submenu made from it, against a
 * fake registry. The tests fill in the applications and the default for a MIME type, then compare
 * the choices as strings, or trigger a menu action and look at what the registry was told to open.
 * The menu takes its list from the first file but passes all the files on.
 */
#include "shelf/menus/OpenWithMenu.h"
#include "shelf/store/OpenWithList.h"
#include "support/FakeApplicationRegistry.h"
#include "support/QtPrint.h"

#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString png = QStringLiteral("image/png");

DesktopApplication app(const QString& name) { return {name + QStringLiteral(".desktop"), name, {}}; }

// Turns the separator flag into a trailing " |", so one comparison covers order, default mark and
// separator together.
QStringList titles(const QList<OpenWithList::Choice>& choices)
{
    QStringList list;
    for (const auto& c : choices)
        list.append(c.title + (c.separatorAfter ? QStringLiteral(" |") : QString()));
    return list;
}

TEST(OpenWithList, TheDefaultComesFirstMarkedAndTheOthersInRussianOrderAtMost25)
{
    FakeApplicationRegistry registry;
    QList<DesktopApplication> all;
    // Added from 30 down to 1, so a list left in the registry's order would fail the check.
    for (int i = 30; i >= 1; --i)
        all.append(app(QStringLiteral("Программа %1").arg(i)));
    all.append(app(QStringLiteral("Ёлка")));
    all.append(app(QStringLiteral("GIMP")));
    all.append(app(QStringLiteral("Яблоко")));
    registry.applications[png] = all;
    registry.defaults[png] = app(QStringLiteral("Программа 7"));
    const QList<OpenWithList::Choice> choices = OpenWithList::choices(registry, png);
    ASSERT_EQ(choices.size(), OpenWithList::limit);
    // Cyrillic before Latin, Ё with Е, numbers by their value.
    EXPECT_EQ(titles(choices).mid(0, 5), (QStringList{QStringLiteral("Программа 7 (по умолчанию) |"), QStringLiteral("Ёлка"),
                                                     QStringLiteral("Программа 1"), QStringLiteral("Программа 2"),
                                                     QStringLiteral("Программа 3")}));
    // With a limit of 25 the default takes the first place and Ёлка the second. The 23 places left
    // go to numbers 1 to 24 without 7, so 24 is the last and Яблоко and GIMP fall off the end.
    EXPECT_EQ(choices.last().title, QStringLiteral("Программа 24")) << "the default is not listed twice";
    // The default is no longer among the applications of this type, yet it still comes first.
    registry.applications[png] = {app(QStringLiteral("GIMP")), app(QStringLiteral("Яблоко")), app(QStringLiteral("Ёлка"))};
    EXPECT_EQ(titles(OpenWithList::choices(registry, png)),
              (QStringList{QStringLiteral("Программа 7 (по умолчанию) |"), QStringLiteral("Ёлка"),
                           QStringLiteral("Яблоко"), QStringLiteral("GIMP")}));
    EXPECT_EQ(choices.first().application.id, QStringLiteral("Программа 7.desktop"));
}

TEST(OpenWithList, WithoutADefaultNothingIsMarkedAndAOnlyDefaultHasNoSeparator)
{
    FakeApplicationRegistry registry;
    registry.applications[png] = {app(QStringLiteral("Б")), app(QStringLiteral("А"))};
    EXPECT_EQ(titles(OpenWithList::choices(registry, png)), (QStringList{QStringLiteral("А"), QStringLiteral("Б")}));
    // The one application is also the default. It is listed once, and with nothing after it there
    // is no separator.
    registry.applications[png] = {app(QStringLiteral("А"))};
    registry.defaults[png] = app(QStringLiteral("А"));
    EXPECT_EQ(titles(OpenWithList::choices(registry, png)), QStringList{QStringLiteral("А (по умолчанию)")});
    registry.applications.clear();
    registry.defaults.clear();
    EXPECT_TRUE(OpenWithList::choices(registry, png).isEmpty());
}

TEST(OpenWithMenu, TheChoiceOpensEveryFileThoughTheListIsTheFirstFilesOwn)
{
    FakeApplicationRegistry registry;
    registry.applications[png] = {app(QStringLiteral("Просмотр")), app(QStringLiteral("Редактор"))};
    registry.defaults[png] = app(QStringLiteral("Просмотр"));
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/p/a.png")), QUrl::fromLocalFile(QStringLiteral("/p/b.pdf")),
                            QUrl::fromLocalFile(QStringLiteral("/p/c.txt"))};
    const std::optional<MenuEntry> entry = OpenWithMenu::entry(registry, files);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, QStringLiteral("Открыть с помощью"));
    const std::unique_ptr<QMenu> menu = MenuModel::menu(entry->children);
    const QList<QAction*> actions = menu->actions();
    // The default, the separator and the other application, which makes index 2 Редактор.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[2]->trigger();
    ASSERT_EQ(registry.opened.size(), 1);
    EXPECT_EQ(registry.opened.first().first.name, QStringLiteral("Редактор"));
    EXPECT_EQ(registry.opened.first().second, files);
    EXPECT_FALSE(OpenWithMenu::entry(registry, {}));
    // No application is registered for this type, so there is no entry at all rather than one with
    // an empty submenu.
    EXPECT_FALSE(OpenWithMenu::entry(registry, {QUrl::fromLocalFile(QStringLiteral("/p/x.zip"))}));
}

} // namespace
