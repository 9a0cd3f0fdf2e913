#pragma once

#include <QByteArray>
#include <QString>

// The plain text of a piece of HTML as a browser or an editor copies it: the
// words as they read, each block on a line of its own, table cells a tab
// apart, runs of white space as one (kept as they are inside <pre>),
// character references resolved; comments, scripts, styles and the head
// left out. In the encoding its byte order mark or its <meta> names, else
// UTF-8. One pass over the bytes, so any size costs time in proportion.
namespace HtmlText {
QString plain(const QByteArray& html);
} // namespace HtmlText
