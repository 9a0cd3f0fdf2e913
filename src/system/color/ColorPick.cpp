/*
 * Runs one colour pick at a time and keeps its results. A sampler is made and shown, its answer
 * comes back through picked(), and a chosen colour goes to the head of the history, then as text
 * to the pasteboard and to onPicked. The history and the format are read from the defaults once,
 * on construction; after that the members are what callers see, and each change is written back.
 * Signals tell listeners about changes in memory, not about writes.
 */
#include "system/color/ColorPick.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Scheduler.h"

#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString historyKey = QStringLiteral("color.history");
const QString formatKey = QStringLiteral("color.format");

// Stored as decimal texts, newest first. Anything but a 24-bit colour (a
// hand-edited entry) is skipped; the rest are kept.
QList<quint32> loadHistory(const Defaults& defaults)
{
    QList<quint32> history;
    for (const QString& entry : defaults.stringList(historyKey).value_or(QStringList())) {
        bool ok = false;
        const qint64 value = entry.toLongLong(&ok);
        // The range is checked on the 64-bit value, before the cast could cut it down to a
        // valid-looking colour. Of duplicates the first, and so the newest, stays.
        if (ok && value >= 0 && value <= 0xFFFFFF && !history.contains(quint32(value)))
            history.append(quint32(value));
    }
    // The list is newest first, so cutting its tail drops the oldest.
    if (history.size() > ColorPick::historyLimit)
        history.resize(ColorPick::historyLimit);
    return history;
}

int rounded(double value)
{
    return int(std::round(value)); // halves away from zero
}

// 0xFF8000 has max 1, min 0 and green about 0.502: lightness 50, saturation 100, hue 0.502 * 60,
// giving "hsl(30, 100%, 50%)".
QString hsl(quint32 color)
{
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double hue = 0;
    double saturation = 0;
    // Greys have no spread between channels: they keep hue and saturation 0, and the divisions by
    // d are never reached.
    if (max != min) {
        const double d = max - min;
        saturation = (l > 0.5 ? d / (2 - max - min) : d / (max + min)) * 100;
        // The strongest channel picks the sector. With red strongest and green below blue the
        // quotient is negative, so 6 is added: 0xFF0080 gives -0.502 + 6, a hue of 330.
        if (max == r)
            hue = (g - b) / d + (g < b ? 6 : 0);
        else if (max == g)
            hue = (b - r) / d + 2;
        else
            hue = (r - g) / d + 4;
        hue *= 60;
    }
    return QStringLiteral("hsl(%1, %2%, %3%)").arg(rounded(hue)).arg(rounded(saturation)).arg(rounded(l * 100));
}

} // namespace

// The history is loaded through services_, which must therefore stay declared before history_ in
// the class.
ColorPick::ColorPick(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), history_(loadHistory(services_.defaults))
{
    // A missing or unknown stored name falls back to hex.
    format_ = fromRawValue<ColorFormat>(services_.defaults.string(formatKey).value_or(QString()))
                  .value_or(ColorFormat::hex);
}

ColorPick::~ColorPick() = default;

void ColorPick::setHistory(QList<quint32> history)
{
    // An equal list is stored again but signals nothing.
    if (history_ != history) {
        history_ = std::move(history);
        Q_EMIT historyChanged();
    }
    storeHistory();
}

void ColorPick::setFormat(ColorFormat format)
{
    services_.defaults.set(formatKey, rawValue(format));
    if (format_ != format) {
        format_ = format;
        Q_EMIT formatChanged();
    }
}

void ColorPick::sample()
{
    if (sampler_)
        return;
    // Made before what closes for the pick closes, so it can follow that
    // off the screen.
    sampler_ = services_.makeSampler();
    if (beforeSample)
        beforeSample();
    sampler_->show(format_, [self = QPointer(this)](std::optional<quint32> color) {
        if (self)
            self->picked(color);
    });
}

void ColorPick::picked(std::optional<quint32> color)
{
    // The sampler may still be on its way out of its own call: it goes on
    // the next turn, and a new pick may start at once.
    std::shared_ptr<ColorSampler> finished = std::move(sampler_);
    // The empty lambda is there to hold a share of the sampler. sampler_ is already null by now,
    // so picking() is false for everything called below.
    services_.scheduler.post(0, this, [finished] {});
    // A cancelled pick leaves the history and the clipboard as they were.
    if (!color)
        return;
    // Keeps the history to 24-bit values, the only ones loadHistory() accepts back.
    add(*color & 0xFFFFFF);
    const QString copied = text(*color, format_);
    auto* data = new QMimeData;
    data->setText(copied);
    services_.pasteboard.setContents(data);
    if (onPicked)
        onPicked(copied);
}

void ColorPick::add(quint32 color)
{
    // A colour picked again moves to the front instead of appearing twice: A, B, C with C picked
    // becomes C, A, B.
    history_.removeAll(color);
    history_.prepend(color);
    if (history_.size() > historyLimit)
        history_.resize(historyLimit);
    Q_EMIT historyChanged();
    storeHistory();
}

void ColorPick::remove(quint32 color)
{
    if (history_.removeAll(color) > 0)
        Q_EMIT historyChanged();
    storeHistory();
}

bool ColorPick::removeHovered()
{
    if (!hovered)
        return false;
    // hovered is emptied before remove() signals, so a listener no longer finds the removed colour
    // there.
    const quint32 color = *std::exchange(hovered, std::nullopt);
    remove(color);
    return true;
}

void ColorPick::storeHistory()
{
    QStringList entries;
    // Decimal, as loadHistory() parses it: 0xFF8000 is stored as "16744448".
    for (quint32 color : history_)
        entries.append(QString::number(color));
    services_.defaults.set(historyKey, entries);
}

QString ColorPick::text(quint32 color, ColorFormat format)
{
    const int red = (color >> 16) & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = color & 0xFF;
    switch (format) {
    case ColorFormat::hex:
        return QString::asprintf("#%02X%02X%02X", red, green, blue);
    case ColorFormat::rgb:
        return QStringLiteral("rgb(%1, %2, %3)").arg(red).arg(green).arg(blue);
    case ColorFormat::hsl:
        return hsl(color);
    case ColorFormat::swiftui:
        return QString::asprintf("Color(red: %.3f, green: %.3f, blue: %.3f)", red / 255.0, green / 255.0, blue / 255.0);
    }
    return {};
}

QString ColorPick::label(ColorFormat format)
{
    switch (format) {
    case ColorFormat::hex:
        return QStringLiteral("HEX");
    case ColorFormat::rgb:
        return QStringLiteral("RGB");
    case ColorFormat::hsl:
        return QStringLiteral("HSL");
    case ColorFormat::swiftui:
        return QStringLiteral("SwiftUI");
    }
    return {};
}
