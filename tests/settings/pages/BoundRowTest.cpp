/*
 * Checks a settings row that ties one key of a `Defaults` store to a check box or a combo box. The
 * tests put values in the store before or after the row is built, then compare the row's own
 * answer, the Qt control and the stored value. The first two tests only look; the other two also
 * click, emit `activated` and write to the store behind the row's back. The store is declared
 * ahead of the rows, so it outlives them while they go on reacting to it.
 */
#include "settings/pages/BoundRow.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString key = QStringLiteral("setting.walkPace");
// The order gives the indices the tests expect: `often` is 0, `normal` 1 and `rare` 2.
const QList<BoundRow::Option> paces{{QStringLiteral("often"), QStringLiteral("Часто")},
                                    {QStringLiteral("normal"), QStringLiteral("Обычно")},
                                    {QStringLiteral("rare"), QStringLiteral("Редко")}};
// The option values are `qint64`, and a stored value has to match in type as well as in number:
// 20.0 and the text "20" both select nothing, though 20 is offered.
const QList<BoundRow::Option> limits{{qint64(10), QStringLiteral("10")},
                                     {qint64(20), QStringLiteral("20")},
                                     {qint64(30), QStringLiteral("30")}};

// An empty `stored` means the key is never set, and an `index` of -1 means that no option is
// selected.
struct Shown {
    const char* what;
    std::optional<Defaults::Value> stored;
    int index;
};

// What a string picker and an integer picker show for each stored value; the
// value is never rewritten by being shown.
TEST(BoundRowTest, APickerShowsTheStoredValueOrTheDefaultAndNothingForAStrangeOne)
{
    const Shown cases[] = {
        {"absent: the default", std::nullopt, 1},
        {"stored", QStringLiteral("rare"), 2},
        {"unknown text", QStringLiteral("fast"), -1},
        {"wrong type", qint64(1), -1},
        {"case matters", QStringLiteral("Often"), -1},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so a value left by the previous one can't hide the default of
        // an absent key.
        Defaults defaults;
        if (c.stored)
            defaults.set(key, *c.stored);
        std::unique_ptr<BoundRow> row(
            BoundRow::picker(defaults, QStringLiteral("Как часто гуляет"), key, paces, QStringLiteral("normal")));
        EXPECT_EQ(row->selectedIndex(), c.index);
        EXPECT_EQ(row->pickerControl()->currentIndex(), c.index);
        // Both sides are optionals. For the absent case both must be empty, so showing the default
        // may not store it; for `fast` the strange text must still be there.
        EXPECT_EQ(defaults.value(key), c.stored);
    }
    // The default here is 10, the first option, so an absent key gives index 0. The 15 lies
    // between two offered numbers and is not moved to a neighbour.
    const Shown numbers[] = {
        {"absent", std::nullopt, 0},
        {"stored", qint64(30), 2},
        {"a real is not an integer", 20.0, -1},
        {"text", QStringLiteral("20"), -1},
        {"not offered", qint64(15), -1},
    };
    for (const Shown& c : numbers) {
        SCOPED_TRACE(c.what);
        Defaults defaults;
        if (c.stored)
            defaults.set(QStringLiteral("setting.clipLimit"), *c.stored);
        std::unique_ptr<BoundRow> row(BoundRow::picker(defaults, QStringLiteral("Сколько записей"),
                                                       QStringLiteral("setting.clipLimit"), limits, qint64(10)));
        EXPECT_EQ(row->selectedIndex(), c.index);
        EXPECT_EQ(defaults.value(QStringLiteral("setting.clipLimit")), c.stored);
    }
}

