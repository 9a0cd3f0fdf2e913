#include "shelf/panel/ShelfView.h"

#include "shelf/ShelfFixture.h"
#include "shelf/cards/CardInteractionView.h"
#include "shelf/cards/ShelfCard.h"
#include "shelf/panel/HintCapsule.h"
#include "shelf/panel/PageHint.h"
#include "shelf/panel/ShelfArea.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/TabHint.h"
#include "shell/DropDelivery.h"
#include "shell/PlainButton.h"
#include "support/FakeDrops.h"
#include "support/FakeHotKeys.h"
#include "support/QtPrint.h"
#include "support/TextProbe.h"

#include <QLabel>
#include <QPointer>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>

namespace {

// The shelf panel's root view at its size round a 200 × 62 tongue, with a
// label standing in for the notes page's own header action.
class ShelfViewTest : public ShelfFixture {
protected:
    ShelfUI ui;
    FakeHotKeys hotKeys;
    std::unique_ptr<ShelfView> view;
    QPointer<QLabel> clipAction;

    ShelfViewTest()
    {
        open();
        // Every page has had its hint but the ones a test wants.
        for (const ShelfPage page : allCases<ShelfPage>())
            defaults.store().set(TabHint::key(page), true);
        ui.setTongue(Size{200, 62});
        ui.setWidth(500);
    }

    ShelfView& make()
    {
        ShelfHeaderActions actions{
            {ShelfPage::notes, [](const ShelfPageContext&) { return new QLabel("3"); }},
            // One with nothing to show yet.
            {ShelfPage::clipboard, [this](const ShelfPageContext&) {
                 clipAction = new QLabel("x");
                 clipAction->hide();
                 return clipAction;
             }}};
        view = std::make_unique<ShelfView>(ui, *store, ShelfPageViews{},
                                           ShelfView::Services{time, time, hotKeys}, CardHooks{}, actions);
        view->resize(500, 202);
        return *view;
    }

    ShelfArea& area() { return *view->shelfArea(); }

    PlainButton* action() { return qobject_cast<PlainButton*>(view->headerAction()); }

    static void mouse(QWidget& target, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target.mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(&target, &event);
    }

    static void tap(QWidget& target, QPointF at)
    {
        mouse(target, QEvent::MouseButtonPress, at);
        mouse(target, QEvent::MouseButtonRelease, at);
    }

    // Sends a drag over the view; true when the view takes it.
    bool dragOver(QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(250, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.get(), &enter);
        return enter.isAccepted();
    }

