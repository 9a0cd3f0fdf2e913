/*
 * Keeps the tray button's picture and tooltip in step with the cat. A change in the brain passes
 * through scheduleTrack, which drops mere frame changes and posts one track for the next turn;
 * track works out the state and hands the button an icon and a tooltip. Icons are composed from a
 * sheet frame and a small mark, or from paw prints while the cat is out, and cached by state until
 * the coat changes. Each is wrapped in an icon engine that scales it by whole pixels where there
 * is room, and the plain head stands in when no picture can be made.
 */
#include "app/MenuIcon.h"

#include "cat/pixel/PixelArt.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "platform/time/Scheduler.h"
#include "shell/CatSettings.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include <array>
#include <span>
#include <string_view>

namespace {

// clang-format off
constexpr std::string_view headRows[] = {
    "................",
    "..K.........K...",
    ".KwK.......KwK..",
    ".KwwK.....KwwK..",
    ".KwwwKKKKKwwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwKKwwwKKwwK..",
    ".KwwKKwwwKKwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwwwwKwwwwwK..",
    "..KwwwwwwwwwK...",
    "...KwwwwwwwK....",
    "....KKKKKKK.....",
    "................",
    "................",
};
constexpr std::string_view heartRows[] = {".X.X.", "XXXXX", "XXXXX", ".XXX.", "..X.."};
constexpr std::string_view snoreRows[] = {"XXXX", "..X.", ".X..", "XXXX"};
constexpr std::string_view pawRows[] = {".X.X.", "X...X", ".XXX.", ".XXX."};
// clang-format on
constexpr QRgb light = 0xFFF4F1EA;
constexpr QRgb dark = 0xFF26221E;
// The palette takes colours without alpha, so the mask strips the top byte: 0xFFF4F1EA becomes
// 0xF4F1EA.
constexpr PixelInk headPalette[]{{'w', light & 0xFFFFFF}, {'K', dark & 0xFFFFFF}};

// Paw print origins, y counted upwards from the bottom edge.
constexpr QPoint pawOrigins[]{{2, 3}, {9, 10}, {15, 4}};
// The last print starts at column 15 and is 5 wide, so it ends at column 19 and its outline at 20,
// inside the 22 columns.
constexpr int pawsWidth = 22;

// The sheet cells of the pictures: the first frames of sitting, sitting with
// the tail going, and sleeping.
constexpr SpriteFrame awakeFrame{0, 0};
constexpr SpriteFrame purrFrame{1, 0};
constexpr SpriteFrame sleepFrame{11, 0};

// Cells other than X are left untouched, so the grid can go over an existing picture. Nothing is
// clipped here: the caller must place the whole grid inside the image.
void drawGrid(QImage& image, std::span<const std::string_view> rows, int left, int top, QRgb color)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] == 'X')
                image.setPixel(left + int(j), top + int(i), color);
}

