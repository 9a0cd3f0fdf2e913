/*
 * Draws a scene widget into an image, mounts it on a captioned card, encodes the card as PNG and
 * writes it to disk. take runs this chain: render builds the scene for one drawing and drops it,
 * card adds the frame and the caption, and png turns the result into bytes. A failed step travels
 * on as a null image or empty bytes. The caption is measured and drawn in the same font, so the
 * cut made in caption fits the line card gives it.
 */
#include "expression/photo/CatPhoto.h"

#include "cat/brain/CatBrain.h"
#include "expression/photo/HomeShot.h"
#include "expression/photo/OutShot.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/AtomicFile.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"
#include "shell/UiFont.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace CatPhoto {

namespace {

// The card around the picture, in pixels.
constexpr int margin = 28;
constexpr int captionStrip = 112;
// The caption's line is as wide as the picture above it.
constexpr double captionRoom = sceneSize.width * scale;

QFont captionFont()
{
    return UiFont::rounded(34, QFont::Medium);
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null card ends here as empty bytes too, so take can test drawing and encoding with one
    // check.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// A line 2 pixels wide just inside `outer`, filled so that it covers whole
// pixels (a stroke centred on pixel edges would blur or shift by one).
void border(QPainter& painter, const QRect& outer, const QColor& color)
{
    // The path's default odd-even fill leaves the inner rectangle empty, so only the ring between
    // the two is painted.
    QPainterPath line;
    line.addRect(outer);
    line.addRect(outer.adjusted(2, 2, -2, -2));
    painter.fillPath(line, color);
}

} // namespace

QString folder()
{
    const QString path = AppPaths::picturesFolder() + QStringLiteral("/Kestrova");
    AppPaths::ensureFolder(path);
    return path;
}

double cropX(double catX, std::optional<double> ballX, double width)
{
    const double half = sceneSize.width / 2;
    double centre = catX;
    if (ballX && std::abs(*ballX - catX) < 90)
        centre = (catX + *ballX) / 2;
    // A strip narrower than the scene is handled first, since std::clamp needs its lower bound not
    // above its upper one; the slice then starts at 0. In a strip of 300, a cat at 100 and a ball
    // at 160 give centre 130 and left edge 70, while a lone cat at 10 is held at centre 60 and
    // edge 0.
    centre = width < sceneSize.width ? half : std::clamp(centre, half, width - half);
    return std::round(centre - half);
}

QString caption(const QDate& date, const QString& name)
{
    const QString day = QLocale(QLocale::Russian, QLocale::Russia).toString(date, QStringLiteral("d MMMM yyyy"));
    if (name.isEmpty())
        return day;
    // The date stays whole: a long name gives way, cut at its end. A point
    // to spare, for the kerning where the two meet.
    const QString after = QStringLiteral(", ") + day;
    const QFont font = captionFont();
    // The name gets what the line leaves after the comma and date, measured at their widest.
    return UiFont::elided(font, name, captionRoom - UiFont::advance(font, after, UiFont::widest) - 1) + after;
}

QImage render(CatBrain& brain, CatSpriteSheet* sheet, const Scene& scene)
{
    std::unique_ptr<QWidget> shot;
    if (scene.out)
        shot = std::make_unique<OutShot>(brain, sheet, scene.onWindow);
    else
        shot = std::make_unique<HomeShot>(brain, sheet, scene.width, cropX(brain.x(), brain.ballX(), scene.width));
    QImage picture(int(sceneSize.width) * scale, int(sceneSize.height) * scale, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // A new QImage holds uninitialised pixels, so it is cleared before the scene is painted over
    // it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    // DrawChildren brings in the cat's layers; the backdrop comes from the scene's own paintEvent.
    shot->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

QImage card(const QImage& picture, const QString& caption)
{
    const int width = picture.width() + 2 * margin;
    const int height = picture.height() + margin + captionStrip;
    QImage card(width, height, QImage::Format_ARGB32_Premultiplied);
    if (card.isNull())
        return {};
    card.fill(QColor::fromRgbF(0.97f, 0.96f, 0.93f));
    QPainter painter(&card);
    border(painter, card.rect(), QColor::fromRgbF(0.82f, 0.82f, 0.82f));
    painter.drawImage(QPoint(margin, margin), picture);
    // Grown by 2 pixels on each side, the line falls in the margin around the picture and covers
    // none of it.
    border(painter, QRect(QPoint(margin, margin), picture.size()).adjusted(-2, -2, 2, 2),
           QColor::fromRgbF(0, 0, 0, 0.18f));
    painter.setFont(captionFont());
    painter.setPen(QColor::fromRgbF(0.25f, 0.25f, 0.25f));
    // For the scene's card (536 − 480) / 2 is 28, so the caption's box starts level with the
    // picture's left edge.
    UiFont::drawLine(painter, QRectF((width - captionRoom) / 2, height - captionStrip, captionRoom, captionStrip),
                     Qt::AlignCenter, caption);
    return card;
}

std::optional<QString> take(CatBrain& brain, CatSpriteSheet* sheet, const Scene& scene, const Clock& clock)
{
    // The clock is read once, so the caption's date and the file name agree even when drawing runs
    // past midnight.
    const QDateTime now = clock.localNow();
    const QImage picture = render(brain, sheet, scene);
    const QByteArray bytes = picture.isNull() ? QByteArray() : png(card(picture, caption(now.date(), CatSettings::catName())));
    if (bytes.isEmpty()) {
        DebugLog::write("photo", "не вышло отрендерить");
        return std::nullopt;
    }
    const QString name = QStringLiteral("Фото кота ") + now.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) +
                         QStringLiteral(".png");
    const QString path = folder() + QLatin1Char('/') + name;
    // Why it failed is on the storage line just before.
    if (!AtomicFile::write(path, bytes)) {
        DebugLog::write("photo", "не записалось:", name);
        return std::nullopt;
    }
    DebugLog::write("photo", "снято:", name);
    return path;
}

} // namespace CatPhoto
