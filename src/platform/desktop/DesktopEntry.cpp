/*
 * Reads desktop entry files into DesktopEntry values. eachInFolder walks a folder tree and gives
 * the contents of each file with a new id to parse. That goes through the text line by line,
 * splits the main group's lines with keyLineOf and collects the unescaped values in a hash. The
 * fields are filled from the hash only once the whole text has been accepted, so a malformed line
 * in the main group rejects the entry instead of leaving it half filled.
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/desktop/DesktopExec.h"
#include "platform/files/FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {

const QString mainGroup = QStringLiteral("Desktop Entry");

// The format's escapes in string values.
QString unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': text.append(QLatin1Char(' ')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        // Any other character stands for itself without its backslash, so a doubled backslash
        // becomes one. Exec goes through this first and has its quoting resolved separately by
        // DesktopExec::words.
        default: text.append(next); break;
        }
    }
    return text;
}

// Only this exact lower-case word counts; a missing key reads as empty and so as false.
bool isTrue(const QString& value) { return value == QLatin1String("true"); }

// A "Key=value" line of the main group: its key, with a locale in brackets
// if it has one ("Name[ru]"), and its value; blanks around the '=' belong
// to neither.
struct KeyLine {
    // Both are views into the parsed line, valid only while its text lives.
    QStringView key;
    QStringView value;
};

// Reads the line from left to right: key characters, an optional bracketed locale, blanks, '=',
// blanks, and the rest as the value. "Name[ru] = X" gives the key "Name[ru]" and the value "X";
// the value may be empty.
std::optional<KeyLine> keyLineOf(QStringView line)
{
    const auto isKeyCharacter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    };
    const auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
    };
    qsizetype at = 0;
    while (at < line.size() && isKeyCharacter(line[at]))
        ++at;
    if (at == 0)
        return std::nullopt;
    if (at < line.size() && line[at] == u'[') {
        qsizetype close = at + 1;
        while (close < line.size() && line[close] != u']' && line[close] != u'=')
            ++close;
        // Refuses empty brackets and ones that are not closed before the '=' or the end of the
        // line.
        if (close == at + 1 || close == line.size() || line[close] != u']')
            return std::nullopt;
        at = close + 1;
    }
    const QStringView key = line.first(at);
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at == line.size() || line[at] != u'=')
        return std::nullopt;
    ++at;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return KeyLine{key, line.sliced(at)};
}

// A list value: entries ended (or separated) by semicolons.
QStringList listOf(const QString& value)
{
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    // Splitting drops only entries with no characters; those made of blanks become empty by
    // trimming and go here, so "a; ;b;" gives a and b.
    items.removeAll(QString());
    return items;
}

// Exec's first word, past `env` and its assignments.
QString execProgram(const QString& exec)
{
    const QStringList words = DesktopExec::words(exec);
    qsizetype first = 0;
    // For "env A=1 /opt/x %f" this stops at index 2, the first word without '='.
    if (words.value(0) == QLatin1String("env"))
        for (first = 1; first < words.size() && words[first].contains(QLatin1Char('=')); ++first) {
        }
    // value() gives an empty string past the end, which covers an empty Exec and an `env` with no
    // program after it.
    return words.value(first);
}

} // namespace

bool DesktopEntry::isShownApplication() const
{
    return type == QLatin1String("Application") && !noDisplay && !hidden;
}

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& contents)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(contents);
    if (decoder.hasError())
        return std::nullopt;
    QHash<QString, QString> keys;
    QString group;
    bool sawGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return left by CRLF line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).toString();
            // The main group comes first.
            if (!sawGroup && group != mainGroup)
                return std::nullopt;
            sawGroup = true;
            continue;
        }
        if (!sawGroup)
            return std::nullopt;
        // Lines of other groups are skipped before they are split, so their form is not checked
        // and cannot reject the entry.
        if (group != mainGroup)
            continue;
        const std::optional<KeyLine> keyLine = keyLineOf(line);
        if (!keyLine)
            return std::nullopt;
        // The first of a repeated key counts.
        const QString key = keyLine->key.toString();
        if (!keys.contains(key))
            keys.insert(key, unescaped(keyLine->value));
    }
    const QString type = keys.value(QStringLiteral("Type"));
    const QString name = keys.value(QStringLiteral("Name"));
    // A key that is present but empty counts as missing here.
    if (type.isEmpty() || name.isEmpty())
        return std::nullopt;
    DesktopEntry entry;
    entry.type = type;
    // The most specific name wins: ru_RU, then ru, then the plain one.
    entry.name = keys.value(QStringLiteral("Name[ru_RU]"), keys.value(QStringLiteral("Name[ru]"), name));
    entry.noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
    // Only absolute paths are kept, as a bare name does not tell which file would run. A path
    // given by both Exec and TryExec is listed twice.
    for (const QString& program : {execProgram(entry.exec), entry.tryExec})
        if (program.startsWith(QLatin1Char('/')))
            entry.programs.append(program);
    entry.icon = keys.value(QStringLiteral("Icon"));
    entry.mimeTypes = listOf(keys.value(QStringLiteral("MimeType")));
    entry.terminal = isTrue(keys.value(QStringLiteral("Terminal")));
    entry.onlyShowIn = listOf(keys.value(QStringLiteral("OnlyShowIn")));
    entry.notShowIn = listOf(keys.value(QStringLiteral("NotShowIn")));
    entry.path = keys.value(QStringLiteral("Path"));
    return entry;
}

void DesktopEntry::eachInFolder(const QString& folder, QSet<QString>& seen, const Visit& visit)
{
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!FolderListing::picks(it.fileName(), {}, u".desktop", Qt::CaseInsensitive))
            continue;
        // The path below the folder gives the id: "kde/viewer.desktop" becomes
        // "kde-viewer.desktop".
        const QString id = base.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
        if (seen.contains(id))
            continue;
        // Added before the file is read, so one that cannot be read or parsed still hides the same
        // id in later folders.
        seen.insert(id);
        QFile file(path);
        visit(id, path, file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : std::nullopt);
    }
}
