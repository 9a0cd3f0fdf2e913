#include "shell/UiFont.h"

#include "platform/core/Graphemes.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QFont sized(QFont font, double size, QFont::Weight weight)
{
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    if (size <= UiFont::smallest)
        font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

bool vowel(QChar c)
{
    return QStringView(u"аеёиоуыэюяaeiouy").contains(c.toLower());
}

// Whether a word of letters may break before `at`: between syllables, so
// that each part has a vowel and two letters at least, no consonant is torn
// from the vowel after it, and no line starts with ь, ъ or й.
bool syllableBreak(QStringView word, qsizetype at)
{
    const QChar before = word[at - 1];
    const QChar after = word[at];
    if (!before.isLetter() || !after.isLetter() || QStringView(u"ьъй").contains(after.toLower())
        || (!vowel(before) && vowel(after)))
        return false;
    // The letters from `from` on, read by `step` only until two with a vowel among them are found.
    const auto voiced = [word](qsizetype from, qsizetype step) {
        int letters = 0;
        bool voice = false;
        for (qsizetype i = from; i >= 0 && i < word.size() && word[i].isLetter(); i += step) {
            ++letters;
            voice = voice || vowel(word[i]);
            if (letters >= 2 && voice)
                return true;
        }
        return false;
    };
    return voiced(at - 1, -1) && voiced(at, 1);
}

// Whether an address may break before `at`: after a slash, before the
// other marks that part it (a dot, a question mark, an equals sign…).
bool addressBreak(QStringView word, qsizetype at)
{
    const QChar before = word[at - 1];
    const QChar after = word[at];
    if (before == u'/')
        return after != u'/';
    return QStringView(u".,?&=#%~_").contains(after) && before != u'/' && !QStringView(u".,?&=#%~_").contains(before);
}

// Where a word too wide for a line of `width` breaks: at the last address
// mark or syllable that leaves a part that fits, else after the last
// character that fits (at least one).
qsizetype breakInside(QStringView word, const QFontMetricsF& metrics, double width)
{
    // The longest start that fits, halving: a word of marks that take no
    // room is as long as the line's shown text.
    qsizetype fit = 1;
    qsizetype over = word.size() + 1;
    while (over - fit > 1) {
        const qsizetype middle = fit + (over - fit) / 2;
        if (metrics.horizontalAdvance(word.left(middle).toString()) <= width)
            fit = middle;
        else
            over = middle;
    }
    const auto whole = [word](qsizetype at) { return !word[at].isLowSurrogate() && !word[at].isMark(); };
    for (qsizetype at = fit; at > 1; --at)
        if (whole(at) && (addressBreak(word, at) || syllableBreak(word, at)))
            return at;
    while (fit < word.size() && !whole(fit))
        ++fit;
    return fit;
}

constexpr QChar ellipsis(0x2026);

// The character code at `at` in `text`, and how many units it takes there.
std::pair<char32_t, qsizetype> codeAt(QStringView text, qsizetype at)
{
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[at], text[at + 1]), 2};
    return {text[at].unicode(), 1};
}

