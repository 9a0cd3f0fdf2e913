/*
 * Checks which items the card menu offers for given targets, in what order, and what they do when
 * chosen. CardMenu::build takes the targets, the store and a set of closures; the closures here
 * write to the fixture's fields. A test builds a menu, compares its titles or picks an entry by
 * title and runs its action, then looks at those fields, the store, the pasteboard or the
 * workspace. Titles carry the number of targets, so the same action has to be looked up under
 * another title when the targets change. The last test turns the model into a real QMenu.
 */
#include "shelf/menus/CardMenu.h"

#include "shelf/ShelfFixture.h"
#include "support/QtPrint.h"

#include <QMenu>

namespace {

// How a separator appears in the list of titles.
const QString sep = QStringLiteral("—");

// The card menu over real files on a store; the open-with list, the PDF
// builder, sharing and removal are recorded.
class CardMenuTest : public ShelfFixture {
protected:
    QList<QList<QUuid>> looked;
    QList<QList<ShelfItem>> built;
    // Filled while a menu is being built, not when an item is chosen, so last() is what the latest
    // menu offered to share.
    QList<ShareItems> shared;
    // Counts calls, not cards: removing two targets at once adds one.
    int removed = 0;
    bool openWithGiven = true;

    CardMenuTest() { open(); }

    ShelfItem file(const QString& name)
    {
        store->addFile(fileUrl(makeFile(name)));
        // The newest card comes first on the shelf, so index 0 is the one just added. The item is
        // returned as a copy and does not follow later changes in the store.
        return item(0);
    }

    ShelfItem text(const QString& words)
    {
        store->addText(words);
        return item(0);
    }

    QList<MenuEntry> menu(const QList<ShelfItem>& targets)
    {
        // The closures hold this fixture, so the entries must not be used after the test ends.
        return CardMenu::build(CardMenu::Context{
            .targets = targets,
            .store = *store,
            .quickLook = [this](const QList<QUuid>& ids) { looked.append(ids); },
            .openWith = [this](const QList<QUrl>&) -> std::optional<MenuEntry> {
                // Stands for files that no application opens: the menu then has to leave the item
                // out.
                if (!openWithGiven)
                    return std::nullopt;
                return MenuEntry::submenu(QStringLiteral("Открыть с помощью"), {});
            },
            .buildPdf = [this](const QList<ShelfItem>& items) { built.append(items); },
            .share =
                [this](const ShareItems& items) {
                    shared.append(items);
                    return MenuEntry::submenu(QStringLiteral("Поделиться"), {});
                },
            .remove = [this] { ++removed; },
        });
    }

    static QStringList titles(const QList<MenuEntry>& entries) { return MenuModel::titles(entries); }