    void drop(QMimeData& data)
    {
        QDropEvent event(QPointF(250, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.get(), &event);
    }
};

TEST_F(ShelfViewTest, TheHeaderOfTheShelfPage)
{
    make();
    // Empty: the title alone.
    EXPECT_EQ(view->title(), "Полка");
    EXPECT_EQ(view->count(), "");
    EXPECT_EQ(view->dragAll(), nullptr);
    EXPECT_EQ(view->headerAction(), nullptr);

    // All pinned: the count and the handle, no clear button.
    addTexts(2, "p", true);
    EXPECT_EQ(view->count(), "2");
    EXPECT_NE(view->dragAll(), nullptr);
    EXPECT_EQ(view->headerAction(), nullptr);

    // One unpinned: the clear button, which leaves the pinned ones.
    addTexts(1);
    ASSERT_NE(action(), nullptr);
    EXPECT_EQ(action()->symbol(), "trash");
    EXPECT_EQ(action()->toolTip(), "Очистить полку (закреплённое останется)");
    action()->click();
    EXPECT_EQ(names(), (QStringList{"p1", "p2"}));

    // A selection: "Снять (N)" in place of the clear button, which empties it.
    addTexts(1);
    ui.setSelected({item(0).id, item(2).id});
    ASSERT_NE(action(), nullptr);
    EXPECT_EQ(action()->text(), "Снять (2)");
    action()->click();
    EXPECT_TRUE(ui.selected().isEmpty());
    EXPECT_EQ(action()->symbol(), "trash");

    // Other pages: their own title and the action the hub hands in.
    ui.setTab(ShelfPage::notes);
    EXPECT_EQ(view->title(), "Заметки");
    EXPECT_EQ(view->count(), "");
    ASSERT_NE(qobject_cast<QLabel*>(view->headerAction()), nullptr);
    EXPECT_TRUE(view->headerAction()->isVisibleTo(view.get()));
    ui.setTab(ShelfPage::timer);
    EXPECT_EQ(view->headerAction(), nullptr);

    // One its maker hid stays hidden until it shows itself; it is laid out
    // as it grows, up to the tongue.
    view->show();
    ui.setTab(ShelfPage::clipboard);
    ASSERT_EQ(view->headerAction(), clipAction);
    EXPECT_FALSE(clipAction->isVisibleTo(view.get()));
    clipAction->show();
    clipAction->setText("xxxxx");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(clipAction->width(), clipAction->sizeHint().width());
    clipAction->setText("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(clipAction->geometry().right() + 1, (500 - 200) / 2) << "the tongue's left edge";
    EXPECT_EQ(view->title(), "") << "the page's name gave its room to the action (the calendar's day and month)";
    EXPECT_EQ(clipAction->x(), int(ShelfView::padding) + 4) << "where the name began";
    clipAction->setText("xxxxx");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view->title(), "Буфер") << "and takes it back";
}

// The header's buttons all lie before the tongue's left edge, apart: the
// drag-all handle beside «Снять (N)» too, and the music's restore button on
// every page. The title gives way to them.
TEST_F(ShelfViewTest, TheHeaderKeepsItsButtonsReachableBeforeTheTongue)
{
    const int tongueLeft = (500 - 200) / 2;
    const struct {
        const char* what;
        ShelfPage tab;
        int items;
        int selected;
        bool restore;
    } cases[] = {
        {"the clear button", ShelfPage::shelf, 3, 0, false},
        {"«Снять (3)»", ShelfPage::shelf, 3, 3, false},
        {"«Снять (12)» of 12", ShelfPage::shelf, 12, 12, false},
        {"the clear button and the restore button", ShelfPage::shelf, 12, 0, true},
        {"«Снять (12)» and the restore button", ShelfPage::shelf, 12, 12, true},
        {"the notes' count and the restore button", ShelfPage::notes, 0, 0, true},
        {"the timer's restore button", ShelfPage::timer, 0, 0, true},
    };
    bool restore = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->clear();
        ui.setSelected({});
        ui.setTab(ShelfPage::shelf);
        addTexts(c.items);
        make();
        view->restoreShown = [&restore] { return restore; };
        restore = c.restore;
        QSet<QUuid> chosen;
        for (int i = 0; i < c.selected; ++i)
            chosen.insert(item(i).id);
        ui.setSelected(chosen);
        ui.setTab(c.tab);
        view->refreshHeader();

        QList<QRect> buttons;
        if (QWidget* a = view->headerAction())
            buttons.append(a->geometry());
        if (c.items > 0) {
            ASSERT_NE(view->dragAll(), nullptr) << "the handle shows with the count";
            buttons.append(view->dragAll()->parentWidget()->geometry());
        } else {
            EXPECT_EQ(view->dragAll(), nullptr);
        }
        if (c.restore) {
            ASSERT_TRUE(view->restoreButton()->isVisibleTo(view.get()));
            buttons.append(view->restoreButton()->geometry());
        }
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_LE(buttons[i].right() + 1, tongueLeft) << i;
            EXPECT_GE(buttons[i].left(), 0) << i;
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(buttons[i].intersects(buttons[j])) << i << " and " << j;
        }
    }
}

TEST_F(ShelfViewTest, TheRestoreButtonShowsWhileTheRowIsHidden)
{
    bool hidden = false;
    int restored = 0;
    make();
    view->restoreShown = [&hidden] { return hidden; };
    view->onRestore = [&restored] { ++restored; };
    view->refreshHeader();
    EXPECT_FALSE(view->restoreButton()->isVisibleTo(view.get()));
    hidden = true;
    view->refreshHeader();
    ASSERT_TRUE(view->restoreButton()->isVisibleTo(view.get()));
    EXPECT_EQ(view->restoreButton()->toolTip(), "Вернуть плеер");
    view->restoreButton()->click();
    EXPECT_EQ(restored, 1);
}