// Whether `text` writes right to left anywhere, or steers the direction
// itself (an override, an embedding, an isolate).
bool steersDirection(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codeAt(text, i);
        i += units;
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The places where the characters of `text` end, from its start: the
// first `k` characters are `text.left(ends[k])`.
QList<qsizetype> characterEnds(const QString& text)
{
    QList<qsizetype> ends{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

// A part of a text set apart from the line it stands in (a first-strong
// isolate): its direction is its own and every override in it ends with it.
QString apart(QStringView part)
{
    return QChar(0x2068) + part.toString() + QChar(0x2069);
}

// One line of `width` of a text that writes right to left or steers its
// direction: its shown parts set apart from the line, the ellipsis between
// or beside them in the line's own order, as many characters kept as fit.
QString elidedApart(const QFontMetricsF& metrics, QStringView text, double width, Qt::TextElideMode mode)
{
    const QStringView startPart = UiFont::shownStart(text, width);
    const bool cut = startPart.size() < text.size();
    if (!cut) {
        const QString whole = apart(UiFont::tamed(text));
        if (metrics.horizontalAdvance(whole) <= width)
            return whole;
    }
    const QString start = mode == Qt::ElideLeft ? QString() : UiFont::tamed(startPart);
    const QString end = mode == Qt::ElideRight ? QString() : UiFont::tamed(UiFont::shownEnd(text, width));
    const QList<qsizetype> startEnds = characterEnds(start);
    const QList<qsizetype> endEnds = characterEnds(end);
    const qsizetype inStart = startEnds.size() - 1;
    const qsizetype inEnd = endEnds.size() - 1;
    // `k` characters kept: from the start, from the end, or half from each.
    const auto line = [&](qsizetype k) {
        const qsizetype fromStart = mode == Qt::ElideLeft    ? 0
                                    : mode == Qt::ElideRight ? k
                                                             : std::min((k + 1) / 2, inStart);
        const qsizetype fromEnd = std::min(k - fromStart, inEnd);
        QString shown;
        if (fromStart > 0)
            shown += apart(QStringView(start).first(startEnds[fromStart]));
        shown += ellipsis;
        if (fromEnd > 0)
            shown += apart(QStringView(end).sliced(endEnds[inEnd - fromEnd]));
        return shown;
    };
    // A text that is not cut has one part, shown from both sides.
    qsizetype most = mode == Qt::ElideRight ? inStart : mode == Qt::ElideLeft ? inEnd : inStart + inEnd;
    if (!cut && mode == Qt::ElideMiddle)
        most = inStart - 1;
    qsizetype fits = 0;
    qsizetype over = most + 1;
    while (over - fits > 1) {
        const qsizetype k = fits + (over - fits) / 2;
        if (metrics.horizontalAdvance(line(k)) <= width)
            fits = k;
        else
            over = k;
    }
    return line(fits);
}

// A line's own line breaks read as spaces.
QString plain(QString line)
{
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QChar::LineSeparator, QLatin1Char(' '));
    return line;
}

} // namespace

QFont UiFont::system(double size, QFont::Weight weight)
{
    return sized(QGuiApplication::font(), size, weight);
}

QFont UiFont::rounded(double size, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Comfortaa"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    return sized(font, size, weight);
}

QFont UiFont::roundedEmoji(double size, QFont::Weight weight)
{
    QFont font = rounded(size, weight);
    font.setFamilies({QStringLiteral("Comfortaa"), QStringLiteral("Noto Color Emoji"), QStringLiteral("DejaVu Sans")});
    return font;
}

double UiFont::tabularWidth(const QFont& font, QStringView text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void UiFont::drawTabular(QPainter& painter, const QRectF& box, Qt::Alignment alignment, QStringView text)
{
    const QFontMetricsF metrics(painter.font());
    const double cell = digitCell(metrics);
    const double width = tabularWidth(painter.font(), text);
    double x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - width;
    const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        if (c.isDigit()) {
            painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
            x += cell;
        } else {
            painter.drawText(QPointF(x, baseline), QString(c));
            x += advance;
        }
    }
}

QStringList UiFont::wrapped(const QFont& font, double width, QStringView text, int maxLines, Qt::TextElideMode elide)
{
    const QStringView start = shownStart(text, width, maxLines);
    const bool cut = start.size() < text.size();
    QString rest = start.toString();
    rest.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QStringList lines;
    qsizetype at = 0; // where `rest` starts in `text`
    const qsizetype lineRoom = shownLength(width);
    while (!rest.isEmpty() && lines.size() < maxLines) {
        // The words that fit, at least one, of no more than a line can show.
        QTextLayout layout(rest.left(lineRoom), font);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        qsizetype length = line.textLength();
        layout.endLayout();
        const QString words = rest.left(length).trimmed();
        const auto blank = [&rest](qsizetype i) {
            return rest[i] != QChar::LineSeparator && rest[i].isSpace();
        };
        if (metrics.horizontalAdvance(plain(words)) > width && !words.contains(QChar::LineSeparator)) {
            length = rest.indexOf(words) + breakInside(words, metrics, width);
        } else if (length > 0 && blank(length - 1)) {
            // The blanks after the last word hang at the line's end, however
            // many there are past what it was laid out from.
            while (length < rest.size() && blank(length))
                ++length;
        }
        if (lines.size() == maxLines - 1 && (cut || length < rest.size())) {
            lines.append(tamed(metrics.elidedText(plain(oneLine(text.sliced(at), width, elide)), elide, width)));
            return lines;
        }
        lines.append(tamed(plain(rest.left(length)).trimmed()));
        rest = rest.mid(length);
        at += length;
    }
    // The shown start ended in more blanks than a line holds: what follows
    // them is left out, and the last line says so.
    if (cut && !lines.isEmpty())
        lines.back() = metrics.elidedText(lines.back() + ellipsis, Qt::ElideRight, width);
    return lines;
}

QString UiFont::oneLine(QStringView text, double width, Qt::TextElideMode mode)
{
    const QStringView start = mode == Qt::ElideLeft ? QStringView() : UiFont::shownStart(text, width);
    const QStringView end =
        mode == Qt::ElideLeft || mode == Qt::ElideMiddle ? UiFont::shownEnd(text, width) : QStringView();
    if (start.size() + end.size() >= text.size())
        return text.toString();
    return start.toString() + ellipsis + end.toString();
}

QString UiFont::elided(const QFont& font, QStringView text, double width, Qt::TextElideMode mode)
{
    const QFontMetricsF metrics(font);
    const QString shown = tamed(oneLine(text, width, mode));
    // Qt keeps an override's controls and puts its ellipsis inside it,
    // where the override carries it into the middle of the line.
    if (steersDirection(shown))
        return elidedApart(metrics, text, width, mode);
    return metrics.elidedText(shown, mode, width);
}

void UiFont::drawLine(QPainter& painter, const QRectF& box, Qt::Alignment alignment, QStringView text,
                      Qt::TextElideMode mode)
{
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, elided(painter.font(), text, box.width(), mode));
    painter.restore();
}

