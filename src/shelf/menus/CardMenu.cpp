/*
 * Builds the menu by sorting the targets into files, pictures and PDF sources and appending a
 * section for each group that has something to offer. Choosing an entry happens later, so the
 * entries keep copies of their items and callbacks, with a weak pointer to the store, and do not
 * depend on the context still existing. An entry whose store has gone or whose callback is empty
 * does nothing.
 */
#include "shelf/menus/CardMenu.h"

#include "shelf/protocol/DocPhoto.h"
#include "shelf/protocol/ImageFormat.h"
#include "shelf/store/ShelfStore.h"
#include "shell/OpenTips.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {

QString counted(const QString& title, qsizetype n)
{
    return title + QStringLiteral(" (%1)").arg(n);
}

// Keeps the input's order, so the shelf order of the targets carries over to the lists handed to
// the actions.
QList<ShelfItem> filtered(const QList<ShelfItem>& items, const std::function<bool(const ShelfItem&)>& keep)
{
    QList<ShelfItem> kept;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(kept), keep);
    return kept;
}

// The size is in units of 1024 bytes, and the title serves twice: as the menu label and as the
// text passed along with the compression.
struct Budget {
    const char* title;
    int kib;
};
constexpr std::array budgets{Budget{"100 КБ", 100}, Budget{"200 КБ", 200}, Budget{"300 КБ", 300},
                             Budget{"500 КБ", 500}, Budget{"1 МБ", 1024},  Budget{"2 МБ", 2048}};
constexpr std::array longSides{2560, 1920, 1280, 800};

// The five picture actions, each title with the count suffix.
QList<MenuEntry> imageEntries(const QPointer<ShelfStore>& store, const QList<ShelfItem>& images)
{
    // One picture gets no count; three add " (3)" to each of the five titles.
    const QString suffix = images.size() >= 2 ? QStringLiteral(" (%1)").arg(images.size()) : QString();
    // Binds an action to the store and the pictures. The store is checked when the entry is
    // chosen, not when it is built, because it may be destroyed in between.
    auto run = [store, images](auto action) {
        return [store, images, action] {
            if (store)
                action(*store, images);
        };
    };

    QList<MenuEntry> formats;
    for (const ImageFormat format : allCases<ImageFormat>())
        formats.append(MenuEntry::item(title(format), run([format](ShelfStore& s, const QList<ShelfItem>& i) {
                                           // The conversion takes a format, a longest side and a
                                           // halving flag. Each entry sets just one of them: the
                                           // format here, the flag or the side in the next
                                           // submenu.
                                           s.convert(i, format, std::nullopt, false);
                                       })));

    QList<MenuEntry> smaller{
        MenuEntry::item(QStringLiteral("Вдвое"), run([](ShelfStore& s, const QList<ShelfItem>& i) {
                            s.convert(i, std::nullopt, std::nullopt, true);
                        }))};
    for (const int side : longSides)
        smaller.append(MenuEntry::item(QStringLiteral("До %1 пикс. по длинной стороне").arg(side),
                                       run([side](ShelfStore& s, const QList<ShelfItem>& i) {
                                           s.convert(i, std::nullopt, side, false);
                                       })));

    QList<MenuEntry> compress;
    for (const Budget& budget : budgets) {
        const QString label = QString::fromUtf8(budget.title);
        // The entry for 500 gives 512000 bytes, the one for 2 МБ gives 2097152.
        const qint64 bytes = qint64(budget.kib) * 1024;
        compress.append(MenuEntry::item(label, run([label, bytes](ShelfStore& s, const QList<ShelfItem>& i) {
                                            s.compress(i, bytes, label);
                                        })));
    }

    QList<MenuEntry> photos;
    for (const DocPhoto& format : DocPhoto::all())
        photos.append(MenuEntry::item(format.title, run([format](ShelfStore& s, const QList<ShelfItem>& i) {
                                          s.docPhoto(i, format);
                                      })));
    photos.append(MenuEntry::separator());
    // This entry changes a setting of the store and needs no pictures, so it does not go through
    // the wrapper above. It flips the value found when it is chosen, not the one read while
    // building.
    MenuEntry white = MenuEntry::item(QStringLiteral("С белым фоном"), [store] {
        if (store)
            store->setDocWhite(!store->docWhite());
    });
    // The pointer needs no check here: it was just taken from the context's live store. The tick
    // is a snapshot for this one opening of the menu.
    white.checked = store->docWhite();
    photos.append(white);

    return {
        MenuEntry::item(QStringLiteral("Убрать фон") + suffix,
                        run([](ShelfStore& s, const QList<ShelfItem>& i) { s.removeBackground(i); })),
        MenuEntry::submenu(QStringLiteral("Конвертировать") + suffix, formats),
        MenuEntry::submenu(QStringLiteral("Уменьшить") + suffix, smaller),
        MenuEntry::submenu(QStringLiteral("Сжать до") + suffix, compress),
        MenuEntry::submenu(QStringLiteral("Фото на документы") + suffix, photos),
    };
}

} // namespace

