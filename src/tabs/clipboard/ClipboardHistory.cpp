/*
 * Records what is copied as a list of entries, the latest in front. A pasteboard change schedules
 * look(), which takes one copy through a chain of readings: types, file lists, plain text, HTML,
 * picture. The first to yield content is added. Readings answer later, so each copy carries its
 * change count, which tells whether a newer copy replaced it, and a generation, which tells
 * whether the history was switched off meanwhile. settle() ends a copy and lets the next begin.
 * Edits work on a copy of the list, publish it with setEntries() and ask for a save with
 * changed().
 */
#include "tabs/clipboard/ClipboardHistory.h"

#include "platform/core/MainThread.h"
#include "platform/core/PublishChange.h"
#include "platform/desktop/HtmlText.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/storage/AppPaths.h"
#include "platform/time/Clock.h"
#include "shell/CatSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

QString ClipboardHistory::standardFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("/ClipHistory");
}

bool ClipboardHistory::enabled()
{
    return CatSettings::clipboard();
}

ClipboardHistory::ClipboardHistory(Clock& clock, Scheduler& scheduler, Pasteboard& pasteboard, QString folder,
                                   QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , scheduler_(scheduler)
    , pasteboard_(pasteboard)
    , folder_(std::move(folder))
    , lastCount_(pasteboard.changeCount())
{
    // One thread, so the conversions run one at a time.
    worker_.setMaxThreadCount(1);
    connect(&pasteboard_, &Pasteboard::changed, this, &ClipboardHistory::lookSoon);
}

ClipboardHistory::~ClipboardHistory()
{
    // Jobs still queued are dropped and a running one is waited for, since it holds a pointer to
    // this object.
    worker_.clear();
    worker_.waitForDone();
}

QList<ClipboardHistory::Entry> ClipboardHistory::ordered() const
{
    // Pinned entries come first and each group keeps its order: A, B pinned, C, D pinned gives B,
    // D, A, C.
    QList<Entry> list;
    list.reserve(entries_.size());
    std::copy_if(entries_.cbegin(), entries_.cend(), std::back_inserter(list), [](const Entry& e) { return e.pinned; });
    std::copy_if(entries_.cbegin(), entries_.cend(), std::back_inserter(list), [](const Entry& e) { return !e.pinned; });
    return list;
}

void ClipboardHistory::start()
{
    if (running() || !enabled())
        return;
    if (!loaded_) {
        load();
        // Entries that grew too old while the history was not running go now, not at the first
        // cleaning tick.
        cleanOld();
    }
    // What was copied before the start is not recorded.
    lastCount_ = pasteboard_.changeCount();
    startedAt_ = clock_.uptime();
    cleaning_ = scheduler_.every(cleanInterval, [this] { cleanOld(); }, cleanTolerance);
}

void ClipboardHistory::setEnabled(bool on)
{
    if (on) {
        start();
        return;
    }
    cleaning_.cancel();
    looking_.cancel();
    // Answers still on their way see another generation and return without adding anything. They
    // do not settle either, so copyPending_ has to be reset here.
    ++generation_;
    copyPending_ = false;
    // Empties the whole list, pinned entries included, and saves without the usual delay.
    setEntries({});
    saveNow();
}

void ClipboardHistory::lookSoon()
{
    // settle() calls this after each copy as well; with no newer copy the counts are equal and
    // nothing is scheduled. Changes that arrive while a look is waiting share that look.
    if (!running() || looking_.isActive() || pasteboard_.changeCount() == lastCount_)
        return;
    // Looks fall on multiples of lookDelay since the start. If the delay were 0.5 and 3.2 seconds
    // had passed, the remainder 0.2 would leave a wait of 0.3. Exactly on a multiple, the wait is
    // a full delay.
    const double wait = lookDelay - std::fmod(clock_.uptime() - startedAt_, lookDelay);
    looking_ = scheduler_.after(wait, [this] { look(); }, lookTolerance);
}

void ClipboardHistory::look()
{
    // The answer of a read under way looks again.
    if (copyPending_)
        return;
    const qint64 count = pasteboard_.changeCount();
    if (count == lastCount_)
        return;
    // Taken before the reading starts, so this copy counts as seen whatever comes of it.
    lastCount_ = count;
    if (count == ownCount_)
        return;
    copyPending_ = true;
    pasteboard_.readTypes(this, [this, copy = Copy{count, clock_.now(), generation_, {}}](
                                    std::optional<Pasteboard::Offer> offer) mutable {
        // No settle() here: copyPending_ was reset when the generation changed and may by now
        // belong to a newer copy.
        if (copy.generation != generation_)
            return;
        // Looked at once: a private copy is not examined again at the next
        // look, nor a copy whose owner did not answer.
        const auto secretType = [](const QString& type) { return secret().contains(type); };
        if (!offer || std::any_of(offer->types.cbegin(), offer->types.cend(), secretType))
            return settle();
        // A newer copy would be read under these types, past their check
        // for a secret.
        if (!goesOn(copy))
            return;
        copy.offer = std::move(*offer);
        readFiles(std::move(copy));
    });
}

bool ClipboardHistory::goesOn(const Copy& copy)
{
    // A newer copy replaced this one: the next look reads that instead.
    if (pasteboard_.changeCount() == copy.count)
        return true;
    settle();
    return false;
}

namespace {

// The lists of files a copy may offer, in the order they are read, each with
// its reading.
struct FileList {
    const QString& type;
    QList<QUrl> (*urls)(const QByteArray&);
};
const std::array fileLists{FileList{PasteboardData::uriList, &PasteboardData::urlsOf},
                           FileList{PasteboardData::copiedFiles, &PasteboardData::copiedFilesOf}};

bool written(const QString& text)
{
    // False for an empty text as well as for one of spaces and line breaks only.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

} // namespace

void ClipboardHistory::readFiles(Copy copy, std::size_t list)
{
    // Skips the lists this copy does not offer. With only the second one offered, list goes from 0
    // to 1; if that yields no files, the next call starts at 2 and falls through to the text.
    while (list < fileLists.size() && !copy.offer.types.contains(fileLists[list].type))
        ++list;
    if (list == fileLists.size())
        return readText(std::move(copy));
    pasteboard_.readData(copy.offer, fileLists[list].type, listLimit, this,
                         [this, copy, list](std::optional<QByteArray> bytes) mutable {
                             if (copy.generation != generation_)
                                 return;
                             // A failed read and a list that localFiles() turns down both move on
                             // to the next format. Files already read are added without goesOn():
                             // they belong to this copy even if a newer one has arrived, and
                             // settle() will look for that.
                             if (std::optional<QList<QUrl>> files =
                                     bytes ? localFiles(fileLists[list].urls(*bytes)) : std::nullopt) {
                                 add(std::move(*files), copy.date);
                                 return settle();
                             }
                             if (goesOn(copy))
                                 readFiles(std::move(copy), list + 1);
                         });
}

void ClipboardHistory::readText(Copy copy)
{
    // Plain text only: Qt would offer a list of links as text too.
    if (!copy.offer.types.contains(QStringLiteral("text/plain")))
        return readHtml(std::move(copy));
    pasteboard_.readText(copy.offer, textLimit, this,
                         [this, copy](std::optional<Pasteboard::Text> text) mutable {
                             if (copy.generation != generation_)
                                 return;
                             if (text && written(text->text)) {
                                 add(ClipText{std::move(text->text), text->cut}, copy.date);
                                 return settle();
                             }
                             // A blank text: the same copy's HTML or picture, if it carries one.
                             if (goesOn(copy))
                                 readHtml(std::move(copy));
                         });
}

void ClipboardHistory::readHtml(Copy copy)
{
    if (!copy.offer.types.contains(PasteboardData::html))
        return readPicture(std::move(copy));
    pasteboard_.readData(copy.offer, PasteboardData::html, htmlLimit, this,
                         [this, copy](std::optional<QByteArray> html) mutable {
                             if (copy.generation != generation_)
                                 return;
                             // A failed read still leaves the picture to try.
                             if (!html) {
                                 if (goesOn(copy))
                                     readPicture(std::move(copy));
                                 return;
                             }
                             // The conversion to text runs on the worker. HTML without any visible
                             // text, such as a lone image, gives nothing and sends the copy on to
                             // its picture.
                             record(
                                 std::move(copy),
                                 [html = std::move(*html)]() -> std::optional<Entry::Kind> {
                                     ClipText text = kept(HtmlText::plain(html));
                                     if (!written(text.text))
                                         return std::nullopt;
                                     return text;
                                 },
                                 [this](Copy next) { readPicture(std::move(next)); });
                         });
}

void ClipboardHistory::readPicture(Copy copy)
{
    // The last format in the chain, so every failure from here on settles without an entry.
    const std::optional<QString> type = PasteboardData::pictureType(copy.offer.types);
    if (!type)
        return settle();
    pasteboard_.readData(
        copy.offer, *type, pictureLimit, this, [this, copy](std::optional<QByteArray> bytes) mutable {
            if (copy.generation != generation_)
                return;
            if (!bytes || bytes->isEmpty())
                return settle();
            record(
                std::move(copy),
                [picture = PasteboardData::Picture{std::move(*bytes), {}}]() -> std::optional<Entry::Kind> {
                    std::optional<QByteArray> png = picture.png();
                    // Both the PNG and its thumbnail are needed; if either cannot be made, nothing
                    // is recorded.
                    std::optional<QImage> small = png ? thumb(*png) : std::nullopt;
                    if (!small)
                        return std::nullopt;
                    return ClipImage{std::move(*png), std::move(*small)};
                },
                [this](const Copy&) { settle(); });
        });
}

void ClipboardHistory::record(Copy copy, std::function<std::optional<Entry::Kind>()> make,
                              std::function<void(Copy)> otherwise)
{
    // make runs on the worker thread and must not touch the history's members. Its result is
    // posted back, so add() and otherwise run on the main thread.
    worker_.start([this, copy = std::move(copy), make = std::move(make), otherwise = std::move(otherwise)] {
        std::optional<Entry::Kind> kind = make();
        // Dropped when the history is gone by then; its destructor waits for this job.
        MainThread::post(this, [this, copy, kind = std::move(kind), otherwise]() mutable {
            // Checked again because the history may have been switched off while the job ran.
            if (copy.generation != generation_)
                return;
            if (kind) {
                add(std::move(*kind), copy.date);
                return settle();
            }
            if (goesOn(copy))
                otherwise(std::move(copy));
        });
    });
}

void ClipboardHistory::settle()
{
    // Cleared before looking again, since look() returns at once while it is set. A copy that
    // arrived meanwhile left lastCount_ unchanged, so lookSoon() still sees the difference.
    copyPending_ = false;
    lookSoon();
}

void ClipboardHistory::add(Entry::Kind kind, const QDateTime& date)
{
    QList<Entry> list = entries_;
    // Compares content only, so no id or date matters. Copying B again with A, B, C in the list
    // gives a new B, then A, C: the old entry goes, and the new one has its own id and date.
    const auto same = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.kind == kind; });
    if (same != list.end()) {
        // A pinned entry with this content stays where it is, as it is.
        if (same->pinned)
            return;
        list.erase(same);
    }
    list.prepend(Entry{QUuid::createUuid(), std::move(kind), date, false, {}});
    // Trimmed after the new entry is in front, so it counts as the first unpinned one and the
    // oldest make room.
    trim(list);
    setEntries(std::move(list));
    changed();
}

