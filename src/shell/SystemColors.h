#pragma once

#include <QColor>

// The desktop's signal colours as the panels' dark face shows them: green for
// what runs or goes ahead, red for what is late or failed; orange, purple and
// blue tell one chart from another.
namespace SystemColors {

inline const QColor green{0x30, 0xD1, 0x58};
inline const QColor red{0xFF, 0x45, 0x3A};
inline const QColor orange{0xFF, 0x9F, 0x0A};
inline const QColor purple{0xBF, 0x5A, 0xF2};
inline const QColor blue{0x0A, 0x84, 0xFF};

// The panels draw their text and strokes in white at an opacity.
inline QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

} // namespace SystemColors
