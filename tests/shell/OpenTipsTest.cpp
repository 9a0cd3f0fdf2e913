/*
 * Checks the tips shown beside a button when the desktop is asked to open something.
 * OpenTips::beside takes the button and the line to say on failure, and returns an outcome to be
 * called later with an error, or with nullopt on success. The tests play the desktop: they advance
 * a virtual clock, call the outcome themselves and read the visible tips with shownTips. A slow
 * answer brings up a waiting line in between.
 */
#include "shell/OpenTips.h"

#include "shell/FieldTip.h"
#include "support/VirtualTime.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Any error counts as a failure. Its own words are not what the user reads: the tests expect the
// line given to beside instead.
const std::optional<QString> noMethod = QStringLiteral("xdg-open не нашёл, чем открыть (код 3)");

// Tips are windows of their own, so they are looked for among the application's top-level widgets,
// not under the page. This sees every visible tip in the process, so one left over from an earlier
// case would spoil the next.
QStringList shownTips()
{
    QStringList lines;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<FieldTip*>(window); tip && tip->isVisible())
            lines.append(tip->text());
    return lines;
}

// A window with a button to click.
struct Page {
    QWidget window;
    // The window must be declared before the button, whose initializer takes it as parent. The
    // window deletes the button, and a test may delete it sooner, since a child that dies first
    // leaves its parent's list.
    QPushButton* button = new QPushButton(QStringLiteral("Показать журнал"), &window);

    Page()
    {
        (new QVBoxLayout(&window))->addWidget(button);
        window.show();
    }
};

// The desktop answers after the click, when what was clicked may have gone.
TEST(OpenTips, AFailureIsSaidOnlyWhileWhatWasClickedStillShows)
{
    VirtualTime time;
    const QString line = OpenTips::noFolderLine();
    struct Case {
        const char* what;
        // Takes the owning pointer by reference so that a case can destroy the OpenTips itself
        // between the click and the answer.
        std::function<void(Page&, std::unique_ptr<OpenTips>&)> meanwhile;
        bool said;
    };
    const Case cases[]{
        {"all still there", [](Page&, std::unique_ptr<OpenTips>&) {}, true},
        {"the window hidden", [](Page& page, std::unique_ptr<OpenTips>&) { page.window.hide(); }, false},
        {"the button gone", [](Page& page, std::unique_ptr<OpenTips>&) { delete page.button; }, false},
        {"the page's tips gone with it", [](Page&, std::unique_ptr<OpenTips>& tips) { tips.reset(); }, false},
    };
    for (const Case& c : cases) {
        Page page;
        auto tips = std::make_unique<OpenTips>(time);
        const Workspace::Outcome outcome = tips->beside(*page.button, line);
        c.meanwhile(page, tips);
        // In the last case this runs after its OpenTips is gone, and in the third after the button
        // is: the outcome has to notice both and stay silent.
        outcome(noMethod);
        EXPECT_EQ(shownTips(), c.said ? QStringList{line} : QStringList()) << c.what;
    }
}

// xdg-open on a desktop it cannot name tries a dozen browsers before it
// gives up, 4-5 s at load: a click that seems to do nothing is clicked again.
TEST(OpenTips, AnAnswerSlowerThanABeatIsWaitedForAloud)
{
    VirtualTime time;
    const QString line = OpenTips::noProgramLine();
    const QString opening = OpenTips::openingLine();
    // The waiting line is absent at 0.05 s, up at 1.95 s and still up at 5.45 s, but gone by 29.95
    // s, so a program that keeps xdg-open running does not leave it standing. A failure replaces
    // it: one tip, not two.
    const struct {
        const char* what;
        double answerAfter;
        std::optional<QString> failure;
        QStringList meanwhile; // just before the answer
        QStringList after;
    } cases[]{
        {"opened at once", 0.1, std::nullopt, {}, {}},
        {"none found at once", 0.1, noMethod, {}, {line}},
        {"opened after a while", 2, std::nullopt, {opening}, {}},
        {"none found after seconds", 5.5, noMethod, {opening}, {line}},
        {"a program that holds xdg-open till it ends", 30, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        OpenTips tips(time);
        const Workspace::Outcome outcome = tips.beside(*page.button, line);
        // Stops 0.05 s short of the answer to see what shows while waiting: for an answer after 2
        // s, that is at 1.95 s.
        time.advance(c.answerAfter - 0.05);
        EXPECT_EQ(shownTips(), c.meanwhile);
        time.advance(0.05);
        outcome(c.failure);
        EXPECT_EQ(shownTips(), c.after);
        time.advance(FieldTips::seconds);
        EXPECT_TRUE(shownTips().isEmpty());
    }
}

TEST(OpenTips, ATipGoesAfterItsSecondsOrAtTheNextClickOrWithItsWindow)
{
    VirtualTime time;
    Page page;
    OpenTips tips(time);
    const QString line = OpenTips::noProgramLine();

    tips.beside(*page.button, line)(std::nullopt);
    EXPECT_TRUE(shownTips().isEmpty()) << "a program took it";

    tips.beside(*page.button, line)(noMethod);
    EXPECT_EQ(shownTips(), QStringList{line});
    EXPECT_EQ(tips.lastSaid(), line);
    time.advance(FieldTips::seconds);
    EXPECT_TRUE(shownTips().isEmpty());

    tips.beside(*page.button, line)(noMethod);
    // The press goes to the window near its corner, not to the button, as a click elsewhere must
    // also close the tip. sendEvent delivers it before returning, so an event on the stack will
    // do.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), page.window.mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&page.window, &press);
    EXPECT_TRUE(shownTips().isEmpty());

    tips.beside(*page.button, line)(noMethod);
    page.window.hide();
    EXPECT_TRUE(shownTips().isEmpty());
}

} // namespace