TEST_F(ShelfViewTest, EachPagesHintShowsOnceAndGoesAfterEightSeconds)
{
    defaults.store().set(TabHint::key(ShelfPage::calendar), false);
    defaults.store().set(TabHint::key(ShelfPage::notes), false);
    make();
    view->show();
    EXPECT_FALSE(view->hint().text()) << "the shelf's was used";
    ui.setTab(ShelfPage::calendar);
    ASSERT_TRUE(view->hint().text());
    EXPECT_TRUE(view->hintCapsule()->isVisibleTo(view.get()));
    EXPECT_EQ(view->hintCapsule()->geometry().bottom() + 1, view->height() - 4);

    // The notes' own hint within 8 s, its 8 s its own.
    time.advance(3);
    ui.setTab(ShelfPage::notes);
    const std::optional<QString> notes = view->hint().text();
    ASSERT_TRUE(notes);
    time.advance(7);
    EXPECT_EQ(view->hint().text(), notes);
    time.advance(1);
    EXPECT_FALSE(view->hint().text());
    time.advance(2 * HintCapsule::fadeSeconds);
    EXPECT_FALSE(view->hintCapsule()->isVisibleTo(view.get()));

    // A page's hint speaks of that page: it does not stay over the next one,
    // whether that one has had its own (the shelf) or not.
    for (const ShelfPage next : {ShelfPage::shelf, ShelfPage::calendar}) {
        defaults.store().set(TabHint::key(ShelfPage::mac), false);
        ui.setTab(ShelfPage::mac);
        ASSERT_TRUE(view->hint().text());
        time.advance(1);
        ui.setTab(next);
        EXPECT_FALSE(view->hint().text()) << rawValue(next).toStdString();
        time.advance(2 * HintCapsule::fadeSeconds);
        EXPECT_FALSE(view->hintCapsule()->isVisibleTo(view.get())) << rawValue(next).toStdString();
    }

    // Never again, and the close button takes one away at once.
    ui.setTab(ShelfPage::notes);
    EXPECT_FALSE(view->hint().text());
    defaults.store().set(TabHint::key(ShelfPage::clipboard), false);
    ui.setTab(ShelfPage::clipboard);
    auto* close = view->hintCapsule()->findChild<QAbstractButton*>();
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(view->hint().text());
}

TEST_F(ShelfViewTest, TheHintTakesRoomUnderThePageInsteadOfCoveringIt)
{
    defaults.store().set(TabHint::key(ShelfPage::mac), false);
    make();
    view->show();
    ui.setTab(ShelfPage::notes);
    const QRect page = view->pageRect();
    EXPECT_EQ(ui.metrics().hint, 0);
    ui.setTab(ShelfPage::mac);
    ASSERT_TRUE(view->hint().text());
    const double room = ui.metrics().hint;
    EXPECT_GE(room, view->hintCapsule()->height() + 8) << "the panel is asked to grow by the capsule's band";
    // The controller grows the panel by it; the page keeps its height above the capsule.
    view->resize(view->width(), view->height() + int(room));
    EXPECT_EQ(view->pageRect().height(), page.height());
    EXPECT_LE(view->pageRect().bottom(), view->hintCapsule()->veil()->geometry().top());
    view->hintCapsule()->findChild<QAbstractButton*>()->click();
    EXPECT_EQ(ui.metrics().hint, 0) << "and gives the room back when it goes";
}

TEST_F(ShelfViewTest, AHintOnTwoLinesIsABlockOfEvenLinesWithRoomAboveAndBelow)
{
    // The shelf's hint is too long for one line of the panel.
    defaults.store().set(TabHint::key(ShelfPage::shelf), false);
    make();
    view->show();
    ASSERT_EQ(view->hint().text(), TabHint::text(ShelfPage::shelf, hotKeys));
    HintCapsule& capsule = *view->hintCapsule();
    std::vector<QRectF> lines;
    for (const DrawnText& text : drawnTexts(capsule))
        if (text.font.pixelSize() == 10)
            lines.push_back(text.ink);
    ASSERT_EQ(lines.size(), 2u);
    for (const QRectF& line : lines) {
        EXPECT_GE(line.top(), 8) << "room above";
        EXPECT_LE(line.bottom(), capsule.height() - 8) << "room below";
    }
    EXPECT_GE(lines[1].top() - lines[0].bottom(), 1) << "the lines apart";
    // Not a full line and a word left over.
    EXPECT_GE(std::min(lines[0].width(), lines[1].width()), 0.7 * std::max(lines[0].width(), lines[1].width()));
}

