#include "tabs/calendar/IcsReader.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using Why = UnreadCalendar::Why;

// libical is told once how to treat what it does not know: unknown
// parameters (CHARSET=…, vendors' own) are kept, so writing a file back keeps them.
void setUpLibical()
{
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        ical_set_unknown_token_handling_setting(ICAL_ASSUME_IANA_TOKEN);
        return true;
    }();
    (void)done;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The text as libical's parser reads a string: up to its first NUL, in lines
// that end at a line feed or, past the last line feed, at a carriage return.
class Lines {
public:
    explicit Lines(const QByteArray& text)
        : begin_(text.constData())
        , end_(begin_ + qstrlen(begin_))
        , lastFeed_(static_cast<const char*>(memrchr(begin_, '\n', std::size_t(end_ - begin_))))
    {
    }

    const char* begin() const { return begin_; }
    const char* end() const { return end_; }
    // The last character of the line that starts at `line`.
    const char* lineEnd(const char* line) const
    {
        const bool fed = lastFeed_ && line <= lastFeed_;
        const void* found = std::memchr(line, fed ? '\n' : '\r', std::size_t(end_ - line));
        return found ? static_cast<const char*>(found) : end_ - 1;
    }

private:
    const char* begin_;
    const char* end_;
    const char* lastFeed_;
};

// How deep libical's parser nests the text's components, counted past
// `limit` no further: each BEGIN line opens one and each END line closes the
// innermost, lines unfolded, names in any case, as the parser counts them.
int nestingDepth(const Lines& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    QByteArray name; // the line's, while it may still be BEGIN or END
    bool named = false;
    bool open = false;
    const auto lineEnds = [&] {
        if (named && name.compare("BEGIN", Qt::CaseInsensitive) == 0)
            deepest = std::max(deepest, ++depth);
        else if (named && name.compare("END", Qt::CaseInsensitive) == 0)
            depth = std::max(depth - 1, 0);
        name.clear();
        named = false;
        open = true;
    };
    for (const char* line = text.begin(); line < text.end() && deepest <= limit;) {
        const char* last = text.lineEnd(line);
        // A line beginning with a blank goes on with the one before.
        const char* c = line;
        if (*c == ' ' || *c == '\t')
            ++c;
        else
            lineEnds();
        for (; open && c <= last; ++c) {
            if (*c == ':' || *c == ';') {
                named = true;
                open = false;
            } else if (*c == '\r' || *c == '\n') {
                continue;
            } else if (name.size() < 5) {
                name += *c;
            } else {
                open = false; // longer than BEGIN: neither
            }
        }
        line = last + 1;
    }
    lineEnds();
    return deepest;
}

// The parser takes its text in chunks of a line. libical's own reader of a
// string looks for the line's end anew for each chunk, so a long line cost
// the square of its length (an 8 MB line, seconds); this one looks once a line.
class TextChunks {
public:
    explicit TextChunks(const Lines& text)
        : text_(text)
        , next_(text.begin())
    {
    }

    static char* next(char* out, size_t size, void* chunks)
    {
        return static_cast<TextChunks*>(chunks)->take(out, size);
    }

private:
    char* take(char* out, size_t size)
    {
        if (next_ == text_.end() || size < 2)
            return nullptr;
        if (lineEnd_ < next_)
            lineEnd_ = text_.lineEnd(next_);
        const std::size_t length = std::min(size - 1, std::size_t(lineEnd_ - next_ + 1));
        std::memcpy(out, next_, length);
        next_ += length;
        // A line ended by a carriage return reaches the parser ended by a line feed.
        if (next_ == lineEnd_ + 1 && *lineEnd_ == '\r')
            out[length - 1] = '\n';
        out[length] = '\0';
        return out;
    }

    const Lines& text_;
    const char* next_;
    const char* lineEnd_ = nullptr;
};

icalcomponent* parsed(const Lines& text)
{
    TextChunks chunks(text);
    icalparser* parser = icalparser_new();
    icalparser_set_gen_data(parser, &chunks);
    icalcomponent* root = icalparser_parse(parser, &TextChunks::next);
    icalparser_free(parser);
    return root;
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

QString IcsReader::Read::problem() const
{
    if (!refused)
        return {};
    switch (*refused) {
    case Why::tooLarge:
        return QStringLiteral("больше %1 МБ, не читаю").arg(sizeLimit / (1024 * 1024));
    case Why::tooDeep:
        return QStringLiteral("компоненты вложены глубже %1 уровней, файл не читаю").arg(depthLimit);
    case Why::notFile:
        return QStringLiteral("не обычный файл, не читаю");
    case Why::closed:
        return QStringLiteral("не открывается (%1), не читаю").arg(error);
    case Why::notCalendar:
        break;
    }
    return {};
}

IcsReader::Read IcsReader::file(const QString& path)
{
    Read done;
    const QByteArray name = QFile::encodeName(path);
    const Descriptor descriptor{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (descriptor.fd < 0) {
        const int error = errno;
        struct stat status {};
        if (::stat(name.constData(), &status) != 0)
            return done; // gone
        done.stamp = Stamp::of(status);
        // A socket cannot be opened at all.
        done.refused = S_ISREG(status.st_mode) ? Why::closed : Why::notFile;
        done.error = systemError(error);
        return done;
    }
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0) {
        done.refused = Why::closed;
        done.error = systemError(errno);
        return done;
    }
    done.stamp = Stamp::of(status);
    if (!S_ISREG(status.st_mode)) {
        done.refused = Why::notFile;
        return done;
    }
    if (status.st_size > sizeLimit) {
        done.refused = Why::tooLarge;
        return done;
    }
    // The file may grow as it is read: the limit holds for what is read.
    QByteArray text(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == text.size())
            text.resize(std::min<qsizetype>(text.size() * 2, sizeLimit + 1));
        const ssize_t n = ::read(descriptor.fd, text.data() + got, std::size_t(text.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            done.refused = Why::closed;
            done.error = systemError(errno);
            return done;
        }
        got += n;
        if (n == 0 || got > sizeLimit)
            break;
    }
    if (got > sizeLimit) {
        done.refused = Why::tooLarge;
        return done;
    }
    text.truncate(got);
    Read parsed = IcsReader::text(text);
    parsed.stamp = done.stamp;
    return parsed;
}

IcsReader::Read IcsReader::text(const QByteArray& text)
{
    setUpLibical();
    Read done;
    const Lines lines(text);
    if (nestingDepth(lines, depthLimit) > depthLimit) {
        done.refused = Why::tooDeep;
        return done;
    }
    done.calendar.reset(parsed(lines));
    if (!done.calendar || icalcomponent_isa(done.calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
        done.calendar.reset();
        done.refused = Why::notCalendar;
    }
    return done;
}
