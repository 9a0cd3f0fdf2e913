/*
 * Checks the link between a cat temper and the group of settings that stands for it, in both
 * directions: applying a temper writes the keys, and reading the store names the temper they
 * match, or none. The last test puts the card picker over such a store: a click applies a preset
 * and runs the callback, while a write from elsewhere only changes which card is checked.
 */
#include "settings/pages/CatTemper.h"

#include "platform/storage/Defaults.h"
#include "settings/pages/TemperPicker.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using Values = QMap<QString, Defaults::Value>;

// Copies the whole store into a map, so that one comparison also catches an extra or a missing
// key. The optional is dereferenced without a test because the key has just been listed by
// `keys()`.
Values stored(const Defaults& defaults)
{
    Values values;
    for (const QString& key : defaults.keys())
        values.insert(key, *defaults.value(key));
    return values;
}

// Each preset writes exactly its table, over any earlier values; `calm`
// leaves the hunt pace as it was.
TEST(CatTemperTest, APresetWritesExactlyItsSettings)
{
    // These values are there to be overwritten: walks are off and `setting.hide` holds text where
    // a preset writes a Boolean. The hunt pace is the one that `calm` has to leave alone.
    const Values before{{QStringLiteral("setting.huntPace"), QStringLiteral("rare")},
                        {QStringLiteral("setting.walks"), false},
                        {QStringLiteral("setting.hide"), QStringLiteral("odd")}};
    // Builds the whole store expected after a preset. Walks and hide are on in all three, the rest
    // varies. An empty `huntPace` means the preset does not write that key, so the fallback `rare`
    // has to stay equal to the value in `before`.
    const auto preset = [&](bool hops, bool hunt, bool prank, const char* walkPace,
                            std::optional<QString> huntPace) {
        Values v{{QStringLiteral("setting.walks"), true},
                 {QStringLiteral("setting.walkPace"), QString::fromLatin1(walkPace)},
                 {QStringLiteral("setting.hops"), hops},
                 {QStringLiteral("setting.hunt"), hunt},
                 {QStringLiteral("setting.huntPace"), huntPace.value_or(QStringLiteral("rare"))},
                 {QStringLiteral("setting.hide"), true},
                 {QStringLiteral("setting.prank"), prank}};
        return v;
    };
    const std::pair<CatTemper, Values> cases[] = {
        {CatTemper::calm, preset(false, false, false, "rare", std::nullopt)},
        {CatTemper::normal, preset(true, true, false, "normal", QStringLiteral("normal"))},
        {CatTemper::active, preset(true, true, true, "often", QStringLiteral("often"))},
    };
    for (const auto& [temper, expected] : cases) {
        SCOPED_TRACE(rawValue(temper).toStdString());
        Defaults defaults;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            defaults.set(it.key(), *it);
        // Connected only after the starting values are in, so the list holds just the keys
        // reported while the preset is applied.
        QStringList writes;
        QObject::connect(&defaults, &Defaults::changed, [&](const QString& key) { writes.append(key); });
        CatTempers::apply(temper, defaults);
        EXPECT_TRUE(stored(defaults) == expected);
        // Reading back must name the same temper. For `calm` this holds with the old `rare` hunt
        // pace in the store, since that key plays no part in matching it.
        EXPECT_EQ(CatTempers::current(defaults), temper);
        // One change per key written, in the preset's order.
        EXPECT_EQ(writes.first(), QStringLiteral("setting.walks"));
        EXPECT_EQ(writes.last(), QStringLiteral("setting.prank"));
    }
}

