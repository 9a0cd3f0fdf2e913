#include "platform/x11/X11ClipboardReader.h"

#include "platform/core/MainThread.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11SelectionTransfer.h"

#include <QPointer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most of an owner's list of types read: 1024 of them, far more than any
// program offers.
constexpr qsizetype typesLimit = 1024 * sizeof(xcb_atom_t);

// The X names of a text; Qt offers and reads them all as "text/plain".
const QStringList& textForms()
{
    static const QStringList forms{QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                                   QStringLiteral("TEXT"), QStringLiteral("COMPOUND_TEXT"),
                                   QStringLiteral("text/plain;charset=utf-8")};
    return forms;
}

void sayNoAnswer(const X11SelectionTransfer& transfer, const char* form)
{
    if (transfer.timedOut())
        DebugLog::write(
            "clip",
            QStringLiteral("владелец буфера не ответил за %1 с:").arg(X11SelectionTransfer::answerMs / 1000),
            QString::fromLatin1(form));
}

} // namespace

X11ClipboardReader::X11ClipboardReader()
{
    worker_.setMaxThreadCount(1);
}

X11ClipboardReader::~X11ClipboardReader()
{
    stopping_ = true;
    worker_.clear();
    worker_.waitForDone();
}

template <class T>
void X11ClipboardReader::run(const QObject* context,
                             std::function<std::optional<T>(X11SelectionTransfer&)> job,
                             std::function<void(std::optional<T>)> done)
{
    // Checked on the main thread only; the answer goes through `answers_`,
    // which outlives every read.
    const QPointer<const QObject> receiver(context);
    // The owner asked is the one that holds the clipboard now.
    const std::uint64_t seen = changes_;
    worker_.start([this, seen, receiver, job = std::move(job), done = std::move(done)] {
        X11SelectionTransfer transfer(stopping_, changes_, seen);
        std::optional<T> answer;
        if (transfer.open())
            answer = job(transfer);
        MainThread::post(&answers_, [receiver, done, answer] {
            if (receiver)
                done(answer);
        });
        transfer.letRestGo();
    });
}

void X11ClipboardReader::readTypes(const QObject* context,
                                   std::function<void(std::optional<QStringList>)> done)
{
    run<QStringList>(
        context,
        [](X11SelectionTransfer& transfer) -> std::optional<QStringList> {
            const std::optional<QByteArray> bytes = transfer.read(transfer.atom("TARGETS"), typesLimit);
            sayNoAnswer(transfer, "TARGETS");
            if (!bytes)
                return std::nullopt;
            QList<xcb_atom_t> atoms(bytes->size() / qsizetype(sizeof(xcb_atom_t)));
            std::memcpy(atoms.data(), bytes->constData(), size_t(atoms.size()) * sizeof(xcb_atom_t));
            QStringList types = transfer.atomNames(atoms);
            const bool text = std::any_of(types.cbegin(), types.cend(),
                                          [](const QString& type) { return textForms().contains(type); });
            if (text && !types.contains(QStringLiteral("text/plain")))
                types.append(QStringLiteral("text/plain"));
            return types;
        },
        std::move(done));
}

void X11ClipboardReader::readData(const QString& type, qsizetype limit, const QObject* context,
                                  std::function<void(std::optional<QByteArray>)> done)
{
    run<QByteArray>(
        context,
        [name = type.toLatin1(), limit](X11SelectionTransfer& transfer) -> std::optional<QByteArray> {
            // One byte more tells a content longer than the limit.
            std::optional<QByteArray> bytes = transfer.read(transfer.atom(name.constData()), limit + 1);
            sayNoAnswer(transfer, name.constData());
            if (bytes && bytes->size() > limit) {
                DebugLog::write("clip", "в буфере больше, чем беру:", QString::fromLatin1(name), limit,
                                "байт");
                return std::nullopt;
            }
            return bytes;
        },
        std::move(done));
}

void X11ClipboardReader::readText(qsizetype limit, const QObject* context,
                                  std::function<void(std::optional<Pasteboard::Text>)> done)
{
    run<Pasteboard::Text>(
        context,
        [limit](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Text> {
            // UTF-8 as X names it, as the MIME type says it, else Latin-1; an
            // owner that leaves one form unanswered is not asked for the next.
            for (const auto& [form, utf8] :
                 {std::pair{"UTF8_STRING", true}, std::pair{"text/plain;charset=utf-8", true},
                  std::pair{"STRING", false}}) {
                std::optional<QByteArray> bytes = transfer.read(transfer.atom(form), limit + 4);
                sayNoAnswer(transfer, form);
                if (!bytes) {
                    if (transfer.silent())
                        return std::nullopt;
                    continue;
                }
                if (bytes->endsWith('\0'))
                    bytes->chop(1);
                return Pasteboard::startOf(utf8 ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes),
                                           limit);
            }
            return std::nullopt;
        },
        std::move(done));
}
