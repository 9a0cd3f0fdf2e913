#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Web links in free text, and which of them lead to a video call.
namespace LinkDetector {

// Links written in the text, in text order: "scheme://…", "www.…" and
// "host.tld/path" (the last two as http links). Punctuation that closes the
// sentence around a link is not part of it.
QList<QUrl> links(const QString& text);
// An http or https link to a host.
bool isWebLink(const QUrl& url);
// A web link to a video-conferencing service: the host is one of the
// services' hosts or a subdomain of one, wherever else the name appears.
bool isConferencing(const QUrl& url);
// What a typed link means: trimmed of blanks and tabs, https when no scheme
// is given; none when nothing is left, another scheme is named or the result
// is no web link.
std::optional<QUrl> typedWebLink(const QString& typed);

} // namespace LinkDetector
