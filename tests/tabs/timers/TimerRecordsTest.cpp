/*
 * Covers the timer record and the stored JSON that carries it between runs. The record tests work
 * out time left and progress from an end, a total and a given moment. The state tests fix the
 * exact written form, send a state through writing and reading, and then damage a good text in
 * many ways. Reading is tolerant by entry: it returns the lists it could read with a count of what
 * it left out, and gives no state only when none of the lists is found.
 */
#include "platform/storage/JsonDates.h"
#include "tabs/timers/CatTimer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// One id shared by the records and by the JSON texts below, where it appears in both letter cases.
const QUuid someId = QUuid::fromString(QStringLiteral("{6f1c2a3e-9b7d-4e21-8c5a-0123456789ab}"));
// Given in UTC so that the number of seconds written for it does not depend on the time zone of
// the machine.
const QDateTime someEnd = QDateTime(QDate(2026, 3, 2), QTime(9, 5), QTimeZone::utc());

RunningTimer running()
{
    // The total differs from the started length and has a fraction, so mixing up the two fields or
    // rounding the total would show.
    return {someId, QString::fromUtf8("Чай"), 2, 300, 360.5, someEnd, 0};
}

// A pause has no flag of its own: it is a record without an end, and the remainder then holds the
// time to go.
RunningTimer paused()
{
    RunningTimer t = running();
    t.end.reset();
    t.left = 42.25;
    return t;
}

