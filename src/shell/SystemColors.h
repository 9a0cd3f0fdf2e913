#pragma once

#include <QColor>

// The desktop's signal colours as the panels' dark face shows them: green for
// what runs or goes ahead, red for what is late or failed.
namespace SystemColors {

inline const QColor green{0x30, 0xD1, 0x58};
inline const QColor red{0xFF, 0x45, 0x3A};

} // namespace SystemColors
