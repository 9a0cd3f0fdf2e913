#include "shell/WindowOutlines.h"

#include "support/FakeCompositor.h"
#include "support/QtPrint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A clear window with one opaque sprite on it, as the roaming cat's panel.
// The offscreen platform keeps no alpha in its backing stores: the window
// keeps its own copy of what it drew for the outlines to read.
class SpriteWindow : public QWidget {
public:
    SpriteWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(40, 30);
    }

    QRect sprite{4, 6, 10, 12};
    QColor colour = Qt::darkYellow;
    QImage drawn;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        draw(painter);
        drawn = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter copy(&drawn);
        draw(copy);
    }

private:
    void draw(QPainter& painter) const
    {
        painter.fillRect(sprite, colour);
        // A soft shadow under it, which no shape can show.
        painter.fillRect(sprite.translated(2, 2).adjusted(0, sprite.height(), 0, 2), QColor(0, 0, 0, 60));
    }
};

class WindowOutlinesTest : public ::testing::Test {
protected:
    WindowOutlinesTest() { compositor.setRunning(false); }

    // Shows the window; the platform exposes it as its next event.
    void show()
    {
        window.show();
        QCoreApplication::processEvents();
    }
    // Paints the window now and lets the outlines look at it.
    void paint()
    {
        window.repaint();
        QCoreApplication::sendPostedEvents(&outlines, QEvent::MetaCall);
    }
    std::optional<QRegion> lastShape() const
    {
        return compositor.shapes.empty() ? std::optional<QRegion>(QRect(-1, -1, 1, 1)) : compositor.shapes.back().shape;
    }

    FakeCompositor compositor;
    SpriteWindow window;
    WindowOutlines outlines{compositor, [this](QWidget& painted) {
                                return &painted == &window ? &window.drawn : WindowOutlines::backingStore(painted);
                            }};
};

TEST_F(WindowOutlinesTest, WithoutACompositorAWindowShowsWhatItDrewAndOnlyThat)
{
    show();
    paint();
    ASSERT_EQ(compositor.shapes.size(), 2u);
    EXPECT_EQ(compositor.shapes.front().shape, QRegion()) << "mapped before its first picture: nothing, not black";
    EXPECT_EQ(compositor.shapes.back().window, window.windowHandle());
    EXPECT_EQ(lastShape(), QRegion(window.sprite)) << "the soft shadow is left out";

    // Frames of a cat whose outline stays: no shape is sent for them.
    window.colour = Qt::darkRed;
    paint();
    window.update();
    paint();
    EXPECT_EQ(compositor.shapes.size(), 2u);

    window.sprite.moveLeft(20);
    paint();
    EXPECT_EQ(compositor.shapes.size(), 3u);
    EXPECT_EQ(lastShape(), QRegion(window.sprite));

    // Shown again, it keeps the shape of its last picture until the next one.
    window.hide();
    show();
    EXPECT_EQ(compositor.shapes.size(), 3u);
}

TEST_F(WindowOutlinesTest, AWindowFadedBelowHalfOrFullyClearShowsNothing)
{
    show();
    paint();
    window.setWindowOpacity(0);
    QCoreApplication::sendPostedEvents(&outlines, QEvent::MetaCall);
    EXPECT_EQ(lastShape(), QRegion()) << "the tucked notch's opacity 0 changes no pixel";
    window.setWindowOpacity(0.8);
    QCoreApplication::sendPostedEvents(&outlines, QEvent::MetaCall);
    EXPECT_EQ(lastShape(), QRegion(window.sprite));

    window.sprite = QRect();
    paint();
    EXPECT_EQ(lastShape(), QRegion());
}

TEST_F(WindowOutlinesTest, FollowsACompositorStartingAndStopping)
{
    show();
    paint();
    compositor.setRunning(true);
    EXPECT_EQ(lastShape(), std::nullopt) << "the whole window shows again, blended";
    const std::size_t sent = compositor.shapes.size();
    window.sprite.moveTop(0);
    paint();
    EXPECT_EQ(compositor.shapes.size(), sent) << "no shapes while a compositor runs";

    compositor.setRunning(false);
    QCoreApplication::sendPostedEvents(&outlines, QEvent::MetaCall);
    EXPECT_EQ(lastShape(), QRegion(window.sprite)) << "from the picture the window holds, with no repaint";
}

TEST_F(WindowOutlinesTest, LeavesOpaqueWindowsAlone)
{
    QWidget opaque;
    opaque.resize(20, 20);
    opaque.show();
    opaque.repaint();
    QCoreApplication::sendPostedEvents(&outlines, QEvent::MetaCall);
    for (const FakeCompositor::Shape& shape : compositor.shapes)
        EXPECT_NE(shape.window, opaque.windowHandle());
}

TEST_F(WindowOutlinesTest, LeavesTheTrayIconQtMakesWhole)
{
    // Qt draws the status icon in a clear window of its own inside the tray
    // (a tray with an alpha visual): shaped to its picture, only the icon's
    // drawn pixels took clicks, and the sparse paw prints shown while the
    // cat is out almost none, so the status menu would not open.
    window.setObjectName(QStringLiteral("QSystemTrayIconSys"));
    show();
    paint();
    EXPECT_EQ(compositor.shapes.size(), 0u) << "the icon's window got a shape";
}

} // namespace