void ClipboardHistory::trim(QList<Entry>& entries)
{
    // A limit the settings could not tell trims nothing but pictures.
    const std::optional<qint64> limit = CatSettings::clipLimit();
    // Counted from the front, so the entries at the end go first. With a limit of 3 and the
    // unpinned A, B, C, D, the fourth, D, is removed. Pinned entries, pictures too, use up neither
    // limit.
    qint64 unpinned = 0;
    int images = 0;
    // Both counts include what this pass removes, so a picture dropped for
    // the picture limit still takes its place in the entry limit.
    entries.removeIf([&](const Entry& e) {
        if (e.pinned)
            return false;
        ++unpinned;
        if (e.image() && ++images > imageLimit)
            return true;
        return limit && unpinned > *limit;
    });
}

void ClipboardHistory::cleanOld()
{
    QList<Entry> list = entries_;
    const qsizetype before = list.size();
    const std::optional<CatSettings::Cleanup> cleanup = CatSettings::clipCleanup();
    if (const std::optional<double> age = cleanup ? CatSettings::cleanupAge(*cleanup) : std::nullopt) {
        // The age is in seconds and is turned into milliseconds: 86400 becomes 86400000. An entry
        // exactly that old stays. With no clean-up set, or one without an age, only the trimming
        // below runs.
        const QDateTime oldest = clock_.now().addMSecs(-qint64(*age * 1000));
        list.removeIf([&](const Entry& e) { return !e.pinned && e.date < oldest; });
    }
    trim(list);
    const bool shorter = list.size() != before;
    setEntries(std::move(list));
    // A pass that removed nothing asks for no save.
    if (shorter)
        changed();
}

