/*
 * Checks the guide's content and its layout separately. The topics come from a static function of
 * two inputs, the character on the note key and whether the prankster is on, so the wording is
 * tested without a widget. The layout tests feed those same topics to a real page and measure its
 * labels. Several checks address topics and lines by position, so reordering the guide means
 * changing the indices here too.
 */
#include "settings/guide/GuidePage.h"

#include "shell/Icons.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(GuidePageTest, TwelveTopicsEachWithItsSymbolAndLines)
{
    const QList<GuidePage::Topic> topics = GuidePage::topics(std::nullopt, false);
    // Stops here on a wrong count, because front() and back() below need a list that is not empty.
    ASSERT_EQ(topics.size(), 12);
    for (const GuidePage::Topic& topic : topics) {
        SCOPED_TRACE(topic.title.toStdString());
        EXPECT_TRUE(Icons::has(topic.icon)) << topic.icon.toStdString();
        EXPECT_GE(topic.lines.size(), 2);
    }
    EXPECT_EQ(topics.front().title, QStringLiteral("Дома, в язычке"));
    EXPECT_EQ(topics.back().title, QStringLiteral("Мини-игры"));
}

TEST(GuidePageTest, TheTongueSettingIsFoundOnTheNotchPage)
{
    const QStringList lines = GuidePage::topics(std::nullopt, false).front().lines;
    EXPECT_EQ(lines.last(), QStringLiteral("Язычок может прятаться в вырез, пока кот не нужен (Шторка → Язычок под вырезом)."));
    EXPECT_TRUE(lines.filter(QStringLiteral("Поведение")).isEmpty());
}

TEST(GuidePageTest, ThePranksterTopicSaysOffOnlyWhileItIsOff)
{
    // Index 8 is the ninth topic; the flag alone changes its title.
    EXPECT_EQ(GuidePage::topics(std::nullopt, false)[8].title, QStringLiteral("Проказник (выключен)"));
    EXPECT_EQ(GuidePage::topics(std::nullopt, true)[8].title, QStringLiteral("Проказник"));
}

// The note key follows the layout when the page is built; "ё" without a character.
TEST(GuidePageTest, TheNoteKeyLinesFollowTheLayout)
{
    // No character and "ё" must give the same label, "Ctrl+ё"; a layout with "`" on that key gives
    // "Ctrl+`". The label appears in two topics, and both are checked so that they cannot drift
    // apart.
    const struct {
        std::optional<QString> character;
        QString label;
    } cases[]{{std::nullopt, QStringLiteral("Ctrl+ё")}, {QStringLiteral("ё"), QStringLiteral("Ctrl+ё")},
              {QStringLiteral("`"), QStringLiteral("Ctrl+`")}};
    for (const auto& c : cases) {
        const QList<GuidePage::Topic> topics = GuidePage::topics(c.character, false);
        EXPECT_TRUE(topics[4].lines[1].startsWith(c.label + QStringLiteral(" — новая заметка во вкладке «Заметки»")));
        EXPECT_EQ(topics[5].lines[2], QStringLiteral("Сочетания из любого места: ") + c.label +
                                          QStringLiteral(" — заметка, Ctrl+Alt+V — буфер, Ctrl+Alt+C — пипетка."));
    }
}

// X11 reports no sideways touchpad swipe: nothing teaches one, the music
// line sends the user to the player's buttons.
TEST(GuidePageTest, NoLinePromisesASidewaysSwipe)
{
    // Allows up to three characters between the words, enough for a dash with a space on either
    // side.
    const QRegularExpression sideways(QStringLiteral("влево.{0,3}вправо"));
    for (const GuidePage::Topic& topic : GuidePage::topics(std::nullopt, false))
        for (const QString& line : topic.lines)
            EXPECT_FALSE(line.contains(sideways)) << line.toStdString();
    EXPECT_EQ(GuidePage::topics(std::nullopt, false)[5].lines[1],
              QStringLiteral("Музыка: плеер наверху шторки — пауза, следующий трек, клик по полосе — перемотка, "
                             "текст песни — кнопкой с кавычками."));
}

TEST(GuidePageTest, LongLinesWrapInsideTheirRows)
{
    GuidePage page(GuidePage::topics(std::nullopt, false));
    page.resize(600, 500);
    page.show();
    // No event loop runs in the test, so the pending layout requests are delivered by hand; the
    // widths and heights measured below depend on them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int wrapped = 0;
    for (const QLabel* label : page.widget()->findChildren<QLabel*>()) {
        if (label->text().size() < 60)
            continue;
        EXPECT_TRUE(label->wordWrap());
        EXPECT_LE(label->width(), page.viewport()->width());
        // A label lower than the height its text needs at this width would cut off its last row.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        ++wrapped;
    }
    // Keeps the loop from passing emptily, as it would if the labels were not found or were all
    // under 60 characters.
    EXPECT_GT(wrapped, 10);
}

// A line's height for a width is worked out once; a larger type wraps anew.
TEST(GuidePageTest, ALineWrapsAnewInALargerType)
{
    GuidePage page(GuidePage::topics(std::nullopt, false));
    QLabel* line = nullptr;
    // Takes the longest text, the one surest to wrap at 400 pixels; on a tie the first one stays.
    for (QLabel* label : page.widget()->findChildren<QLabel*>())
        if (!line || label->text().size() > line->text().size())
            line = label;
    ASSERT_NE(line, nullptr);
    const int before = line->heightForWidth(400);
    EXPECT_EQ(line->heightForWidth(400), before);
    QFont larger = line->font();
    // A QFont sized in points reports a pixel size of -1, so the size is doubled in whichever unit
    // the font uses.
    if (larger.pixelSize() > 0)
        larger.setPixelSize(larger.pixelSize() * 2);
    else
        larger.setPointSizeF(larger.pointSizeF() * 2);
    line->setFont(larger);
    // Doubled type makes each row taller and needs more rows, so half as much again is a cautious
    // bound: from 40 pixels the height must pass 60. A height remembered from the old font would
    // fail.
    EXPECT_GT(line->heightForWidth(400), before * 3 / 2);
}

} // namespace
