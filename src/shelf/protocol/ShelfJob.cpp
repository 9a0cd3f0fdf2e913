/*
 * Turns a job into a program's argument list and back, and an event into a line of JSON and back.
 * Both writers leave out fields that are unset, and the readers start from a default object, so a
 * missing field keeps its default. The readers differ in strictness: one bad argument refuses the
 * whole job, while an event needs only a JSON object with a known kind, and a bad number in it
 * falls back. A new field has to be added to the writer and the reader together.
 */
#include "shelf/protocol/ShelfJob.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString endOfOptions = QStringLiteral("--");

// Page 4 of file 1 turned by 90 becomes "1:4:90"; a picture, which has no page index, becomes
// "0:-:0".
QString pageArgument(const ShelfJobPage& page)
{
    return QStringLiteral("%1:%2:%3")
        .arg(page.file)
        .arg(page.pdfIndex ? QString::number(*page.pdfIndex) : QStringLiteral("-"))
        .arg(page.rotation);
}

std::optional<int> number(const QString& text, int lowest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt also clears ok for empty text and for values that overflow an int.
    return ok && value >= lowest ? std::optional(value) : std::nullopt;
}

std::optional<ShelfJobPage> pageOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    const auto file = number(parts[0], 0);
    const auto rotation = number(parts[2], 0);
    // Only 0, 90, 180 and 270 pass: 45 is no quarter turn and 360 is out of range. Whether the
    // file index exists is checked in fromArguments, once the files are known.
    if (!file || !rotation || *rotation % 90 != 0 || *rotation >= 360)
        return std::nullopt;
    ShelfJobPage page{*file, std::nullopt, *rotation};
    if (parts[1] != QLatin1String("-")) {
        page.pdfIndex = number(parts[1], 0);
        // Without this check a bad index would be left empty, and the page would pass for a
        // picture.
        if (!page.pdfIndex)
            return std::nullopt;
    }
    return page;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Read by Qt's own PNG reader alone: guessing the format would load every
