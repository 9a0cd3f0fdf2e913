/*
 * Centres a line edit's text and paints its placeholder over it while it is focused and empty.
 */
#include "settings/onboarding/NameField.h"

#include "shell/WindowInk.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

NameField::NameField(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignHCenter);
    WindowInk::makePlaceholderReadable(*this);
}

void NameField::paintEvent(QPaintEvent* event)
{
    // The field paints first, so the placeholder lands on top of its background.
    QLineEdit::paintEvent(event);
    // Qt draws it itself whenever the field is without the keyboard.
    if (!hasFocus() || !text().isEmpty() || placeholderText().isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style's contents rectangle leaves out the frame.
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(inside, Qt::AlignCenter, placeholderText());
}
