#include "platform/desktop/Pasteboard.h"

#include "platform/desktop/PasteboardData.h"

#include <QImage>
#include <QMimeData>

Pasteboard::Text Pasteboard::startOf(QString text, qsizetype limit)
{
    // A unit of UTF-16 is at most three bytes of UTF-8, a pair of them four.
    if (text.size() <= limit / 3)
        return {std::move(text), false};
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text.at(i).unicode();
        int size = 3;
        qsizetype units = 1;
        if (unit < 0x80) {
            size = 1;
        } else if (unit < 0x800) {
            size = 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            size = 4;
            units = 2;
        }
        if (bytes + size > limit)
            return {text.left(i), true};
        bytes += size;
        i += units;
    }
    return {std::move(text), false};
}

void Pasteboard::setSelection(QMimeData* data)
{
    delete data;
}

void Pasteboard::readTypes(const QObject*, std::function<void(std::optional<Offer>)> done)
{
    const QMimeData* data = contents();
    if (!data)
        return done(std::nullopt);
    done(Offer{data->formats(), changeCount(), 0});
}

void Pasteboard::readData(const Offer& offer, const QString& type, qsizetype limit, const QObject*,
                          std::function<void(std::optional<QByteArray>)> done)
{
    const QMimeData* data = contents();
    if (!data || offer.count != changeCount() || !data->hasFormat(type))
        return done(std::nullopt);
    // A picture handed to Qt decoded is given as another program would give it.
    QByteArray bytes =
        type == PasteboardData::decodedPicture
            ? PasteboardData::encodedPng(qvariant_cast<QImage>(data->imageData())).value_or(QByteArray())
            : data->data(type);
    if (bytes.size() > limit)
        return done(std::nullopt);
    done(std::move(bytes));
}

void Pasteboard::readText(const Offer& offer, qsizetype limit, const QObject*,
                          std::function<void(std::optional<Text>)> done)
{
    const QMimeData* data = contents();
    if (!data || offer.count != changeCount() || !data->hasFormat(QStringLiteral("text/plain")))
        return done(std::nullopt);
    done(startOf(data->text(), limit));
}

void Pasteboard::readPaste(Source source, qsizetype limit, const QObject* context, std::function<void(Paste)> done)
{
    if (source != Source::clipboard)
        return done(Paste{});
    readTypes(context, [this, limit, context, done = std::move(done)](std::optional<Offer> offer) {
        if (!offer || !offer->types.contains(QStringLiteral("text/plain")))
            return done(Paste{});
        readText(*offer, limit, context, [done](std::optional<Text> text) { done(Paste{std::move(text)}); });
    });
}
