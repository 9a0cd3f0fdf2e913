#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

struct z_stream_s;

// An answer's body as it arrives, unpacked here rather than by Qt when the
// answer says it is packed. Qt unpacked a small packed body into a huge one
// before anything could count it, and took a body that broke off midway for
// a whole one. Here the limit counts unpacked bytes as they come out, and a
// packed body is whole only when its packing says it ended.
class BodyUnpacker {
public:
    enum class Result { more, tooLarge, broken };

    // For the answer's Content-Encoding: none (or "identity"), "gzip"
    // ("x-gzip") or "deflate" (zlib's stream); nothing for any other, which
    // this program never asks for.
    static std::optional<BodyUnpacker> forEncoding(const QByteArray& encoding, qint64 maxBytes);
    BodyUnpacker(BodyUnpacker&&) noexcept;
    BodyUnpacker& operator=(BodyUnpacker&&) noexcept;
    ~BodyUnpacker();

    // The next chunk as it came, unpacked onto `body`.
    Result add(const QByteArray& chunk, QByteArray& body);
    // Whether the body so far is whole: a packed one has reached its end
    // (or is empty).
    bool whole() const;

private:
    struct StreamEnd {
        void operator()(z_stream_s* stream) const;
    };
    BodyUnpacker(std::unique_ptr<z_stream_s, StreamEnd> stream, bool gzip, qint64 maxBytes);

    std::unique_ptr<z_stream_s, StreamEnd> stream_; // none for a body as it is
    bool gzip_ = false;
    qint64 maxBytes_ = 0;
    bool fed_ = false;
    bool ended_ = false;
};
