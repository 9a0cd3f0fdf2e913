// The file actions of the shelf: opening, showing, copying, archiving, text
// entries as files, and the clipboard onto the shelf.

#include "shelf/store/ShelfStore.h"

#include "platform/core/Blanks.h"
#include "platform/core/Graphemes.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/desktop/Workspace.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Clock.h"
#include "shelf/protocol/OutputName.h"

#include <QMimeData>

namespace {

// At most the text's first 40 characters (as a reader counts them), without
// the characters file names cannot or should not hold, nor a dot first.
QString noteFileName(const QString& text)
{
    // Trimmed last because the cut at 40 can fall just after a word and leave a blank before
    // ".txt".
    return Blanks::trimmed(OutputName::fromTyped(Graphemes::first(text, 40), QStringLiteral("Заметка")));
}

} // namespace

// When `url` gives nothing, `outcome` is not called; `refresh` checks every file entry instead,
// which marks the lost one as missing. A text entry has no file either and goes the same way.
void ShelfStore::open(const ShelfItem& item, Workspace::Outcome outcome)
{
    if (const auto file = url(item))
        workspace_.openUrl(*file, std::move(outcome));
    else
        refresh();
}

void ShelfStore::reveal(const ShelfItem& item, Workspace::Outcome outcome)
{
    // `url` follows a rename, so the file manager is shown the present path even when `item` still
    // holds the old one.
    if (const auto file = url(item))
        workspace_.revealFile(file->toLocalFile(), std::move(outcome));
    else
        refresh();
}

void ShelfStore::copy(const ShelfItem& item)
{
    if (item.kind == ShelfItem::Kind::text) {
        pasteboard_.setContents(PasteboardData::text(item.text.value_or(QString())));
        return;
    }
    const auto file = url(item);
    // Returning before `setContents` leaves the clipboard as it was when the file cannot be found.
    if (!file) {
        refresh();
        return;
    }
    pasteboard_.setContents(PasteboardData::files({*file}, std::nullopt));
}

void ShelfStore::copy(const QList<ShelfItem>& items)
{
    if (items.isEmpty())
        return;
    // A single entry goes through the other overload, so a lost file is marked and the clipboard
    // kept; among several, lost files are just left out.
    if (items.size() == 1) {
        copy(items.first());
        return;
    }
    QList<QUrl> files;
    QStringList texts;
    for (const ShelfItem& item : items) {
        if (item.kind == ShelfItem::Kind::text)
            texts.append(item.text.value_or(QString()));
        else if (const auto file = url(item))
            files.append(*file);
    }
    // A file and the texts "a" and "b" put the file on the clipboard together with "a", an empty
    // line and "b". Without text entries no text is passed at all, rather than an empty one.
    const std::optional<QString> text =
        texts.isEmpty() ? std::nullopt : std::optional(texts.join(QStringLiteral("\n\n")));
    pasteboard_.setContents(PasteboardData::files(files, text));
}

void ShelfStore::zip(const QList<ShelfItem>& items)
{
    QStringList files;
    for (const ShelfItem& item : items) {
        if (const auto file = url(item))
            files.append(file->toLocalFile());
    }
    // Text entries and lost files have dropped out by now; leaving here also keeps "Archives" from
    // being made for nothing.
    if (files.isEmpty())
        return;
    archiver_.pack(files, ownDir(QStringLiteral("Archives")), ShelfArchiver::baseName(files),
                   [this](const std::optional<QString>& archive) { archived(archive); });
}

void ShelfStore::archived(const std::optional<QString>& archive)
{
    if (!archive) {
        DebugLog::write("shelf", "zip не вышел:", "•••");
        return;
    }
    // Owned, so the archive goes to the Trash with its entry; not silent, so it sets off the same
    // reactions as any other add.
    addFile(QUrl::fromLocalFile(*archive), true, false);
    DebugLog::write("shelf", "zip готов:", "•••");
}

std::optional<QUrl> ShelfStore::noteFile(const ShelfItem& item)
{
    // An absent text counts as empty here, which is what makes the plain `*item.text` below valid.
    if (item.kind != ShelfItem::Kind::text || item.text.value_or(QString()).isEmpty())
        return std::nullopt;
    const QString folder = notesDir();
    if (!AppPaths::ensurePrivateFolder(folder))
        return std::nullopt;
    const QString file = folder + QLatin1Char('/') + noteFileName(*item.text) + QStringLiteral(".txt");
    // The file's name is the start of the user's text: the log shows "•••".
    if (!AtomicFile::write(file, item.text->toUtf8(), QStringLiteral("•••")))
        return std::nullopt;
    return QUrl::fromLocalFile(file);
}

bool ShelfStore::addFromClipboard()
{
    const QMimeData* data = pasteboard_.contents();
    if (!data)
        return false;

    QList<QUrl> files;
    // Only local files count; a copied web address is passed over and can still go on as text
    // further down.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (!files.isEmpty()) {
        addFiles(files);
        return true;
    }

    const std::optional<PasteboardData::Picture> picture = PasteboardData::picture(*data);
    // A picture that gives no PNG falls through to the text, whereas a failed write ends the call
    // with nothing added.
    if (const std::optional<QByteArray> png = picture ? picture->png() : std::nullopt) {
        const QString file = ownDir(QStringLiteral("Clips")) + QStringLiteral("/Картинка ")
                             + clock_.localNow().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))
                             + QStringLiteral(".png");
        if (!AtomicFile::write(file, *png))
            return false;
        addFile(QUrl::fromLocalFile(file), true, false);
        return true;
    }

    const QString text = data->text();
    if (!text.trimmed().isEmpty()) {
        addText(text);
        return true;
    }
    return false;
}

QString ShelfStore::ownDir(const QString& name)
{
    // Made at each call, so a folder deleted while the app runs is there again for the next job.
    const QString folder = AppPaths::dataFolder() + QLatin1Char('/') + name;
    AppPaths::ensureFolder(folder);
    return folder;
}

QString ShelfStore::notesDir()
{
    // This only composes the path; `noteFile` makes the folder, as a private one.
    const std::optional<QString> runtime = AppPaths::runtimeFolder();
    return runtime ? *runtime + QStringLiteral("/Kestrova Notes") : QString();
}
