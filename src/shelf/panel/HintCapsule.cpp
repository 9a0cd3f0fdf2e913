/*
 * Shows a hint as a yellow capsule at the bottom of the panel, over a black veil that fades with
 * it. A new text is laid out and faded in; when the text goes, the capsule fades out and then
 * hides. Every opacity change takes one route, which keeps capsule, veil and cross in step.
 * Wrapping must come before measuring and painting, since both work from the stored lines. The
 * panel is told how much height to leave free, zero once hidden.
 */
#include "shelf/panel/HintCapsule.h"

#include "shelf/panel/PageHint.h"
#include "shelf/panel/ShelfView.h"
#include "shell/Icons.h"
#include "shell/NotchShape.h"
#include "shell/PlainButton.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// From one line of the hint to the next: the face's own spacing and a pixel
// more, so that a line's descenders keep clear of the next one's capitals
// (hinted onto whole pixels, the small face's spacing leaves them touching).
double lineStep(const QFontMetricsF& metrics)
{
    return metrics.lineSpacing() + 1;
}

constexpr double bottomGap = 4;
constexpr double padX = 10;
constexpr double padY = 5;
// A hint on two lines is a block, not a pill: more room above and below.
constexpr double padYTwoLines = 8;
constexpr double spacing = 6;
constexpr double textSize = 10;
constexpr double closeSide = 8;

// Adding 0.5 before the cut to a whole number rounds it: full opacity gives 216.75 and so an alpha
// of 217.
QColor ink(double opacity)
{
    return QColor(0, 0, 0, int(0.85 * opacity * 255 + 0.5));
}

// The cross is a widget of its own, out of reach of the capsule's painter opacity, so its fade is
// put into the ink colour.
PlainButton::Look closeLook(double opacity)
{
    PlainButton::Look look;
    look.ink = ink(opacity);
    look.font = UiFont::system(closeSide, QFont::Bold);
    look.symbolSize = closeSide;
    return look;
}

} // namespace

// A child of the panel, not of the capsule, so it can span the panel's full width. It reads the
// capsule's opacity at each paint and keeps none itself.
class HintCapsule::Veil final : public QWidget {
public:
    Veil(const HintCapsule& capsule, QWidget* panel)
        : QWidget(panel)
        , capsule_(capsule)
    {
        // Clicks on the veil reach whatever lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(capsule_.opacity());
        // The path is the whole panel's outline, shifted into the veil's own coordinates; the
        // widget clips it to its strip, so the lower corners follow the panel's rounding.
        painter.fillPath(NotchShape::path(QRectF(parentWidget()->rect()), ShelfView::bottomRadius).translated(-pos()),
                         Qt::black);
    }

private:
    const HintCapsule& capsule_;
};

HintCapsule::HintCapsule(PageHint& hint, Scheduler& scheduler, const Clock& clock, QWidget* panel)
    : QWidget(panel)
    , hint_(hint)
    , veil_(new Veil(*this, panel))
    , close_(new PlainButton(QString(), QStringLiteral("xmark"), closeLook(0), this))
    , fade_([this] { return opacity_; }, [this](double opacity) { setOpacity(opacity); }, scheduler, clock)
{
    hide();
    veil_->hide();
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // Hidden before the dismissal: should that signal a change without text, the handler finds
        // the capsule already hidden and starts no fade.
        hideNow();
        hint_.dismiss();
    });
    connect(&hint_, &PageHint::changed, this, &HintCapsule::hintChanged);
}

void HintCapsule::hintChanged()
{
    if (const std::optional<QString>& text = hint_.text()) {
        // A copy, so the words can still be wrapped anew during the fade-out, when the hint no
        // longer has them.
        text_ = *text;
        veil_->show();
        // Must come before placing, which returns at once for a hidden capsule.
        show();
        place();
        fade_.to(1, fadeSeconds);
    } else if (!isHidden()) {
        fade_.to(0, fadeSeconds, [this] { hideNow(); });
    }
}

// Stops a running fade first, so that it cannot raise the opacity again, and leaves zero behind
// for the next fade-in to start from.
void HintCapsule::hideNow()
{
    fade_.cancel();
    setOpacity(0);
    hide();
    veil_->hide();
    if (onRoom)
        onRoom(0);
}

