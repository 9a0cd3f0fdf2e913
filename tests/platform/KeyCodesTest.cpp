/*
 * Checks the translation between the program's own key codes, X11 keycodes and Qt keys in both
 * directions, and the translation of Qt's modifier flags. A table drives the two-way cases, while
 * keys that are easily confused and whole key events have checks of their own. A key without a
 * code is expected to give an empty optional, not some default code.
 */
#include "platform/input/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(KeyCodes, TheKeysTheShellNeedsMapBothWays)
{
    struct Case {
        int code;
        int x11;
        int qt;
    };
    const Case cases[] = {
        {KeyCode::space, 65, Qt::Key_Space},     {KeyCode::escape, 9, Qt::Key_Escape},
        {KeyCode::grave, 49, Qt::Key_QuoteLeft}, {KeyCode::returnKey, 36, Qt::Key_Return},
        {KeyCode::v, 55, Qt::Key_V},             {KeyCode::c, 54, Qt::Key_C},
        {KeyCode::leftArrow, 113, Qt::Key_Left}, {KeyCode::upArrow, 111, Qt::Key_Up},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCode::fromX11(c.x11), c.code);
        EXPECT_EQ(KeyCode::toX11(c.code), c.x11);
        EXPECT_EQ(KeyCode::fromQtKey(c.qt), c.code);
        EXPECT_EQ(KeyCode::toQtKey(c.code), c.qt);
    }
    // Round trips alone would still pass if a constant and its mapping changed together, so three
    // numbers are pinned. The numberings overlap: 49 is space here but grave in X11.
    EXPECT_EQ(KeyCode::space, 49);
    EXPECT_EQ(KeyCode::grave, 50);
    EXPECT_EQ(KeyCode::escape, 53);
}

TEST(KeyCodes, KeypadEnterIsAKeyOfItsOwnAndUnknownKeysHaveNoCode)
{
    EXPECT_EQ(KeyCode::keypadEnter, 76);
    EXPECT_EQ(KeyCode::fromQtKey(Qt::Key_Enter), KeyCode::keypadEnter);
    EXPECT_EQ(KeyCode::fromX11(104), KeyCode::keypadEnter);
    EXPECT_EQ(KeyCode::fromX11(36), KeyCode::returnKey);
    EXPECT_EQ(KeyCode::fromQtKey(Qt::Key_MediaPlay), std::nullopt);
    EXPECT_EQ(KeyCode::fromX11(255), std::nullopt);
}

} // namespace

namespace {

TEST(KeyCodes, AKeyEventsCodeComesFromItsX11KeyElseItsQtKeyAndModifiersAreOurs)
{
    // A Russian layout's Ф still sits where A does.
    const QKeyEvent russian(QEvent::KeyPress, 0x0424, Qt::ControlModifier, 38, 0, 0);
    // The key value is Cyrillic, so only the scan code 38 can lead to `a`.
    EXPECT_EQ(KeyCode::of(russian), KeyCode::a);
    // This constructor leaves the scan code at 0, which forces the fallback to the Qt key.
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(KeyCode::of(keypad), KeyCode::keypadEnter);
    EXPECT_EQ(keyModifiers(Qt::KeypadModifier), unsigned(NoModifier));
    EXPECT_EQ(keyModifiers(Qt::ControlModifier | Qt::AltModifier), unsigned(ControlModifier | OptionModifier));
    EXPECT_EQ(keyModifiers(Qt::ShiftModifier | Qt::MetaModifier), unsigned(ShiftModifier | CommandModifier));
}

} // namespace
