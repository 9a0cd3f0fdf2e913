/*
 * Unpacks an HTTP body with zlib, chunk by chunk, while holding the result to a size limit. The
 * caller gets an unpacker from forEncoding, passes each chunk to add and asks whole once the input
 * is over. Without a stream_ the bytes pass through as they are; with one, ended_ carries from
 * chunk to chunk whether the last packed member was complete.
 */
#include "BodyUnpacker.h"

#include <zlib.h>

#include <array>

void BodyUnpacker::StreamEnd::operator()(z_stream_s* stream) const
{
    inflateEnd(stream);
    delete stream;
}

BodyUnpacker::BodyUnpacker(std::unique_ptr<z_stream_s, StreamEnd> stream, bool gzip, qint64 maxBytes)
    : stream_(std::move(stream))
    , gzip_(gzip)
    , maxBytes_(maxBytes)
{
}

BodyUnpacker::BodyUnpacker(BodyUnpacker&&) noexcept = default;
BodyUnpacker& BodyUnpacker::operator=(BodyUnpacker&&) noexcept = default;
BodyUnpacker::~BodyUnpacker() = default;

std::optional<BodyUnpacker> BodyUnpacker::forEncoding(const QByteArray& encoding, qint64 maxBytes)
{
    const QByteArray name = encoding.trimmed().toLower();
    if (name.isEmpty() || name == "identity")
        return BodyUnpacker({}, false, maxBytes);
    const bool gzip = name == "gzip" || name == "x-gzip";
    if (!gzip && name != "deflate")
        return std::nullopt;
    // On the heap because zlib's own state points back at its z_stream: moving the unpacker must
    // not change that address.
    auto stream = std::unique_ptr<z_stream_s, StreamEnd>(new z_stream_s{});
    // 15: the largest window; 16 more: a gzip header and trailer.
    if (inflateInit2(stream.get(), gzip ? 15 + 16 : 15) != Z_OK) {
        // Released first, so the deleter doesn't call inflateEnd on a stream that was never set
        // up.
        delete stream.release();
        return std::nullopt;
    }
    return BodyUnpacker(std::move(stream), gzip, maxBytes);
}

BodyUnpacker::Result BodyUnpacker::add(const QByteArray& chunk, QByteArray& body)
{
    if (!stream_) {
        body += chunk;
        return body.size() > maxBytes_ ? Result::tooLarge : Result::more;
    }
    // Returning before fed_ is set lets a packed answer with no bytes count as whole.
    if (chunk.isEmpty())
        return Result::more;
    fed_ = true;
    z_stream_s& z = *stream_;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
    z.avail_in = uInt(chunk.size());
    std::array<char, 64 * 1024> out{};
    for (;;) {
        if (ended_) {
            // Only gzip may hold several members one after the other.
            if (!gzip_ || inflateReset(&z) != Z_OK)
                return Result::broken;
            ended_ = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress. If a chunk unpacks to exactly 65536 bytes short of
        // the stream's end, avail_in and avail_out are both 0; the next round gets this status
        // with the buffer still empty, and returns more.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return Result::broken;
        body.append(out.data(), qsizetype(out.size() - z.avail_out));
        if (body.size() > maxBytes_)
            return Result::tooLarge;
        ended_ = status == Z_STREAM_END;
        // Done with this chunk once it is all in and nothing more comes out of it.
        if (z.avail_in == 0 && (ended_ || z.avail_out > 0))
            return Result::more;
        // No way on with input left: zlib has nothing to say about it.
        if (status == Z_BUF_ERROR)
            return Result::broken;
    }
}

bool BodyUnpacker::whole() const
{
    return !stream_ || !fed_ || ended_;
}
