// What the app opens with the desktop's programs (a file on the shelf, its
// folder, the log, a note in the editor), when the desktop has none for it.

#include "HubFixture.h"

#include "platform/storage/AppPaths.h"
#include "settings/about/AboutTab.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/cards/ShelfCard.h"
#include "shelf/panel/ShelfArea.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPanel.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/ShelfView.h"
#include "shelf/store/ShelfStore.h"
#include "shell/FieldTip.h"
#include "shell/MenuModel.h"
#include "shell/OpenTips.h"
#include "shell/PlainButton.h"
#include "tabs/notes/NotesStore.h"
#include "tabs/notes/views/NoteBar.h"
#include "tabs/notes/views/NotesTabView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>

namespace {

// The tips on screen now.
QList<FieldTip*> shownTips()
{
    QList<FieldTip*> tips;
    // A tip has a parent widget but is a window of its own, so it is found among the top-level
    // widgets. Hidden tips may still exist and are passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<FieldTip*>(window); tip && tip->isVisible())
            tips.append(tip);
    return tips;
}

// xdg-open's word when it found no program: exit status 3.
const QString noMethod = QStringLiteral("xdg-open не нашёл, чем открыть (код 3)");

// One table over every click that hands something to the desktop to open:
// while the desktop answers nothing is said; once xdg-open has found no
// program, a tip beside what was clicked says so, and it goes at the next
// key. A program that took it leaves nothing to say.
TEST_F(AppDelegateTest, AClickThatOpensNothingSaysSoBesideWhatWasClicked)
{
    // Done before the launch, so that the shelf does not load items left by another test: the
    // checks below count on exactly one card.
    QDir(AppPaths::dataFolder()).removeRecursively();
    screens.set({external});
    launch();
    ShelfController& shelf = *hub->shelf();
    const QString photo = QDir(AppPaths::dataFolder()).filePath(QStringLiteral("Фото кота.png"));
    QDir().mkpath(AppPaths::dataFolder());
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not quite a picture");
    file.close();
    shelf.store().addFile(QUrl::fromLocalFile(photo));
    ASSERT_EQ(shelf.store().items().size(), 1);

    // Looks the card up anew at each call and turns back to the shelf page first, since the note
    // case leaves the notes page showing.
    const auto card = [&]() -> ShelfCard& {
        shelf.showPage(ShelfPage::shelf);
        ShelfArea* area = shelf.rootView().shelfArea();
        EXPECT_TRUE(area && area->cards().size() == 1);
        return *area->cards().first();
    };
    // Runs a menu entry's action without popping the menu up. It returns the card, because that is
    // where the tip is expected once the menu is gone.
    const auto chosen = [&](const char* title) -> QWidget* {
        ShelfCard& at = card();
        // The list is kept in a local for as long as the entry found in it is used.
        const QList<MenuEntry> menu = at.menu();
        const MenuEntry* entry = MenuModel::find(menu, QString::fromUtf8(title));
        EXPECT_TRUE(entry && entry->action) << title;
        if (entry && entry->action)
            entry->action();
        return &at;
    };
    // Takes the button as a pointer to an AboutTab getter, so that one helper can serve whichever
    // button a case names.
    const auto aboutButton = [&](QPushButton* (AboutTab::*button)() const) -> QWidget* {
        hub->showCat(CatPage::about);
        auto* about = hub->settingsWindow()->window()->findChild<AboutTab*>();
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded here and the null goes back to the loop, which stops on it.
        EXPECT_NE(about, nullptr);
        if (!about)
            return nullptr;
        QPushButton* clicked = (about->*button)();
        clicked->click();
        return clicked;
    };
    const auto noteExport = [&]() -> QWidget* {
        shelf.showPage(ShelfPage::notes);
        auto* notes = qobject_cast<NotesTabView*>(shelf.rootView().page());
        EXPECT_NE(notes, nullptr);
        if (!notes)
            return nullptr;
        notes->newNote();
        // The note's id is read from the shelf's state, which names a note only after newNote()
        // has made one, so the order of these calls matters.
        hub->notes().update(*shelf.ui().noteID(), QStringLiteral("купить корм"));
        QAbstractButton* clicked = notes->bar()->exportButton();
        clicked->click();
        return clicked;
    };

    // One row of the table: click performs the action and returns the widget the tip must stand
    // beside, and line is the tip's text when no program is found.
    struct Case {
        const char* what;
        std::function<QWidget*()> click;
        QString line;
    };
    const Case cases[]{
        {"a file card",
         [&] {
             ShelfCard& at = card();
             at.click({});
             return &at;
         },
         OpenTips::noProgramLine()},
        {"the card menu's «Открыть»", [&] { return chosen("Открыть"); }, OpenTips::noProgramLine()},
        {"the card menu's «Показать в папке»", [&] { return chosen("Показать в папке"); },
         OpenTips::noFolderLine()},
        {"the about page's «Показать журнал»", [&] { return aboutButton(&AboutTab::logButton); },
         AboutTab::noLogFolderLine()},
        {"the note's «open in your editor»", noteExport, OpenTips::noProgramLine()},
    };
    for (const Case& c : cases) {
        // The successful answer comes first and leaves no tip, so the failing round starts with a
        // clear screen. Both rounds repeat the whole click.
        for (const bool found : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (found ? ", a program found" : ", none found"));
            // Callbacks from earlier clicks are dropped, so the count below is this click's alone.
            workspace.watching.clear();
            QWidget* clicked = c.click();
            ASSERT_NE(clicked, nullptr);
            ASSERT_EQ(workspace.watching.size(), 1) << "the desktop's answer is waited for";
            EXPECT_TRUE(shownTips().isEmpty()) << "nothing is said before it answers";
            // Plays the desktop's answer by calling the stored callback: an empty optional means a
            // program took it, a text is the reason for the failure. Wrapping the text in an
            // optional gives both branches a common type.
            workspace.watching.takeFirst()(found ? std::nullopt : std::optional(noMethod));
            const QList<FieldTip*> tips = shownTips();
            if (found) {
                EXPECT_TRUE(tips.isEmpty());
                continue;
            }
            ASSERT_EQ(tips.size(), 1);
            const FieldTip& tip = *tips.first();
            EXPECT_EQ(tip.text(), c.line);
            EXPECT_EQ(tip.parentWidget(), clicked->window());
            // Under it, or over it where the screen ends below it.
            const QRect at(clicked->mapToGlobal(QPoint()), clicked->size());
            // Both rectangles are in screen coordinates. QRect::bottom() is the last row inside,
            // so for a button at y 100 with height 20 it is 119: a tip below may start at 120 to
            // 127, and one above may end at 92 to 99.
            const QRect shown = tip.geometry();
            EXPECT_TRUE((shown.top() > at.bottom() && shown.top() <= at.bottom() + 8) ||
                        (shown.bottom() < at.top() && shown.bottom() >= at.top() - 8))
                << "beside what was clicked: " << shown.top() << "–" << shown.bottom() << " by " << at.top()
                << "–" << at.bottom();
            // The key goes straight to the clicked widget, so the check does not depend on
            // keyboard focus. The tip has to be gone before the next round, which begins by
            // expecting none.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(clicked, &key);
            EXPECT_TRUE(shownTips().isEmpty()) << "gone at the next key";
        }
    }
}

} // namespace
