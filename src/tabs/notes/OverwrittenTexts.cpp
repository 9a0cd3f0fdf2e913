#include "tabs/notes/OverwrittenTexts.h"

#include <QSet>
#include <QStringView>

OverwrittenTexts::Mark OverwrittenTexts::mark(const QString& text)
{
    // A fixed seed: the marks compare within the run only, and must compare.
    return {text.size(), qHash(QStringView(text), 0)};
}

void OverwrittenTexts::wroteOver(const QList<CatNote>& before, const QList<CatNote>& after)
{
    QHash<QUuid, const QString*> written;
    written.reserve(after.size());
    for (const CatNote& note : after)
        written.insert(note.id, &note.text);
    // Notes gone from the file for a while take nothing of the store's memory.
    if (marks_.size() > after.size() + 64) {
        QSet<QUuid> present(written.keyBegin(), written.keyEnd());
        for (const CatNote& note : before)
            present.insert(note.id);
        marks_.removeIf([&](const auto& entry) { return !present.contains(entry.key()); });
    }
    for (const CatNote& note : before) {
        const QString* now = written.value(note.id);
        // A text still shared with the one written is the same (and costs no compare).
        if (now && ((now->constData() == note.text.constData() && now->size() == note.text.size()) ||
                    *now == note.text))
            continue;
        QList<Mark>& marks = marks_[note.id];
        const Mark gone = mark(note.text);
        if (marks.contains(gone))
            continue;
        if (marks.size() == kept)
            marks.removeFirst();
        marks.append(gone);
    }
}

bool OverwrittenTexts::contains(const QUuid& id, const QString& text) const
{
    const auto it = marks_.constFind(id);
    return it != marks_.cend() && it->contains(mark(text));
}
