#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

QFont sized(QFont font, double size, QFont::Weight weight)
{
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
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
    QString flat = text.toString();
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const auto plain = [](QString line) {
        line.replace(QChar::LineSeparator, QLatin1Char(' '));
        return line;
    };
    const QFontMetricsF metrics(font);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines; line = layout.createLine()) {
        line.setLineWidth(width);
        const bool last = lines.size() == maxLines - 1;
        const bool more = line.textStart() + line.textLength() < flat.size();
        if (last && more) {
            lines.append(metrics.elidedText(plain(flat.mid(line.textStart())), elide, width));
            break;
        }
        lines.append(plain(flat.mid(line.textStart(), line.textLength())).trimmed());
    }
    layout.endLayout();
    return lines;
}