QString UiFont::tamed(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    int marks = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codeAt(text, i);
        marks = QChar::isMark(c) ? marks + 1 : 0;
        if (marks <= marksKept)
            kept.append(text.sliced(i, units));
        i += units;
    }
    return kept;
}

double UiFont::advance(const QFont& font, QStringView text, double limit)
{
    const QStringView start = shownStart(text, limit);
    const double measured = QFontMetricsF(font).horizontalAdvance(start.toString());
    return start.size() < text.size() ? std::max(measured, limit) : measured;
}

QString UiFont::tip(QStringView text)
{
    const QString lines = wrapped(QToolTip::font(), tipWidth, text, tipLines).join(QLatin1Char('\n'));
    return Qt::mightBeRichText(lines) ? Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal) : lines;
}

qsizetype UiFont::shownLength(double width, int lines)
{
    const double perLine = std::ceil(std::clamp(width, 0.0, widest)) + 1;
    return 2 * qsizetype(perLine) * std::max(lines, 1);
}

QStringView UiFont::shownStart(QStringView text, double width, int lines)
{
    const qsizetype most = shownLength(width, lines);
    if (text.size() <= most)
        return text;
    qsizetype end = Graphemes::cutAt(text, most);
    // One character longer than the box (a letter under a heap of marks):
    // cut between its code points.
    if (end == 0)
        end = text[most].isLowSurrogate() ? most - 1 : most;
    return text.first(end);
}

QStringView UiFont::shownEnd(QStringView text, double width, int lines)
{
    const qsizetype most = shownLength(width, lines);
    if (text.size() <= most)
        return text;
    const qsizetype from = text.size() - most;
    qsizetype start = Graphemes::startAt(text, from);
    if (start == text.size())
        start = text[from].isLowSurrogate() ? from + 1 : from;
    return text.sliced(start);
}
