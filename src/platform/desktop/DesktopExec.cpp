/*
 * Builds argument lists from an Exec line in two passes. words() first splits the line and
 * resolves its quotes; commands() then lets takesOf find which file code the line uses, and calls
 * expanded once for all the files or once for each. Codes are replaced inside words that are
 * already split, so blanks or quotes in a file's name cannot make further arguments.
 */
#include "platform/desktop/DesktopExec.h"

#include <utility>

namespace {

enum class Takes { none, oneFile, files, oneUrl, urls };

QString asPath(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }

QString asUrl(const QUrl& url) { return url.isLocalFile() ? url.toString(QUrl::FullyEncoded) : url.toString(); }

// The first word holding a file code decides for the whole line. %F and %U count only as whole
// words, because they may become several arguments, while %f and %u may be part of a longer word
// such as "--file=%f".
Takes takesOf(const QStringList& words)
{
    for (const QString& word : words) {
        if (word == QLatin1String("%F"))
            return Takes::files;
        if (word == QLatin1String("%U"))
            return Takes::urls;
        if (word.contains(QLatin1String("%f")))
            return Takes::oneFile;
        if (word.contains(QLatin1String("%u")))
            return Takes::oneUrl;
    }
    return Takes::none;
}

// One command line with `files` in the places the codes mark.
QStringList expanded(const QStringList& words, const QList<QUrl>& files, const QString& name, const QString& icon,
                     const QString& entryFile)
{
    QStringList args;
    for (const QString& word : words) {
        // Each file becomes an argument of its own, and an empty list leaves none behind.
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            for (const QUrl& file : files)
                args.append(word == QLatin1String("%F") ? asPath(file) : asUrl(file));
            continue;
        }
        // Two separate arguments, which is why this code too is handled only as a whole word.
        if (word == QLatin1String("%i")) {
            if (!icon.isEmpty())
                args << QStringLiteral("--icon") << icon;
            continue;
        }
        QString arg;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A percent sign at the very end of a word has no code after it and is kept.
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                arg.append(word[i]);
                continue;
            }
            switch (word[++i].unicode()) {
            case '%': arg.append(QLatin1Char('%')); break;
            case 'f': arg.append(files.isEmpty() ? QString() : asPath(files.first())); break;
            case 'u': arg.append(files.isEmpty() ? QString() : asUrl(files.first())); break;
            case 'c': arg.append(name); break;
            case 'k': arg.append(entryFile); break;
            default: break; // deprecated or unknown codes go
            }
        }
        // A word that was only a code with nothing to give is no argument.
        if (!arg.isEmpty() || !word.startsWith(QLatin1Char('%')))
            args.append(arg);
    }
    return args;
}

} // namespace

QStringList DesktopExec::words(const QString& exec)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Tells an empty quoted word from no word at all: a quote sets it, so "" yields an empty
    // argument, while a run of blanks yields nothing.
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Backslashes escape only inside quotes; outside them they are ordinary characters.
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word.append(exec[++i]);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word.append(c);
        } else if (c == QLatin1Char('"')) {
            // Quotes do not end a word, so a"b c"d is the single word "ab cd".
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(std::exchange(word, {}));
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    // The last word has no blank after it to close it; one whose quote was never closed is kept as
    // well.
    if (inWord)
        words.append(word);
    return words;
}

QList<QStringList> DesktopExec::commands(const QString& exec, const QList<QUrl>& files, const QString& name,
                                         const QString& icon, const QString& entryFile)
{
    const QStringList parts = words(exec);
    // The program is named as it stands: a field code there would run a
    // file, or nothing at all.
    if (parts.isEmpty() || parts.first().isEmpty()
        || QString(parts.first()).remove(QLatin1String("%%")).contains(QLatin1Char('%')))
        return {};
    // One command serves when the program takes no files or takes them all together.
    switch (takesOf(parts)) {
    case Takes::none:
    case Takes::files:
    case Takes::urls: return {expanded(parts, files, name, icon, entryFile)};
    case Takes::oneFile:
    case Takes::oneUrl: break;
    }
    // Without files the program is still started once, and a word that is only %f or %u drops out.
    if (files.isEmpty())
        return {expanded(parts, files, name, icon, entryFile)};
    QList<QStringList> lines;
    // A program that takes one file is started for each: "view %f" with two files gives two
    // command lines, in the order of the files.
    for (const QUrl& file : files)
        lines.append(expanded(parts, {file}, name, icon, entryFile));
    return lines;
}
