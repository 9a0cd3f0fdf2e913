// kestrova-fetch: one HTTP GET per start, so Qt Network and its TLS libraries
// are loaded by this short-lived program and never by the app.
// platform/network/FetchProtocol.h describes the arguments and the answer.

#include "BodyUnpacker.h"
#include "platform/network/FetchProtocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// https anywhere; plain http only to this computer (test servers), so nothing
// readable on the way ever leaves it.
bool fetchable(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stderr);
    std::fputc('\n', stderr);
}

struct Options {
    QUrl url;
    QByteArray userAgent = "Kestrova";
    int transferTimeoutMs = 8000;
    int timeoutMs = 60000;
    qint64 maxBytes = 5 * 1024 * 1024;
};

// The error's name, not its text: Qt's texts may carry the address.
QByteArray errorName(QNetworkReply::NetworkError error)
{
    return QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
}

// A Content-Length as HTTP has it: digits only, and a number a length can be.
bool isLength(const QByteArray& value)
{
    bool ok = false;
    value.toLongLong(&ok);
    return ok && !value.isEmpty() &&
           std::all_of(value.cbegin(), value.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

class Fetch : public QObject {
public:
    static constexpr qint64 readBufferBytes = 64 * 1024;

    explicit Fetch(const Options& options) : options_(options)
    {
        silence_.setSingleShot(true);
        silence_.setInterval(options.transferTimeoutMs);
        connect(&silence_, &QTimer::timeout, this, [this] { end(FetchProtocol::timedOut, "no data in time"); });
        deadline_.setSingleShot(true);
        deadline_.setInterval(options.timeoutMs);
        connect(&deadline_, &QTimer::timeout, this, [this] { end(FetchProtocol::timedOut, "took too long"); });
    }

    void start() { get(options_.url); }

private:
    void get(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, options_.userAgent);
        // Redirects are followed here, each checked like the first address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // Asked for here, so Qt leaves packed bodies to BodyUnpacker.
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
        body_.clear();
        unpacker_.reset();
        reply_ = manager_.get(request);
        // Qt's read buffer is unlimited: its network thread would take in a
        // whole endless answer while the checks below wait their turn. A small
        // buffer holds the sender back, and progress stops it past the limit.
        reply_->setReadBufferSize(readBufferBytes);
        connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > options_.maxBytes)
                end(FetchProtocol::tooLarge, "answer too large");
        });
        connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
            silence_.start();
            // Qt takes a length it cannot read (too long a number, a
            // negative one, two of them) for none and reads to the end: a
            // cut short body would pass for a whole one.
            if (reply_->hasRawHeader("Content-Length") && !isLength(reply_->rawHeader("Content-Length")))
                return end(FetchProtocol::network, "ProtocolFailure");
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > options_.maxBytes)
                return end(FetchProtocol::tooLarge, "answer too large");
            unpacker_ = BodyUnpacker::forEncoding(reply_->rawHeader("Content-Encoding"), options_.maxBytes);
            if (!unpacker_)
                end(FetchProtocol::network, "UnknownContentError");
        });
        connect(reply_, &QNetworkReply::readyRead, this, [this] {
            silence_.start();
            take();
        });
        connect(reply_, &QNetworkReply::finished, this, [this] { finished(); });
        silence_.start();
        if (!deadline_.isActive())
            deadline_.start();
    }

    // What has come, unpacked as it comes: the limit counts what it unpacks to.
    void take()
    {
        if (ended_ || !unpacker_)
            return;
        switch (unpacker_->add(reply_->readAll(), body_)) {
        case BodyUnpacker::Result::more:
            return;
        case BodyUnpacker::Result::tooLarge:
            return end(FetchProtocol::tooLarge, "answer too large");
        case BodyUnpacker::Result::broken:
            return end(FetchProtocol::network, "UnknownContentError");
        }
    }

    void finished()
    {
        take();
        if (ended_)
            return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply_->error();
        // A content or server error standing for an error status (404, 500…)
        // is still an answer; any other error, a broken or oversized body
        // under a success status among them, means none came.
        const bool contentError =
            error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError;
        const bool serverError =
            error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError;
        const bool answered = status > 0 && (error == QNetworkReply::NoError ||
                                             (status >= 400 && (contentError || serverError)));
        if (!answered)
            return end(FetchProtocol::network, errorName(error));
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status < 400 && target.isValid()) {
            const QUrl next = reply_->url().resolved(target);
            if (!fetchable(next))
                return end(FetchProtocol::refused, "redirect refused");
            if (++redirects_ > FetchProtocol::maxRedirects)
                return end(FetchProtocol::network, "TooManyRedirectsError");
            reply_->disconnect(this);
            reply_->deleteLater();
            return get(next);
        }
        // A packed body that broke off is no answer, whatever its status.
        if (!unpacker_ || !unpacker_->whole())
            return end(FetchProtocol::network, "UnknownContentError");
        std::fwrite(body_.constData(), 1, size_t(body_.size()), stdout);
        std::fflush(stdout);
        end(FetchProtocol::answered, FetchProtocol::statusPrefix + QByteArray::number(status));
    }

    void end(FetchProtocol::Exit code, const QByteArray& line)
    {
        if (ended_)
            return;
        ended_ = true;
        silence_.stop();
        deadline_.stop();
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
        }
        say(line);
        QCoreApplication::exit(code);
    }

    Options options_;
    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    QByteArray body_;
    std::optional<BodyUnpacker> unpacker_; // from the answer's headers
    QTimer silence_;
    QTimer deadline_;
    int redirects_ = 0;
    bool ended_ = false;
};

std::optional<Options> parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption userAgent(QStringLiteral("user-agent"), {}, QStringLiteral("text"));
    const QCommandLineOption transferTimeout(QStringLiteral("transfer-timeout"), {}, QStringLiteral("seconds"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), {}, QStringLiteral("seconds"));
    const QCommandLineOption maxBytes(QStringLiteral("max-bytes"), {}, QStringLiteral("bytes"));
    parser.addOptions({userAgent, transferTimeout, timeout, maxBytes});
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1)
        return std::nullopt;
    Options options;
    options.url = QUrl(parser.positionalArguments().constFirst(), QUrl::StrictMode);
    if (parser.isSet(userAgent))
        options.userAgent = parser.value(userAgent).toUtf8();
    const auto milliseconds = [&](const QCommandLineOption& option, int& into) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const double seconds = parser.value(option).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > 3600)
            return false;
        into = int(seconds * 1000);
        return true;
    };
    if (!milliseconds(transferTimeout, options.transferTimeoutMs) || !milliseconds(timeout, options.timeoutMs))
        return std::nullopt;
    if (parser.isSet(maxBytes)) {
        bool ok = false;
        options.maxBytes = parser.value(maxBytes).toLongLong(&ok);
        if (!ok || options.maxBytes < 0)
            return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parse(app.arguments());
    if (!options) {
        say("usage: kestrova-fetch [--user-agent TEXT] [--transfer-timeout SECONDS] [--timeout SECONDS] "
            "[--max-bytes N] -- URL");
        return FetchProtocol::usage;
    }
    if (!fetchable(options->url)) {
        say("refused: only https, or http to this computer");
        return FetchProtocol::refused;
    }
    Fetch fetch(*options);
    fetch.start();
    return app.exec();
}
