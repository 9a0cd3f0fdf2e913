#pragma once

#include "cat/sprites/OverlayPixel.h"
#include "cat/sprites/PngRows.h"
#include "cat/sprites/SpriteFrame.h"
#include "cat/sprites/SpriteTables.h"
#include "platform/core/NamedEnum.h"
#include "shell/WardrobeCases.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <vector>

// Turns a coat, a hat and a sheet cell into the image that is drawn. Each
// coat's sheet is made once from the cat sheet (colour swaps and costume,
// then the rows made in code), a frame is its 32 x 32 cell with what the hat
// hides cleared, and every frame is kept, so each is made at most once per
// coat, hat and cell. The dragons are 64 x 64 cells of sheets of their own.
// Sheets are held as colour indices (IndexedSheet), frames in
// SheetGrid::format. A cat's frame above the rows made in code is cut from
// its row of cells alone, made from the cat sheet; the coat's whole sheet is
// made for a frame of the rows made in code.
//
// The hub makes the one the app uses and hands it to the views, the status
// icon, the settings window and the games; main thread only.
class CatSpriteSheet {
public:
    // Gives the named sheet ("cat-quorvane", "dragon-azure", ...) or a null
    // image when it is missing or unreadable. With `rows` above 0 only the
    // sheet's top `rows` pixel rows are needed (more, the whole, will do).
    // Called on the main thread, and by prepare() on a thread of its own.
    using ImageSource = std::function<QImage(const QString& name, int rows)>;

    // The name of the cat sheet every coat is made from.
    static QString catSheetName() { return QStringLiteral("cat-quorvane"); }

    // The sheets carried by the application (":/sprites/<name>.png"); a top
    // part is decoded no further than it reaches.
    static QImage bundleImage(const QString& name, int rows = 0);

    // No sheet when the cat sheet cannot be had: then no cat frame can be made.
    static std::unique_ptr<CatSpriteSheet> load(ImageSource source = bundleImage, SpriteTables tables = {});

    // The start's sheet, read beside the start in two steps. readAhead()
    // decodes the carried cat sheet at once on a thread of its own with
    // nothing of Qt, so it may begin before the application object exists;
    // loadAhead(), called once it exists, makes the sheet of those pixels
    // where its future is taken. As load() gives, the bundled sheets its source.
    static std::future<PngRows::Pixels> readAhead();
    static std::future<std::unique_ptr<CatSpriteSheet>> loadAhead(std::future<PngRows::Pixels> pixels);

    CatSpriteSheet(const CatSpriteSheet&) = delete;
    CatSpriteSheet& operator=(const CatSpriteSheet&) = delete;

    // The frame, or a null image for a cell outside the coat's sheet or a
    // dragon whose sheet is missing (asked for again on the next call). The
    // same request gives the same shared image. While the coat's whole sheet
    // is not held, a cat's frame is cut from the row of cells it lies in,
    // made alone (the last such row is kept); the rows made in code need the
    // whole sheet, which is then kept. A dragon's sheet is read whole.
    QImage image(SpriteFrame frame, CatSkin skin, CatHat hat);

    // The same frame as image() gives, for a coat shown for a moment (the
    // wardrobe's cards): a dragon's sheet is read down to the frame's row
    // only, and that row kept, not the whole sheet a worn dragon keeps.
    QImage preview(SpriteFrame frame, CatSkin skin, CatHat hat);

    // Gives memory back: keeps the ginger sheet and `keep`'s, and only the
    // frames of `keep` wearing `hat`. Anything dropped is made again on demand.
    void trim(CatSkin keep, CatHat hat);

    // While nothing shows the cat: lets go of every coat's sheet and of the
    // cat sheet (0.4 MB), keeping the frames already made. The next frame
    // still to be made reads the cat sheet again, taking what prepare()
    // began if it did.
    void letGo();
    // The cat is about to be shown: a sheet let go is read again on a thread
    // of its own meanwhile.
    void prepare();

    // Whether the coat's finished sheet is held (what trim leaves).
    bool holdsSheet(CatSkin skin) const { return !m_sheets[index(skin)].isNull(); }
    // The bytes of the sheets held, the cat sheet's counted once.
    qsizetype heldBytes() const;

    // Overlay pixels moved down by dy (up when negative); those leaving the
    // 32 x 32 grid are dropped, x and palette index are kept.
    static std::vector<OverlayPixel> shift(std::span<const OverlayPixel> pixels, int dy);

private:
    CatSpriteSheet(ImageSource source, SpriteTables tables, QImage sheet);

    static std::size_t index(CatSkin skin) { return static_cast<std::size_t>(skin); }
    // The cat sheet as held (null when it cannot be had); on the thread
    // prepare() begins too, so the packing is not the main thread's.
    static QImage readCatSheet(const ImageSource& source);
    // Ginger's finished sheet begins with the cat sheet's rows, in the same
    // indices: the cat sheet then reads them there rather than holding a copy.
    void readCatSheetFrom(const QImage& ginger);
    // The cat sheet, read again when it was let go; null when it cannot be had.
    const QImage& catSheet();
    static std::uint32_t cacheKey(SpriteFrame frame, CatSkin skin, CatHat hat);
    QImage lookUp(SpriteFrame frame, CatSkin skin, CatHat hat, bool byRow);
    const QImage& coatSheet(CatSkin skin);
    // The coat's row of cells `row`, or a null image when it is not one of
    // the cat sheet's drawn rows (a dragon: beyond its sheet).
    const QImage& coatRow(CatSkin skin, int row);
    // The cell of `sheet`, whose top is row `firstRow`, with the hat's erase.
    QImage cut(const QImage& sheet, int firstRow, SpriteFrame frame, CatSkin skin, CatHat hat) const;

    ImageSource m_source;
    SpriteTables m_tables;
    // The cat sheet as loaded, before any coat is made from it: once
    // ginger's sheet is made, the top of it, which is never trimmed.
    QImage m_sheet;
    std::array<QImage, caseCount<CatSkin>()> m_sheets;
    // The last row of cells made alone: its other cells and hats come cheap.
    struct CoatRow {
        CatSkin skin = CatSkin::ginger;
        int row = -1;
        QImage image;
    };
    CoatRow m_row;
    // The cat sheet being read again after letGo(), when prepare() began it.
    std::future<QImage> m_coming;
    // Keyed by cacheKey(): a warm look-up is one hash search.
    QHash<std::uint32_t, QImage> m_cache;
};
