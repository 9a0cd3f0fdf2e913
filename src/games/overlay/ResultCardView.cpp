/*
 * Shows the result card as a widget: real child buttons for the choices, and a painted column of
 * centred rows for everything else. setCard() replaces the content and the buttons, then layOut()
 * measures the rows, sizes the widget and places the buttons in the space kept for them.
 * paintEvent() walks the same rows with the same fonts and gaps, so a measure changed in one must
 * change in the other. The shadow and face are kept as one picture until the layout or the pixel
 * ratio changes.
 */
#include "games/overlay/ResultCardView.h"

#include "games/art/GameArt.h"
#include "games/overlay/GameInk.h"
#include "games/overlay/MedalDot.h"
#include "games/overlay/SoftShadow.h"
#include "shell/Contrast.h"
#include "shell/PlainButton.h"
#include "shell/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double padding = 28;
constexpr double spacing = 14;
constexpr double narrowestCard = 320;
constexpr double cornerRadius = 22;
constexpr double shadowBlur = 20;
constexpr QSizeF cupSize(66, 72);
// Medal rows: a 16-point token, then the name and goal, then the coins.
constexpr double medalDot = 16;
constexpr double medalGap = 8;
constexpr double medalRowGap = 6;
// The buttons are the desktop's large size.
constexpr double buttonHeight = 32;
constexpr double buttonInset = 14;

QFont medalFont()
{
    return UiFont::rounded(14, QFont::DemiBold);
}

QFont buttonFont()
{
    return UiFont::system(14, QFont::Medium);
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Must add up the same parts that paintEvent() steps through, as it serves both to size the card
// and to centre each row.
double medalRowWidth(const ResultCard::MedalRow& row)
{
    const QFont font = medalFont();
    return medalDot + medalGap + textWidth(font, row.text) + medalGap + textWidth(font, row.coins);
}

// The label plus 14 on either side, rounded up, unless the minimum is wider: a label 70.3 wide
// needs 98.3 and gets 99, while one 50 wide with a minimum of 90 gets 90.
double buttonWidth(const ResultCard::Button& button)
{
    return std::max(button.minimumWidth, std::ceil(textWidth(buttonFont(), button.label) + 2 * buttonInset));
}

} // namespace

ResultCardView::ResultCardView(OverlayActions actions, QWidget* parent)
    : QWidget(parent)
    , actions_(std::move(actions))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Hidden explicitly, so that showing the parent does not bring up a card with nothing on it.
    hide();
}

// Returns a copy of the callback, which is empty when none was supplied; setCard() then leaves the
// button unconnected.
std::function<void()> ResultCardView::actionFor(ResultCard::Action action) const
{
    switch (action) {
    case ResultCard::Action::again:
        return actions_.onAgain;
    case ResultCard::Action::next:
        return actions_.onNext;
    case ResultCard::Action::map:
        return actions_.onMap;
    case ResultCard::Action::exit:
        return actions_.onExit;
    }
    return {};
}

void ResultCardView::setCard(const ResultCard& card)
{
    card_ = card;
    // The old buttons go before new ones are made, because layOut() pairs buttons_ with
    // card_.buttons by index and both lists must have the same length and order.
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const ResultCard::Button& button : card_.buttons) {
        PlainButton::Look look;
        look.shape = PlainButton::Shape::rounded;
        look.radius = 8;
        look.fill = button.isDefault ? Contrast::against(QColor(10, 132, 255), Qt::white)
                                     : QColor::fromRgbF(1, 1, 1, 0.16f);
        look.ink = Qt::white;
        // The font and inset are the ones buttonWidth() measures with, so the label fits the width
        // it is given.
        look.font = buttonFont();
        look.inset = buttonInset;
        auto* widget = new PlainButton(button.label, QString(), look, this);
        // A press must reach the controller alone: no button holds the keyboard.
        widget->setFocusPolicy(Qt::NoFocus);
        // Calling an empty std::function throws, hence the test before connecting. The lambda
        // holds its own copy of the callback.
        if (auto action = actionFor(button.action))
            connect(widget, &QAbstractButton::clicked, this, [action] { action(); });
        // A child added to a parent already on screen stays hidden until shown.
        widget->show();
        buttons_.append(widget);
    }
    layOut();
    update();
}

