#pragma once

#include "shell/Contrast.h"
#include "shell/SystemColors.h"

#include <QColor>
#include <QPalette>
#include <QString>

class CatCalendar;
class PlainButton;
class QWidget;

// The calendar page's colours and its one capsule button.
namespace CalendarLook {

using SystemColors::white;
// The page's small grey lines (weekdays, times, due dates): the design's
// half white, drawn at their 9 and 10 points, shows at under 4.5:1 (the
// weekdays need a bolder face too: `DayButton::nameFont`).
inline QColor dim()
{
    return white(0.6);
}
// The red of what is late or failed, in those small lines, lightened until
// it reads at 7:1 on the rows' face as a pen: the design's 90 % of it showed
// at 4.4:1, the full red's 10-pixel strokes at 3.7 to 4.1:1.
inline QColor late()
{
    return Contrast::against(SystemColors::red, QColor(0x0D, 0x0D, 0x0D), 7);
}
// `color` at an opacity.
QColor faded(QColor color, double opacity);

// The colour of the calendar an item lives in; one the service does not
// list gets a colour derived from its id.
QColor calendarColor(const CatCalendar& cal, const QString& calendarId);

// `from` for the panel's dark face: white text on clear ground, for the
// desktop's own controls (check boxes, pop-ups, fields).
QPalette darkPalette(QPalette from);

// A capsule 26 points high with a symbol before its title.
PlainButton* pill(const QString& title, const QString& symbol, QWidget* parent);

} // namespace CalendarLook
