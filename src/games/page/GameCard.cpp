/*
 * Draws one game's card and runs its growth under the pointer. layout() turns a content width into
 * section heights, and heightForWidth, placeButton and paintEvent read them from there, so the
 * reported height, the real button and the painted sections agree. Enter and leave events set a
 * target through hover(); a timer then calls step(), which moves lift_ between 0 and 1. That one
 * number scales the painting and the button and cross-fades two cached shadows. The clock and the
 * scheduler are held by reference, so they must outlive the card.
 */
#include "games/page/GameCard.h"

#include "games/overlay/MedalDot.h"
#include "games/overlay/SoftShadow.h"
#include "games/page/GameCardArt.h"
#include "platform/time/Clock.h"
#include "shell/PlainButton.h"
#include "shell/Contrast.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double padding = 14;
constexpr double spacing = 10;
constexpr double cornerRadius = 18;
// The icon tile: the picture fits 40 × 34 points, 8 points inside a rounded tile.
constexpr QSizeF iconFrame(40, 34);
constexpr double iconPadding = 8;
constexpr double headerGap = 12;
constexpr int aboutLines = 4;
constexpr double aboutMinimum = 30;
constexpr double stripPadding = 6;
constexpr double stripGap = 8;
constexpr double medalSize = 14;
constexpr double buttonPadding = 7;
// The shadow at rest and under the pointer: opacity, blur, offset down.
struct ShadowLook {
    double opacity;
    double blur;
    double offset;
};
constexpr ShadowLook restLook{0.3, 5, 3};
// Before the growth this reaches 10 points sideways and 10 + 5 = 15 below the card, against the 16
// points of GameCard::room; a wider blur or offset needs more room, as the widget's edge cuts what
// passes it.
constexpr ShadowLook hoverLook{0.5, 10, 5};

QFont titleFont() { return UiFont::rounded(15, QFont::ExtraBold); }
QFont recordFont() { return UiFont::rounded(11, QFont::DemiBold); }
QFont aboutFont() { return UiFont::rounded(11); }
QFont goalFont() { return UiFont::rounded(9, QFont::DemiBold); }
QFont buttonFont() { return UiFont::rounded(13, QFont::ExtraBold); }

using SystemColors::white;

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

QSizeF iconTile()
{
    return {iconFrame.width() + 2 * iconPadding, iconFrame.height() + 2 * iconPadding};
}

// The card's two colours deep enough for its white texts (the dimmest at
// 0.85) and for its own colour on the white play button: bright oranges and
// greens held 2:1 with white.
std::array<QColor, 2> readable(std::array<QColor, 2> colors)
{
    for (QColor& color : colors)
        color = Contrast::against(color, Qt::white, 6);
    return colors;
}

// Quadratic, fast first and slow at the end: half the time gives 1 - 0.5 * 0.5 = 0.75 of the way.
// The clamp holds a late tick, with t past 1, at the end value.
double easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

} // namespace

