#include "platform/storage/CappedJson.h"

#include <QIODevice>

#include <algorithm>
#include <array>

namespace {

bool isHighHalf(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowHalf(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 bytes a "\uXXXX" escape stands for: a high surrogate counts the
// whole pair's four, so the low half that follows it counts none.
int utf8Bytes(char16_t unit)
{
    if (unit < 0x80)
        return 1;
    if (unit < 0x800)
        return 2;
    return isHighHalf(unit) ? 4 : 3;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // not JSON: the parser refuses the text anyway
}

// Walks the text a chunk at a time, keeping its place between chunks.
class Capper {
public:
    explicit Capper(qsizetype longest)
        : longest_(longest)
    {
    }

    void feed(const char* bytes, qsizetype size, QByteArray& out)
    {
        for (qsizetype i = 0; i < size; ++i) {
            // Past the cut, on to where the string could end.
            if (state_ == State::inside && skipping_) {
                i = std::find_if(bytes + i, bytes + size, [](char c) { return c == '"' || c == '\\'; }) - bytes;
                if (i == size)
                    return;
            }
            const char c = bytes[i];
            switch (state_) {
            case State::outside:
                out += c;
                if (c == '"')
                    openString();
                break;
            case State::inside:
                if (c == '"') {
                    out += c;
                    state_ = State::outside;
                } else if (c == '\\') {
                    escape_ = QByteArray(1, c);
                    state_ = State::escape;
                } else {
                    // A byte that starts a character (not one of its continuation bytes).
                    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                        startCharacter(false);
                    if (!skipping_) {
                        out += c;
                        ++decoded_;
                    }
                }
                break;
            case State::escape:
                escape_ += c;
                if (c == 'u') {
                    unit_ = 0;
                    hexLeft_ = 4;
                    state_ = State::unicode;
                } else {
                    endEscape(1, false, out);
                }
                break;
            case State::unicode:
                escape_ += c;
                unit_ = char16_t(unit_ * 16 + hexValue(c));
                if (--hexLeft_ == 0) {
                    const bool lowHalf = isLowHalf(unit_);
                    endEscape(lowHalf && lowHalfDue_ ? 0 : utf8Bytes(unit_), lowHalf, out);
                    lowHalfDue_ = isHighHalf(unit_);
                }
                break;
            }
        }
    }

private:
    enum class State { outside, inside, escape, unicode };

    void openString()
    {
        state_ = State::inside;
        decoded_ = 0;
        skipping_ = false;
        lowHalfDue_ = false;
    }

    // Past the limit, the string is kept no further.
    void startCharacter(bool lowHalf)
    {
        const bool sameCharacter = lowHalf && lowHalfDue_;
        lowHalfDue_ = false;
        if (!sameCharacter && decoded_ > longest_)
            skipping_ = true;
    }

    void endEscape(int bytes, bool lowHalf, QByteArray& out)
    {
        startCharacter(lowHalf);
        if (!skipping_) {
            out += escape_;
            decoded_ += bytes;
        }
        state_ = State::inside;
    }

    const qsizetype longest_;
    State state_ = State::outside;
    qsizetype decoded_ = 0;   // UTF-8 bytes of the current string kept so far
    bool skipping_ = false;   // past the cut: dropped until the string ends
    bool lowHalfDue_ = false; // a kept "\u" high surrogate: its low half belongs to it
    QByteArray escape_;
    char16_t unit_ = 0;
    int hexLeft_ = 0;
};

} // namespace

std::optional<QByteArray> CappedJson::read(QIODevice& device, qsizetype longest)
{
    Capper capper(longest);
    QByteArray out;
    std::array<char, 64 * 1024> block{};
    for (;;) {
        const qint64 size = device.read(block.data(), qint64(block.size()));
        if (size < 0)
            return std::nullopt;
        if (size == 0)
            return out;
        capper.feed(block.data(), size, out);
    }
}
