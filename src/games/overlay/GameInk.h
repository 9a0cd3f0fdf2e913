#pragma once

#include <QColor>

// The colours the games' own panels write in, on the dark result card and
// the dark cat window alike.
namespace GameInk {

inline QColor primary() { return Qt::white; }
inline QColor secondary() { return QColor::fromRgbF(0.92f, 0.92f, 0.96f, 0.6f); }
inline QColor orange() { return QColor(255, 159, 10); }
inline QColor yellow() { return QColor(255, 214, 10); }
// The result card's translucent face.
inline QColor material() { return QColor(40, 40, 46, 235); }

} // namespace GameInk
