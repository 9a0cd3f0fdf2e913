/*
 * Detects, measures, decodes and encodes HEIF pictures through libheif's C interface. Reading goes
 * from a context to the primary picture's handle, then to decoded pixels, which are copied into a
 * QImage; encoding runs the other way and gathers the file in memory. No state is kept between
 * calls, since size, read and encode work in contexts of their own. The libheif objects sit in
 * owning pointers, so an early return frees whatever was made by then.
 */
#include "shelf/jobs/HeifCodec.h"

#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct EncoderRelease {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<const heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<const heif_image, ImageRelease>;
using Encoder = std::unique_ptr<heif_encoder, EncoderRelease>;

bool fitsAllocationLimit(int width, int height)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return width > 0 && height > 0 && (limit <= 0 || qint64(width) * height * 4 <= limit);
}

// The step size and read share. An allocation that failed, an unreadable file and a file without a
// primary picture all give an empty handle, so callers have one thing to test.
Handle primary(const Context& context, const QString& path)
{
    if (!context || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code
                        != heif_error_Ok)
        return {};
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return {};
    return Handle(handle);
}

} // namespace

bool HeifCodec::isHeif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Twelve bytes hold the first box's length, its type and the main brand, which is what libheif
    // judges by. A shorter file is passed with the length really read.
    const QByteArray head = file.read(12);
    // Anything but a clear no counts, so a HEIF kind that libheif recognises but cannot decode
    // also goes to this codec and fails there.
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()))
           != heif_filetype_no;
}

QSize HeifCodec::size(const QString& path)
{
    const Context context(heif_context_alloc());
    const Handle handle = primary(context, path);
    if (!handle)
        return {};
    return {heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())};
}

QImage HeifCodec::read(const QString& path)
{
    const Context context(heif_context_alloc());
    const Handle handle = primary(context, path);
    if (!handle)
        return {};
    // Tested on the size the handle tells, before decoding, so an over-large picture is turned
    // away before its pixels take memory.
    if (!fitsAllocationLimit(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return {};
    heif_image* rawImage = nullptr;
    // Interleaved RGBA has the byte order of Format_RGBA8888, so rows can be copied without
    // conversion. The result therefore has an alpha channel even when the photo is opaque.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const Image image(rawImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded image tells its own size, and that size decides the allocation below, so it is
    // tested again.
    if (!pixels || !fitsAllocationLimit(width, height))
        return {};
    QImage result(width, height, QImage::Format_RGBA8888);
    if (result.isNull())
        return {};
    // Copied row by row because the two sides may pad their rows differently; only width × 4 bytes
    // of a row are pixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(result.scanLine(y), pixels + qsizetype(y) * stride, size_t(width) * 4);
    return result;
}

QByteArray HeifCodec::encode(const QImage& source, int quality)
{
    const Context context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    // This also fails when the installed libheif offers no HEVC encoder; the caller then gets
    // empty bytes.
    if (!context || heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code
                        != heif_error_Ok)
        return {};
    const Encoder encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), quality);

    const bool alpha = source.hasAlphaChannel();
    const QImage rgba = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* rawImage = nullptr;
    if (heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage)
            .code
        != heif_error_Ok)
        return {};
    const Image image(rawImage);
    // Image holds a const pointer so that reading and encoding can share one owner type. The
    // object was created writable just above, so casting the const away is allowed.
    auto* writable = const_cast<heif_image*>(image.get());
    if (heif_image_add_plane(writable, heif_channel_interleaved, rgba.width(), rgba.height(), 8).code != heif_error_Ok)
        return {};
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(writable, heif_channel_interleaved, &stride);
    // The pixel bytes of a row without padding: 101 opaque pixels make 303 bytes, while QImage
    // keeps 304 for the row.
    const size_t rowBytes = size_t(rgba.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(pixels + qsizetype(y) * stride, rgba.constScanLine(y), rowBytes);
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok)
        return {};

    QByteArray bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    // The lambda captures nothing, as it must to become a C function pointer; `bytes` reaches it
    // as `out`. It appends, so the file may arrive in several pieces.
    writer.write = [](heif_context*, const void* data, size_t size, void* out) {
        static_cast<QByteArray*>(out)->append(static_cast<const char*>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok)
        return {};
    return bytes;
}