TEST_F(ShelfViewTest, TheHintFadesInAndOutButItsCloseButtonTakesItAtOnce)
{
    defaults.store().set(TabHint::key(ShelfPage::calendar), false);
    defaults.store().set(TabHint::key(ShelfPage::notes), false);
    make();
    view->show();
    HintCapsule& capsule = *view->hintCapsule();
    ui.setTab(ShelfPage::calendar);
    ASSERT_TRUE(view->hint().text());
    EXPECT_TRUE(capsule.isVisibleTo(view.get()));
    EXPECT_LT(capsule.opacity(), 0.1);
    time.advance(HintCapsule::fadeSeconds / 2);
    EXPECT_GT(capsule.opacity(), 0.3);
    EXPECT_LT(capsule.opacity(), 0.7);
    time.advance(HintCapsule::fadeSeconds);
    EXPECT_EQ(capsule.opacity(), 1);

    // Gone from the model after 8 s, it fades out on screen with its text.
    const QRect shown = capsule.geometry();
    time.advance(PageHint::showFor - 1.5 * HintCapsule::fadeSeconds + 0.1);
    ASSERT_FALSE(view->hint().text());
    EXPECT_TRUE(capsule.isVisibleTo(view.get()));
    EXPECT_TRUE(capsule.veil()->isVisibleTo(view.get()));
    EXPECT_EQ(capsule.geometry(), shown) << "it keeps the text it fades out with";
    EXPECT_LT(capsule.opacity(), 1);
    time.advance(HintCapsule::fadeSeconds);
    EXPECT_FALSE(capsule.isVisibleTo(view.get()));
    EXPECT_FALSE(capsule.veil()->isVisibleTo(view.get()));

    // A hint half faded in is closed at once.
    ui.setTab(ShelfPage::notes);
    time.advance(HintCapsule::fadeSeconds / 2);
    capsule.findChild<QAbstractButton*>()->click();
    EXPECT_FALSE(view->hint().text());
    EXPECT_FALSE(capsule.isVisibleTo(view.get()));
    EXPECT_FALSE(capsule.veil()->isVisibleTo(view.get()));
    time.advance(HintCapsule::fadeSeconds);
    EXPECT_FALSE(capsule.isVisibleTo(view.get())) << "the fade-in's steps come back";
}

TEST_F(ShelfViewTest, ABackgroundTapKeepsASelectionACardPressJustMade)
{
    addTexts(2);
    make();
    ui.setSelected({item(0).id});
    time.advance(10);
    ui.setCardPressAt(time.uptime());
    time.advance(0.59);
    tap(*view, QPointF(250, 195));
    EXPECT_EQ(ui.selected().size(), 1);
    time.advance(0.02);
    tap(*view, QPointF(250, 195));
    EXPECT_TRUE(ui.selected().isEmpty());

    // The same on the row's empty end.
    ui.setSelected({item(0).id});
    ui.setCardPressAt(time.uptime());
    QWidget* row = area().scroller().widget();
    tap(*row, QPointF(400, 40));
    EXPECT_EQ(ui.selected().size(), 1);
    time.advance(1);
    tap(*row, QPointF(400, 40));
    EXPECT_TRUE(ui.selected().isEmpty());
}

TEST_F(ShelfViewTest, DropsOfWhatTheShelfTakes)
{
    make();
    EXPECT_EQ(area().fieldText(), "Брось сюда файл или текст");
    QMimeData text;
    text.setText("купить корм");
    ASSERT_TRUE(dragOver(text));
    EXPECT_EQ(area().fieldText(), "Отпускай");
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(area().fieldText(), "Брось сюда файл или текст");

    // Nothing of ours, and nothing the shelf cannot use.
    QMimeData colour;
    colour.setColorData(QColor(Qt::red));
    EXPECT_FALSE(dragOver(colour));
    drop(colour);
    QWidget card;
    EXPECT_FALSE(ShelfView::takesDrag(text, &card)) << "a drag of our own";
    EXPECT_TRUE(ShelfView::takesDrag(text, nullptr));
    EXPECT_TRUE(store->items().isEmpty());

    ASSERT_TRUE(dragOver(text));
    drop(text);
    EXPECT_EQ(names(), (QStringList{"купить корм"}));
    EXPECT_FALSE(area().targeted());
}

// Another program's drop of a thousand files: taken by its types, it lands
// once the program has given the list, as the last fifty, the last on top,
// and the program hears it was copied.
TEST_F(ShelfViewTest, AnotherProgramsDropLandsWhenItsListComes)
{
    make();
    FakeDrops drops;
    DropDelivery delivery(drops, time);
    FakeDrops::DragData dragged({QStringLiteral("text/uri-list"), QStringLiteral("text/plain")});
    ASSERT_TRUE(dragOver(dragged));
    QDragMoveEvent move(QPoint(250, 120), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.get(), &move);
    ASSERT_TRUE(drops.drop());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(area().targeted());
    EXPECT_TRUE(store->items().isEmpty());

    Drops::Contents contents;
    contents.uriList.emplace();
    for (int i = 0; i < 1000; ++i) {
        const QString path = files.path() + QStringLiteral("/f%1.txt").arg(i);
        *contents.uriList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }
    contents.text = Pasteboard::Text{QStringLiteral("paths")};
    drops.answer(contents);
    ASSERT_EQ(store->items().size(), ShelfStore::limit);
    EXPECT_EQ(names().first(), "f999.txt");
    EXPECT_EQ(names().last(), "f950.txt");
    ASSERT_EQ(drops.finished.size(), 1);
    EXPECT_EQ(drops.finished.front().second, Qt::CopyAction);
    EXPECT_EQ(dragged.reads, 0);
}