    static void choose(const QList<MenuEntry>& entries, const QString& title)
    {
        const MenuEntry* entry = MenuModel::find(entries, title);
        // Checks the entry and then its action, so a wrong title fails with its name instead of a
        // null being called. As in any helper, a failed ASSERT returns from here only, and the
        // test goes on.
        ASSERT_NE(entry, nullptr) << title.toStdString();
        ASSERT_TRUE(entry->action) << title.toStdString();
        entry->action();
    }
};

TEST_F(CardMenuTest, TheThreeWholeMenus)
{
    const ShelfItem png = file(QStringLiteral("кот.png"));
    // A single picture shows the longest menu: no title has a number, and items that make sense
    // for one card only, such as opening, showing in the folder and pinning, are present.
    EXPECT_EQ(titles(menu({png})),
              (QStringList{"Быстрый просмотр (пробел)", "Открыть с помощью", "Сжать в zip",
                           "Скопировать путь", sep, "Убрать фон", "Конвертировать", "Уменьшить", "Сжать до",
                           "Фото на документы", "Сделать PDF", "Открыть", "Показать в папке", "Скопировать",
                           sep, "Поделиться", sep, "Закрепить", "Убрать с полки"}));

    const QList<ShelfItem> three{png, file(QStringLiteral("b.jpg")), file(QStringLiteral("c.heic"))};
    // With three pictures those single-card items are gone, and the simple PDF item gives way to
    // the builder, whose title ends in dots.
    EXPECT_EQ(titles(menu(three)),
              (QStringList{"Быстрый просмотр (пробел)", "Открыть с помощью", "Сжать в zip (3)",
                           "Скопировать пути", sep, "Убрать фон (3)", "Конвертировать (3)", "Уменьшить (3)",
                           "Сжать до (3)", "Фото на документы (3)", "Собрать в PDF… (3)", sep, "Поделиться",
                           sep, "Убрать с полки (3)"}));

    // A text has no file behind it, so the file items and the picture group are both missing.
    EXPECT_EQ(titles(menu({text(QStringLiteral("купить корм"))})),
              (QStringList{"Скопировать", sep, "Поделиться", sep, "Закрепить", "Убрать с полки"}));
}

TEST_F(CardMenuTest, TheSubmenusOfThePictureActions)
{
    const QList<MenuEntry> entries = menu({file(QStringLiteral("кот.png"))});
    // PNG is offered although the file is a PNG already: the list does not depend on the source
    // format.
    EXPECT_EQ(titles(MenuModel::find(entries, "Конвертировать")->children),
              (QStringList{"PNG", "JPEG", "HEIC", "TIFF"}));
    EXPECT_EQ(titles(MenuModel::find(entries, "Уменьшить")->children),
              (QStringList{"Вдвое", "До 2560 пикс. по длинной стороне", "До 1920 пикс. по длинной стороне",
                           "До 1280 пикс. по длинной стороне", "До 800 пикс. по длинной стороне"}));
    EXPECT_EQ(titles(MenuModel::find(entries, "Сжать до")->children),
              (QStringList{"100 КБ", "200 КБ", "300 КБ", "500 КБ", "1 МБ", "2 МБ"}));
    EXPECT_EQ(titles(MenuModel::find(entries, "Фото на документы")->children),
              (QStringList{"35×45 мм — паспорт, загран, Шенген", "3×4 см", "5×5 см — виза США", sep,
                           "С белым фоном"}));
}

TEST_F(CardMenuTest, WhichFilesCountAsPicturesAndPdfs)
{
    // A file's menu starts with four items, from quick look to copying the path. The mid(4, …)
    // checks below therefore start where the picture and PDF group would be.
    const ShelfItem png = file(QStringLiteral("a.png"));
    const ShelfItem pdf = file(QStringLiteral("b.pdf"));
    const ShelfItem pdf2 = file(QStringLiteral("c.pdf"));

    // One picture and one PDF: the picture items without a count, then the builder for both.
    QList<MenuEntry> entries = menu({png, pdf});
    EXPECT_TRUE(MenuModel::find(entries, "Убрать фон"));
    EXPECT_TRUE(MenuModel::find(entries, "Собрать в PDF… (2)"));
    choose(entries, "Собрать в PDF… (2)");
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built.first(), (QList<ShelfItem>{png, pdf}));

    // Two PDFs: the group is its separator and the builder alone.
    EXPECT_EQ(titles(menu({pdf, pdf2})).mid(4, 3), (QStringList{sep, "Собрать в PDF… (2)", sep}));
    // One PDF alone: no group at all.
    EXPECT_EQ(titles(menu({pdf})).mid(4, 2), (QStringList{"Открыть", "Показать в папке"}));

    // An upper-case extension is a picture; no extension, or one nobody knows, never.
    EXPECT_TRUE(MenuModel::find(menu({file(QStringLiteral("D.JPG"))}), "Убрать фон"));
    // One name without an extension and one with an unknown extension: both keep the general file
    // items and get nothing from the picture group.
    for (const char* name : {"README", "data.zzqx"}) {
        const QStringList got = titles(menu({file(QString::fromUtf8(name))}));
        EXPECT_EQ(got.first(), "Быстрый просмотр (пробел)") << name;
        EXPECT_FALSE(got.contains("Убрать фон")) << name;
        // Searching for "PDF" as a part of the title catches both the simple item and the builder.
        EXPECT_FALSE(got.filter("PDF").size()) << name;
    }
}