GameCard::GameCard(GameKind kind, const QImage& icon, Clock& clock, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , icon_(icon)
    , colors_(readable(GameCardArt::colors(kind)))
    , clock_(clock)
    , scheduler_(scheduler)
{
    PlainButton::Look look;
    look.shape = PlainButton::Shape::capsule;
    look.fill = Qt::white;
    look.ink = colors_[1];
    look.font = buttonFont();
    play_ = new PlainButton(QStringLiteral("Играть"), QStringLiteral("play.fill"), look, this);
    // onPlay is read at the press, so it may be set after construction; while it is empty a press
    // does nothing.
    connect(play_, &QAbstractButton::clicked, this, [this] {
        if (onPlay)
            onPlay(kind_);
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Four sections with three gaps between them and padding above and below: 2 * 14 + 3 * 10 = 58
// points besides the sections.
double GameCard::Layout::height() const
{
    return 2 * padding + header + about + strip + button + 3 * spacing;
}

// Only the description's height depends on contentWidth; the others follow from the fonts, the
// constants and whether there is an icon tile (34 + 2 * 8 = 50 points tall).
GameCard::Layout GameCard::layout(double contentWidth) const
{
    Layout l;
    const double lines = lineHeight(titleFont()) + 2 + lineHeight(recordFont());
    l.header = std::max(hasIconTile() ? iconTile().height() : 0.0, lines);
    const QFontMetricsF about(aboutFont());
    // The leading :: reaches the free function past the local metrics object of the same name. The
    // height of 1e4 lets the text wrap over as many lines as it needs.
    const double wrapped =
        about.boundingRect(QRectF(0, 0, contentWidth, 1e4), Qt::TextWordWrap, ::about(kind_)).height();
    // Held between 30 points and four lines: with a line spacing of 14, a text wrapped to 90
    // points gets 56. paintEvent clips to this height, so a longer text is cut and does not run
    // into the medal strip.
    l.about = std::max(aboutMinimum, std::min(wrapped, aboutLines * about.lineSpacing()));
    l.strip = 2 * stripPadding + medalSize + 2 + lineHeight(goalFont());
    l.button = lineHeight(buttonFont()) + 2 * buttonPadding;
    return l;
}

// Room and padding come off both sides first: a width of 300 leaves 300 - 32 - 28 = 240 for the
// content. Rounding up keeps the sections from being short of a fraction of a point.
int GameCard::heightForWidth(int width) const
{
    return int(std::ceil(layout(width - 2 * room - 2 * padding).height())) + 2 * room;
}

QRectF GameCard::cardRect() const
{
    return QRectF(rect()).adjusted(room, room, -room, -room);
}

void GameCard::setValues(const GamesPageModel::Card& values)
{
    values_ = values;
    play_->setText(values.locked ? lockLabel(kind_) : QStringLiteral("Играть"));
    play_->setSymbol(values.locked ? QStringLiteral("lock.fill") : QStringLiteral("play.fill"));
    // A disabled button emits no clicked when the mouse presses it, so a locked card does not
    // reach onPlay that way.
    play_->setEnabled(!values.locked);
    update();
}

void GameCard::resizeEvent(QResizeEvent* /*event*/)
{
    // A page's layout sizes a card more than once before it is shown: the
    // shadows are blurred when first drawn, at the size the card has then.
    restShadow_ = QImage();
    hoverShadow_ = QImage();
    placeButton();
}

void GameCard::placeButton()
{
    const QRectF card = cardRect();
    const Layout l = layout(card.width() - 2 * padding);
    // Measured up from the card's bottom, while the painted sections stack down from its top; the
    // fraction that heightForWidth rounds up falls into the gap between them.
    const QRectF button(card.left() + padding, card.bottom() - padding - l.button, card.width() - 2 * padding, l.button);
    // The button grows with the card, about the card's middle.
    const double scale = 1 + (hoverScale - 1) * lift_;
    const QPointF middle = card.center();
    // A corner 100 points from the middle lands 102 points from it at full lift. paintEvent scales
    // by the same factor about the same point, so the button keeps its place on the painted card.
    const QRectF grown(middle + (button.topLeft() - middle) * scale, button.size() * scale);
    play_->setGeometry(grown.toRect());
}

void GameCard::enterEvent(QEnterEvent* /*event*/)
{
    hover(true);
}

void GameCard::leaveEvent(QEvent* /*event*/)
{
    hover(false);
}

void GameCard::hover(bool on)
{
    const double target = on ? 1.0 : 0.0;
    // An exact comparison will do, as target_ only ever holds 0.0 or 1.0. A repeated call for the
    // same state must not restart the run.
    if (target == target_)
        return;
    target_ = target;
    // Starting from the present lift, a pointer that leaves halfway turns the card back from there
    // without a jump.
    from_ = lift_;
    startedAt_ = clock_.uptime();
    // In front of its neighbours, so its shadow lies over them.
    if (on)
        raise();
    // A running timer is kept: step() reads from_, target_ and startedAt_ at every tick, so
    // changing them is enough to turn it round.
    if (!animation_.isActive())
        animation_ = scheduler_.every(1.0 / 60, [this] { step(); });
}

void GameCard::step()
{
    const double t = (clock_.uptime() - startedAt_) / hoverSeconds;
    // Turning back from a lift of 0.75, half of hoverSeconds gives 0.75 + (0 - 0.75) * 0.75 =
    // 0.1875.
    lift_ = from_ + (target_ - from_) * easeOut(t);
    // The tick due at the end may come a hair early: seconds are reals.
    if (t >= 1 - 1e-9) {
        // Set exactly, so that the faded-out shadow's weight becomes 0 and drawShadow skips it.
        lift_ = target_;
        animation_.cancel();
    }
    placeButton();
    update();
}

void GameCard::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    const double scale = 1 + (hoverScale - 1) * lift_;
    // The call made last acts on a point first: the card's middle goes to the origin, the scale is
    // applied there, and the middle goes back.
    painter.translate(card.center());
    painter.scale(scale, scale);
    painter.translate(-card.center());

    // The shadow deepens from its resting look to its lifted one.
    const auto drawShadow = [&](QImage& shadow, const ShadowLook& look, double weight) {
        // Leaving before the picture is made means that a card never lifted does not pay for
        // blurring its hover shadow.
        if (weight <= 0)
            return;
        if (shadow.isNull()) {
            QColor ink = colors_[1];
            ink.setAlphaF(float(look.opacity));
            shadow = SoftShadow::roundedRect(card.size(), cornerRadius, look.blur, ink);
        }
        painter.setOpacity(weight);
        // The picture is larger than the card by ceil(blur) on every side, which is taken off
        // here: hoverLook starts 10 points left of the card and 10 - 5 = 5 above it.
        painter.drawImage(card.topLeft() + QPointF(-std::ceil(look.blur), -std::ceil(look.blur) + look.offset), shadow);
    };
    drawShadow(restShadow_, restLook, 1 - lift_);
    drawShadow(hoverShadow_, hoverLook, lift_);
    // Left at the last shadow's weight, the opacity would thin the face and the texts too.
    painter.setOpacity(1);

    QPainterPath face;
    face.addRoundedRect(card, cornerRadius, cornerRadius);
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, colors_[0]);
    fill.setColorAt(1, colors_[1]);
    painter.fillPath(face, fill);

    const double left = card.left() + padding;
    const double width = card.width() - 2 * padding;
    const Layout l = layout(width);
    double y = card.top() + padding;

    // Header: the icon tile, then the title over the record line.
    double textLeft = left;
    if (hasIconTile()) {
        const QRectF tile(left, y + (l.header - iconTile().height()) / 2, iconTile().width(), iconTile().height());
        QPainterPath tileShape;
        tileShape.addRoundedRect(tile, 12, 12);
        painter.fillPath(tileShape, white(0.22));
        const QRectF frame = tile.adjusted(iconPadding, iconPadding, -iconPadding, -iconPadding);
        // The smaller ratio keeps the whole picture inside the frame: 12 × 7 pixels give min(40 /
        // 12, 34 / 7) = 3.33 and are drawn 40 × 23.3. hasIconTile() has ruled out a null image, so
        // neither division is by zero.
        const double fit = std::min(frame.width() / icon_.width(), frame.height() / icon_.height());
        const QSizeF drawn(icon_.width() * fit, icon_.height() * fit);
        painter.save();
        // Scaling by the nearest pixel keeps the icon's squares hard-edged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), icon_);
        painter.restore();
        textLeft += tile.width() + headerGap;
    }
    const double titleHeight = lineHeight(titleFont()), recordHeight = lineHeight(recordFont());
    // The two lines are centred in the header as one block, since the tile beside them may be
    // taller.
    double lineTop = y + (l.header - (titleHeight + 2 + recordHeight)) / 2;
    const double textWidth = card.right() - padding - textLeft;
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(textLeft, lineTop, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont()).elidedText(title(kind_), Qt::ElideRight, textWidth));
    lineTop += titleHeight + 2;
    painter.setFont(recordFont());
    painter.setPen(white(0.85));
    painter.drawText(QRectF(textLeft, lineTop, textWidth, recordHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(recordFont()).elidedText(values_.recordLine, Qt::ElideRight, textWidth));
    y += l.header + spacing;

    painter.setFont(aboutFont());
    painter.setPen(white(0.9));
    painter.save();
    painter.setClipRect(QRectF(left, y, width, l.about));
    painter.drawText(QRectF(left, y, width, l.about), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, about(kind_));
    painter.restore();
    y += l.about + spacing;

    // The medal strip: three equal cells, a token over its goal.
    const QRectF strip(left, y, width, l.strip);
    QPainterPath stripShape;
    stripShape.addRoundedRect(strip, 10, 10);
    painter.fillPath(stripShape, QColor::fromRgbF(0, 0, 0, 0.15f));
    // Two gaps come off before the split: a width of 240 gives (240 - 16) / 3 = 74.67 a cell, so
    // the cells start 82.67 apart.
    const double cell = (width - 2 * stripGap) / 3;
    painter.setFont(goalFont());
    for (int i = 0; i < 3; ++i) {
        // The count fills the cells from the left: with 2 medals, cells 0 and 1 are earned and
        // cell 2 is not.
        const bool earned = i < values_.medals;
        const double x = left + i * (cell + stripGap);
        const double top = y + stripPadding;
        MedalDot::paint(painter, QPointF(x + cell / 2, top + medalSize / 2), i, earned, medalSize);
        // A goal not reached yet is a shade quieter, and still reads on the
        // card's colour in its 9-pixel figures (at 85 % white, 4.4:1).
        painter.setPen(white(earned ? 1.0 : 0.95));
        painter.drawText(QRectF(x, top + medalSize + 2, cell, lineHeight(goalFont())), Qt::AlignHCenter | Qt::AlignVCenter,
                         goalLabel(kind_, i));
    }
}
