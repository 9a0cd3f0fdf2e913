#pragma once

#include <QTimeZone>
#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

// The occurrences of one calendar file's repeating events, laid out a local
// day at a time and only on the days questions ask about: a rule is walked
// no further than those days, never through all its repetitions. Made off
// the main thread (IcsCalendarFile::laidOut) from the layout before it, whose
// days it shares, and never changed after; the main thread answers its
// questions from it.
class IcsLayout {
public:
    // One event's occurrences that overlap a day, by start: seconds from the
    // day's first instant, less than none for one begun the day before.
    struct Run {
        quint32 event;
        std::vector<qint32> starts;
    };
    struct Day {
        qint64 day; // Julian day
        qint64 from;
        qint64 to;
        std::vector<Run> runs;
    };
    // A rule not laid out within its budget once, never walked again.
    struct GivenUp {
        quint32 event;
        quint32 rule;
        bool operator==(const GivenUp&) const = default;
    };

    // The day of an instant, and the instants the day spans, in `zone`.
    static qint64 dayOf(qint64 msecs, const QTimeZone& zone);
    static std::pair<qint64, qint64> span(qint64 day, const QTimeZone& zone);

    IcsLayout() = default;
    IcsLayout(std::vector<std::shared_ptr<const Day>> days, std::vector<GivenUp> givenUp);

    // None when the day is not laid out.
    const Day* find(qint64 day) const;
    const std::vector<std::shared_ptr<const Day>>& days() const { return days_; }
    bool gaveUp(quint32 event, quint32 rule) const;
    const std::vector<GivenUp>& givenUp() const { return givenUp_; }

private:
    std::vector<std::shared_ptr<const Day>> days_; // by day
    std::vector<GivenUp> givenUp_;
};