TEST_F(ShelfViewTest, TheRowAndItsHintLine)
{
    hotKeys.characters[50] = "ё";
    addTexts(4);
    make();
    EXPECT_EQ(area().hintLine(), "Брось файл или текст · Ctrl+ё — заметка · Ctrl+Alt+V — буфер с клавиатуры");
    addTexts(1, "e");
    EXPECT_EQ(area().hintLine(), "Потяни отсюда вверх — выделить рамкой · Ctrl+A — все");
    ASSERT_EQ(area().cards().size(), 5);
    const QHash<QUuid, QRectF> frames = area().cardFrames();
    EXPECT_EQ(frames.value(item(0).id), QRectF(0, 2, 72, 84));
    EXPECT_EQ(frames.value(item(1).id), QRectF(80, 2, 72, 84));

    // A card that stays on the shelf stays the same widget.
    ShelfCard* first = area().card(item(0).id);
    store->remove(item(4).id);
    EXPECT_EQ(area().card(item(0).id), first);
}

TEST_F(ShelfViewTest, ACardsCloseBadgeTakesTheWholeSelectionOffThoughTheCardGoesFirst)
{
    addTexts(4);
    make();
    // The card's own widget goes with the first change: nothing may follow it.
    ui.setSelected({item(0).id, item(1).id, item(2).id});
    area().card(item(0).id)->closeButton().click();
    EXPECT_EQ(names(), (QStringList{"t1"}));
    EXPECT_TRUE(ui.selected().isEmpty());
    EXPECT_EQ(area().cards().size(), 1);
}

TEST_F(ShelfViewTest, ACardsMenuTakesTheSelectionWithTheCardItOpenedFromOffTheShelf)
{
    addTexts(3);
    make();
    view->show();
    ui.setSelected({item(0).id, item(1).id});
    ShelfCard* card = area().card(item(0).id);
    // Chosen while the menu runs, as a click in it would.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Убрать с полки (2)"))
                action->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), card->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&card->interaction(), &event);
    EXPECT_EQ(names(), (QStringList{"t1"}));
    EXPECT_EQ(area().cards().size(), 1);
}

TEST_F(ShelfViewTest, TheBandSelectsWhatItTouches)
{
    addTexts(5);
    make();
    ShelfArea& page = area();
    const QPointF start(30, 110);
    // Under 4 points there is no band yet.
    mouse(page, QEvent::MouseButtonPress, start);
    mouse(page, QEvent::MouseMove, start + QPointF(2.8, -2.8));
    EXPECT_FALSE(page.band());
    // Over the first two cards, then shrunk back to the first.
    mouse(page, QEvent::MouseMove, QPointF(100, 50));
    ASSERT_TRUE(page.band());
    EXPECT_EQ(*page.band(), QRectF(QPointF(30, 50), QPointF(100, 110)));
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id, item(1).id}));
    mouse(page, QEvent::MouseMove, QPointF(60, 50));
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id}));
    mouse(page, QEvent::MouseButtonRelease, QPointF(60, 50));
    EXPECT_FALSE(page.band());
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id}));

    // Ctrl held as it begins keeps what was selected; without it the band replaces it.
    mouse(page, QEvent::MouseButtonPress, QPointF(250, 110), Qt::ControlModifier);
    mouse(page, QEvent::MouseMove, QPointF(260, 50), Qt::ControlModifier);
    EXPECT_EQ(ui.selected(), (QSet<QUuid>{item(0).id, item(3).id}));
    mouse(page, QEvent::MouseButtonRelease, QPointF(260, 50));
    mouse(page, QEvent::MouseButtonPress, QPointF(390, 110));
    mouse(page, QEvent::MouseMove, QPointF(395, 100));
    EXPECT_TRUE(ui.selected().isEmpty()) << "a band touching no card leaves its base, empty";
    mouse(page, QEvent::MouseButtonRelease, QPointF(395, 100));
}

TEST_F(ShelfViewTest, TheBandDoesNothingOnAnEmptyShelf)
{
    make();
    mouse(area(), QEvent::MouseButtonPress, QPointF(30, 110));
    mouse(area(), QEvent::MouseMove, QPointF(200, 10));
    EXPECT_FALSE(area().band());
    mouse(area(), QEvent::MouseButtonRelease, QPointF(200, 10));
}

} // namespace
