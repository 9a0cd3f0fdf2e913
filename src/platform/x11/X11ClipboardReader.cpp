#include "platform/x11/X11ClipboardReader.h"

#include "platform/core/MainThread.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"

#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <memory>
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

// The X names of a text, in the order asked for: UTF-8 as X names it and as
// MIME types do (a program that offers only "text/plain", as Wayland
// programs do through XWayland, means UTF-8 by it too), then Latin-1, then
// the forms whose answer says how it is written. Qt offers and reads them
// all as "text/plain".
const QList<QByteArray>& textForms()
{
    static const QList<QByteArray> forms{"UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                         "STRING",      "TEXT",                     "COMPOUND_TEXT"};
    return forms;
}

// The text forms among `offered`, in the order they are asked for.
QList<QByteArray> textFormsIn(const QStringList& offered)
{
    QList<QByteArray> forms;
    for (const QByteArray& form : textForms())
        if (offered.contains(QLatin1String(form)))
            forms.append(form);
    return forms;
}

// The names found among the types without asking the server for them.
const QList<QByteArray>& knownNames()
{
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list = textForms();
        for (const QString& type : PasteboardData::knownTypes())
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

// The text of `bytes`, as the type the owner gave them as says: Latin-1 for
// STRING, and for compound text that keeps to it (no escape to another
// character set; nothing for one that does), else UTF-8.
std::optional<QString> decoded(const QByteArray& bytes, xcb_atom_t type, X11SelectionTransfer& transfer)
{
    if (type == XCB_ATOM_STRING)
        return QString::fromLatin1(bytes);
    if (type == transfer.atom("COMPOUND_TEXT")) {
        if (bytes.contains('\x1b'))
            return std::nullopt;
        return QString::fromLatin1(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The owner's text in the first of `forms` it gives, asked as of `time`; an
// owner that leaves one form unanswered is not asked for the next. The one
// function for the history's text, a field's paste and a drop's text.
std::optional<Pasteboard::Text> textOf(X11SelectionTransfer& transfer, const QList<QByteArray>& forms,
                                       qsizetype limit, std::uint64_t owner,
                                       xcb_timestamp_t time = XCB_CURRENT_TIME)
{
    for (const QByteArray& form : forms) {
        std::optional<QByteArray> bytes =
            transfer.read(transfer.atom(form.constData()), limit + 4, owner, time);
        sayNoAnswer(transfer, form.constData());
        if (!bytes) {
            if (transfer.silent())
                return std::nullopt;
            continue;
        }
        if (bytes->endsWith('\0'))
            bytes->chop(1);
        if (const std::optional<QString> text = decoded(*bytes, transfer.answerType(), transfer))
            return Pasteboard::startOf(*text, limit);
    }
    return std::nullopt;
}

// Who holds `selection` now, asked of the X server (never of the owner) on
// Qt's connection; nothing known without it.
std::optional<xcb_window_t> holderNow(const QByteArray& selection)
{
    xcb_connection_t* c = X11::connection();
    if (!c)
        return std::nullopt;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, X11::atom(selection.constData())), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return reply->owner;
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
    : selection_(selection)
    , transfer_(stopping_, transferMs, std::move(selection))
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
                             std::function<void(std::optional<T>)> done, GivenUp givenUp)
{
    // Checked on the main thread only; the answer goes through `answers_`,
    // which outlives every read.
    const QPointer<const QObject> receiver(context);
    worker_.start([this, receiver, job = std::move(job), done = std::move(done), givenUp = std::move(givenUp)] {
        std::optional<T> answer;
        xcb_window_t gaveUpOn = XCB_NONE;
        transfer_.giveUpOn(XCB_NONE);
        if (transfer_.open()) {
            answer = job(transfer_);
            if (transfer_.givenUp())
                gaveUpOn = transfer_.holder();
        } else if (!std::exchange(saidUnopened_, true)) {
            DebugLog::write("clip", "буфер не прочесть: нет своего соединения с X-сервером или XFixes");
        }
        MainThread::post(&answers_, [receiver, done, answer, gaveUpOn, givenUp] {
            if (gaveUpOn != XCB_NONE && givenUp)
                givenUp(gaveUpOn);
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
                                   std::function<void(std::optional<Pasteboard::Offer>)> done, GivenUp givenUp)
{
    run<Pasteboard::Offer>(
        context,
        [this](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Offer> {
            if (transfer.catchUp() == XCB_NONE)
                return std::nullopt;
            // The owner these types come from, as the connection counts owners.
            const std::uint64_t owner = transfer.owners();
            const std::optional<QList<xcb_atom_t>> atoms = targetsOf(transfer, owner);
            if (!atoms)
                return std::nullopt;
            QStringList types = transfer.atomNames(*atoms, knownNames(), unknownLimit);
            offeredTexts_ = {owner, textFormsIn(types)};
            if (!offeredTexts_.forms.isEmpty() && !types.contains(QStringLiteral("text/plain")))
                types.append(QStringLiteral("text/plain"));
            return Pasteboard::Offer{std::move(types), -1, owner};
        },
        std::move(done), std::move(givenUp));
}

void X11ClipboardReader::readData(const Pasteboard::Offer& offer, const QString& type, qsizetype limit,
                                  const QObject* context, std::function<void(std::optional<QByteArray>)> done,
                                  GivenUp givenUp)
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
        std::move(done), std::move(givenUp));
}

void X11ClipboardReader::readText(const Pasteboard::Offer& offer, qsizetype limit, const QObject* context,
                                  std::function<void(std::optional<Pasteboard::Text>)> done, GivenUp givenUp)
{
    run<Pasteboard::Text>(
        context,
        [this, limit, owner = offer.owner](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Text> {
            // The forms its types offered; another owner's offer reads nothing.
            if (offeredTexts_.owner != owner)
                return std::nullopt;
            return textOf(transfer, offeredTexts_.forms, limit, owner);
        },
        std::move(done), std::move(givenUp));
}

void X11ClipboardReader::readPaste(qsizetype limit, const QObject* context,
                                   std::function<void(Pasteboard::Paste)> done, GivenUp givenUp)
{
    // Who held the clipboard when the paste was asked: a paste that waited
    // behind another must not take a later copy.
    const std::optional<xcb_window_t> asked = holderNow(selection_);
    const std::uint64_t ask = transfer_.ask();
    run<Pasteboard::Paste>(
        context,
        [limit, asked, ask](X11SelectionTransfer& transfer) -> std::optional<Pasteboard::Paste> {
            transfer.askAgain(ask);
            const xcb_window_t holder = transfer.catchUp();
            if (holder == XCB_NONE || asked == xcb_window_t(XCB_NONE))
                return Pasteboard::Paste{};
            if (asked && holder != *asked)
                return Pasteboard::Paste{std::nullopt, true};
            const std::uint64_t owner = transfer.owners();
            const std::optional<QList<xcb_atom_t>> atoms = targetsOf(transfer, owner);
            if (!atoms)
                return Pasteboard::Paste{std::nullopt, transfer.silent()};
            // Only the text's names matter here: none of the owner's own is asked for.
            const QList<QByteArray> forms = textFormsIn(transfer.atomNames(*atoms, textForms(), 0));
            if (forms.isEmpty())
                return Pasteboard::Paste{};
            std::optional<Pasteboard::Text> text = textOf(transfer, forms, limit, owner);
            return Pasteboard::Paste{std::move(text), !text && transfer.silent()};
        },
        [done = std::move(done)](std::optional<Pasteboard::Paste> paste) { done(paste.value_or(Pasteboard::Paste{})); },
        std::move(givenUp));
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
                    return Drops::Contents{{}, {}, transfer.givenUp(), transfer.trickled()};
            }
            if (text) {
                contents.text = textOf(transfer, textForms(), limit, owner, time);
                const bool none = !contents.uriList && !contents.text;
                contents.unanswered = none && transfer.givenUp();
                contents.slow = none && transfer.trickled();
            }
            return contents;
        },
        [done = std::move(done)](std::optional<Drops::Contents> contents) {
            done(contents.value_or(Drops::Contents{}));
        },
        {});
}