TEST(CatTemperTest, TheCurrentPresetIsTheOneTheSettingsMatchExactly)
{
    struct Case {
        const char* what;
        Values values;
        std::optional<CatTemper> current;
    };
    // Keys left out of a case are absent and count as their defaults: the calm case stores neither
    // walks, hide nor prank, yet matches because these read as on, on and off. A wrongly typed
    // Boolean also reads as its default, so hops holding text still gives `normal`, whereas a pace
    // with an unknown or wrongly typed value rules out the preset.
    const Case cases[] = {
        {"nothing stored", {}, CatTemper::normal},
        {"calm with any hunt pace",
         {{QStringLiteral("setting.walkPace"), QStringLiteral("rare")},
          {QStringLiteral("setting.hops"), false},
          {QStringLiteral("setting.hunt"), false},
          {QStringLiteral("setting.huntPace"), QStringLiteral("often")}},
         CatTemper::calm},
        {"a non-Boolean hops counts as on", {{QStringLiteral("setting.hops"), QStringLiteral("no")}}, CatTemper::normal},
        {"a non-Boolean prank counts as off", {{QStringLiteral("setting.prank"), qint64(1)}}, CatTemper::normal},
        {"active but the prankster off",
         {{QStringLiteral("setting.walkPace"), QStringLiteral("often")},
          {QStringLiteral("setting.huntPace"), QStringLiteral("often")},
          {QStringLiteral("setting.prank"), false}},
         std::nullopt},
        {"walks off matches none", {{QStringLiteral("setting.walks"), false}}, std::nullopt},
        {"an unknown pace matches none", {{QStringLiteral("setting.walkPace"), QStringLiteral("fast")}}, std::nullopt},
        {"a pace of another type matches none", {{QStringLiteral("setting.huntPace"), qint64(0)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Defaults defaults;
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            defaults.set(it.key(), *it);
        EXPECT_EQ(CatTempers::current(defaults), c.current);
    }
}

TEST(CatTemperTest, ThePickerShowsTheMatchingCardAndFollowsOutsideWrites)
{
    Defaults defaults;
    int changes = 0;
    // The picker works on `defaults` and its callback refers to `changes`, so both are declared
    // first and outlive it.
    TemperPicker picker(defaults, [&] { ++changes; });
    // Collects every checked card instead of asking the picker for its current temper, so two
    // checked cards, or none, would show up too.
    const auto chosen = [&] {
        QList<CatTemper> checked;
        for (const CatTemper temper : allCases<CatTemper>())
            if (picker.card(temper)->isChecked())
                checked.append(temper);
        return checked;
    };
    EXPECT_EQ(picker.current(), CatTemper::normal);
    EXPECT_EQ(chosen(), QList<CatTemper>{CatTemper::normal});

    picker.card(CatTemper::calm)->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(chosen(), QList<CatTemper>{CatTemper::calm});
    // Starting from an empty store, `calm` leaves the hunt pace absent, while `normal` below
    // writes it out even though an absent key would match as well.
    EXPECT_FALSE(defaults.contains(QStringLiteral("setting.huntPace")));
    picker.card(CatTemper::normal)->click();
    EXPECT_EQ(defaults.string(QStringLiteral("setting.huntPace")), QStringLiteral("normal"));

    picker.card(CatTemper::active)->click();
    EXPECT_EQ(chosen(), QList<CatTemper>{CatTemper::active});
    // One outside write is enough to leave `active`: with the prankster off and both paces at
    // `often` the store fits no preset, so no card stays checked.
    defaults.set(QStringLiteral("setting.prank"), false);
    EXPECT_EQ(picker.current(), std::nullopt);
    EXPECT_TRUE(chosen().isEmpty());
    // A click on a card whose preset is already stored still counts as a pick.
    defaults.set(QStringLiteral("setting.prank"), true);
    EXPECT_EQ(chosen(), QList<CatTemper>{CatTemper::active});
    picker.card(CatTemper::active)->click();
    // The four picks are calm, normal, active and active again. The two outside writes to
    // `setting.prank` in between did not run the callback.
    EXPECT_EQ(changes, 4);
    // The repeated click leaves the card checked instead of toggling it off.
    EXPECT_EQ(chosen(), QList<CatTemper>{CatTemper::active});
}

} // namespace
