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

const std::optional<QString> noMethod = QStringLiteral("xdg-open не нашёл, чем открыть (код 3)");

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
        outcome(noMethod);
        EXPECT_EQ(shownTips(), c.said ? QStringList{line} : QStringList()) << c.what;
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
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), page.window.mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&page.window, &press);
    EXPECT_TRUE(shownTips().isEmpty());

    tips.beside(*page.button, line)(noMethod);
    page.window.hide();
    EXPECT_TRUE(shownTips().isEmpty());
}

} // namespace
