// The clipboard page: placeholders, the cards in their order, the keyboard
// choice as the panel sets it, the hints, and what a card does.

#include "ClipboardFixture.h"

#include "platform/core/Random.h"
#include "platform/storage/AppPaths.h"
#include "shelf/store/ShelfStore.h"
#include "support/FakePaster.h"
#include "support/FakeWorkspace.h"
#include "support/TextProbe.h"
#include "tabs/clipboard/views/ClipboardHeader.h"
#include "tabs/clipboard/views/ClipboardTabView.h"

#include "shell/PlainButton.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Each test gets one page, already shown, over a launched history and a shelf of its own. Copies
// made through the base fixture reach the cards by way of the history, so a test changes the
// history, clock or paster and then reads the page.
class ClipboardTabViewTest : public ClipboardFixture {
protected:
    SeededRandom random{1};
    FakeWorkspace workspace;
    FakePaster paster;
    // Members are destroyed in reverse order, so the page and then the shelf go before the
    // workspace, random source and paster they were handed.
    std::unique_ptr<ShelfStore> shelf;
    std::unique_ptr<ClipboardTabView> page;

    ClipboardTabViewTest()
    {
        // The data folder is emptied before launch(), so nothing an earlier test left on disk can
        // turn up in this one.
        QDir(AppPaths::dataFolder()).removeRecursively();
        launch();
        // The shelf and the page take the same clock in both of their time slots, so one
        // time.advance() moves everything together.
        shelf = std::make_unique<ShelfStore>(ShelfStore::Services{time, time, random, workspace, pasteboard, defaults.store(), QString()});
        page = std::make_unique<ClipboardTabView>(
            ClipboardTabView::Services{*history, *shelf, paster, time, time});
        // The width decides how much of a ten-card row is in view, and the scroll tests depend on
        // it. The page must also be shown, since isVisible() is false for any child of a hidden
        // widget.
        page->resize(400, 126);
        page->show();
    }

    ~ClipboardTabViewTest() override { page.reset(); }

    // The index is a place in the row at the moment of the call. A copy or a pin may put another
    // card there, so a test that follows one card through a move keeps its pointer instead.
    ClipCard& card(int index) const { return *page->cards().at(index); }

    // The numbers and choice the cards show: "1", "2*" (chosen), "-" (none).
    QStringList marks() const
    {
        QStringList result;
        for (const ClipCard* c : page->cards())
            result << (c->number() ? QString::number(*c->number()) : QStringLiteral("-")) + (c->chosen() ? "*" : "");
        return result;
    }

    void hover(ClipCard& c, bool on)
    {
        if (on) {
            // The pointer itself never moves: the event goes straight to the card and is handled
            // before sendEvent() returns.
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), c.mapToGlobal(QPointF(10, 10)));
            QApplication::sendEvent(&c, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&c, &leave);
        }
    }

    PlainButton* button(ClipCard& c, const QString& toolTip)
    {
        // Tooltips change with state: the pin button answers to one text while its entry is
        // unpinned and to another once pinned, so look it up by the current one.
        for (PlainButton* b : c.findChildren<PlainButton*>())
            if (b->toolTip() == toolTip)
                return b;
        // An ASSERT_ macro cannot be used in a function that returns a value, so the failure is
        // recorded and null returned.
        ADD_FAILURE() << "no button " << toolTip.toStdString();
        return nullptr;
    }

    static void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(20, 40));
    }
};

TEST_F(ClipboardTabViewTest, PlaceholdersWhenOffOrEmpty)
{
    EXPECT_EQ(page->placeholder(), str("Скопируй что-нибудь — появится здесь"));
    EXPECT_TRUE(page->cards().isEmpty());

    copiedText(QStringLiteral("a"));
    EXPECT_TRUE(page->placeholder().isEmpty());
    EXPECT_EQ(page->cards().size(), 1);

    set("setting.clipboard", false);
    EXPECT_EQ(page->placeholder(), str("История буфера выключена в настройках полки")) << "whatever the history holds";
    // The entry copied above has not been removed, so it is the setting alone that empties the
    // row.
    EXPECT_TRUE(page->cards().isEmpty());
    set("setting.clipboard", true);
    // Nothing is copied in between: switching the setting on is enough to bring the card back.
    EXPECT_EQ(page->cards().size(), 1);
}

