#include "tabs/notes/NoteExport.h"

#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "shelf/protocol/OutputName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace {

const QString suffix = QStringLiteral(".md");
// A free name taken by someone else this many times over: something else is
// wrong with the folder.
constexpr int mostNameTries = 10;

// The longest start of `text` within `bytes` bytes of UTF-8 that ends between
// two user-perceived characters.
QString cutToBytes(const QString& text, qsizetype bytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype used = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        used += QStringView(text).sliced(kept, next - kept).toUtf8().size();
        if (used > bytes)
            break;
        kept = next;
    }
    return text.left(kept);
}

NoteExport::Written failed(const QString& path, const QString& error)
{
    return {path, false, error};
}

// Takes the first free name for `base`, making the file empty so no other
// save can take it meanwhile.
NoteExport::Written reserveNewFile(const QString& folder, const QString& base)
{
    for (int tries = 0; tries < mostNameTries; ++tries) {
        const QString path = OutputName::firstFree(folder, base, suffix.mid(1));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {path, true, {}};
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return failed(path, file.errorString());
    }
    return failed(folder + QLatin1Char('/') + base + suffix, QStringLiteral("все имена заняты"));
}

} // namespace

QString NoteExport::folder()
{
    return AppPaths::documentsFolder() + QStringLiteral("/Кот");
}

QString NoteExport::markdown(const QString& text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('\n')))
        return text;
    return QStringLiteral("# ") + text;
}

QString NoteExport::baseName(const QString& title)
{
    QString name = title;
    for (QChar& c : name) {
        if (c == QLatin1Char('/'))
            c = QLatin1Char('-');
        else if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // A leading dot would hide the file.
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    name = cutToBytes(name.mid(start), longestNameBytes).trimmed();
    return name.isEmpty() ? QStringLiteral("Заметка") : name;
}

bool NoteExport::isOwnFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && !info.isSymLink() && info.isFile() && path.endsWith(suffix)
        && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(folder());
}

NoteExport::Written NoteExport::write(const CatNote& note)
{
    const QString dir = folder();
    if (!AppPaths::ensureFolder(dir))
        return failed(dir, QStringLiteral("папка не создаётся"));
    const bool reuse = note.appleID && isOwnFile(*note.appleID);
    Written target = reuse ? Written{*note.appleID, true, {}} : reserveNewFile(dir, baseName(note.title()));
    if (!target.ok)
        return target;
    // AtomicFile logs the system's reason under "storage".
    if (!AtomicFile::write(target.path, markdown(note.text).toUtf8())) {
        if (!reuse)
            QFile::remove(target.path);
        return failed(target.path, QStringLiteral("запись не удалась"));
    }
    return target;
}
