#pragma once

class QWidget;
class Screens;

// Where the app's own windows (the cat window, the introduction) appear
// when built: the screens as the rest of the app sees them, placed through
// the one coordinate conversion.
namespace WindowPlacement {

// Moves `window`, its size already set, to the middle of the primary
// screen's visible frame (the first of `screens`); without a screen it stays.
void centre(QWidget& window, const Screens& screens);

} // namespace WindowPlacement