TEST_F(ClipboardTabViewTest, CardsShowPinnedFirstAndTheKeyboardChoice)
{
    for (int i = 1; i <= 10; ++i)
        copiedText(QStringLiteral("t%1").arg(i));
    // The newest entry is at 0, so after t1 to t10 index 5 is t5. Pinned, it leads the row, with
    // t10 and the other unpinned ones after it.
    history->togglePin(entry(5).id); // t5
    ASSERT_EQ(page->cards().size(), 10);
    EXPECT_EQ(*card(0).entry().text(), "t5");
    EXPECT_EQ(*card(1).entry().text(), "t10");
    EXPECT_EQ(marks(), QStringList(10, QStringLiteral("-"))) << "no numbers outside the keyboard choice";

    page->setChoice(true, 2);
    // The position counts from 0 and the numbers from 1, so position 2 marks "3*". Only nine cards
    // get a number, as the keys are 1 to 9, and the tenth shows "-".
    EXPECT_EQ(marks(), (QStringList{"1", "2", "3*", "4", "5", "6", "7", "8", "9", "-"}));
    page->setChoice(false, 2);
    EXPECT_EQ(marks(), QStringList(10, QStringLiteral("-")));
}

TEST_F(ClipboardTabViewTest, HintsFollowTheChoiceAndWhetherThePasteCanBeTyped)
{
    EXPECT_EQ(page->hint(), str("Клик — скопировать · ★ — закрепить · стрелка — на полку · Ctrl+Alt+V — буфер с клавиатуры"));
    page->setChoice(true, 0);
    EXPECT_EQ(page->hint(), str("←→ или 1–9 — выбрать · Enter — вставить · ⌫ — убрать · Esc — закрыть"));
    // No setChoice() follows this change, so the page has to ask the paster each time the hint is
    // read.
    paster.isTrusted = false;
    EXPECT_EQ(page->hint(), str("←→ или 1–9 — выбрать · Enter — скопировать (вставка — Ctrl+V) · ⌫ — убрать · Esc"));
}

TEST_F(ClipboardTabViewTest, AClickCopiesMovesToTheFrontOfItsGroupAndMarksForOneSecond)
{
    for (const char* t : {"a", "b", "c", "d"})
        copiedText(QString::fromLatin1(t));
    history->togglePin(entry(3).id); // a
    // Pinning does not reorder entry(): the history stays d, c, b, a, so b is still at 2 after a
    // was pinned. Only the row puts pinned entries first, the newer of them leading.
    history->togglePin(entry(2).id); // b
    // Shown: b* a* d c. A click on c: it leads the unpinned ones.
    ClipCard* c = page->cards().at(3);
    click(*c);
    EXPECT_EQ(pasteboard.contents()->text(), "c");
    EXPECT_EQ(shownOrdered(), (QStringList{"b *", "a *", "c", "d"}));
    EXPECT_EQ(page->cards().at(2), c) << "the same card, moved";
    EXPECT_TRUE(c->copied());

    time.advance(0.5);
    click(*c); // the first card of its group: no order changes
    EXPECT_EQ(shownOrdered(), (QStringList{"b *", "a *", "c", "d"}));
    // One second has now passed since the first click but only half since the second, so a mark
    // restarted by the second click would still be on.
    time.advance(0.5);
    EXPECT_FALSE(c->copied()) << "a second click does not lengthen the mark";
    // The clicks put "c" on the pasteboard, and this poll is where it could be taken for a new
    // copy.
    poll();
    EXPECT_EQ(history->entries().size(), 4) << "copies back are not recorded";
}

