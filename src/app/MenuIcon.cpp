#include "app/MenuIcon.h"

#include "cat/pixel/PixelArt.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/sprites/Wardrobe.h"
#include "platform/time/Scheduler.h"
#include "shell/CatSettings.h"

#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

#include <array>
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
constexpr PixelInk headPalette[]{{'w', light & 0xFFFFFF}, {'K', dark & 0xFFFFFF}};

// Paw print origins, y counted upwards from the bottom edge.
constexpr QPoint pawOrigins[]{{2, 3}, {9, 10}, {15, 4}};
constexpr int pawsWidth = 22;

// The sheet cells of the pictures: the first frames of sitting, sitting with
// the tail going, and sleeping.
constexpr SpriteFrame awakeFrame{0, 0};
constexpr SpriteFrame purrFrame{1, 0};
constexpr SpriteFrame sleepFrame{11, 0};

void drawGrid(QImage& image, std::span<const std::string_view> rows, int left, int top, QRgb color)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (rows[i][j] == 'X')
                image.setPixel(left + int(j), top + int(i), color);
}

void drawExtra(QImage& image, MenuIcon::Extra extra)
{
    if (extra == MenuIcon::Extra::heart)
        drawGrid(image, heartRows, image.width() - int(heartRows[0].size()), 0, qRgb(255, 89, 128));
    else
        drawGrid(image, snoreRows, image.width() - int(snoreRows[0].size()), 0, qRgb(217, 217, 217));
}

QImage blank(int width)
{
    QImage image(width, MenuIcon::height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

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
    track();
}

void MenuIcon::scheduleTrack()
{
    if (pending_)
        return;
    pending_ = true;
    scheduler_.post(0, this, [this] {
        pending_ = false;
        track();
    });
}

void MenuIcon::track()
{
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
    if (state == State::away) {
        picture = paws();
    } else if (sprites_) {
        const SpriteFrame frame = state == State::sleep  ? sleepFrame
                                  : state == State::purr ? purrFrame
                                                         : awakeFrame;
        const std::optional<Extra> extra = state == State::sleep  ? std::optional(Extra::snore)
                                           : state == State::purr ? std::optional(Extra::heart)
                                                                  : std::nullopt;
        picture = cat(sprites_->image(frame, *skin_, CatHat::none), isDragon(*skin_), extra);
    }
    const QIcon icon = picture.isNull() ? head() : trayIcon(picture);
    cache_.insert(int(state), icon);
    return icon;
}

void MenuIcon::updateTooltip()
{
    if (state_ && button_.setToolTip)
        button_.setToolTip(tooltip(CatSettings::shownName(), *state_));
}

MenuIcon::State MenuIcon::stateFor(CatPlace place, CatMood mood)
{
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
    static const std::array<QString, 4> doing{QStringLiteral(" дома"), QStringLiteral(" спит"),
                                              QStringLiteral(" мурчит"), QStringLiteral(" гуляет")};
    const QString text = name + doing[std::size_t(state)];
    // A tooltip that looks like markup is drawn as rich text: the name is
    // the user's, so such a one is escaped to show as typed.
    return Qt::mightBeRichText(text) ? QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped()) : text;
}

QImage MenuIcon::cat(const QImage& frame, bool dragon, std::optional<Extra> extra)
{
    const std::optional<QRect> bounds = opaqueBounds(frame);
    if (!bounds)
        return {};
    const QImage crop = frame.copy(*bounds);
    const double scale = dragon ? 0.5 : 1.0;
    const double width = scale * crop.width();
    const int markWidth = extra ? 6 : 0;
    const int pictureWidth = std::max(int(std::ceil(width)) + markWidth, height);
    QImage picture = blank(pictureWidth);
    const double drawnHeight = std::min(scale * crop.height(), double(height));
    const double x = extra ? 0.0 : std::round((pictureWidth - width) / 2);
    {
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
    // Linux trays draw what they are given: light prints with a dark
    // outline read on light and dark panels alike.
    QImage prints = blank(pawsWidth);
    for (const QPoint origin : pawOrigins)
        drawGrid(prints, pawRows, origin.x(), height - 1 - (origin.y() + 3), light);
    QImage picture = prints;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < pawsWidth; ++x) {
            if (qAlpha(prints.pixel(x, y)) != 0)
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = prints.valid(x + dx, y + dy) && qAlpha(prints.pixel(x + dx, y + dy)) != 0;
            if (touches)
                picture.setPixel(x, y, dark);
        }
    return picture;
}

std::optional<QRect> MenuIcon::opaqueBounds(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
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
    const int side = std::max(picture.width(), picture.height());
    QIcon icon;
    for (const int scale : {1, 2, 3}) {
        QImage square(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        QPainter painter(&square);
        const QImage big =
            picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawImage((square.width() - big.width()) / 2, (square.height() - big.height()) / 2, big);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(square));
    }
    return icon;
}

QIcon MenuIcon::head()
{
    const QImage head = PixelArt::image(headRows, headPalette);
    QIcon icon;
    for (const int scale : {1, 2, 3, 4})
        icon.addPixmap(QPixmap::fromImage(
            head.scaled(head.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}