// Builds the rows from top to bottom in the order they are painted, sums them into the card's
// size, and only then places the buttons, since cardRect() reads cardSize_.
void ResultCardView::layOut()
{
    rows_.clear();
    const auto addText = [this](const QString& text, const QFont& font, const QColor& ink) {
        rows_.push_back({Row::Kind::text, text, font, ink, textWidth(font, text), lineHeight(font)});
    };
    if (card_.cup > 0) {
        rows_.push_back({Row::Kind::cup, {}, {}, {}, cupSize.width(), cupSize.height()});
        addText(card_.cupName, UiFont::rounded(13, QFont::ExtraBold), card_.cupColor);
    }
    addText(card_.title, UiFont::rounded(15, QFont::DemiBold), GameInk::secondary());
    for (const QString& line : card_.summary)
        addText(line, UiFont::rounded(13, QFont::DemiBold), GameInk::primary());
    addText(card_.score, UiFont::rounded(40, QFont::Black), GameInk::primary());
    addText(card_.recordLine, UiFont::rounded(15, QFont::Bold),
            card_.newRecord ? GameInk::orange() : GameInk::secondary());
    if (!card_.medals.empty()) {
        double width = 0;
        for (const ResultCard::MedalRow& row : card_.medals)
            width = std::max(width, medalRowWidth(row));
        const double rowHeight = std::max(medalDot, lineHeight(medalFont()));
        const double count = double(card_.medals.size());
        // Gaps lie between medals, not after the last: three rows 20 high take 3 * 20 + 2 * 6 =
        // 72.
        rows_.push_back({Row::Kind::medals, {}, {}, {}, width, count * rowHeight + (count - 1) * medalRowGap});
    }
    // The count is signed and held at 0, so a card without buttons gets no negative spacing.
    double buttonsWidth = card_.buttonSpacing * double(std::max<qsizetype>(buttons_.size() - 1, 0));
    for (const ResultCard::Button& button : card_.buttons)
        buttonsWidth += buttonWidth(button);
    // This row draws nothing but reserves the buttons' place. It must stay last, because the
    // buttons are positioned from the card's bottom edge.
    rows_.push_back({Row::Kind::buttons, {}, {}, {}, buttonsWidth, buttonHeight});

    double contentWidth = 0, contentHeight = spacing * double(rows_.size() - 1);
    for (const Row& row : rows_) {
        contentWidth = std::max(contentWidth, row.width);
        contentHeight += row.height;
    }
    // Content 250 wide needs 306 with padding and is held at 320; content 300 wide gives 356.
    // Rounding up to whole numbers means the int conversions below cut nothing off.
    cardSize_ = QSizeF(std::max(narrowestCard, std::ceil(contentWidth + 2 * padding)),
                       std::ceil(contentHeight + 2 * padding));
    resize(int(cardSize_.width()) + 2 * shadowRoom, int(cardSize_.height()) + 2 * shadowRoom);
    // Dropped on every layout, since the picture is made for one card size; the next paint makes
    // it again.
    background_ = QImage();

    // The buttons' row, centred under the stack.
    const QRectF card = cardRect();
    double x = card.center().x() - buttonsWidth / 2;
    const double y = card.bottom() - padding - buttonHeight;
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        const double width = buttonWidth(card_.buttons[std::size_t(i)]);
        buttons_[i]->setGeometry(QRectF(x, y, width, buttonHeight).toRect());
        x += width + card_.buttonSpacing;
    }
}

// The picture covers the whole widget, shadow margin included, in device pixels. With its ratio
// set, the drawing below can use the widget's own coordinates.
QImage ResultCardView::makeBackground(double ratio) const
{
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    const QImage shadow =
        SoftShadow::roundedRect(cardSize_, cornerRadius, shadowBlur, QColor::fromRgbF(0, 0, 0, 0.33f));
    // The shadow starts 20 above and to the left of the card, the blur rounded up. Its pixels are
    // laid one to a logical unit, so at a ratio of 2 they are stretched, which the smooth
    // transform softens.
    painter.drawImage(QRectF(card.topLeft() - QPointF(std::ceil(shadowBlur), std::ceil(shadowBlur)), shadow.size()),
                      shadow);
    QPainterPath face;
    face.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(face, GameInk::material());
    painter.strokePath(face, QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 1));
    return image;
}

// The card without the margin kept round it for the shadow, in the widget's coordinates.
QRectF ResultCardView::cardRect() const
{
    return {QPointF(shadowRoom, shadowRoom), cardSize_};
}

void ResultCardView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // Sparks fly over the card while the cup is celebrated: it is repainted
    // every frame then, and its face is laid down whole.
    const double ratio = painter.device()->devicePixelRatio();
    // The ratio can change while the card is up, for instance when the window moves to another
    // screen, and a picture made for the old one would be scaled.
    if (background_.isNull() || background_.devicePixelRatio() != ratio)
        background_ = makeBackground(ratio);
    painter.drawImage(QPointF(), background_);

    double y = card.top() + padding;
    const double middle = card.center().x();
    for (const Row& row : rows_) {
        const QRectF line(middle - row.width / 2, y, row.width, row.height);
        switch (row.kind) {
        case Row::Kind::cup: {
            // Six points a pixel, sharp.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(line, GameArt::cup(card_.cup));
            painter.restore();
            break;
        }
        case Row::Kind::text:
            painter.setFont(row.font);
            painter.setPen(row.ink);
            painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, row.text);
            break;
        case Row::Kind::medals: {
            const QFont font = medalFont();
            const double rowHeight = std::max(medalDot, lineHeight(font));
            double top = y;
            painter.setFont(font);
            for (const ResultCard::MedalRow& medal : card_.medals) {
                // Each medal is centred by its own width, so rows of different length do not line
                // up at the left.
                const double width = medalRowWidth(medal);
                double x = middle - width / 2;
                MedalDot::paint(painter, QPointF(x + medalDot / 2, top + rowHeight / 2), medal.index, true, medalDot);
                x += medalDot + medalGap;
                const double name = textWidth(font, medal.text);
                painter.setPen(GameInk::primary());
                painter.drawText(QRectF(x, top, name + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, medal.text);
                x += name + medalGap;
                painter.setPen(GameInk::orange());
                // The full row width is more than the coins need, so they are not cut short; left
                // alignment keeps them next to the name.
                painter.drawText(QRectF(x, top, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, medal.coins);
                top += rowHeight + medalRowGap;
            }
            break;
        }
        case Row::Kind::buttons:
            break; // real buttons, placed by layOut()
        }
        // The same step that layOut() counted into the card's height; it applies after each kind
        // of row, so the switch must break rather than return.
        y += row.height + spacing;
    }
}
