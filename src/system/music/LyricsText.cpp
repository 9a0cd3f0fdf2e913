/*
 * Turns the lyrics service's JSON into lines and picks the line for a playback position. A record
 * is read into a LyricsHit, chosen by nearest() when there are several, and split by parse() into
 * lines that are either all timed or all untimed. lineAt() relies on that: it looks at the first
 * line alone to tell which kind of list it has.
 */
#include "system/music/LyricsText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

// A line turns current this much before its time, so it is read as sung.
constexpr double leadIn = 0.3;

std::optional<QString> text(const QJsonObject& record, const QString& key)
{
    const QJsonValue value = record.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<double> finiteNumber(const QString& part)
{
    bool ok = false;
    const double value = part.toDouble(&ok);
    // toDouble also reads "inf" and "nan": no time a line can have.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "[01:02.50] Hello" gives 1 * 60 + 2.5 = 62.5 seconds and "Hello". A tag such as "[ar:Name]" has
// two parts too, but fails as a number and is passed over.
std::optional<LyricsLine> timedLine(const QString& piece)
{
    if (!piece.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = piece.indexOf(u']', 1);
    if (close < 0)
        return std::nullopt;
    const QStringList parts = piece.mid(1, close - 1).split(u':', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> minutes = finiteNumber(parts[0]);
    const std::optional<double> seconds = finiteNumber(parts[1]);
    if (!minutes || !seconds)
        return std::nullopt;
    QString words = piece.mid(close + 1);
    qsizetype from = 0, to = words.size();
    while (from < to && (words[from] == u' ' || words[from] == u'\t'))
        ++from;
    while (to > from && (words[to - 1] == u' ' || words[to - 1] == u'\t'))
        --to;
    words = words.mid(from, to - from);
    // A time without words stays as a line of its own, so the previous words stop being current
    // when it comes due.
    if (words.isEmpty())
        words = QStringLiteral("♪");
    return LyricsLine{*minutes * 60 + *seconds, words};
}

} // namespace

LyricsHit LyricsHit::fromJson(const QJsonObject& record)
{
    LyricsHit hit;
    hit.syncedLyrics = text(record, QStringLiteral("syncedLyrics"));
    hit.plainLyrics = text(record, QStringLiteral("plainLyrics"));
    const QJsonValue duration = record.value(QStringLiteral("duration"));
    if (duration.isDouble() && std::isfinite(duration.toDouble()))
        hit.duration = duration.toDouble();
    return hit;
}

QList<LyricsLine> LyricsText::parse(const LyricsHit& hit)
{
    QList<LyricsLine> lines;
    if (hit.syncedLyrics && !hit.syncedLyrics->isEmpty()) {
        for (const QString& piece : hit.syncedLyrics->split(u'\n', Qt::SkipEmptyParts))
            if (std::optional<LyricsLine> line = timedLine(piece))
                lines.append(*line);
        // Synced text without a single readable time falls through to the plain words.
        if (!lines.isEmpty())
            return lines;
    }
    if (hit.plainLyrics && !hit.plainLyrics->isEmpty())
        for (const QString& piece : hit.plainLyrics->split(u'\n', Qt::SkipEmptyParts))
            lines.append(LyricsLine{std::nullopt, piece});
    return lines;
}

std::optional<LyricsHit> LyricsText::nearest(const QJsonArray& records, double duration)
{
    std::optional<LyricsHit> best;
    double bestDistance = 0;
    for (const QJsonValue& value : records) {
        if (!value.isObject())
            continue;
        LyricsHit hit = LyricsHit::fromJson(value.toObject());
        // For a duration of 200, records of 190, 205 and 195 lie 10, 5 and 5 away: 205 wins, since
        // an equal distance does not replace the earlier one.
        const double distance = std::abs(hit.duration.value_or(0) - duration);
        if (!best || distance < bestDistance) {
            best = std::move(hit);
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<LyricsPair> LyricsText::lineAt(const QList<LyricsLine>& lines, double position)
{
    if (lines.isEmpty())
        return std::nullopt;
    if (!lines.first().time)
        return LyricsPair{lines[0].text, lines.size() > 1 ? lines[1].text : QString()};
    qsizetype current = 0;
    // The scan runs to the end, so the last due line in list order wins even if times are out of
    // order. With lines at 10 and 15 and a position of 14.8, the second is current, as 15 <= 15.1.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].time.value_or(0) <= position + leadIn)
            current = i;
    return LyricsPair{lines[current].text, current + 1 < lines.size() ? lines[current + 1].text : QString()};
}
