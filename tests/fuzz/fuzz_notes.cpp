// notes.json as a user's disk may hold it: what loads (mended or not) is
// listed, searched, titled, counted and named for export, and saves as a
// clean file that reads back the same; what does not load is kept aside as
// it was before anything is written over it.

#include "FuzzSupport.h"

#include "platform/desktop/Workspace.h"
#include "platform/time/VirtualTime.h"
#include "tabs/notes/NoteExport.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/NotesDisk.h"
#include "tabs/notes/NotesFile.h"
#include "tabs/notes/NotesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The export is not run here: nothing is opened.
class ClosedWorkspace final : public Workspace {
public:
    void revealFile(const QString&, Outcome = {}) override {}
    bool openUrl(const QUrl&, Outcome = {}) override { return true; }
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::broken("a file the store left cannot be read");
    return file.readAll();
}

// What the page and the export make of a note.
void look(const NotesStore& store, const CatNote& note)
{
    (void)NoteText::counts(note.text);
    (void)NoteExport::markdown(note.text);
    const QString name = NoteExport::baseName(note.title());
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.toUtf8().size() > NoteExport::longestNameBytes)
        FuzzSupport::broken("an unsafe file name for a note");
    // A note is found by a piece of its own text.
    const QString piece = note.text.left(3);
    bool found = false;
    for (const CatNote& listed : store.list(piece))
        found = found || listed.id == note.id;
    if (!found)
        FuzzSupport::broken("a note is not found by its own text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    const QString path = FuzzSupport::scratchFile(bytes);
    VirtualTime time;
    ClosedWorkspace workspace;
    NotesStore first(time, time, workspace, path);
    first.settle();
    // A file cut short may be one another program is writing: it is damaged
    // only once it has stood so a while.
    if (NotesFile::cutShort(bytes))
        for (int second = 0; second <= int(NotesDisk::damagedAfter); ++second) {
            time.advance(1);
            first.settle();
        }

    const QFileInfoList aside =
        QDir(QFileInfo(path).absolutePath())
            .entryInfoList({QFileInfo(path).fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
    if (aside.size() > 1 || (aside.size() == 1 && contents(aside.front().filePath()) != bytes))
        FuzzSupport::broken("a file kept aside is not the file as it was");
    if (!NotesFile::decode(bytes) && (aside.size() != 1 || !first.notes().isEmpty()))
        FuzzSupport::broken("an unreadable file was not kept aside, or left notes behind");

    for (const CatNote& note : first.notes())
        look(first, note);
    (void)first.list(QString());
    first.save();
    first.settle();
    const std::optional<NotesFile::Decoded> written = NotesFile::decode(contents(path));
    if (!written || written->damaged || written->skipped != 0 || written->notes != first.notes())
        FuzzSupport::broken("the saved notes do not read back the same");
    NotesStore second(time, time, workspace, path);
    second.settle();
    if (second.notes() != first.notes())
        FuzzSupport::broken("the notes changed across a save");
    return 0;
}
