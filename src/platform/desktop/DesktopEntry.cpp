#include "platform/desktop/DesktopEntry.h"

#include "platform/desktop/DesktopExec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString mainGroup = QStringLiteral("Desktop Entry");

// The format's escapes in string values.
QString unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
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
        default: text.append(next); break;
        }
    }
    return text;
}

bool isTrue(const QString& value) { return value == QLatin1String("true"); }

// A list value: entries ended (or separated) by semicolons.
QStringList listOf(const QString& value)
{
    QStringList items = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items;
}

// Exec's first word, past `env` and its assignments.
QString execProgram(const QString& exec)
{
    const QStringList words = DesktopExec::words(exec);
    qsizetype first = 0;
    if (words.value(0) == QLatin1String("env"))
        for (first = 1; first < words.size() && words[first].contains(QLatin1Char('=')); ++first) {
        }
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
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z0-9-]+(?:\\[[^\\]=]+\\])?)\\s*=\\s*(.*)$"));
    QHash<QString, QString> keys;
    QString group;
    bool sawGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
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
        if (group != mainGroup)
            continue;
        const QRegularExpressionMatch match = keyLine.match(line);
        if (!match.hasMatch())
            return std::nullopt;
        // The first of a repeated key counts.
        if (!keys.contains(match.captured(1)))
            keys.insert(match.captured(1), unescaped(match.capturedView(2)));
    }
    const QString type = keys.value(QStringLiteral("Type"));
    const QString name = keys.value(QStringLiteral("Name"));
    if (type.isEmpty() || name.isEmpty())
        return std::nullopt;
    DesktopEntry entry;
    entry.type = type;
    entry.name = keys.value(QStringLiteral("Name[ru_RU]"), keys.value(QStringLiteral("Name[ru]"), name));
    entry.noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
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
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString id = base.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
        if (seen.contains(id))
            continue;
        seen.insert(id);
        QFile file(path);
        visit(id, path, file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : std::nullopt);
    }
}
