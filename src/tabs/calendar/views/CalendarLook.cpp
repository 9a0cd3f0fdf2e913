/*
 * Holds the colours and the button style that the calendar's views share. The functions keep no
 * state: each builds its result from its arguments, and a palette or colour passed in is changed
 * as a copy.
 */
#include "tabs/calendar/views/CalendarLook.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/calendar/CatCalendar.h"

// Replaces the alpha the colour had and doesn't multiply it: 0.35 gives 0.35 even for a colour
// already half transparent.
QColor CalendarLook::faded(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QColor CalendarLook::calendarColor(const CatCalendar& cal, const QString& calendarId)
{
    // An id the service doesn't know gives null; the colour then comes from the id alone.
    if (const CalendarInfo* calendar = cal.calendar(calendarId))
        return calendar->shownColor();
    return CalendarInfo::derivedColor(calendarId);
}

QPalette CalendarLook::darkPalette(QPalette from)
{
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::BrightText, QPalette::HighlightedText})
        from.setColor(role, Qt::white);
    from.setColor(QPalette::Base, Qt::transparent);
    from.setColor(QPalette::Window, QColor(0x2C, 0x2C, 0x2E));
    from.setColor(QPalette::AlternateBase, QColor(0x3A, 0x3A, 0x3C));
    from.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3C));
    from.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    from.setColor(QPalette::PlaceholderText, white(0.55));
    // The calls above set a role for all groups, the disabled one included, so these have to come
    // after them.
    from.setColor(QPalette::Disabled, QPalette::Text, white(0.35));
    from.setColor(QPalette::Disabled, QPalette::WindowText, white(0.35));
    from.setColor(QPalette::Disabled, QPalette::ButtonText, white(0.35));
    return from;
}

PlainButton* CalendarLook::pill(const QString& title, const QString& symbol, QWidget* parent)
{
    PlainButton::Look look;
    look.shape = PlainButton::Shape::capsule;
    look.fill = white(0.14);
    look.font = UiFont::system(11, QFont::Medium);
    look.inset = 10;
    auto* button = new PlainButton(title, symbol, look, parent);
    // The width is fixed to the title given here; a longer title set later would need a new size.
    button->setFixedSize(button->sizeHint().width(), 26);
    return button;
}