QImage blank(int width)
{
    QImage image(width, MenuIcon::height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Linux trays draw what they are given, on light panels and dark: `marks`
// go onto `picture` with a dark outline round them, so they read on both.
void outlined(QImage& picture, const QImage& marks)
{
    // Both images must share one coordinate system, with `marks` no larger than `picture`, since
    // each mark pixel is written at its own position.
    for (int y = 0; y < marks.height(); ++y)
        for (int x = 0; x < marks.width(); ++x) {
            if (qAlpha(marks.pixel(x, y)) != 0) {
                picture.setPixel(x, y, marks.pixel(x, y));
                continue;
            }
            bool touches = false;
            // Neighbours are looked up in `marks`, not in `picture`, so outline pixels already
            // drawn don't count and the outline stays one pixel thick. Diagonal neighbours count
            // too, which closes the corners.
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = marks.valid(x + dx, y + dy) && qAlpha(marks.pixel(x + dx, y + dy)) != 0;
            if (touches)
                picture.setPixel(x, y, dark);
        }
}

// The mark one pixel in from the top-right corner, leaving its outline room.
void drawExtra(QImage& image, MenuIcon::Extra extra)
{
    const bool heart = extra == MenuIcon::Extra::heart;
    const std::span<const std::string_view> rows =
        heart ? std::span<const std::string_view>(heartRows) : std::span<const std::string_view>(snoreRows);
    // The mark is drawn on an empty image first, so that the outline goes round the mark alone and
    // not round the cat. In a picture 27 wide the heart starts at 27 - 1 - 5 = 21 and fills
    // columns 21 to 25, with its outline at 20 and 26.
    QImage mark = blank(image.width());
    drawGrid(mark, rows, image.width() - 1 - int(rows[0].size()), 1, heart ? qRgb(255, 89, 128) : light);
    outlined(image, mark);
}

// A picture made for a tray that asks for `size`: grown by whole pixels
// (never smoothed) as far as it fits, centred; shrunk without smoothing to
// fit a smaller size.
class SharpPicture final : public QIconEngine {
public:
    explicit SharpPicture(QImage picture)
        : picture_(std::move(picture))
    {
    }

    QIconEngine* clone() const override { return new SharpPicture(picture_); }
    QString key() const override { return QStringLiteral("kestrova.sharp"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The sizes offered are squares of one, two and three times the longer side, at which the
        // picture is drawn without a fractional scale.
        const int side = std::max(picture_.width(), picture_.height());
        return {{side, side}, {2 * side, 2 * side}, {3 * side, 3 * side}};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(MenuIcon::sharp(picture_, size));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is made in device pixels: a 24 pixel rectangle at a ratio of 2 asks for 48,
        // so the whole-pixel scaling happens on the real grid.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
    }

private:
    QImage picture_;
};

} // namespace

MenuIcon::MenuIcon(CatBrain& brain, CatSpriteSheet* sprites, Scheduler& scheduler, Button button,
                   QObject* parent)
    : QObject(parent)
    , brain_(brain)
    , sprites_(sprites)
    , scheduler_(scheduler)
    , button_(std::move(button))
{
    connect(&brain_, &CatBrain::changed, this, &MenuIcon::scheduleTrack);
    // The first look is made directly, so the button has its icon before the brain reports any
    // change.
    track();
}

void MenuIcon::scheduleTrack()
{
    // Most of the cat's changes are its frames: only a new coat or state
    // is worth a look on the next turn.
    if (pending_ || !stale())
        return;
    // Further changes before the posted turn are folded into it; track reads the brain when it
    // runs, so the latest state wins.
    pending_ = true;
    scheduler_.post(0, this, [this] {
        pending_ = false;
        track();
    });
}

bool MenuIcon::stale() const
{
    return skin_ != brain_.skin() || state_ != stateFor(brain_.place(), brain_.mood());
}

void MenuIcon::track()
{
    // A new coat makes the cached pictures outdated. Clearing the state as well makes the
    // comparison below fail, so the icon is set again even if the cat's state is the same.
    if (skin_ != brain_.skin()) {
        skin_ = brain_.skin();
        cache_.clear();
        state_.reset();
    }
    const State state = stateFor(brain_.place(), brain_.mood());
    if (state_ == state)
        return;
    state_ = state;
    if (button_.setIcon)
        button_.setIcon(icon(state));
    updateTooltip();
}

QIcon MenuIcon::icon(State state)
{
    const auto cached = cache_.constFind(int(state));
    if (cached != cache_.constEnd())
        return *cached;
    QImage picture;
    // The paw prints need no sheet, so they work without sprites; other states then leave the
    // picture null and fall back to the head.
    if (state == State::away) {
        picture = paws();
    } else if (sprites_) {
        const SpriteFrame frame = state == State::sleep  ? sleepFrame
                                  : state == State::purr ? purrFrame
                                                         : awakeFrame;
        const std::optional<Extra> extra = state == State::sleep  ? std::optional(Extra::snore)
                                           : state == State::purr ? std::optional(Extra::heart)
                                                                  : std::nullopt;
        // The coat is dereferenced unchecked: track must have stored it before an icon is asked
        // for.
        picture = cat(sprites_->image(frame, *skin_, CatHat::none), isDragon(*skin_), extra);
    }
    const QIcon icon = picture.isNull() ? head() : trayIcon(picture);
    cache_.insert(int(state), icon);
    return icon;
}

void MenuIcon::updateTooltip()
{
    // Before the first track there is no state to describe. The name is read anew at each call.
    if (state_ && button_.setToolTip)
        button_.setToolTip(tooltip(CatSettings::shownName(), *state_));
}

MenuIcon::State MenuIcon::stateFor(CatPlace place, CatMood mood)
{
    // The order decides: a cat that is out shows as away even when its mood is asleep or purring.
    if (place == CatPlace::out)
        return State::away;
    if (mood == CatMood::asleep)
        return State::sleep;
    if (mood == CatMood::purring)
        return State::purr;
    return State::awake;
}

QString MenuIcon::tooltip(const QString& name, State state)
{
    // Indexed by the state's number, so the order must follow State: awake, sleep, purr, away.
    static const std::array<QString, 4> doing{QStringLiteral(" дома"), QStringLiteral(" спит"),
                                              QStringLiteral(" мурчит"), QStringLiteral(" гуляет")};
    const QString text = name + doing[std::size_t(state)];
    // A tooltip that looks like markup is drawn as rich text: the name is
    // the user's, so such a one is escaped to show as typed.
    return Qt::mightBeRichText(text) ? QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()) : text;
}

QImage MenuIcon::cat(const QImage& frame, bool dragon, std::optional<Extra> extra)
{
    // A frame with nothing solid in it gives a null picture, which icon() replaces with the head.
    const std::optional<QRect> bounds = opaqueBounds(frame);
    if (!bounds)
        return {};
    const QImage crop = frame.copy(*bounds);
    // Dragon frames are drawn at half size. A dragon crop 33 wide takes 16.5 pixels, rounded up to
    // 17, and with a mark needs 24 columns.
    const double scale = dragon ? 0.5 : 1.0;
    const double width = scale * crop.width();
    // The mark with its outline on either side, beside the cat.
    const int markWidth = extra ? 7 : 0;
    // The 7 columns hold the heart's 5 and an outline on each side; the snore mark is 4 wide and
    // leaves one spare. The picture is never narrower than it is high.
    const int pictureWidth = std::max(int(std::ceil(width)) + markWidth, height);
    QImage picture = blank(pictureWidth);
    const double drawnHeight = std::min(scale * crop.height(), double(height));
    // With a mark the cat moves to the left edge to leave the right side free; without one it is
    // centred. Either way it stands on the bottom edge.
    const double x = extra ? 0.0 : std::round((pictureWidth - width) / 2);
    {
        // The painter lives in its own block so that it has finished with the picture before
        // drawExtra writes pixels into it.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(x, height - drawnHeight, width, drawnHeight), crop);
    }
    if (extra)
        drawExtra(picture, *extra);
    return picture;
}

QImage MenuIcon::paws()
{
    QImage prints = blank(pawsWidth);
    // Turns the upward origin into a top row for a print of 4 rows. An origin y of 3 gives height
    // - 7 as the top row and height - 4 as the last, which is 3 above the bottom row.
    for (const QPoint origin : pawOrigins)
        drawGrid(prints, pawRows, origin.x(), height - 1 - (origin.y() + 3), light);
    QImage picture = blank(pawsWidth);
    outlined(picture, prints);
    return picture;
}

std::optional<QRect> MenuIcon::opaqueBounds(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // The conversion makes each pixel one 32-bit value, which the cast of the scan line below
    // relies on.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // Pixels less than about half opaque don't count, so faint edges don't widen the crop. The
        // first solid pixel replaces the empty rectangle and later ones stretch it.
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) >= 128)
                bounds |= QRect(x, y, 1, 1);
    }
    if (bounds.isEmpty())
        return std::nullopt;
    return bounds;
}

QIcon MenuIcon::trayIcon(const QImage& picture)
{
    // The icon takes ownership of the engine.
    return QIcon(new SharpPicture(picture));
}

QImage MenuIcon::sharp(const QImage& picture, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const int side = std::max(picture.width(), picture.height());
    const int room = std::min(size.width(), size.height());
    // Guards the division below; an empty picture or size gives back the image without a drawing.
    if (side <= 0 || room <= 0)
        return out;
    // Whole division picks the largest scale that fits: a longer side of 22 in 48 pixels gives 2,
    // drawn 44 wide with 2 pixels on either side. In 16 pixels it gives 0, and the picture is
    // shrunk to fit with its proportions kept.
    const int scale = room / side;
    const QSize shown = scale >= 1 ? picture.size() * scale : picture.size().scaled(size, Qt::KeepAspectRatio);
    const QImage drawn = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&out);
    painter.drawImage((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2, drawn);
    return out;
}

QIcon MenuIcon::head()
{
    // Needs neither the sheet nor the brain, so it can be used before either exists.
    return trayIcon(PixelArt::image(headRows, headPalette));
}
