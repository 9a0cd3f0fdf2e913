#include "platform/x11/X11Compositor.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(X11Compositor, WithoutAnXServerOneCountsAsRunningAndShapesNothing)
{
    // Nothing to stand in for: the windows keep their whole extent.
    X11Compositor compositor;
    EXPECT_TRUE(compositor.running());
    QWindow window;
    compositor.setShape(window, QRegion());
    EXPECT_FALSE(window.handle()) << "no native window made for a shape";
}

} // namespace
