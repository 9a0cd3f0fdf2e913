/*
 * Gives the notes views one place for a note's colour, the small symbol button and the written
 * key.
 */
#include "tabs/notes/views/NoteLook.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/timers/CatTimer.h"

std::optional<QColor> NoteLook::noteColor(qint64 index)
{
    // Negatives must leave first, since -1 & 7 is 7, a real palette entry. For the rest the mask
    // is modulo 8: 9 gives 1.
    if (index < 0)
        return std::nullopt;
    return CatTimer::color(index & 7);
}

PlainButton* NoteLook::iconButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new PlainButton(QString(), symbol,
                                   {.shape = PlainButton::Shape::rounded,
                                    .radius = 5,
                                    .fill = white(0.08),
                                    .ink = white(0.70),
                                    .font = UiFont::system(10),
                                    .symbolSize = 10},
                                   parent);
    button->setFixedSize(22, 20);
    button->setToolTip(help);
    return button;
}

QString NoteLook::noteKey(const std::optional<QString>& character)
{
    // The design's control sign reads as the key's name here.
    return QStringLiteral("Ctrl+") + character.value_or(QStringLiteral("ё"));
}
