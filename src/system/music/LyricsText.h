#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One line of a song's words; timed lines carry seconds from the start.
struct LyricsLine {
    std::optional<double> time;
    QString text;

    bool operator==(const LyricsLine&) const = default;
};

// One record of the lyrics service; a missing, null or wrongly typed field
// is absent.
struct LyricsHit {
    std::optional<QString> syncedLyrics;
    std::optional<QString> plainLyrics;
    std::optional<double> duration;

    static LyricsHit fromJson(const QJsonObject& record);
};

// The line sung now and the one after it.
struct LyricsPair {
    QString current;
    QString next;

    bool operator==(const LyricsPair&) const = default;
};

namespace LyricsText {

// The record's timed lines ("[mm:ss.xx] text"), else its plain lines; empty
// when it holds neither.
QList<LyricsLine> parse(const LyricsHit& hit);

// The search's answer: the record whose duration (absent: 0) is nearest to
// `duration`, the earlier on a tie; entries that are not records are passed
// over; none for a list without records.
std::optional<LyricsHit> nearest(const QJsonArray& records, double duration);

// Timed: the last line due by `position` + 0.3 s (the first before any is);
// plain: the first two lines. None without lines.
std::optional<LyricsPair> lineAt(const QList<LyricsLine>& lines, double position);

} // namespace LyricsText
