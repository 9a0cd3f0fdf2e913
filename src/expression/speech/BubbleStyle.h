#pragma once

#include "platform/core/NamedEnum.h"

#include <QColor>
#include <QFont>

// The four looks of a speech bubble.
NAMED_ENUM(BubbleStyle, normal, shout, think, happy)

// A style's figures, in points. The body is the panel less the tail room
// above it and the inset on every side.
struct BubbleLook {
    double fontSize;
    QFont::Weight weight;
    bool italic;
    double panelHeight;
    // Added to the text's width to give the panel's width.
    double widthAllowance;
    double tailRoom;
    double inset;
    QColor fill;
    QColor text;
};

const BubbleLook& look(BubbleStyle style);

// The one font a style is measured and drawn with: a rounded face where the
// system has one, else the plain sans face, at the style's size and weight.
QFont bubbleFont(BubbleStyle style);
// A text's width on one line in a style's font.
double textWidth(const QString& text, BubbleStyle style);
