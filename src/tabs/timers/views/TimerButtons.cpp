/*
 * Builds the PlainButtons of the timers tab in four fixed looks. Each function fills in a Look and
 * hands it to make, the one place where a button is created; the two that carry only a symbol add
 * a tooltip afterwards. No size is set here: the code that lays a button out gives it one, as
 * TimerRow does with smallSide and TimerPickArea with cornerSide.
 */
#include "tabs/timers/views/TimerButtons.h"

#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

namespace {

using SystemColors::white;

PlainButton* make(const QString& title, const QString& symbol, const PlainButton::Look& look, QWidget* parent)
{
    return new PlainButton(title, symbol, look, parent);
}

} // namespace

// `dark` chooses the ink and leaves the fill alone: near-black when true, translucent white when
// false. The caller has to pick the one that reads well on `fill`.
PlainButton* TimerButtons::wide(const QString& title, const QString& symbol, const QColor& fill, bool dark,
                                QWidget* parent)
{
    return make(title, symbol,
                {.shape = PlainButton::Shape::rounded,
                 .radius = 8,
                 .fill = fill,
                 .ink = dark ? QColor::fromRgbF(0, 0, 0, 0.85f) : white(0.85f),
                 .font = UiFont::system(12, QFont::DemiBold),
                 .symbolSize = 11,
                 .minimumScale = 0.8},
                parent);
}

PlainButton* TimerButtons::pill(const QString& title, QWidget* parent)
{
    // Look fields not named here, such as radius and symbolSize, keep their defaults.
    return make(title, QString(),
                {.shape = PlainButton::Shape::capsule,
                 .fill = white(0.10f),
                 .ink = white(0.75f),
                 .font = UiFont::system(10, QFont::Medium),
                 .inset = 7},
                parent);
}

PlainButton* TimerButtons::corner(const QString& symbol, const QString& help, QWidget* parent)
{
    PlainButton* button = make(QString(), symbol,
                               {.shape = PlainButton::Shape::circle,
                                .fill = white(0.12f),
                                .ink = white(0.70f),
                                .font = UiFont::system(10, QFont::DemiBold),
                                .symbolSize = 9},
                               parent);
    // The title is empty, so the tooltip holds the only words that say what the button does.
    button->setToolTip(help);
    return button;
}

PlainButton* TimerButtons::small(const QString& symbol, const QString& help, QWidget* parent)
{
    PlainButton* button = make(QString(), symbol,
                               {.shape = PlainButton::Shape::rounded,
                                .radius = 6,
                                .fill = white(0.08f),
                                .ink = white(0.75f),
                                .font = UiFont::system(10, QFont::Medium),
                                .symbolSize = 9},
                               parent);
    button->setToolTip(help);
    return button;
}