void ClipboardHistory::copy(const Entry& entry)
{
    // The write raises the change count, so a reading still under way gives up at its next
    // goesOn().
    pasteboard_.setContents(dataOf(entry.kind));
    // The next look must not record this write.
    ownCount_ = lastCount_ = pasteboard_.changeCount();
    // Nothing is left to look at: what came before is overwritten.
    looking_.cancel();
    const auto it = std::find_if(entries_.cbegin(), entries_.cend(), [&](const Entry& e) { return e.id == entry.id; });
    // An entry no longer in the list is still put on the pasteboard; one already in front needs no
    // move.
    if (it == entries_.cend() || it == entries_.cbegin())
        return;
    QList<Entry> list = entries_;
    // The entry keeps its id and date, so its age still counts from when it was recorded.
    list.move(it - entries_.cbegin(), 0);
    setEntries(std::move(list));
    changed();
}

void ClipboardHistory::remove(const QUuid& id)
{
    QList<Entry> list = entries_;
    // Removes a pinned entry too, unlike clear() and the trimming.
    list.removeIf([&](const Entry& e) { return e.id == id; });
    setEntries(std::move(list));
    changed();
}

void ClipboardHistory::clear()
{
    QList<Entry> list = entries_;
    list.removeIf([](const Entry& e) { return !e.pinned; });
    setEntries(std::move(list));
    changed();
}

void ClipboardHistory::togglePin(const QUuid& id)
{
    QList<Entry> list = entries_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
    if (it == list.end())
        return;
    it->pinned = !it->pinned;
    // An unpinned entry counts towards the limits again. With a limit of 3 and three unpinned
    // entries ahead of it, it is the fourth and goes at once.
    trim(list);
    setEntries(std::move(list));
    changed();
}

void ClipboardHistory::setEntries(QList<Entry> entries)
{
    // Publishes the list but does not save it; callers ask for that themselves.
    publishChange(*this, &ClipboardHistory::entriesChanged, entries_, std::move(entries));
}

void ClipboardHistory::changed()
{
    // Between this call and the end of saveDelay the change exists only in memory; flush() writes
    // it early.
    saveWork_ = scheduler_.after(saveDelay, [this] { saveNow(); });
}

void ClipboardHistory::flush()
{
    // With no save waiting and no failure reported by notices_, nothing is written.
    if (saveWork_.isActive() || notices_.failing())
        saveNow();
}
