/*
 * Finds links in free text with one pattern, cuts sentence punctuation off each match and lets
 * QUrl judge the rest. Typed input takes a separate path: it is refused or completed by its scheme
 * before parsing. Both the typed path and the conferencing check rest on `isWebLink`, while
 * `links` also returns other schemes that have a host.
 */
#include "tabs/calendar/LinkDetector.h"

#include "platform/core/Blanks.h"
#include "tabs/calendar/MeetingHosts.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& linkPattern()
{
    // Not inside a word, a mail address or a path; then a scheme, "www." or a
    // host with a top-level domain and a path.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.\-/])(?:[a-z][a-z0-9+.\-]*://[^\s<>"«»]+|www\.[^\s<>"«»]+|)"
                       R"((?:[\w\-]+\.)+[a-z]{2,}(?::\d+)?/[^\s<>"«»]*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Drops what closes the sentence: final stops and quotes, and brackets that
// close outside the link.
QString trimmed(QString link)
{
    static const QString closing = QStringLiteral(".,;:!?'\"");
    // Each cut can expose another closing mark, so the end is looked at again: "x_(y))." loses the
    // stop, then one bracket since 1 opening < 2 closing, and stays at "x_(y)".
    while (!link.isEmpty()) {
        const QChar last = link.back();
        if (closing.contains(last)) {
            link.chop(1);
            continue;
        }
        const QChar open = last == QLatin1Char(')') ? QLatin1Char('(')
                           : last == QLatin1Char(']') ? QLatin1Char('[')
                           : last == QLatin1Char('}') ? QLatin1Char('{')
                                                      : QChar();
        if (!open.isNull() && link.count(open) < link.count(last)) {
            link.chop(1);
            continue;
        }
        break;
    }
    return link;
}

bool hasWebScheme(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// "mailto:", "file:", "javascript:" …; a host with a port ("host:8080") is none.
bool hasOtherScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9+.\\-]*:(?!\\d)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The web schemes fit the pattern too, so they are ruled out first.
    return !hasWebScheme(text) && scheme.match(text).hasMatch();
}

} // namespace

QList<QUrl> LinkDetector::links(const QString& text)
{
    QList<QUrl> found;
    QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QString link = trimmed(it.next().captured());
        // Without a scheme QUrl would read the host as part of the path, leaving the host empty
        // and the link dropped below.
        const QUrl url(link.contains(QLatin1String("://")) ? link : QStringLiteral("http://") + link);
        if (url.isValid() && !url.host().isEmpty())
            found << url;
    }
    return found;
}

bool LinkDetector::isWebLink(const QUrl& url)
{
    // QUrl gives the scheme in lower case, so exact comparison is enough.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool LinkDetector::isConferencing(const QUrl& url)
{
    if (!isWebLink(url))
        return false;
    const QString host = url.host().toLower();
    const QString path = url.path();
    for (const MeetingHost& entry : meetingHosts()) {
        const QString known = QString::fromLatin1(entry.host);
        // The added dot keeps the match on whole labels: "us02.zoom.us" belongs to "zoom.us",
        // "notzoom.us" does not.
        const bool sameHost = host == known || host.endsWith(QLatin1Char('.') + known);
        if (sameHost && path.startsWith(QLatin1String(entry.path)))
            return true;
    }
    return false;
}

std::optional<QUrl> LinkDetector::typedWebLink(const QString& typed)
{
    QString link = Blanks::trimmed(typed);
    if (link.isEmpty())
        return std::nullopt;
    // Must come before the prefix is added; after it, "mailto:" would no longer stand at the front
    // to be recognised.
    if (hasOtherScheme(link))
        return std::nullopt;
    if (!hasWebScheme(link))
        link.prepend(QStringLiteral("https://"));
    const QUrl url(link);
    // Also turns away a scheme typed with no host after it.
    if (!isWebLink(url))
        return std::nullopt;
    return url;
}