// Text that does not parse gives an empty object, so the checks on its keys fail instead of
// crashing.
QJsonObject objectOf(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

TEST(RunningTimer, TimeLeftAndProgressAsEveryViewShowsThem)
{
    RunningTimer t = running();
    // Equal to the started length here, for round numbers: 75 of 300 seconds left is a progress of
    // 1 - 75 / 300 = 0.75.
    t.total = 300;
    EXPECT_DOUBLE_EQ(t.timeLeft(someEnd.addSecs(-75)), 75);
    EXPECT_DOUBLE_EQ(t.progress(someEnd.addSecs(-75)), 0.75);
    EXPECT_DOUBLE_EQ(t.timeLeft(someEnd.addSecs(10)), 0) << "past its end but not finished yet";
    EXPECT_DOUBLE_EQ(t.progress(someEnd.addSecs(10)), 1);
    // 400 seconds left of 300 would give about -0.33, which is raised to 0. This happens when the
    // clock is set back.
    EXPECT_DOUBLE_EQ(t.progress(someEnd.addSecs(-400)), 0) << "never below 0";

    const RunningTimer p = paused();
    EXPECT_TRUE(p.paused());
    EXPECT_DOUBLE_EQ(p.timeLeft(someEnd.addSecs(1000)), 42.25) << "a paused timer does not count down";

    // A total of 0 must be caught before the division; the answer is 0 whatever time is left.
    t.total = 0;
    EXPECT_DOUBLE_EQ(t.progress(someEnd.addSecs(-75)), 0);
}

TEST(TimerState, WritesTheStoredFormExactly)
{
    const CatTimer::Saved state{{running(), paused()}, {{QStringLiteral("Кофе"), 120, 9}}, {}};
    const QByteArray json = state.toJson();
    EXPECT_FALSE(json.contains('\n')) << "compact";

    const QJsonObject top = objectOf(json);
    // Qt keeps the keys of a JSON object sorted, so the text has a fixed order. The edits of the
    // text further down rely on that.
    EXPECT_EQ(top.keys(), (QStringList{"favorites", "recent", "timers"}));
    const QJsonArray timers = top.value("timers").toArray();
    ASSERT_EQ(timers.size(), 2);

    const QJsonObject run = timers.at(0).toObject();
    // Written in upper case and without braces, though the id was made from lower case text with
    // braces.
    EXPECT_EQ(run.value("id").toString(), QStringLiteral("6F1C2A3E-9B7D-4E21-8C5A-0123456789AB"));
    EXPECT_EQ(run.value("name").toString(), QString::fromUtf8("Чай"));
    EXPECT_EQ(run.value("color").toInteger(), 2);
    EXPECT_EQ(run.value("seconds").toInteger(), 300);
    EXPECT_DOUBLE_EQ(run.value("total").toDouble(), 360.5);
    // 2026-03-02 09:05 UTC, in seconds since 2001-01-01 00:00 UTC.
    EXPECT_DOUBLE_EQ(run.value("end").toDouble(), 794135100.0);
    // The remainder is written for a running timer too, as 0. It may not be dropped to save space:
    // reading rejects a timer without it.
    EXPECT_TRUE(run.contains("left"));
    EXPECT_DOUBLE_EQ(run.value("left").toDouble(), 0);

    const QJsonObject pause = timers.at(1).toObject();
    EXPECT_FALSE(pause.contains("end")) << "an absent end is left out, not written as null";
    EXPECT_DOUBLE_EQ(pause.value("left").toDouble(), 42.25);

    EXPECT_EQ(top.value("favorites").toArray().at(0).toObject(),
              (QJsonObject{{"name", QString::fromUtf8("Кофе")}, {"seconds", 120}, {"color", 9}}));
}

TEST(TimerState, ReadsBackWhatItWrote)
{
    // The same preset stands in both lists and one colour is negative. Neither may be merged,
    // moved or corrected on the way.
    const CatTimer::Saved state{{running(), paused()},
                                {{QStringLiteral("A"), 60, 1}},
                                {{QStringLiteral("B"), 90, -1}, {QStringLiteral("A"), 60, 1}}};
    const std::optional<CatTimer::SavedRead> back = CatTimer::readSaved(state.toJson());
    ASSERT_TRUE(back);
    // Equal lists alone could hide an entry refused on both sides, so the count of omissions is
    // checked as well.
    EXPECT_EQ(back->skipped, 0);
    EXPECT_EQ(back->saved.timers, state.timers);
    EXPECT_EQ(back->saved.favorites, state.favorites);
    EXPECT_EQ(back->saved.recent, state.recent);
}

TEST(TimerState, ReadsLowerCaseIdsWholeRealsAndANullEnd)
{
    // Three forms the writer does not produce but the reader accepts: an id in lower case, a whole
    // number written as 2.0, and an end given as null, which means the same as no end.
    const QByteArray json = R"({"timers":[{"id":"6f1c2a3e-9b7d-4e21-8c5a-0123456789ab","name":"x","color":2.0,
        "seconds":300,"total":300,"end":null,"left":5}],"favorites":[],"recent":[]})";
    const std::optional<CatTimer::SavedRead> back = CatTimer::readSaved(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->skipped, 0);
    ASSERT_EQ(back->saved.timers.size(), 1);
    EXPECT_EQ(back->saved.timers[0].id, someId);
    EXPECT_EQ(back->saved.timers[0].color, 2);
    EXPECT_TRUE(back->saved.timers[0].paused());
}