TEST(BoundRowTest, AToggleShowsItsDefaultForAnAbsentOrWronglyTypedValue)
{
    // `on` is the expected state. A stored Boolean wins over `whenAbsent`, as in the two "stored"
    // cases; with an absent key or a value of another type, `whenAbsent` decides.
    struct Case {
        const char* what;
        std::optional<Defaults::Value> stored;
        bool whenAbsent;
        bool on;
    } const cases[] = {
        {"absent, on by default", std::nullopt, true, true},
        {"absent, off by default", std::nullopt, false, false},
        {"stored off", false, true, false},
        {"stored on", true, false, true},
        {"text counts as the default", QStringLiteral("no"), true, true},
        {"a number counts as the default", qint64(0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Defaults defaults;
        if (c.stored)
            defaults.set(QStringLiteral("setting.hops"), *c.stored);
        std::unique_ptr<BoundRow> row(
            BoundRow::toggle(defaults, QStringLiteral("Прыгает"), QStringLiteral("setting.hops"), c.whenAbsent));
        EXPECT_EQ(row->isOn(), c.on);
        EXPECT_EQ(row->toggleControl()->isChecked(), c.on);
        EXPECT_EQ(defaults.value(QStringLiteral("setting.hops")), c.stored);
    }
}

// The user's change writes the key and runs the action once; a change made
// elsewhere only moves the control.
TEST(BoundRowTest, OnlyTheUsersChangeWritesAndActs)
{
    Defaults defaults;
    // Both rows below append to this one list, so its size keeps counting across them: 1 after the
    // toggle's click, 2 after the picked option, 3 after `choose`.
    QList<Defaults::Value> acted;
    std::unique_ptr<BoundRow> toggle(
        BoundRow::toggle(defaults, QStringLiteral("Звуки"), QStringLiteral("setting.sounds"), true));
    toggle->onChange([&](const Defaults::Value& now) { acted.append(now); });
    EXPECT_TRUE(defaults.keys().isEmpty());

    // The absent key shows as on, so the first click turns the row off and stores an explicit
    // false, which is also what the action receives.
    toggle->toggleControl()->click();
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.sounds")), false);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_EQ(acted.size(), 1);
    EXPECT_EQ(acted[0], Defaults::Value(false));

    // Neither outside change may reach the action. Setting true moves the box back on; removing
    // the key returns it to its default, which is also true, so it stays on and `acted` still
    // holds one value.
    defaults.set(QStringLiteral("setting.sounds"), true);
    EXPECT_TRUE(toggle->isOn());
    defaults.remove(QStringLiteral("setting.sounds"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(acted.size(), 1);

    std::unique_ptr<BoundRow> picker(
        BoundRow::picker(defaults, QStringLiteral("Как часто"), key, paces, QStringLiteral("normal")));
    picker->onChange([&](const Defaults::Value& now) { acted.append(now); });
    // The option shown already: nothing written, nothing done.
    Q_EMIT picker->pickerControl()->activated(1);
    // Index 1 is `normal`, the default on show, so the key stays absent rather than being filled
    // with the same value.
    EXPECT_FALSE(defaults.contains(key));
    EXPECT_EQ(acted.size(), 1);

    // Qt emits `activated` for a user's choice and not for `setCurrentIndex`, so the test does
    // both steps: first move the box, then send the signal with the same index.
    picker->pickerControl()->setCurrentIndex(0);
    Q_EMIT picker->pickerControl()->activated(0);
    EXPECT_EQ(defaults.string(key), QStringLiteral("often"));
    ASSERT_EQ(acted.size(), 2);
    EXPECT_EQ(acted[1], Defaults::Value(QStringLiteral("often")));

    // An unknown value written elsewhere clears the choice; choosing again writes.
    defaults.set(key, QStringLiteral("fast"));
    EXPECT_EQ(picker->selectedIndex(), -1);
    // `choose` takes the option's value, not its index or label, and counts as a user's change: it
    // writes and runs the action. Nothing is selected at this point, so even the default `normal`
    // is a real change and gets stored.
    picker->choose(QStringLiteral("normal"));
    EXPECT_EQ(defaults.string(key), QStringLiteral("normal"));
    EXPECT_EQ(picker->selectedLabel(), QStringLiteral("Обычно"));
    EXPECT_EQ(acted.size(), 3);
}

TEST(BoundRowTest, ADisabledControlKeepsItsValueAndFollowsItsCondition)
{
    Defaults defaults;
    // The stored false differs from the row's default of true, so a row that reads off later on
    // must have got that from the store.
    defaults.set(QStringLiteral("setting.hops"), false);
    std::unique_ptr<BoundRow> walks(
        BoundRow::toggle(defaults, QStringLiteral("Гуляет"), QStringLiteral("setting.walks"), true));
    std::unique_ptr<BoundRow> hops(
        BoundRow::toggle(defaults, QStringLiteral("Прыгает"), QStringLiteral("setting.hops"), true));
    // `setting.walks` is still absent here, and its condition then holds, so the row starts
    // enabled.
    hops->enabledWhen(QStringLiteral("setting.walks"));
    EXPECT_TRUE(hops->isEnabled());

    walks->toggleControl()->click();
    EXPECT_FALSE(hops->isEnabled());
    EXPECT_FALSE(hops->isOn());
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.hops")), false);
    // While the row is disabled even a direct `choose` is refused, and the stored false stays.
    hops->choose(true);
    EXPECT_EQ(defaults.boolean(QStringLiteral("setting.hops")), false);

    // A wrongly typed condition key counts as its default.
    defaults.set(QStringLiteral("setting.walks"), QStringLiteral("yes"));
    // The click above had stored false for `setting.walks`. Replacing it with text enables the row
    // again at once, with nothing rebuilt, and the row still shows its own stored false.
    EXPECT_TRUE(hops->isEnabled());
    EXPECT_FALSE(hops->isOn());
}

} // namespace
