/*
 * Holds the shelf's list in memory, normally with the pinned entries first, and saves after each
 * change. Drops, files and texts all end in putOn(), which replaces what came again and trims the
 * rest. The other edits build a new list, hand it to setItems() and save. drop() does the side
 * work for an entry leaving for good, while knockOff() only parks one in `knocked_` until
 * putBack() or leaveOff() settles it. url() may itself replace `items_` and save, so code that
 * loops over entries and calls it works on copies.
 */
#include "shelf/store/ShelfStore.h"

#include "expression/photo/CatPhoto.h"
#include "platform/core/PublishChange.h"
#include "platform/core/Random.h"
#include "platform/desktop/FileIcons.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/log/DebugLog.h"
#include "platform/storage/AppPaths.h"
#include "platform/storage/FileBookmark.h"
#include "platform/time/Clock.h"
#include "shelf/store/ShelfFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>

namespace {

const QStringList ownFolders{QStringLiteral("Clips"), QStringLiteral("Archives"), QStringLiteral("Images"),
                             QStringLiteral("PDF")};

// Only what the app wrote into its own folders may go to the Trash: an owned
// entry whose file now lies elsewhere (it was moved, or the file was edited by
// hand) leaves the user's file alone.
bool inOwnFolder(const QString& path)
{
    // Cleaned first, so that "Clips/../x" does not pass for a file in Clips.
    const QString clean = QDir::cleanPath(path);
    const QString data = AppPaths::dataFolder();
    return std::any_of(ownFolders.begin(), ownFolders.end(), [&](const QString& name) {
        // The closing slash keeps out a sibling such as "Clips2" and the folder itself.
        return clean.startsWith(data + QLatin1Char('/') + name + QLatin1Char('/'));
    });
}

std::optional<QByteArray> bookmarkOf(const QString& path)
{
    // No bytes means no bookmark, and none keeps the key out of the stored entry.
    QByteArray bookmark = FileBookmark::make(path);
    return bookmark.isEmpty() ? std::nullopt : std::optional(bookmark);
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

// Where the pinned block ends: the first unpinned entry, or the end.
qsizetype firstUnpinned(const QList<ShelfItem>& items)
{
    const auto it = std::find_if(items.cbegin(), items.cend(), [](const ShelfItem& i) { return !i.isPinned(); });
    // With every entry pinned this is the list's size, still a valid place to insert at.
    return it - items.cbegin();
}

// What an entry holds: a file's path, a text. The same put on again replaces it.
QString heldBy(const ShelfItem& item)
{
    // An entry lacking its path or text holds an empty string. putOn() skips empty arrivals, so
    // nothing replaces such an entry.
    return (item.kind == ShelfItem::Kind::file ? item.path : item.text).value_or(QString());
}

// Paths and texts, kept apart.
class Holdings {
public:
    // The kind is part of the match: the file "/a" and the text "/a" are different things.
    bool contains(ShelfItem::Kind kind, const QString& value) const { return of(kind).contains(value); }
    bool contains(const ShelfItem& item) const { return contains(item.kind, heldBy(item)); }
    void insert(ShelfItem::Kind kind, const QString& value)
    {
        (kind == ShelfItem::Kind::file ? files_ : texts_).insert(value);
    }

private:
    const QSet<QString>& of(ShelfItem::Kind kind) const { return kind == ShelfItem::Kind::file ? files_ : texts_; }

    QSet<QString> files_;
    QSet<QString> texts_;
};

} // namespace

bool ShelfStore::takes(const QMimeData& data)
{
    // Looks at the formats, not the content: a drop taken here may still add nothing, such as a
    // text of spaces.
    return data.hasFormat(QStringLiteral("text/uri-list")) || data.hasFormat(QStringLiteral("text/plain"));
}

ShelfStore::ShelfStore(const Services& services, QObject* parent)
    : QObject(parent),
      clock_(services.clock),
      random_(services.random),
      workspace_(services.workspace),
      pasteboard_(services.pasteboard),
      defaults_(services.defaults),
      worker_(services.worker, services.scheduler),
      thumbnails_(worker_)
{
    ShelfFile::Loaded loaded = ShelfFile::load(clock_);
    items_ = std::move(loaded.items);
    // Set before refresh(), which can save through url() when a bookmark finds its file at a new
    // path.
    mayWrite_ = loaded.mayWrite;
    if (!loaded.notice.said.isEmpty())
        notices_.tell(loaded.notice.said, loaded.notice.detail);
    refresh();
}

// --- Putting things on the shelf

bool ShelfStore::add(const QMimeData& drop)
{
    // The address list goes first; the plain text counts only when the list yields nothing usable.
    if (const QList<Arrival> arrivals = arrivalsOf(drop.data(PasteboardData::uriList)); !arrivals.isEmpty()) {
        putOn(arrivals, false, false);
        return true;
    }
    if (drop.hasText()) {
        addText(drop.text());
        return true;
    }
    return false;
}

void ShelfStore::addFile(const QUrl& url, bool owned, bool silent)
{
    addFiles({url}, owned, silent);
}

void ShelfStore::addFiles(const QList<QUrl>& urls, bool owned, bool silent)
{
    QList<Arrival> arrivals;
    arrivals.reserve(urls.size());
    for (const QUrl& url : urls)
        arrivals.append(fileArrival(url));
    putOn(arrivals, owned, silent);
}

void ShelfStore::addText(const QString& text)
{
    putOn({Arrival{ShelfItem::Kind::text, text.trimmed()}}, false, false);
}

ShelfStore::Arrival ShelfStore::fileArrival(const QUrl& url)
{
    // An address that is not a local file gives an empty path, which putOn() skips.
    return Arrival{ShelfItem::Kind::file, QDir::cleanPath(url.toLocalFile())};
}

ShelfStore::Arrival ShelfStore::lineArrival(QByteArrayView line)
{
    // Addresses that are not files are kept as texts. Cleaning makes "/a//b" and "/a/b" the same
    // thing when duplicates are looked for.
    const PasteboardData::Address address = PasteboardData::addressOf(line);
    return address.file ? Arrival{ShelfItem::Kind::file, QDir::cleanPath(address.text)}
                        : Arrival{ShelfItem::Kind::text, address.text.trimmed()};
}

QList<ShelfStore::Arrival> ShelfStore::arrivalsOf(const QByteArray& list) const
{
    // Arrivals that match a pinned entry take its place, so they are not counted among the
    // `others` that compete for room.
    Holdings pinnedNow;
    bool anyPinned = false;
    for (const ShelfItem& item : items_) {
        if (item.isPinned()) {
            pinnedNow.insert(item.kind, heldBy(item));
            anyPinned = true;
        }
    }
    // Newest first, each once, as putOn takes them.
    Holdings arrived;
    QList<Arrival> kept;
    qsizetype others = 0;
    PasteboardData::uriLinesFromEnd(list, [&](QByteArrayView line) {
        Arrival arrival = lineArrival(line);
        if (arrival.value.isEmpty() || arrived.contains(arrival.kind, arrival.value))
            return true;
        const bool pinned = pinnedNow.contains(arrival.kind, arrival.value);
        // Pushed off at once by the newer ones.
        if (!pinned && others >= limit)
            return true;
        others += pinned ? 0 : 1;
        arrived.insert(arrival.kind, arrival.value);
        kept.append(std::move(arrival));
        // With nothing pinned, older lines cannot matter once `limit` others are kept. With
        // something pinned the walk goes on, as an older line may name a pinned entry.
        return others < limit || anyPinned;
    });
    // Gathered newest first, while putOn() takes the last arrival as the newest.
    std::reverse(kept.begin(), kept.end());
    return kept;
}

void ShelfStore::putOn(const QList<Arrival>& arrivals, bool owned, bool silent)
{
    // What the pinned entries hold: the same put on again takes that entry's
    // place and its pin.
    Holdings pinnedNow;
    for (const ShelfItem& item : std::as_const(items_)) {
        if (item.isPinned())
            pinnedNow.insert(item.kind, heldBy(item));
    }
    // Each thing once, as it came last, newest first: the order one by one
    // would leave them in, each put on above the one before.
    Holdings arrived;
    QList<Arrival> pinned;
    QList<Arrival> unpinned;
    std::optional<bool> newestPinned;
    // Walked from the end, so the latest of equal arrivals counts: a, b, a becomes a, b.
    for (auto it = arrivals.crbegin(); it != arrivals.crend(); ++it) {
        if (it->value.isEmpty() || arrived.contains(it->kind, it->value))
            continue;
        arrived.insert(it->kind, it->value);
        const bool pin = pinnedNow.contains(it->kind, it->value);
        // Stays empty when no arrival was usable, and then the shelf is left untouched.
        if (!newestPinned)
            newestPinned = pin;
        (pin ? pinned : unpinned).append(*it);
    }
    if (!newestPinned)
        return;
    // Entries that came again are in neither list; new ones with new ids stand in for them. They
    // must not go through drop(), which would move an owned file to the Trash while the new entry
    // points at it.
    QList<ShelfItem> stayPinned;
    QList<ShelfItem> stayUnpinned;
    for (const ShelfItem& item : std::as_const(items_)) {
        if (!arrived.contains(item))
            (item.isPinned() ? stayPinned : stayUnpinned).append(item);
    }
    // The entry just put on is never the one trimmed away: with every other
    // entry pinned the shelf holds one more than the limit.
    const qsizetype room =
        std::max<qsizetype>(limit - pinned.size() - stayPinned.size(), *newestPinned ? 0 : 1);
    // Pinned entries use up the limit first. With a limit of 50, 1 pinned arrival and 40 other
    // pinned entries, room is 9: of 12 unpinned arrivals the newest 9 land, the oldest 3 are
    // pushed out and no older unpinned entry stays.
    const qsizetype fresh = std::min(room, unpinned.size());

    // One time for the whole batch, so cleanup() finds its unpinned entries old at the same
    // moment.
    const QDateTime now = clock_.now();
    const auto made = [&](const Arrival& arrival, bool pin) {
        ShelfItem item = ShelfItem::made(arrival.kind, now);
        if (arrival.kind == ShelfItem::Kind::file) {
            item.name = QFileInfo(arrival.value).fileName();
            item.path = arrival.value;
            item.bookmark = bookmarkOf(arrival.value);
            // Ownership comes from this call and is not carried over from the entry being
            // replaced, unlike the pin.
            if (owned)
                item.owned = true;
        } else {
            item.text = arrival.value;
        }
        if (pin)
            item.pinned = true;
        return item;
    };
    // Newest first: the pinned ones, then the rest.
    QList<ShelfItem> landed;
    // The first pinned.size() elements of `landed` are the pinned ones; the slices below rely on
    // that.
    for (const Arrival& arrival : std::as_const(pinned))
        landed.append(made(arrival, true));
    for (qsizetype i = 0; i < fresh; ++i)
        landed.append(made(unpinned[i], false));
    // Never negative, since fresh is at most room. The older unpinned entries keep their order, so
    // those at the end of the list are dropped.
    const qsizetype kept = std::min(room - fresh, stayUnpinned.size());
    for (const ShelfItem& item : stayUnpinned.sliced(kept))
        drop(item);
    // Pushed out at once, as one by one they would have been: an owned file
    // goes to the Trash all the same.
    for (const Arrival& arrival : unpinned.sliced(fresh)) {
        // These never became entries, so drop() does not see them; the conditions match the ones
        // it uses.
        if (owned && arrival.kind == ShelfItem::Kind::file && inOwnFolder(arrival.value))
            QFile::moveToTrash(arrival.value);
    }
    // New pinned, old pinned, new unpinned, old unpinned: this keeps the pinned block in front,
    // where firstUnpinned() expects it.
    setItems(landed.first(pinned.size()) + stayPinned + landed.sliced(pinned.size()) +
             stayUnpinned.first(kept));
    for (const ShelfItem& item : std::as_const(landed)) {
        if (item.kind == ShelfItem::Kind::file)
            loadThumb(item);
    }
    save();
    // Silent holds back only the callbacks; the list is already changed and saved.
    if (silent)
        return;
    // `landed` is not empty here: either the newest arrival is pinned, or room is at least 1. When
    // pinned and unpinned things land together, the kind told is that of the newest pinned one.
    if (onAdd)
        onAdd(landed.first().kind);
    // Once for each entry that landed; arrivals pushed out at once do not count.
    if (onCoinEvent) {
        for (qsizetype i = 0; i < landed.size(); ++i)
            onCoinEvent();
    }
}

// --- Taking things off

void ShelfStore::remove(const QUuid& id)
{
    remove(QSet<QUuid>{id});
}

void ShelfStore::remove(const QSet<QUuid>& ids)
{
    QList<ShelfItem> kept;
    QList<ShelfItem> gone;
    for (const ShelfItem& item : items_)
        (ids.contains(item.id) ? gone : kept).append(item);
    // Ids that are not on the shelf cause no signal and no write.
    if (gone.isEmpty())
        return;
    setItems(std::move(kept));
    for (const ShelfItem& item : std::as_const(gone))
        drop(item);
    save();
}

void ShelfStore::clear()
{
    // Pinned entries stay. drop() changes the thumbnails and the missing ids but not `items_`,
    // which this loop walks.
    QList<ShelfItem> kept;
    for (const ShelfItem& item : items_) {
        if (item.isPinned())
            kept.append(item);
        else
            drop(item);
    }
    setItems(std::move(kept));
    save();
}

void ShelfStore::cleanup(double seconds)
{
    // Kept to the millisecond: 1.5 seconds becomes 1500. An entry added exactly at the cutoff
    // stays, as the comparison is strict.
    const QDateTime cutoff = clock_.now().addMSecs(-qint64(seconds * 1000));
    QList<ShelfItem> kept;
    QList<ShelfItem> old;
    for (const ShelfItem& item : items_)
        (!item.isPinned() && item.added < cutoff ? old : kept).append(item);
    if (old.isEmpty())
        return;
    for (const ShelfItem& item : old)
        drop(item);
    setItems(std::move(kept));
    save();
    DebugLog::write("shelf", "автоочистка:", old.size());
}

void ShelfStore::togglePin(const QUuid& id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    ShelfItem item = items_[index];
    QList<ShelfItem> items = items_;
    items.removeAt(index);
    // Unpinning clears the value rather than storing false.
    item.pinned = item.isPinned() ? std::nullopt : std::optional(true);
    // The boundary is sought with the entry already out, so it joins the end of the pinned block
    // or the top of the rest. From pinned A, B and unpinned c, d, pinning d gives A, B, d, c;
    // unpinning A gives B, A, c, d.
    items.insert(firstUnpinned(items), std::move(item));
    setItems(std::move(items));
    save();
}

void ShelfStore::drop(const ShelfItem& item)
{
    // Does not touch `items_` or the stored file; the caller takes the entry off the list and
    // saves.
    removeThumb(item.id);
    QSet<QUuid> missing = missing_;
    missing.remove(item.id);
    setMissing(std::move(missing));
    // A failed move is not reported: the entry is gone and the file stays.
    if (item.isOwned() && item.path && inOwnFolder(*item.path))
        QFile::moveToTrash(*item.path);
}

// --- The cat's knock-off prank

std::optional<ShelfStore::Knocked> ShelfStore::knockOff()
{
    const QString photos = CatPhoto::folder() + QLatin1Char('/');
    QList<int> candidates;
    for (int i = 0; i < items_.size(); ++i) {
        const ShelfItem& item = items_[i];
        // A text has no path, so the comparison with the photo folder lets it through. Owned files
        // are left out, so an entry knocked off has nothing to send to the Trash.
        if (!item.isPinned() && !item.isOwned() && !item.path.value_or(QString()).startsWith(photos))
            candidates.append(i);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    const int index = random_.pick(candidates);
    // The index is from before the removal, which is where putBack() can insert the entry again.
    Knocked knocked{items_[index], index};
    QList<ShelfItem> items = items_;
    items.removeAt(index);
    // Recorded before save(), which writes parked entries too. Otherwise the entry would be gone
    // from the file if the app ended before the prank was settled.
    knocked_.append(knocked);
    setItems(std::move(items));
    save();
    return knocked;
}

void ShelfStore::putBack(ShelfItem item, int index)
{
    knocked_.removeIf([&](const Knocked& k) { return k.item.id == item.id; });
    // Already back on the shelf: a second insert would give two entries one id.
    if (indexOf(item.id) >= 0)
        return;
    QList<ShelfItem> items = items_;
    // The list may have shrunk meanwhile: index 7 in a list of 3 becomes 3, the end. The limit is
    // not applied here, so the shelf can stand above it until putOn() trims.
    items.insert(std::clamp(index, 0, int(items.size())), item);
    setItems(std::move(items));
    if (item.kind == ShelfItem::Kind::file)
        loadThumb(item);
    save();
}

void ShelfStore::leaveOff(const QUuid& id)
{
    // Nothing removed means the prank was already settled, by putBack() or an earlier call.
    if (knocked_.removeIf([&](const Knocked& k) { return k.item.id == id; }) == 0)
        return;
    // knockOff() leaves the thumbnail in place, so it is let go here. With the record gone as
    // well, save() writes the file without the entry.
    removeThumb(id);
    save();
}

// --- Files behind entries

void ShelfStore::refresh()
{
    QSet<QUuid> missing;
    // A copy, because url() may replace `items_` while the loop runs.
    const QList<ShelfItem> snapshot = items_;
    for (const ShelfItem& item : snapshot) {
        if (item.kind != ShelfItem::Kind::file)
            continue;
        if (!url(item)) {
            missing.insert(item.id);
            continue;
        }
        if (thumbs_.contains(item.id))
            continue;
        // Looked up again, as url() may just have changed the path that the copy still holds.
        if (const qsizetype current = indexOf(item.id); current >= 0)
            loadThumb(items_[current]);
    }
    // Built anew on each refresh, so an entry whose file came back is no longer counted as
    // missing.
    setMissing(std::move(missing));
}

std::optional<QUrl> ShelfStore::url(const ShelfItem& item)
{
    if (item.kind != ShelfItem::Kind::file)
        return std::nullopt;
    // The bookmark goes first because it can find a file that was moved. The stored path serves
    // when there is no bookmark, or when it leads to nothing that exists.
    if (item.bookmark) {
        const auto found = FileBookmark::resolve(*item.bookmark, item.path.value_or(QString()));
        if (found && exists(found->path)) {
            if (found->stale || item.path != found->path) {
                // The entry may be a copy of one that has left the shelf; its address is still
                // returned, but nothing is updated.
                const qsizetype own = indexOf(item.id);
                if (own >= 0) {
                    QList<ShelfItem> items = items_;
                    ShelfItem& moved = items[own];
                    moved.path = found->path;
                    moved.name = QFileInfo(found->path).fileName();
                    // A bookmark that is not stale is kept, even when the path changed.
                    if (found->stale)
                        moved.bookmark = bookmarkOf(found->path);
                    // `item` may refer into the old `items_`, so the code after this uses only
                    // `found`.
                    setItems(std::move(items));
                    save();
                }
            }
            return QUrl::fromLocalFile(found->path);
        }
    }
    if (item.path && exists(*item.path))
        return QUrl::fromLocalFile(*item.path);
    return std::nullopt;
}

QList<QUrl> ShelfStore::urls(const QList<QUuid>& ids)
{
    // Copied before any url() call, which may replace `items_`. The result follows the order of
    // `ids` and leaves out unknown ids and files not found, so it can be shorter than `ids`.
    QList<ShelfItem> chosen;
    for (const QUuid& id : ids) {
        if (const qsizetype index = indexOf(id); index >= 0)
            chosen.append(items_[index]);
    }
    QList<QUrl> result;
    for (const ShelfItem& item : chosen) {
        if (auto u = url(item))
            result.append(*u);
    }
    return result;
}

// --- State

qsizetype ShelfStore::indexOf(const QUuid& id) const
{
    const auto it = std::find_if(items_.cbegin(), items_.cend(), [&](const ShelfItem& i) { return i.id == id; });
    return it == items_.cend() ? -1 : it - items_.cbegin();
}

void ShelfStore::loadThumb(const ShelfItem& item)
{
    if (!item.path)
        return;
    const QUuid id = item.id;
    // The file's icon stands in until the picture arrives. It must be set before the request,
    // because the answer is taken only if the id already has a thumbnail.
    setThumb(id, FileIcons::image(*item.path, ShelfThumbnails::pixels));
    thumbnails_.request(*item.path, [this, id](const QImage& picture) {
        // An entry that left the shelf meanwhile has no picture to replace.
        if (thumbs_.contains(id))
            setThumb(id, picture);
    });
}

void ShelfStore::setItems(QList<ShelfItem> items)
{
    // After the constructor, `items_` is changed only through here, with itemsChanged as its
    // signal.
    publishChange(*this, &ShelfStore::itemsChanged, items_, std::move(items));
}

void ShelfStore::setMissing(QSet<QUuid> missing)
{
    publishChange(*this, &ShelfStore::missingChanged, missing_, std::move(missing));
}

void ShelfStore::setThumb(const QUuid& id, const QImage& image)
{
    // An equal image is not stored again and sends no signal.
    const auto it = thumbs_.constFind(id);
    if (it != thumbs_.cend() && *it == image)
        return;
    thumbs_.insert(id, image);
    Q_EMIT thumbsChanged();
}

void ShelfStore::removeThumb(const QUuid& id)
{
    if (thumbs_.remove(id))
        Q_EMIT thumbsChanged();
}

void ShelfStore::save()
{
    // When the file on disk could not be read or kept aside, changes live only in memory for this
    // run.
    if (!mayWrite_)
        return;
    // Knocked-off entries stay in the file at their place until the prank is
    // settled.
    QList<ShelfItem> stored = items_;
    // If B is knocked off from A, B, C, the shelf shows A, C while the file still gets A, B, C. An
    // id already in the list is not inserted twice.
    for (const Knocked& k : knocked_) {
        if (std::none_of(stored.cbegin(), stored.cend(), [&](const ShelfItem& i) { return i.id == k.item.id; }))
            stored.insert(std::clamp(k.index, 0, int(stored.size())), k.item);
    }
    notices_.noteSave(ShelfFile::save(stored));
}

void ShelfStore::flush()
{
    // Changes are saved as they are made, so only a failed save has to be tried again.
    if (notices_.failing())
        save();
}