// One bad entry hides no other: it is left out and counted, and the rest of
// its list and the other lists read. A text that holds none of the lists is
// no state at all.
TEST(TimerState, EachBadEntryIsLeftOutAndCountedAndTheRestReads)
{
    // One entry in each list, so an untouched text would read as 1, 1, 1 with 0 left out, and each
    // case below differs from that only by its edit.
    const QByteArray good = CatTimer::Saved{{running()}, {{"F", 60, 0}}, {{"R", 60, 0}}}.toJson();
    ASSERT_TRUE(CatTimer::readSaved(good));
    // Replaces every occurrence, which is why the edit of a length of 60 hits both presets and
    // leaves out two. The check for the searched text matters: if the written form changed, the
    // edit would do nothing and the case would test the good text.
    const auto edited = [&](const char* from, const char* to) {
        QByteArray json = good;
        EXPECT_TRUE(json.contains(from)) << from;
        return json.replace(from, to);
    };

    // The number of entries that must survive in each list, and the number counted as left out.
    struct Read {
        int timers, favorites, recent, skipped;
    };
    const std::optional<Read> none;
    // A list that is absent or unusable counts as one omission, so a text that breaks off right
    // after opening its timers counts three. In the last case the favourites come first and
    // survive, the cut preset counts one and the timers, which never came, count another.
    const struct {
        const char* what;
        QByteArray json;
        std::optional<Read> read;
    } cases[] = {
        {"no data", QByteArray(), none},
        {"an array at the top", "[]", none},
        {"an empty object", "{}", none},
        {"a word", "кот", none},
        {"not JSON", "{\"timers\":[", Read{0, 0, 0, 3}},
        {"no recent list", edited(",\"recent\":[{", ",\"recentX\":[{"), Read{1, 1, 0, 1}},
        {"a recent list that is no list", edited("\"recent\":[{\"color\":0,\"name\":\"R\",\"seconds\":60}]",
                                                 "\"recent\":5"),
         Read{1, 1, 0, 1}},
        {"a timer without total", edited("\"total\":", "\"totalX\":"), Read{0, 1, 1, 1}},
        {"a timer without left", edited("\"left\":", "\"leftX\":"), Read{0, 1, 1, 1}},
        {"a fraction where a whole number belongs", edited("\"seconds\":300", "\"seconds\":300.5"),
         Read{0, 1, 1, 1}},
        {"a text that is no UUID", edited("\"id\":\"6F1C2A3E", "\"id\":\"XF1C2A3E"), Read{0, 1, 1, 1}},
        {"an end that is a text", edited("\"end\":794135100", "\"end\":\"794135100\""), Read{0, 1, 1, 1}},
        {"a preset colour that is a text", edited("\"color\":0,\"name\":\"F\"", "\"color\":\"0\",\"name\":\"F\""),
         Read{1, 0, 1, 1}},
        {"a list item that is no object", edited("\"favorites\":[{", "\"favorites\":[1,{"), Read{1, 1, 1, 1}},
        // Numbers whose arithmetic would leave the range of dates and 64-bit integers.
        {"a total beyond any timer", edited("\"total\":360.5", "\"total\":1e300"), Read{0, 1, 1, 1}},
        {"a remainder beyond any timer", edited("\"left\":0", "\"left\":-1e19"), Read{0, 1, 1, 1}},
        {"a length beyond any timer", edited("\"seconds\":300", "\"seconds\":9000000000000000000"),
         Read{0, 1, 1, 1}},
        {"preset lengths beyond any timer", edited("\"seconds\":60", "\"seconds\":-9223372036854775807"),
         Read{1, 0, 0, 2}},
        {"an end past the range of dates", edited("\"end\":794135100", "\"end\":1e17"), Read{0, 1, 1, 1}},
        // Numbers no JSON holds make the whole text no JSON: each list, then
        // each entry of the damaged one, is read on its own.
        {"a total too large for a number", edited("\"total\":360.5", "\"total\":1e999"), Read{0, 1, 1, 1}},
        {"a bare NaN", edited("\"left\":0", "\"left\":NaN"), Read{0, 1, 1, 1}},
        {"cut short in a preset", good.left(good.indexOf("\"name\":\"R\"")), Read{0, 1, 0, 2}},
    };
    for (const auto& c : cases) {
        const std::optional<CatTimer::SavedRead> read = CatTimer::readSaved(c.json);
        // Whether there is a result at all is settled first, because the lines below read both
        // sides without checking.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.what;
        if (!read)
            continue;
        EXPECT_EQ(read->saved.timers.size(), c.read->timers) << c.what;
        EXPECT_EQ(read->saved.favorites.size(), c.read->favorites) << c.what;
        EXPECT_EQ(read->saved.recent.size(), c.read->recent) << c.what;
        EXPECT_EQ(read->skipped, c.read->skipped) << c.what;
    }
}

} // namespace
