/*
 * Answers every style lookup from one table, so the font and the text width derived from it agree
 * on size, weight and slant.
 */
#include "expression/speech/BubbleStyle.h"

#include "shell/UiFont.h"

#include <array>

namespace {

// Rows are found by the enum's value, so they must keep the order normal, shout, think, happy, and
// a new style needs its row at the matching position.
const std::array<BubbleLook, caseCount<BubbleStyle>()> looks = {{
    {14, QFont::DemiBold, false, 38, 28, 6, 0, QColor(Qt::black), QColor(Qt::white)},
    {22, QFont::ExtraBold, false, 46, 36, 0, 0, QColor(Qt::black), QColor::fromRgbF(1.0f, 0.85f, 0.2f)},
    {13, QFont::Medium, true, 42, 28, 12, 0, QColor::fromRgbF(0.12f, 0.12f, 0.12f),
     QColor::fromRgbF(1, 1, 1, 0.8f)},
    {14, QFont::Bold, false, 50, 40, 6, 6, QColor(Qt::white), QColor::fromRgbF(0.1f, 0.1f, 0.1f)},
}};

} // namespace

const BubbleLook& look(BubbleStyle style)
{
    return looks[std::size_t(style)];
}

QFont bubbleFont(BubbleStyle style)
{
    const BubbleLook& l = look(style);
    QFont font = UiFont::rounded(l.fontSize, l.weight);
    font.setItalic(l.italic);
    return font;
}

double textWidth(const QString& text, BubbleStyle style)
{
    return UiFont::advance(bubbleFont(style), text, UiFont::widest);
}
