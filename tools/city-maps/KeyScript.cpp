#include "KeyScript.h"

#include "platform/input/KeyCodes.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Script names of the keys, in the order a run line writes them.
constexpr std::array<std::pair<const char*, int>, 6> keyCodes{{{"left", KeyCode::leftArrow},
                                                               {"right", KeyCode::rightArrow},
                                                               {"down", KeyCode::downArrow},
                                                               {"up", KeyCode::upArrow},
                                                               {"jump", KeyCode::space},
                                                               {"action", KeyCode::x}}};

std::optional<int> codeOf(const QString& name)
{
    for (const auto& [key, code] : keyCodes)
        if (name == QLatin1String(key))
            return code;
    return std::nullopt;
}

std::optional<KeyScript::Expect> readExpect(const QStringList& words)
{
    KeyScript::Expect expect;
    expect.end = words.value(1);
    if (expect.end != QLatin1String("finished") && expect.end != QLatin1String("exit") &&
        expect.end != QLatin1String("playing"))
        return std::nullopt;
    for (int i = 2; i + 1 < words.size(); i += 2) {
        bool ok = false;
        const int value = words[i + 1].toInt(&ok);
        if (!ok || value < 0)
            return std::nullopt;
        if (words[i] == QLatin1String("fish"))
            expect.fish = value;
        else if (words[i] == QLatin1String("kittens"))
            expect.kittens = value;
        else if (words[i] == QLatin1String("checkpoints"))
            expect.checkpoints = value;
        else
            return std::nullopt;
    }
    if (words.size() % 2 != 0)
        return std::nullopt;
    return expect;
}
} // namespace

QString KeyScript::keysText(const QSet<int>& held)
{
    QStringList names;
    for (const auto& [key, code] : keyCodes)
        if (held.contains(code))
            names.append(QLatin1String(key));
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char('+'));
}

std::optional<KeyScript> KeyScript::read(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    KeyScript script;
    int lineNumber = 0;
    const auto fail = [&](const QString& what) {
        error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(what);
        return std::nullopt;
    };
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNumber;
        if (const QString whole = QString::fromUtf8(raw).trimmed(); whole.startsWith(QLatin1Char('#')))
            script.comments.append(whole.mid(1).trimmed());
        const QString line = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words[0] == QLatin1String("expect")) {
            script.expect = readExpect(words);
            if (!script.expect)
                return fail(
                    QStringLiteral("expect finished|exit|playing [fish N] [kittens N] [checkpoints N]"));
            continue;
        }
        Run run;
        bool ok = false;
        run.ticks = words[0].toInt(&ok);
        if (!ok || run.ticks < 0)
            return fail(QStringLiteral("a tick count first"));
        for (const QString& name : words.value(1).split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            if (name == QLatin1String("-"))
                continue;
            const auto code = codeOf(name);
            if (!code)
                return fail(QStringLiteral("no key \"%1\"").arg(name));
            run.held.insert(*code);
        }
        script.runs.push_back(run);
    }
    return script;
}

std::vector<QSet<int>> KeyScript::heldTicks() const
{
    std::vector<QSet<int>> out;
    for (const Run& run : runs)
        out.insert(out.end(), std::size_t(run.ticks), run.held);
    return out;
}

QString KeyScript::text() const
{
    QStringList lines;
    for (const QString& comment : comments)
        lines.append(QStringLiteral("# ") + comment);
    if (expect)
        lines.append(QStringLiteral("expect %1 fish %2 kittens %3 checkpoints %4")
                         .arg(expect->end)
                         .arg(expect->fish)
                         .arg(expect->kittens)
                         .arg(expect->checkpoints));
    for (std::size_t i = 0; i < runs.size();) {
        int ticks = 0;
        std::size_t j = i;
        for (; j < runs.size() && runs[j].held == runs[i].held; ++j)
            ticks += runs[j].ticks;
        lines.append(QStringLiteral("%1 %2").arg(ticks).arg(keysText(runs[i].held)));
        i = j;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
