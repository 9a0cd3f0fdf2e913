/*
 * Paints a preset as a capsule button: colour dot, name, length and, for a favourite, a star. The
 * painting works inwards from both ends, with left and right marking the room still free, and the
 * name gets what remains. lengthText() decides whether a length is shown at all, and the name's
 * room depends on its answer.
 */
#include "tabs/timers/views/PresetChip.h"

#include "shell/Icons.h"
#include "shell/UiFont.h"
#include "tabs/timers/CatTimer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double inset = 7;
constexpr double gap = 4;
constexpr double dot = 6;
constexpr double star = 7;

QFont chipFont()
{
    return UiFont::system(11);
}

} // namespace

PresetChip::PresetChip(const TimerPreset& preset, bool favorite, QWidget* parent)
    : PlainButton(preset.name, QString(),
                  {.shape = Shape::capsule,
                   .fill = QColor::fromRgbF(1, 1, 1, 0.08f),
                   .ink = Qt::white,
                   .font = chipFont(),
                   .inset = inset},
                  parent)
    , preset_(preset)
    , favorite_(favorite)
{
    setFixedHeight(int(chipHeight));
    setToolTip(UiFont::tip(QStringLiteral("Запустить: ") + preset.name + QStringLiteral(", ") +
                           CatTimer::label(preset.seconds)));
}

QString PresetChip::lengthText() const
{
    // A preset of 300 seconds named "5 мин" already says its length, so it isn't repeated; under
    // the name "Чай" the text 5:00 follows.
    if (preset_.name == CatTimer::label(preset_.seconds))
        return {};
    return CatTimer::text(double(preset_.seconds));
}

void PresetChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintShape(painter);
    // Set after the capsule and before the rest, so it applies to the dot, the star and both texts
    // but not to the shape.
    painter.setOpacity(contentOpacity());
    const double middle = height() / 2.0;
    double left = inset;
    double right = width() - inset;

    painter.setPen(Qt::NoPen);
    painter.setBrush(CatTimer::color(preset_.color));
    painter.drawEllipse(QRectF(left, middle - dot / 2, dot, dot));
    left += dot + gap;

    if (favorite_) {
        Icons::paint(painter, QStringLiteral("star.fill"),
                     QRectF(right - star, middle - star / 2, star, star),
                     QColor::fromRgbF(1.0f, 0.84f, 0.04f, 0.8f));
        // The star's place is taken off before the name is measured, so the texts end short of it.
        right -= star + gap;
    }

    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QString length = lengthText();
    const double lengthWidth = length.isEmpty() ? 0 : UiFont::tabularWidth(font, length);
    // The length is reserved first, so a tight chip shortens the name and not the time. On a plain
    // chip 120 wide, left is 17 and right 113; a length 30 wide leaves 96 - 34 = 62 for the name.
    const double nameRoom = std::max(0.0, right - left - (length.isEmpty() ? 0 : lengthWidth + gap));
    const QString name = UiFont::elided(font, preset_.name, nameRoom);
    painter.setPen(QColor(Qt::white));
    painter.drawText(QRectF(left, 0, nameRoom, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!length.isEmpty()) {
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
        // Measured from the name as drawn, after shortening, so the length sits right behind it
        // and not at the chip's end.
        const double at = left + metrics.horizontalAdvance(name) + gap;
        UiFont::drawTabular(painter, QRectF(at, 0, lengthWidth, height()), Qt::AlignLeft, length);
    }
}
