/*
 * Stacks a dim label over a capsule button and paints a dashed rounded frame around them. The
 * constructor sets up the layout once, while the frame is worked out from the current size at each
 * paint. Clicks are not connected here: that is left to the code that takes the button from
 * newNoteButton().
 */
#include "tabs/notes/views/EmptyNotePane.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/notes/views/NoteLook.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double borderWidth = 1.5;
}

EmptyNotePane::EmptyNotePane(const QString& noteKey, QWidget* parent)
    : QWidget(parent)
    , button_(new PlainButton(QStringLiteral("Новая заметка  ") + noteKey, QString(),
                              {.shape = PlainButton::Shape::capsule,
                               .fill = NoteLook::white(0.12),
                               .ink = Qt::white,
                               .font = UiFont::system(11, QFont::Medium),
                               .inset = 10},
                              this))
{
    auto* label = new QLabel(QStringLiteral("Нет заметок"), this);
    label->setFont(UiFont::system(12));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NoteLook::white(0.55));
    label->setPalette(palette);
    button_->setFixedHeight(24);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    // This stretch and the one added last share the spare height, keeping the pair in the middle.
    column->addStretch();
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch();
}

void EmptyNotePane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroked inside the edge: the line's middle runs half its width in.
    const double inset = borderWidth / 2;
    QPainterPath path;
    // The radius shrinks with the inset: 8 - 0.75 = 7.25 along the line's middle, so its outer
    // edge curves at 8.
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8 - inset, 8 - inset);
    QPen pen(NoteLook::white(0.15), borderWidth);
    // Qt measures dash patterns in pen widths, hence the division: 5 / 1.5 and 4 / 1.5 repeat
    // every 9 units.
    pen.setDashPattern({5 / borderWidth, 4 / borderWidth});
    painter.strokePath(path, pen);
}