void HintCapsule::setOpacity(double opacity)
{
    opacity_ = opacity;
    close_->setLook(closeLook(opacity));
    update();
    veil_->update();
}

void HintCapsule::place()
{
    if (isHidden())
        return;
    const QRectF panel(parentWidget()->rect());
    const double most = panel.width() - 2 * ShelfView::padding;
    lines_ = wrap(most);
    const QSizeF size = fitted(most);
    // The room covers the capsule with a gap above and below, the same height as the veil: a
    // capsule 22 high asks for 30.
    if (onRoom)
        onRoom(std::ceil(size.height() + 2 * bottomGap));
    const QRectF box((panel.width() - size.width()) / 2, panel.height() - bottomGap - size.height(), size.width(),
                     size.height());
    const double veilTop = box.top() - bottomGap;
    veil_->setGeometry(QRectF(0, veilTop, panel.width(), panel.height() - veilTop).toRect());
    setGeometry(box.toRect());
    // The order matters: the capsule is raised last and so ends up above its veil.
    veil_->raise();
    raise();
    update();
}

QSizeF HintCapsule::fitted(double most) const
{
    const QRectF text = textBox();
    const double pad = lines_.size() > 1 ? padYTwoLines : padY;
    // Paddings, bulb, gaps and cross take 50 pixels, so a text 100 wide makes a capsule of 150,
    // unless the panel allows less.
    return {std::min(most, 2 * padX + textSize + spacing + text.width() + spacing + closeSide),
            2 * pad + std::max(text.height(), textSize)};
}

void HintCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QRectF box(rect());
    // A capsule 22 high gets a radius of 11 and round ends; one 40 high stops at 12 and looks like
    // a block.
    const double radius = std::min(box.height() / 2, 12.0);
    QPainterPath capsule;
    capsule.addRoundedRect(box, radius, radius);
    painter.fillPath(capsule, QColor(255, 214, 10, int(0.92 * 255)));
    const double middle = box.height() / 2;
    Icons::paint(painter, QStringLiteral("lightbulb"), QRectF(padX, middle - textSize / 2, textSize, textSize),
                 ink(1));
    const QRectF text = textBox();
    const QFont font = UiFont::system(textSize);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(ink(1));
    const double left = padX + textSize + spacing;
    double top = middle - text.height() / 2;
    for (const QString& line : lines_) {
        painter.drawText(QRectF(left, top, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineStep(metrics);
    }
}

void HintCapsule::resizeEvent(QResizeEvent*)
{
    close_->setGeometry(QRectF(width() - padX - closeSide, height() / 2.0 - 6, closeSide, 12).toRect());
}

QStringList HintCapsule::wrap(double most) const
{
    const QFont font = UiFont::system(textSize);
    // What is left for text after the same 50 pixels: 300 allowed gives 250. The floor of 10 keeps
    // the width positive in a very narrow panel.
    const double room = std::max(most - 2 * padX - textSize - 2 * spacing - closeSide, 10.0);
    const QStringList widest = UiFont::wrapped(font, room, text_, 2);
    if (widest.size() < 2)
        return widest;
    // Two lines of about the same length, not a full line and a word left
    // over: the narrowest width that still holds the same words in two.
    const QString words = widest.join(QLatin1Char(' '));
    double narrow = room / 2;
    double wide = room;
    // The upper bound only ever moves to a width that kept all the words, so it is a valid answer
    // whenever the search stops. From 125 to 250 that takes seven halvings.
    while (wide - narrow > 1) {
        const double middle = (narrow + wide) / 2;
        const QStringList tried = UiFont::wrapped(font, middle, text_, 2);
        (tried.join(QLatin1Char(' ')) == words ? wide : narrow) = middle;
    }
    return UiFont::wrapped(font, wide, text_, 2);
}

QRectF HintCapsule::textBox() const
{
    const QFontMetricsF metrics(UiFont::system(textSize));
    double wide = 0;
    for (const QString& line : lines_)
        wide = std::max(wide, metrics.horizontalAdvance(line));
    // The first line takes the font's height and each further one a line step; with no lines the
    // box is still one line high.
    return {0, 0, std::ceil(wide) + 1,
            metrics.height() + lineStep(metrics) * double(std::max<qsizetype>(lines_.size() - 1, 0))};
}
