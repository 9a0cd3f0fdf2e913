/*
 * Offers a drop's contents, already read, as mime data: the constructor fills a list of type and
 * content pairs, and the overrides answer from that list alone.
 */
#include "shell/DroppedData.h"

#include "platform/desktop/PasteboardData.h"

#include <algorithm>

DroppedData::DroppedData(const Drops::Contents& contents, bool pathsAsText)
{
    if (contents.uriList)
        given_.append({PasteboardData::uriList, *contents.uriList});
    // The program's own text comes first; paths are made from the URI list only when it gave no
    // text and the caller asked for them.
    if (contents.text)
        given_.append({QStringLiteral("text/plain"), contents.text->text});
    else if (pathsAsText && contents.uriList)
        given_.append({QStringLiteral("text/plain"), PasteboardData::textOfList(*contents.uriList)});
}

QStringList DroppedData::formats() const
{
    QStringList types;
    for (const auto& [type, content] : given_)
        types.append(type);
    return types;
}

bool DroppedData::hasFormat(const QString& type) const
{
    return std::any_of(given_.cbegin(), given_.cend(),
                       [&](const auto& given) { return given.first == type; });
}

QVariant DroppedData::retrieveData(const QString& type, QMetaType) const
{
    // As given: QMimeData makes what was asked for of it (URLs of the list's
    // bytes, bytes of the text).
    for (const auto& [given, content] : given_)
        if (given == type)
            return content;
    // An invalid variant stands for a type that was not given.
    return {};
}
