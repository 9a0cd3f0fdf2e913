#include "platform/x11/X11ClipboardReader.h"

#include "platform/core/MainThread.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/log/DebugLog.h"

#include <QPointer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most of an owner's list of types read: 65 536 of them, 256 KiB. Every
// type is looked at, so a copy's text is found however many made-up types
// come before it.
constexpr qsizetype typesLimit = 65536 * sizeof(xcb_atom_t);
// The owner's own names, beyond those every read looks for, asked of the
// server at most this many a look: far more than any program offers, and a
// list of thousands cost a request each.
constexpr qsizetype unknownLimit = 256;

// The X names of a text; Qt offers and reads them all as "text/plain".
const QStringList& textForms()
{
    static const QStringList forms{QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                                   QStringLiteral("TEXT"), QStringLiteral("COMPOUND_TEXT"),
                                   QStringLiteral("text/plain;charset=utf-8")};
    return forms;
}

// The names found among the types without asking the server for them.
const QList<QByteArray>& knownNames()
{
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        for (const QString& type : textForms() + PasteboardData::knownTypes())
            list.append(type.toLatin1());
        return list;
    }();
    return names;
}

void sayNoAnswer(const X11SelectionTransfer& transfer, const char* form)
{
    if (!transfer.timedOut())
        return;
    const int seconds = int(X11SelectionTransfer::answerMs / 1000);
    if (transfer.selection() == "XdndSelection")
        DebugLog::write("drop", QStringLiteral("программа, откуда тащили, не ответила за %1 с:").arg(seconds),
                        QString::fromLatin1(form));
    else
        DebugLog::write("clip", QStringLiteral("владелец буфера не ответил за %1 с:").arg(seconds),
                        QString::fromLatin1(form));
}

// The types `owner` offers, as the server names them; nothing when it did
// not answer.
std::optional<QList<xcb_atom_t>> targetsOf(X11SelectionTransfer& transfer, std::uint64_t owner)
{
    const std::optional<QByteArray> bytes = transfer.read(transfer.atom("TARGETS"), typesLimit, owner);
    sayNoAnswer(transfer, "TARGETS");
    if (!bytes)
        return std::nullopt;
    QList<xcb_atom_t> atoms(bytes->size() / qsizetype(sizeof(xcb_atom_t)));
    std::memcpy(atoms.data(), bytes->constData(), size_t(atoms.size()) * sizeof(xcb_atom_t));
    return atoms;
}

// The owner did not answer a read in time, or kept sending past the transfer's time.
bool unanswered(const X11SelectionTransfer& transfer)
{
    return transfer.timedOut() || transfer.overdue();
}

// The owner's text: UTF-8 as X names it, as the MIME type says it, else
// Latin-1; an owner that leaves one form unanswered is not asked for the next.
std::optional<Pasteboard::Text> textOf(X11SelectionTransfer& transfer, qsizetype limit, std::uint64_t owner,
                                       xcb_timestamp_t time = XCB_CURRENT_TIME)
{
    for (const auto& [form, utf8] :
         {std::pair{"UTF8_STRING", true}, std::pair{"text/plain;charset=utf-8", true}, std::pair{"STRING", false}}) {
        std::optional<QByteArray> bytes = transfer.read(transfer.atom(form), limit + 4, owner, time);
        sayNoAnswer(transfer, form);
        if (!bytes) {
            if (transfer.silent())
                return std::nullopt;
            continue;
        }
        if (bytes->endsWith('\0'))
            bytes->chop(1);
        return Pasteboard::startOf(utf8 ? QString::fromUtf8(*bytes) : QString::fromLatin1(*bytes), limit);
    }
    return std::nullopt;
}

// A URI list as far as `limit` bytes, up to its last whole line within them.
QByteArray wholeLines(QByteArray list, qsizetype limit)
{
    if (list.size() <= limit)
        return list;
    DebugLog::write("drop", "перетащено больше, чем беру:", list.size(), "байт; беру", limit);
    list.truncate(limit);
    list.truncate(list.lastIndexOf('\n') + 1);
    return list;
}

} // namespace

X11ClipboardReader::X11ClipboardReader(std::int64_t transferMs, QByteArray selection)
    : transfer_(stopping_, transferMs, std::move(selection))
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
    worker_.start([this, receiver, job = std::move(job), done = std::move(done)] {
        std::optional<T> answer;
        if (transfer_.open())
            answer = job(transfer_);
        else if (!std::exchange(saidUnopened_, true))
            DebugLog::write("clip", "буфер не прочесть: нет своего соединения с X-сервером или XFixes");
        MainThread::post(&answers_, [receiver, done, answer] {
            if (receiver)
                done(answer);
        });
        transfer_.letRestGo();
    });
}

