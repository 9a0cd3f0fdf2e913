#pragma once

#include <QColor>
#include <QString>

class PlainButton;
class QWidget;

// The timers' buttons, each a plain button of the app's set.
namespace TimerButtons {

// A wide button of a row: symbol and title on a rounded fill, dark or light
// text; at least 30 points high.
PlainButton* wide(const QString& title, const QString& symbol, const QColor& fill, bool dark,
                  QWidget* parent);
// A small quick-action capsule, 20 points high.
PlainButton* pill(const QString& title, QWidget* parent);
// A round 22-point button over an area's corner.
PlainButton* corner(const QString& symbol, const QString& help, QWidget* parent);
// A 22-point square symbol button of a timer row.
PlainButton* small(const QString& symbol, const QString& help, QWidget* parent);

inline constexpr double wideHeight = 30;
inline constexpr double pillHeight = 20;
inline constexpr double cornerSide = 22;
inline constexpr double smallSide = 22;

} // namespace TimerButtons