QList<MenuEntry> CardMenu::build(const Context& context)
{
    // Becomes null by itself when the store is destroyed, which is what the checks in the entries
    // rely on.
    const QPointer<ShelfStore> store(&context.store);
    const QList<ShelfItem>& targets = context.targets;
    const auto isFile = [](const ShelfItem& item) { return item.kind == ShelfItem::Kind::file; };
    const QList<ShelfItem> files = filtered(targets, isFile);
    const QList<ShelfItem> images =
        filtered(files, [](const ShelfItem& item) { return ShelfStore::isImage(item); });
    // Pictures count as PDF sources too, so this list holds at least everything in the picture
    // list.
    const QList<ShelfItem> pdfSources = filtered(
        files, [](const ShelfItem& item) { return ShelfStore::isImage(item) || ShelfStore::isPdf(item); });
    // The same late check for actions that bring their own items in their captures.
    const auto onStore = [store](auto action) {
        return [store, action] {
            if (store)
                action(*store);
        };
    };

    // Each file is looked up once (a renamed one is found and saved anew
    // by the look-up): "Открыть с помощью" and sharing take the same list.
    QList<QUrl> urls;
    // A file whose look-up gives no address is left out here but stays in the file list, so
    // opening with an application and sharing may get fewer files than the zip entry counts.
    for (const ShelfItem& file : files)
        if (const auto url = context.store.url(file))
            urls.append(*url);

    QList<MenuEntry> menu;

    if (!files.isEmpty()) {
        QList<QUuid> ids;
        for (const ShelfItem& file : files)
            ids.append(file.id);
        menu.append(MenuEntry::item(QStringLiteral("Быстрый просмотр (пробел)"),
                                    [quickLook = context.quickLook, ids] {
                                        if (quickLook)
                                            quickLook(ids);
                                    }));
        // Asked while the menu is being built; an answer of nothing leaves the entry out
        // altogether.
        if (context.openWith)
            if (std::optional<MenuEntry> openWith = context.openWith(urls))
                menu.append(*openWith);
        const bool one = files.size() == 1;
        menu.append(MenuEntry::item(one ? QStringLiteral("Сжать в zip")
                                        : counted(QStringLiteral("Сжать в zip"), files.size()),
                                    onStore([files](ShelfStore& s) { s.zip(files); })));
        menu.append(
            MenuEntry::item(one ? QStringLiteral("Скопировать путь") : QStringLiteral("Скопировать пути"),
                            onStore([files](ShelfStore& s) { s.copyPaths(files); })));
    }

    // A single picture passes, a single PDF does not. One picture with one PDF gives the picture
    // actions for one and the builder for two; two PDFs give the builder alone.
    if (!images.isEmpty() || pdfSources.size() >= 2) {
        menu.append(MenuEntry::separator());
        if (!images.isEmpty())
            menu.append(imageEntries(store, images));
        // A lone picture is made into a PDF at once by the store. Several sources go to the
        // builder's window instead, where they are still to be arranged, hence the ellipsis in its
        // title.
        if (pdfSources.size() == 1 && ShelfStore::isImage(pdfSources.first()))
            menu.append(MenuEntry::item(QStringLiteral("Сделать PDF"),
                                        onStore([pdfSources](ShelfStore& s) { s.makePDF(pdfSources); })));
        else
            menu.append(MenuEntry::item(counted(QStringLiteral("Собрать в PDF…"), pdfSources.size()),
                                        [buildPdf = context.buildPdf, pdfSources] {
                                            if (buildPdf)
                                                buildPdf(pdfSources);
                                        }));
    }

    // Opening, showing in the folder and copying work on one entry; the first two are offered for
    // files only.
    if (targets.size() == 1) {
        const ShelfItem& item = targets.first();
        if (isFile(item)) {
            // Called only when the entry is chosen, so the line is prepared for that very action.
            // Without a callback the store gets a default outcome.
            const auto outcome = [opened = context.opened](const QString& line) {
                return opened ? opened(line) : Workspace::Outcome();
            };
            menu.append(MenuEntry::item(QStringLiteral("Открыть"), onStore([item, outcome](ShelfStore& s) {
                                            s.open(item, outcome(OpenTips::noProgramLine()));
                                        })));
            menu.append(
                MenuEntry::item(QStringLiteral("Показать в папке"), onStore([item, outcome](ShelfStore& s) {
                                    s.reveal(item, outcome(OpenTips::noFolderLine()));
                                })));
        }
        menu.append(
            MenuEntry::item(QStringLiteral("Скопировать"), onStore([item](ShelfStore& s) { s.copy(item); })));
    }

    ShareItems share;
    share.files = urls;
    // Entries that are not files contribute their text, and blank ones nothing. Two files and a
    // note with text therefore share as two addresses and one text.
    for (const ShelfItem& item : targets)
        if (!isFile(item) && item.text && !item.text->isEmpty())
            share.texts.append(*item.text);
    if (!share.isEmpty() && context.share) {
        menu.append(MenuEntry::separator());
        menu.append(context.share(share));
    }

    menu.append(MenuEntry::separator());
    // Takes no list of targets from here, unlike the file actions; the callback finds them itself.
    const auto remove = [remove = context.remove] {
        if (remove)
            remove();
    };
    // Several targets can only be removed together, with their count shown; pinning is offered for
    // a single one.
    if (targets.size() >= 2) {
        menu.append(MenuEntry::item(counted(QStringLiteral("Убрать с полки"), targets.size()), remove));
    } else if (targets.size() == 1) {
        const ShelfItem& item = targets.first();
        // The label shows the state at building time, while the toggle receives just the
        // identifier and acts on the store's entry.
        menu.append(
            MenuEntry::item(item.isPinned() ? QStringLiteral("Открепить") : QStringLiteral("Закрепить"),
                            onStore([id = item.id](ShelfStore& s) { s.togglePin(id); })));
        menu.append(MenuEntry::item(QStringLiteral("Убрать с полки"), remove));
    }
    return menu;
}