void X11ClipboardReader::clipboardChanged()
{
    if (takingIn_.exchange(true))
        return;
    worker_.start([this] {
        takingIn_ = false;
        transfer_.takeIn();
    });
}

void X11ClipboardReader::readTypes(const QObject* context,
                                   std::function<void(std::optional<Pasteboard::Offer>)> done)
{
    run<Pasteboard::Offer>(
        context,
        [](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Offer> {
            if (transfer.catchUp() == XCB_NONE)
                return std::nullopt;
            // The owner these types come from, as the connection counts owners.
            const std::uint64_t owner = transfer.owners();
            const std::optional<QList<xcb_atom_t>> atoms = targetsOf(transfer, owner);
            if (!atoms)
                return std::nullopt;
            QStringList types = transfer.atomNames(*atoms, knownNames(), unknownLimit);
            const bool text = std::any_of(types.cbegin(), types.cend(),
                                          [](const QString& type) { return textForms().contains(type); });
            if (text && !types.contains(QStringLiteral("text/plain")))
                types.append(QStringLiteral("text/plain"));
            return Pasteboard::Offer{std::move(types), -1, owner};
        },
        std::move(done));
}

void X11ClipboardReader::readData(const Pasteboard::Offer& offer, const QString& type, qsizetype limit,
                                  const QObject* context, std::function<void(std::optional<QByteArray>)> done)
{
    run<QByteArray>(
        context,
        [name = type.toLatin1(), limit,
         owner = offer.owner](X11SelectionTransfer& transfer) -> std::optional<QByteArray> {
            // One byte more tells a content longer than the limit.
            std::optional<QByteArray> bytes =
                transfer.read(transfer.atom(name.constData()), limit + 1, owner);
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

void X11ClipboardReader::readText(const Pasteboard::Offer& offer, qsizetype limit, const QObject* context,
                                  std::function<void(std::optional<Pasteboard::Text>)> done)
{
    run<Pasteboard::Text>(
        context,
        [limit, owner = offer.owner](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Text> {
            return textOf(transfer, limit, owner);
        },
        std::move(done));
}

void X11ClipboardReader::readPaste(qsizetype limit, const QObject* context,
                                   std::function<void(Pasteboard::Paste)> done)
{
    run<Pasteboard::Paste>(
        context,
        [limit](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Paste> {
            if (transfer.catchUp() == XCB_NONE)
                return Pasteboard::Paste{};
            const std::uint64_t owner = transfer.owners();
            const std::optional<QList<xcb_atom_t>> atoms = targetsOf(transfer, owner);
            if (!atoms)
                return Pasteboard::Paste{std::nullopt, unanswered(transfer)};
            // Only the text's names matter here: none of the owner's own is asked for.
            QList<QByteArray> forms;
            for (const QString& form : textForms())
                forms.append(form.toLatin1());
            if (transfer.atomNames(*atoms, forms, 0).isEmpty())
                return Pasteboard::Paste{};
            std::optional<Pasteboard::Text> text = textOf(transfer, limit, owner);
            return Pasteboard::Paste{std::move(text), !text && unanswered(transfer)};
        },
        [done = std::move(done)](std::optional<Pasteboard::Paste> paste) { done(paste.value_or(Pasteboard::Paste{})); });
}

void X11ClipboardReader::readDrop(std::uint32_t source, std::uint32_t time, const QStringList& types,
                                  qsizetype limit, const QObject* context,
                                  std::function<void(Drops::Contents)> done)
{
    const bool files = types.contains(PasteboardData::uriList);
    const bool text = types.contains(QStringLiteral("text/plain"));
    run<Drops::Contents>(
        context,
        [source, time, files, text, limit](X11SelectionTransfer& transfer) -> std::optional<Drops::Contents> {
            Drops::Contents contents;
            // A source holds its selection until it hears how the drop
            // ended; another owner is another drag's, not to be asked.
            if (transfer.catchUp() != source)
                return contents;
            const std::uint64_t owner = transfer.owners();
            if (files) {
                const QByteArray form = PasteboardData::uriList.toLatin1();
                const std::optional<QByteArray> list =
                    transfer.read(transfer.atom(form.constData()), limit + 1, owner, time);
                sayNoAnswer(transfer, form.constData());
                if (list)
                    contents.uriList = wholeLines(*list, limit);
                else if (transfer.silent())
                    return Drops::Contents{{}, {}, unanswered(transfer)};
            }
            if (text) {
                contents.text = textOf(transfer, limit, owner, time);
                contents.unanswered = !contents.uriList && !contents.text && unanswered(transfer);
            }
            return contents;
        },
        [done = std::move(done)](std::optional<Drops::Contents> contents) {
            done(contents.value_or(Drops::Contents{}));
        });
}
