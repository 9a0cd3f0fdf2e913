/*
 * Merges the registry's default application with the others it offers for the type. The default is
 * taken out of the rest by id, so it is listed once; the rest are sorted, then appended until the
 * list is full.
 */
#include "shelf/store/OpenWithList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

QList<OpenWithList::Choice> OpenWithList::choices(ApplicationRegistry& registry, const QString& mimeType)
{
    const std::optional<DesktopApplication> preferred = registry.defaultFor(mimeType);
    QList<DesktopApplication> others = registry.applicationsFor(mimeType);
    if (preferred)
        others.removeIf([&](const DesktopApplication& app) { return app.id == preferred->id; });
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    // Numbers compare by value: "App 2" comes before "App 10".
    collator.setNumericMode(true);
    std::stable_sort(others.begin(), others.end(), [&](const DesktopApplication& a, const DesktopApplication& b) {
        return collator.compare(a.name, b.name) < 0;
    });

    QList<Choice> list;
    if (preferred)
        list.append({*preferred, preferred->name + QStringLiteral(" (по умолчанию)"), !others.isEmpty()});
    for (const DesktopApplication& app : std::as_const(others)) {
        // The default counts too: 24 others may follow it, or 25 when there is none.
        if (list.size() == limit)
            break;
        list.append({app, app.name, false});
    }
    return list;
}