// image plugin of the system into the app.
QImage pngImage(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QStringList ShelfJob::arguments() const
{
    QStringList args{rawValue(kind)};
    const auto add = [&](const char* option, const QString& value) { args << QString::fromLatin1(option) << value; };
    if (!folder.isEmpty())
        add("--folder", folder);
    if (format)
        add("--format", rawValue(*format));
    if (maxSide)
        add("--max-side", QString::number(*maxSide));
    if (half)
        args << QStringLiteral("--half");
    if (bytes > 0)
        add("--bytes", QString::number(bytes));
    if (!label.isEmpty())
        add("--label", label);
    if (!docPhoto.isEmpty())
        add("--doc", docPhoto);
    if (white)
        args << QStringLiteral("--white");
    if (size > 0)
        add("--size", QString::number(size));
    if (!name.isEmpty())
        add("--name", name);
    for (const ShelfJobPage& page : pages)
        add("--page", pageArgument(page));
    // Every file follows the end of the options, so a name that starts with
    // a dash is never read as one.
    args << endOfOptions << files;
    return args;
}

std::optional<ShelfJob> ShelfJob::fromArguments(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    const auto kind = fromRawValue<Kind>(arguments.first());
    if (!kind)
        return std::nullopt;
    ShelfJob job;
    job.kind = *kind;
    // Shared by the loop and the lambda below: value() moves it onto the option's value, and the
    // loop's own step then moves past that. The value is taken whatever it looks like, so a label
    // of "--" is read as a label and not as the end of the options.
    qsizetype i = 1;
    // The value after an option; nothing when it is missing.
    const auto value = [&]() -> std::optional<QString> {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        return arguments[++i];
    };
    for (; i < arguments.size() && arguments[i] != endOfOptions; ++i) {
        const QString& option = arguments[i];
        // The two flags are handled before value() is called, which would otherwise swallow the
        // next argument: in "--half --max-side 800" it would take "--max-side".
        if (option == QLatin1String("--half")) {
            job.half = true;
            continue;
        }
        if (option == QLatin1String("--white")) {
            job.white = true;
            continue;
        }
        const std::optional<QString> v = value();
        if (!v)
            return std::nullopt;
        if (option == QLatin1String("--folder")) {
            job.folder = *v;
        } else if (option == QLatin1String("--format")) {
            job.format = fromRawValue<ImageFormat>(*v);
            if (!job.format)
                return std::nullopt;
        } else if (option == QLatin1String("--max-side")) {
            job.maxSide = number(*v, 1);
            if (!job.maxSide)
                return std::nullopt;
        } else if (option == QLatin1String("--bytes")) {
            bool ok = false;
            // Parsed as 64 bits rather than through number(), whose int could not hold a budget
            // such as 3000000000.
            job.bytes = v->toLongLong(&ok);
            if (!ok || job.bytes <= 0)
                return std::nullopt;
        } else if (option == QLatin1String("--label")) {
            job.label = *v;
        } else if (option == QLatin1String("--doc")) {
            job.docPhoto = *v;
        } else if (option == QLatin1String("--size")) {
            const auto size = number(*v, 1);
            if (!size)
                return std::nullopt;
            job.size = *size;
        } else if (option == QLatin1String("--name")) {
            job.name = *v;
        } else if (option == QLatin1String("--page")) {
            const auto page = pageOf(*v);
            if (!page)
                return std::nullopt;
            // Pages add up in the order given, while any other option given twice keeps its last
            // value.
            job.pages.append(*page);
        } else {
            return std::nullopt;
        }
    }
    // The loop ran off the end without meeting "--". When "--" is the last argument the job is
    // accepted with no files.
    if (i >= arguments.size())
        return std::nullopt;
    job.files = arguments.mid(i + 1);
    for (const ShelfJobPage& page : std::as_const(job.pages))
        if (page.file >= job.files.size())
            return std::nullopt;
    return job;
}

QByteArray ShelfJobEvent::toLine() const
{
    QJsonObject json{{QStringLiteral("event"), rawValue(kind)}};
    // Index 0 is a real file, so only a negative source counts as none.
    if (source >= 0)
        json.insert(QStringLiteral("source"), source);
    if (!path.isEmpty())
        json.insert(QStringLiteral("path"), path);
    if (pages > 0)
        json.insert(QStringLiteral("pages"), pages);
    if (pdfIndex)
        json.insert(QStringLiteral("pdfIndex"), *pdfIndex);
    if (!image.isNull())
        json.insert(QStringLiteral("png"), QString::fromLatin1(png(image).toBase64()));
    if (!tag.isEmpty())
        json.insert(QStringLiteral("tag"), tag);
    if (!text.isEmpty())
        json.insert(QStringLiteral("text"), text);
    // Compact JSON escapes line breaks inside strings, so the line feed added here is the only one
    // and ends the event.
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<ShelfJobEvent> ShelfJobEvent::fromLine(QByteArrayView line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed().toByteArray());
    const QJsonObject json = document.object();
    const auto kind = fromRawValue<Kind>(json.value(QStringLiteral("event")).toString());
    // For anything but an object, object() above is empty, so the lookup before this check finds
    // no kind.
    if (!document.isObject() || !kind)
        return std::nullopt;
    const auto whole = [&](const char* key, int fallback) {
        const QJsonValue v = json.value(QLatin1String(key));
        const double d = v.toDouble(-1);
        // JSON numbers arrive as doubles. The range is tested before the cast, because converting
        // a double too large for an int is undefined. 3 is taken; 2.5, -1 and the string "3" give
        // the fallback.
        return v.isDouble() && d >= 0 && d <= 1e9 && d == int(d) ? int(d) : fallback;
    };
    ShelfJobEvent event;
    event.kind = *kind;
    event.source = whole("source", -1);
    event.path = json.value(QStringLiteral("path")).toString();
    event.pages = whole("pages", 0);
    // whole() never returns a negative number it read, so -1 can only mean no usable index, and
    // index 0 is kept.
    if (const int index = whole("pdfIndex", -1); index >= 0)
        event.pdfIndex = index;
    const QString png = json.value(QStringLiteral("png")).toString();
    // Bytes that do not decode as PNG leave a null image, and the event is still returned.
    if (!png.isEmpty())
        event.image = pngImage(QByteArray::fromBase64(png.toLatin1()));
    event.tag = json.value(QStringLiteral("tag")).toString();
    event.text = json.value(QStringLiteral("text")).toString();
    return event;
}
