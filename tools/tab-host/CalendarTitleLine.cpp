/*
 * Lays out the calendar's title label and its header widget in one fixed-height row.
 */
#include "CalendarTitleLine.h"

#include "shell/UiFont.h"
#include "tabs/calendar/views/CalendarHeader.h"

#include <QHBoxLayout>
#include <QLabel>

CalendarTitleLine::CalendarTitleLine(CatCalendar& cal, const Clock& clock, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(lineHeight);
    auto* title = new QLabel(QStringLiteral("Календарь"), this);
    title->setFont(UiFont::system(12, QFont::DemiBold));
    // The palette is edited as a copy, so it must be set back on the label to take effect.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.85f));
    title->setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(title);
    row->addWidget(new CalendarHeader(cal, clock, this));
    // The stretch takes the spare width, keeping both widgets at the left.
    row->addStretch(1);
}
