/*
 * Parses a key recording completely before play, then hands it out one tick at a time; a malformed
 * word rejects the whole file.
 */
#include "games/engine/KeyReplay.h"

#include <QFile>

std::optional<KeyReplay> KeyReplay::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    const std::optional<GameKind> kind =
        fromRawValue<GameKind>(QString::fromLatin1(lines.value(0).trimmed()));
    if (!kind)
        return std::nullopt;
    KeyReplay replay;
    replay.kind_ = *kind;
    // The text's last line break leaves an empty part that is no tick.
    const qsizetype count = lines.size() - (lines.last().isEmpty() ? 1 : 0);
    for (qsizetype i = 1; i < count; ++i) {
        QSet<int> held;
        // An empty line splits into one empty word, which is skipped, leaving a tick with no keys.
        for (const QByteArray& word : lines[i].simplified().split(' ')) {
            bool ok = false;
            const int code = word.toInt(&ok);
            if (ok)
                held.insert(code);
            else if (!word.isEmpty())
                return std::nullopt;
        }
        replay.ticks_.push_back(held);
    }
    return replay;
}

GameInput KeyReplay::next()
{
    GameInput input;
    if (done())
        return input;
    input.held = ticks_[at_];
    // Set difference finds the new keys: {30, 31} after {30} presses 31. The first tick counts all
    // its keys as pressed.
    input.pressed = at_ > 0 ? input.held - ticks_[at_ - 1] : input.held;
    ++at_;
    return input;
}