TEST_F(ClipboardTabViewTest, HoverShowsTheButtonsThatPinShelveAndRemove)
{
    copiedText(QStringLiteral("text"));
    copiedPicture(Qt::red);
    ClipCard& picture = card(0);
    hover(picture, false); // wherever the pointer started
    EXPECT_EQ(picture.toolTip(), str("Скопировано в ") + time.localNow().toString("HH:mm"));
    for (PlainButton* b : picture.findChildren<PlainButton*>())
        EXPECT_FALSE(b->isVisible());

    hover(picture, true);
    EXPECT_TRUE(picture.hover());
    // The pointer is kept because the same button serves both states; after the click its old
    // tooltip no longer finds it.
    PlainButton* pin = button(picture, str("Закрепить — не пропадёт и сохранится после перезапуска"));
    ASSERT_TRUE(pin && pin->isVisible());
    EXPECT_EQ(pin->symbol(), "star");
    pin->click();
    EXPECT_TRUE(entry(0).pinned);
    EXPECT_EQ(pin->toolTip(), str("Открепить"));
    EXPECT_EQ(pin->symbol(), "star.fill");

    // The shelf button on the picture, now second after a new copy: the
    // picture goes onto the shelf and its card to the front of its group.
    copiedText(QStringLiteral("later"));
    // The row was picture, later, text while the picture was pinned. Unpinned, it falls back to
    // its age, giving later, picture, text, hence index 1 below.
    pin->click(); // unpinned again
    ClipCard* shelved = page->cards().at(1);
    ASSERT_TRUE(shelved->entry().image());
    hover(*shelved, true);
    button(*shelved, str("Положить на полку"))->click();
    ASSERT_EQ(shelf->items().size(), 1);
    EXPECT_TRUE(shelf->items().front().isOwned()) << "a picture file of the shelf's own";
    EXPECT_EQ(page->cards().at(0), shelved);

    button(*shelved, str("Убрать из истории"))->click();
    EXPECT_EQ(shown(), (QStringList{"later", "text"}));
    // The removed card is deleted through the event loop, since it must outlive the click of its
    // own button. Until these events are sent, findChildren() would still count it; afterwards no
    // pointer to it or its buttons may be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->findChildren<ClipCard*>().size(), 2);

    hover(card(0), false);
    EXPECT_FALSE(card(0).hover());
}

TEST_F(ClipboardTabViewTest, FilesCardsNameOneFileAndCountSeveral)
{
    const auto urls = [&](int n) {
        QList<QUrl> list;
        for (int i = 1; i <= n; ++i)
            list << QUrl::fromLocalFile(home.path() + QStringLiteral("/f%1.txt").arg(i));
        return list;
    };
    EXPECT_EQ(ClipCard::filesCaption(urls(1)), "f1.txt");
    // Russian picks the form by the last digit, except that 11 to 14 go with the "many" form. So
    // 21 takes "файл" and 22 "файла", but 11 takes "файлов", and so does 111, whose last two
    // digits are 11. One file is left out, as it shows its name.
    const std::pair<int, const char*> counts[] = {{2, "2 файла"},   {3, "3 файла"},   {4, "4 файла"},
                                                   {5, "5 файлов"},  {11, "11 файлов"}, {21, "21 файл"},
                                                   {22, "22 файла"}, {111, "111 файлов"}};
    for (const auto& [n, caption] : counts)
        EXPECT_EQ(ClipCard::filesCaption(urls(n)), str(caption)) << n;

    // Only the first file is dragged; a text drags as text, a picture as its PNG.
    QFile(home.path() + "/f1.txt").open(QIODevice::WriteOnly);
    copiedFiles(urls(3));
    // The caller owns the data dragData() returns. Each copy below goes to the front, so card(0)
    // is the latest one every time.
    std::unique_ptr<QMimeData> drag(card(0).dragData());
    EXPECT_EQ(drag->urls(), QList<QUrl>{urls(1).front()});
    const QByteArray red = copiedPicture(Qt::red);
    drag.reset(card(0).dragData());
    EXPECT_EQ(drag->data("image/png"), red);
    copiedText(QStringLiteral("words"));
    drag.reset(card(0).dragData());
    EXPECT_EQ(drag->text(), "words");
}