TEST_F(CardMenuTest, TextsAndMixedTargets)
{
    const ShelfItem a = text(QStringLiteral("первый"));
    const ShelfItem b = text(QStringLiteral("второй"));
    // With nothing for files to show, the list begins with a separator: the sharing group brings
    // its own, even at the top.
    EXPECT_EQ(titles(menu({a, b})), (QStringList{sep, "Поделиться", sep, "Убрать с полки (2)"}));
    EXPECT_EQ(shared.last().texts, (QStringList{"первый", "второй"}));

    const ShelfItem doc = file(QStringLiteral("отчёт.txt"));
    const QStringList mixed = titles(menu({doc, a}));
    // The file items count files only, so with one file among two targets they stay singular and
    // without a number, while removal counts both cards.
    EXPECT_EQ(mixed, (QStringList{"Быстрый просмотр (пробел)", "Открыть с помощью", "Сжать в zip",
                                  "Скопировать путь", sep, "Поделиться", sep, "Убрать с полки (2)"}));
    EXPECT_EQ(shared.last(), (ShareItems{{*store->url(doc)}, {"первый"}}));

    // Nothing to share: no sharing group; no application: no open-with item.
    openWithGiven = false;
    // An empty text that was never put on the store, and below it a document whose file is
    // deleted: neither leaves anything to share. Zipping and copying the path are still offered
    // for the missing file.
    ShelfItem empty = ShelfItem::made(ShelfItem::Kind::text, QDateTime::currentDateTime());
    QFile::remove(store->url(doc)->toLocalFile());
    EXPECT_EQ(titles(menu({empty, doc})), (QStringList{"Быстрый просмотр (пробел)", "Сжать в zip",
                                                       "Скопировать путь", sep, "Убрать с полки (2)"}));
}

TEST_F(CardMenuTest, ItemsActOnTheTargetsAsTheMenuWasBuilt)
{
    const ShelfItem png = file(QStringLiteral("a.png"));
    const ShelfItem note = text(QStringLiteral("слово"));
    QList<MenuEntry> entries = menu({png, note});
    choose(entries, "Быстрый просмотр (пробел)");
    // The text among the targets is left out: quick look gets the id of the picture alone.
    EXPECT_EQ(looked, (QList<QList<QUuid>>{{png.id}}));
    choose(entries, "Скопировать путь");
    EXPECT_EQ(pasteboard.contents()->text(), store->url(png)->toLocalFile());
    choose(entries, "Убрать с полки (2)");
    EXPECT_EQ(removed, 1);

    entries = menu({note});
    choose(entries, "Закрепить");
    EXPECT_TRUE(store->items().first().isPinned());
    // The card is read from the store again, because note is a copy made before the pinning and
    // would still offer to pin.
    EXPECT_TRUE(MenuModel::find(menu({store->items().first()}), "Открепить"));

    // Opening and showing in the folder are there for a single target only, so the menu is built
    // anew for the picture alone.
    entries = menu({png});
    choose(entries, "Открыть");
    choose(entries, "Показать в папке");
    EXPECT_EQ(workspace.opened, (QList<QUrl>{*store->url(png)}));
    EXPECT_EQ(workspace.revealed, (QStringList{store->url(png)->toLocalFile()}));
}

TEST_F(CardMenuTest, TheWhiteGroundTurnsOnAndOffAcrossMenus)
{
    const ShelfItem png = file(QStringLiteral("a.png"));
    // The first pass finds the setting off and turns it on, the second finds it on and turns it
    // off. Each pass builds a new menu, which has to show what the previous one left in the store.
    for (const bool before : {false, true}) {
        // The children are copied out of a menu that lives only to the end of this line, so the
        // entry found next must come from the copy.
        const QList<MenuEntry> photos = MenuModel::find(menu({png}), "Фото на документы")->children;
        const MenuEntry* white = MenuModel::find(photos, "С белым фоном");
        // checked is an optional: having a value means that the item can carry a tick, and the
        // value says whether it does.
        ASSERT_TRUE(white && white->checked);
        EXPECT_EQ(*white->checked, before);
        white->action();
        EXPECT_EQ(store->docWhite(), !before);
    }
}

TEST_F(CardMenuTest, TheModelBecomesAMenuOfItemsThatRunTheirClosures)
{
    int ran = 0;
    // Both this entry and the plain one add to the same counter, so the steps from 0 to 1 to 2
    // show that each trigger ran one closure.
    MenuEntry ticked = MenuEntry::item(QStringLiteral("Б"), [&ran] { ++ran; });
    ticked.checked = true;
    const QList<MenuEntry> entries{MenuEntry::item(QStringLiteral("А"), [&ran] { ++ran; }),
                                   MenuEntry::separator(), MenuEntry::submenu(QStringLiteral("В"), {ticked}),
                                   MenuEntry::disabledItem(QStringLiteral("Г"))};
    const std::unique_ptr<QMenu> menu = MenuModel::menu(entries);
    const QList<QAction*> actions = menu->actions();
    // A separator and a submenu each take one action of the menu, so the indexes below match those
    // of the entries.
    ASSERT_EQ(actions.size(), 4);
    actions[0]->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_NE(actions[2]->menu(), nullptr);
    QAction* sub = actions[2]->menu()->actions().first();
    EXPECT_TRUE(sub->isChecked());
    sub->trigger();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence());
}

} // namespace
