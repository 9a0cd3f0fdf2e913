/*
 * Checks the rules for registering hot keys against a fake registry, then what a key types in a
 * keyboard layout, read through libxkbcommon. A hot key test fills its own FakeHotKeys with add(),
 * plays the keyboard with press() and release(), and looks at what is still held with grabbed().
 * The key that add() returns is also the registration's lifetime, so the tests keep it in a
 * variable for as long as it should work. The layout test needs no registry: it compiles a keymap
 * and asks xkbCharacter about single keys.
 */
#include "platform/input/KeyCodes.h"
#include "platform/x11/XkbCharacter.h"
#include "support/FakeHotKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr unsigned controlOption = ControlModifier | OptionModifier;

TEST(HotKeys, IdsCountUpAndARefusedKeyStillUsesOneUp)
{
    FakeHotKeys keys;
    keys.taken.insert({KeyCode::c, controlOption});
    auto first = keys.add(KeyCode::grave, ControlModifier, [] {});
    auto refused = keys.add(KeyCode::c, controlOption, [] {});
    auto second = keys.add(KeyCode::v, controlOption, [] {});
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(refused);
    EXPECT_EQ(first->id(), 1u);
    // The refused key used up id 2, so the ids run 1, (2), 3.
    EXPECT_EQ(second->id(), 3u);
    EXPECT_FALSE(keys.add(KeyCode::v, controlOption, [] {})) << "one combination, one owner";
}

TEST(HotKeys, PressAndReleaseRunTheirOwnActions)
{
    FakeHotKeys keys;
    QStringList seen;
    auto space = keys.add(
        KeyCode::space, NoModifier, [&] { seen << QStringLiteral("press"); },
        [&] { seen << QStringLiteral("release"); });
    // No release action is given here, so the second release() below adds nothing and three
    // entries are expected, not four.
    auto note = keys.add(KeyCode::grave, ControlModifier, [&] { seen << QStringLiteral("note"); });

    EXPECT_FALSE(keys.press(KeyCode::space, ShiftModifier)) << "other modifiers are another combination";
    ASSERT_TRUE(keys.press(KeyCode::space, NoModifier));
    keys.release();
    ASSERT_TRUE(keys.press(KeyCode::grave, ControlModifier));
    keys.release();
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("press"), QStringLiteral("release"), QStringLiteral("note")}));
}

TEST(HotKeys, AfterUnregisterTheKeyIsGivenBackAndDoesNothing)
{
    FakeHotKeys keys;
    int presses = 0;
    auto key = keys.add(KeyCode::v, controlOption, [&] { ++presses; });
    ASSERT_TRUE(key);
    key->unregister();
    EXPECT_TRUE(keys.grabbed().empty());
    EXPECT_FALSE(keys.press(KeyCode::v, controlOption));
    // The object outlives its registration; unregistering it once more must change nothing.
    key->unregister();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(keys.add(KeyCode::v, controlOption, [] {})) << "free again";
}

TEST(HotKeys, AKeyDiesWithItsOwner)
{
    FakeHotKeys keys;
    // The action holds a copy of this pointer, so the count is 2 while the key is registered. Back
    // at 1, it shows that the registry destroyed the action and did not merely stop calling it.
    auto counter = std::make_shared<int>(0);
    {
        auto key = keys.add(KeyCode::space, NoModifier, [counter] { ++*counter; });
        ASSERT_TRUE(keys.press(KeyCode::space, NoModifier));
    }
    EXPECT_TRUE(keys.grabbed().empty());
    EXPECT_FALSE(keys.press(KeyCode::space, NoModifier));
    EXPECT_EQ(counter.use_count(), 1) << "the action was let go";
    EXPECT_EQ(*counter, 1);

    // A key kept past its registry is inert.
    auto registry = std::make_unique<FakeHotKeys>();
    auto survivor = registry->add(KeyCode::space, NoModifier, [] {});
    registry.reset();
    survivor->unregister();
}

TEST(HotKeys, AnActionMayUnregisterItsOwnKeyAndItsReleaseIsThenDropped)
{
    FakeHotKeys keys;
    // Declared before add() so that the action can capture it by reference. The action runs at the
    // press, when the variable is already filled.
    std::optional<HotKey> key;
    int releases = 0;
    key = keys.add(
        KeyCode::space, NoModifier, [&] { key->unregister(); }, [&] { ++releases; });
    ASSERT_TRUE(keys.press(KeyCode::space, NoModifier));
    // The press has already removed the key, so this release finds no action to run.
    keys.release();
    EXPECT_EQ(releases, 0);
    EXPECT_TRUE(keys.grabbed().empty());
}

// What a key types in a layout, from the keyboard descriptions the system ships.
TEST(XkbCharacter, TheKeyLeftOfOneInEachLayout)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_NE(context, nullptr);
    // A layout's index is its place in this list: us is 0 and ru is 1, as the table below counts
    // them.
    const xkb_rule_names names{"evdev", "pc105", "us,ru", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);
    // The result is dereferenced unchecked, so a code added to the table must be one that toX11
    // can map.
    const auto x11 = [](int code) { return xkb_keycode_t(*KeyCode::toX11(code)); };

    const struct {
        xkb_layout_index_t layout;
        int code;
        // Empty for keys that give no character to show, such as space and return.
        std::optional<QString> text;
    } cases[] = {
        {0, KeyCode::grave, QStringLiteral("`")}, {1, KeyCode::grave, QStringLiteral("ё")},
        {0, KeyCode::v, QStringLiteral("v")},     {1, KeyCode::v, QStringLiteral("м")},
        {0, KeyCode::space, std::nullopt},        {1, KeyCode::returnKey, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xkbCharacter(keymap, c.layout, x11(c.code)), c.text) << c.layout << " " << c.code;

    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

} // namespace
