/*
 * Records the default input as 16-bit mono and hands it to a callback as floats from -1 to just
 * under 1. start() opens the source in pull mode, so Qt gives back a device that belongs to the
 * source; its readyRead runs read(), which converts what has arrived and calls the callback on the
 * spot. stop() undoes this and also runs before each start and on destruction.
 */
#include "platform/linux/QtAudioCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <cstring>

QtAudioCapture::QtAudioCapture() = default;

QtAudioCapture::~QtAudioCapture() { stop(); }

std::optional<QString> QtAudioCapture::start(int sampleRate, std::function<void(const std::vector<float>&)> samples)
{
    stop();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull())
        return QStringLiteral("нет устройства ввода");
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!input.isFormatSupported(format))
        return QStringLiteral("устройство «%1» не пишет 16-битный моно").arg(input.description());
    source_ = std::make_unique<QAudioSource>(input, format);
    device_ = source_->start();
    if (!device_ || source_->error() != QAudio::NoError) {
        const int error = int(source_->error());
        // Dropping the source keeps running() false after a failed start.
        source_.reset();
        return QStringLiteral("устройство «%1» не открылось (ошибка %2)").arg(input.description()).arg(error);
    }
    samples_ = std::move(samples);
    QObject::connect(device_, &QIODevice::readyRead, device_, [this] { read(); });
    return std::nullopt;
}

void QtAudioCapture::stop()
{
    if (!source_)
        return;
    // Cut off first, so that stopping the source can't set off another read().
    if (device_)
        QObject::disconnect(device_, nullptr, nullptr, nullptr);
    source_->stop();
    source_.reset();
    samples_ = nullptr;
}

void QtAudioCapture::read()
{
    if (!device_ || !samples_)
        return;
    const QByteArray bytes = device_->readAll();
    const auto count = std::size_t(bytes.size()) / sizeof(qint16);
    if (count == 0)
        return;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        qint16 value;
        std::memcpy(&value, bytes.constData() + i * sizeof(qint16), sizeof value);
        // -32768 gives -1.0, 16384 gives 0.5 and 32767 about 0.99997.
        out[i] = float(value) / 32768.0f;
    }
    samples_(out);
}
