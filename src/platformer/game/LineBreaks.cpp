#include "platformer/game/LineBreaks.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool isDash(const QString& word)
{
    return word == QStringLiteral("—") || word == QStringLiteral("–");
}

// A word of one Russian letter («и», «в», «В», «с» …) leans on the word
// after it; a key's name (X) does not.
bool leans(const QString& word)
{
    return word.size() == 1 && word.front().script() == QChar::Script_Cyrillic;
}

// A key's name (X, ↓), its brackets and stops aside, stays with the word
// before it, the verb that says what to do with it («держи X»).
bool isKey(const QString& word)
{
    QString name;
    for (const QChar c : word)
        if (!QStringLiteral("()[].,:;!?").contains(c))
            name += c;
    if (name.isEmpty())
        return false;
    if (name.size() == 1 && name.front().isUpper() && name.front().script() == QChar::Script_Latin)
        return true;
    return std::ranges::all_of(name, [](QChar c) { return c.unicode() >= 0x2190 && c.unicode() <= 0x2193; });
}

// Whether a bracket is left open after `word`, given whether one was before it.
bool opensBracket(const QString& word, bool open)
{
    const qsizetype opening = word.lastIndexOf(QLatin1Char('('));
    const qsizetype closing = word.lastIndexOf(QLatin1Char(')'));
    return opening >= 0 || closing >= 0 ? opening > closing : open;
}

} // namespace

QStringList LineBreaks::pieces(const QString& text)
{
    QStringList out;
    bool lean = false;
    bool bracket = false; // a bracket's words stay together
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!out.isEmpty() && (lean || bracket || isDash(word) || isKey(word)))
            out.back() += QLatin1Char(' ') + word;
        else
            out << word;
        lean = leans(word);
        bracket = opensBracket(word, bracket);
    }
    return out;
}

QStringList LineBreaks::lay(const QStringList& pieces, const QString& joint, double width, int most,
                            const std::function<double(const QString&)>& wide)
{
    const auto n = int(pieces.size());
    if (n == 0)
        return {};
    std::vector<double> w;
    for (const QString& piece : pieces)
        w.push_back(wide(piece));
    const double gap = wide(joint);
    // The width of pieces [a, b).
    const auto span = [&](int a, int b) {
        double sum = gap * (b - a - 1);
        for (int i = a; i < b; ++i)
            sum += w[std::size_t(i)];
        return sum;
    };
    // Every way of `lines` lines is tried (a message has a dozen words):
    // the best has no lone word under longer lines, then the narrowest widest line.
    for (int lines = 1; lines <= std::min(most, n); ++lines) {
        std::vector<int> cut(std::size_t(lines + 1));
        std::vector<int> best;
        std::pair<int, double> bestCost{std::numeric_limits<int>::max(), 0};
        const auto tryCuts = [&](const auto& self, int line) -> void {
            if (line == lines) {
                cut[std::size_t(lines)] = n;
                double widest = 0;
                for (int i = 0; i < lines; ++i)
                    widest = std::max(widest, span(cut[std::size_t(i)], cut[std::size_t(i + 1)]));
                if (widest > width)
                    return;
                const bool lone = lines > 1 && cut[std::size_t(lines)] - cut[std::size_t(lines - 1)] == 1 &&
                                  cut[std::size_t(lines - 1)] - cut[std::size_t(lines - 2)] > 1;
                const std::pair<int, double> cost{lone ? 1 : 0, widest};
                if (cost < bestCost)
                    bestCost = cost, best = cut;
                return;
            }
            for (int at = cut[std::size_t(line - 1)] + 1; at <= n - (lines - line); ++at) {
                cut[std::size_t(line)] = at;
                self(self, line + 1);
            }
        };
        cut[0] = 0;
        tryCuts(tryCuts, 1);
        if (best.empty())
            continue;
        QStringList out;
        for (int i = 0; i < lines; ++i)
            out << pieces.mid(best[std::size_t(i)], best[std::size_t(i + 1)] - best[std::size_t(i)]).join(joint);
        return out;
    }
    return {};
}
