/*
 * Converts or compresses a job's pictures one by one, and a file that fails is told as skipped
 * without stopping the rest. Both loops load the picture upright, reserve a name through JobReport
 * and write encoded bytes into it. Compression searches for a fitting quality first and shrinks
 * the picture only when the lowest quality is still too large.
 */
#include "shelf/jobs/ImageJobs.h"

#include "shelf/jobs/ImageCodec.h"
#include "shelf/jobs/JobReport.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Empty data means the encoder failed, so it must not pass as a very small file.
bool fits(const QByteArray& data, qint64 budget) { return !data.isEmpty() && data.size() <= budget; }

// The quality search of one size: nothing when even 0.4 does not fit.
std::optional<QByteArray> bestQuality(const QImage& image, qint64 budget)
{
    QByteArray best = ImageCodec::jpegData(image, 0.92);
    if (fits(best, budget))
        return best;
    best = ImageCodec::jpegData(image, 0.4);
    if (!fits(best, budget))
        return std::nullopt;
    // Throughout the search `low` is a quality that fits, `high` one that does not, and `best`
    // holds the bytes made at `low`. The first try is 0.66, then 0.79 if that fits or 0.53 if not.
    // Six halvings narrow the gap of 0.52 to about 0.008.
    double low = 0.4, high = 0.92;
    for (int step = 0; step < 6; ++step) {
        const double mid = (low + high) / 2;
        QByteArray data = ImageCodec::jpegData(image, mid);
        if (fits(data, budget)) {
            best = std::move(data);
            low = mid;
        } else {
            high = mid;
        }
    }
    return best;
}

} // namespace

// With `half`, 4001 gives 2000; a `maxSide` of 1600 then lowers it to 1600, while 3000 leaves it
// at 2000.
int ImageJobs::wantedSide(int longest, bool half, std::optional<int> maxSide)
{
    int wanted = half ? longest / 2 : longest;
    if (maxSide && *maxSide < wanted)
        wanted = *maxSide;
    return wanted;
}

std::optional<QByteArray> ImageJobs::fitted(QImage image, qint64 budget)
{
    for (int attempt = 1; attempt <= compressionAttempts; ++attempt) {
        if (auto data = bestQuality(image, budget))
            return data;
        // The last attempt ends here, since a further scaled copy would not be tried.
        if (attempt == compressionAttempts)
            break;
        // Both sides are rounded down: 4000 × 3000 becomes 3400 × 2550, then 2890 × 2167. The next
        // round scales the picture already shrunk, not the first one.
        const QSize smaller(int(std::floor(image.width() * 0.85)), int(std::floor(image.height() * 0.85)));
        if (smaller.width() < smallestSide || smaller.height() < smallestSide)
            break;
        image = image.scaled(smaller, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull())
            break;
    }
    return std::nullopt;
}

void ImageJobs::convert(const ShelfJob& job, JobReport& report)
{
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        const QSize stored = ImageCodec::storedSize(file);
        const int longest = std::max(stored.width(), stored.height());
        const int wanted = wantedSide(longest, job.half, job.maxSide);
        // Halving a side of 1 gives 0, which is not a size to scale to, so such a picture keeps
        // its size. An unreadable file has sides of -1, does not count as shrinking either, and is
        // skipped below.
        const bool shrink = wanted >= 1 && wanted < longest;
        // Upright either way: the new file carries no orientation tag.
        const QImage image = shrink ? ImageCodec::loadFitted(file, wanted) : ImageCodec::loadOriented(file);
        if (stored.isEmpty() || image.isNull()) {
            report.skipped(i);
            continue;
        }
        const QFileInfo source(file);
        // Without a target the source's own format and extension stay
        // (".jpg" and ".tif" too); a format the shelf does not write becomes PNG.
        const std::optional<ImageFormat> own = formatOfExtension(source.suffix());
        // The job's format wins, then the source's own, then PNG.
        const ImageFormat format = job.format.value_or(own.value_or(ImageFormat::png));
        const QString ext = job.format || !own ? extension(format) : source.suffix();
        QString stem = source.completeBaseName();
        // The name carries the size really loaded, such as "photo 2000×1500", and only when the
        // picture was made smaller.
        if (shrink)
            stem += QStringLiteral(" %1×%2").arg(image.width()).arg(image.height());
        const QString path = report.reserve(job.folder, stem, ext);
        // When encoding gives empty bytes, write removes the reserved file, so nothing is left
        // behind for a skipped picture.
        if (path.isEmpty() || !report.write(i, path, ImageCodec::encode(image, format)))
            report.skipped(i);
    }
}

void ImageJobs::compress(const ShelfJob& job, JobReport& report)
{
    for (int i = 0; i < job.files.size(); ++i) {
        const QString& file = job.files[i];
        report.progress(i);
        const QImage image = ImageCodec::loadOriented(file);
        const std::optional<QByteArray> data = image.isNull() ? std::nullopt : fitted(image, job.bytes);
        // Decided before a name is reserved, so a picture that cannot fit the budget creates no
        // file.
        if (!data) {
            report.skipped(i);
            continue;
        }
        const QString stem = QFileInfo(file).completeBaseName() + QStringLiteral(" до ") + job.label;
        const QString path = report.reserve(job.folder, stem, QStringLiteral("jpg"));
        if (path.isEmpty() || !report.write(i, path, *data))
            report.skipped(i);
    }
}