TEST_F(ClipboardTabViewTest, TheChoiceScrollsItsCardIntoView)
{
    for (int i = 1; i <= 10; ++i)
        copiedText(QStringLiteral("t%1").arg(i));
    // The cards are laid out and the scroll range is set only once pending events have run.
    QCoreApplication::processEvents();
    auto* scroll = page->findChild<QScrollArea*>();
    auto* animation = page->findChild<QPropertyAnimation*>();
    ASSERT_TRUE(scroll && animation);
    // Jumps a running scroll to its end instead of waiting for it. With none running the bar is
    // read where it stands, which is how the checks below see that nothing scrolled.
    const auto settle = [&] {
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
        return scroll->horizontalScrollBar()->value();
    };
    EXPECT_EQ(settle(), 0);

    page->setChoice(true, 9);
    EXPECT_EQ(animation->duration(), 150);
    const int last = settle();
    // QRect::right() is the last column inside the card, so 1 is added to get its edge. For a card
    // ending at column 771 in a viewport 400 wide, the bar stands at 772 - 400 = 372.
    EXPECT_EQ(last, card(9).geometry().right() + 1 - scroll->viewport()->width()) << "just far enough";

    page->setChoice(true, 12);
    EXPECT_EQ(settle(), last) << "a position past the list scrolls nothing";
    page->setChoice(true, 8);
    EXPECT_EQ(settle(), last) << "already in view";
    page->setChoice(true, 0);
    EXPECT_EQ(settle(), 0);
}

// The panel builds the page with the position the last Ctrl+Alt+V choice
// left, before the page has its size: it still opens at its first card.
TEST_F(ClipboardTabViewTest, APageOpensAtItsFirstCardWhateverAnEarlierChoiceLeft)
{
    for (int i = 1; i <= 10; ++i)
        copiedText(QStringLiteral("t%1").arg(i));
    auto fresh = std::make_unique<ClipboardTabView>(ClipboardTabView::Services{*history, *shelf, paster, time, time});
    // The position is set while the page still has no size, and with the keyboard choice off, so
    // it must not start a scroll that shows up after the layout.
    fresh->setChoice(false, 6);
    fresh->resize(400, 126);
    fresh->show();
    QCoreApplication::processEvents();
    auto* scroll = fresh->findChild<QScrollArea*>();
    auto* animation = fresh->findChild<QPropertyAnimation*>();
    ASSERT_TRUE(scroll && animation);
    EXPECT_NE(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);

    // Scrolled by hand, then a new choice starts at the first card: back to it.
    scroll->horizontalScrollBar()->setValue(200);
    // This puts the position at 0 with the choice off, so the next call changes only the flag.
    // Turning the choice on must therefore scroll by itself, even when the position stays the
    // same.
    fresh->setChoice(false, 0);
    fresh->setChoice(true, 0);
    if (animation->state() == QAbstractAnimation::Running)
        animation->setCurrentTime(animation->duration());
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
}

TEST_F(ClipboardTabViewTest, ThePageDrawsItsCards)
{
    copiedText(str("Строка, что длиннее шести строк карточки: раз два три четыре пять шесть семь восемь девять десять"));
    // Copied last, the picture is entry 0; pinned, it also leads the row, which leaves the text as
    // card 1, the chosen one.
    copiedPicture(Qt::red, {160, 90});
    history->togglePin(entry(0).id);
    page->setChoice(true, 1);
    const QImage shot = page->grab().toImage();
    // The picture fills its card's width (60 points inside) at its own shape.
    const QRect first = card(0).geometry().translated(page->findChild<QScrollArea*>()->pos());
    EXPECT_EQ(shot.pixelColor(first.center()), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(first.left() + 6, first.center().y()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(first.left() + 5, first.center().y()), QColor(Qt::red)) << "6 points of the card around it";
    // At 60 wide a 160 by 90 picture is 60 * 90 / 160 = 33.75 high, reaching about 17 points above
    // the centre. So 18 above is already outside it, while a picture stretched to fill the card
    // would be red there.
    EXPECT_NE(shot.pixelColor(first.center().x(), first.center().y() - 18), QColor(Qt::red)) << "its own shape";
    // The chosen card's border.
    const QRect second = card(1).geometry();
    // Lightness runs from 0 to 255; the check asks only for a bright border, not for an exact
    // colour.
    EXPECT_GT(shot.pixelColor(second.left() + 1, second.center().y()).lightness(), 150);
}

} // namespace

TEST_F(ClipboardTabViewTest, TheHeadersClearButtonShowsWhileThereIsSomethingToClear)
{
    const std::unique_ptr<QWidget> clear(ClipboardHeader::clearButton(*history));
    EXPECT_TRUE(clear->isHidden()) << "an empty history";
    copiedText(QStringLiteral("first"));
    copiedText(QStringLiteral("second"));
    EXPECT_FALSE(clear->isHidden());
    EXPECT_EQ(clear->toolTip(), QString::fromUtf8("Очистить историю буфера (закреплённое останется)"));
    // The newest entry is at 0, so index 1 is "first", the older of the two.
    history->togglePin(history->entries().at(1).id);
    static_cast<QAbstractButton*>(clear.get())->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("first *")}) << "the pinned entry stays";
    // The history still holds an entry here, so the button has to go by unpinned entries and not
    // by an empty list.
    EXPECT_TRUE(clear->isHidden()) << "only pinned entries left";
}

TEST_F(ClipboardTabViewTest, AHoveredCardsTextStartsUnderItsButtons)
{
    copiedText(str("Привет из xclip, строка за строкой"));
    ClipCard& text = card(0);
    hover(text, true);
    // The card as the page draws it, on the dark panel it lies on.
    auto onDark = [&] {
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // DrawChildren alone leaves out the page's own background, so the black fill stays behind
        // the cards and near-white text stands out.
        page->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    const QPoint at = text.mapTo(page.get(), QPoint(0, 0));
    QRegion buttons;
    // Button geometry is in the card's coordinates, which is why written() adds the card's place
    // in the page. One pixel more on each side takes in the smoothed edges of the symbols.
    for (const PlainButton* b : text.findChildren<PlainButton*>())
        buttons += b->geometry().adjusted(-1, -1, 1, 1);
    // This is the last row the buttons take, so the text may start at the next one. A button at y
    // 4 and 16 high, grown by a pixel, ends at row 20: rows 0 to 20 must be clear, and text is
    // looked for from 21.
    const int buttonsBottom = buttons.boundingRect().bottom();
    QImage shot;
    // The text is drawn in near white, as are the buttons' symbols: a row
    // counts as written on when it is so beside the buttons.
    auto written = [&](int from, int to) {
        // The end row is not included, and the rows are read from shot as it is at the call, so a
        // new picture must be taken before each check.
        for (int y = from; y < to; ++y)
            for (int x = 0; x < text.width(); ++x)
                if (!buttons.contains(QPoint(x, y)) && shot.pixelColor(at + QPoint(x, y)).lightness() > 200)
                    return true;
        return false;
    };
    shot = onDark();
    EXPECT_FALSE(written(0, buttonsBottom + 1)) << "no text beside or behind the buttons";
    EXPECT_TRUE(written(buttonsBottom + 1, text.height())) << "the text under them";
    hover(text, false);
    shot = onDark();
    // The same rows that were clear under the pointer now hold text, which also shows that
    // written() can find text there.
    EXPECT_TRUE(written(0, buttonsBottom + 1)) << "without the buttons the text starts at the top";
}

TEST_F(ClipboardTabViewTest, APinnedCardsTextStartsClearOfItsStar)
{
    copiedText(str("Закреплённый текст, что идёт с первой буквы"));
    history->togglePin(entry(0).id);
    ClipCard& pinned = card(0);
    // Without the pointer the text starts at the top of the card, the only place where it could
    // meet the star.
    hover(pinned, false);
    // The star in the top-left corner, as the card draws it.
    const QRectF star(4, 4, 8, 8);
    const std::vector<DrawnText> texts = drawnTexts(pinned);
    // With no text recorded the loop would pass without checking anything, and front() needs at
    // least one element.
    ASSERT_FALSE(texts.empty());
    for (const DrawnText& text : texts)
        EXPECT_FALSE(text.ink.intersects(star)) << text.text.toStdString() << " drawn over the star";
    // Keeping clear of the star must come from moving the text, not from cutting off its start.
    EXPECT_EQ(texts.front().text.front(), QChar(u'З')) << "from its first letter";
}
