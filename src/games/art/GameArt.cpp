#include "games/art/GameArt.h"

#include "cat/views/YarnArt.h"
#include "games/pixel/PixelImage.h"

#include <array>

namespace {

constexpr std::uint32_t outline = 0x222034;

QStringList rows(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromLatin1(line));
    return list;
}

} // namespace

const QStringList& GameArt::mouseRows()
{
    // The first five rows are a character short: the image's last column is
    // transparent there.
    static const QStringList art = rows({
        "...........KK...",
        "..........KppK..",
        "......KKKKKpgK..",
        "....KKggggggggK.",
        "...KgggggggggKgK",
        "..KgggggggggggggK",
        "KKKggwwggggggggpK",
        "K..KgwwwgggggKKK.",
        "....KKKKKKKKK....",
        ".....KgK..KgK....",
    });
    return art;
}

const PixelPalette& GameArt::mousePalette()
{
    static const PixelPalette palette{{u'K', outline}, {u'g', 0xAAACBE}, {u'w', 0xDCDEE8}, {u'p', 0xF096AA}};
    return palette;
}

const QStringList& GameArt::cucumberRows()
{
    static const QStringList art = rows({
        "..KKKK..",
        ".KgGgGK.",
        "KgGgGgGK",
        "KGgGgGgK",
        "KgGgGgGK",
        "KGgGgGgK",
        "KgGgGgGK",
        "KGgGgGgK",
        "KgGgGgGK",
        ".KGgGgK.",
        "..KKKK..",
    });
    return art;
}

const PixelPalette& GameArt::cucumberPalette()
{
    static const PixelPalette palette{{u'K', outline}, {u'g', 0x5AAA50}, {u'G', 0x3C823C}};
    return palette;
}

const QStringList& GameArt::headRows()
{
    static const QStringList art = rows({
        "K......K",
        "KK....KK",
        "KoK..KoK",
        "KooKKooK",
        "KooooooK",
        "KoKooKoK",
        "KooooooK",
        ".KoowoK.",
        "..KKKK..",
    });
    return art;
}

const QStringList& GameArt::cupRows()
{
    static const QStringList art = rows({
        "KKKKKKKKKKK",
        "KyKyyyyyKyK",
        "KyKyyyyyKyK",
        ".KKyyyyyKK.",
        "..KyyyyyK..",
        "...KyyyK...",
        "....KyK....",
        "....KyK....",
        "...KyyyK...",
        "..KKKKKKK..",
        ".KyyyyyyyK.",
        ".KKKKKKKKK.",
    });
    return art;
}

namespace {

enum Drawing {
    mouseDrawing,
    cucumberDrawing,
    vacuumDrawing,
    boxDrawing,
    butterflyDrawing,
    fishDrawing,
    boneDrawing,
    sockDrawing,
    pawDrawing,
    yarnDrawing,
    drawingCount
};

// The cat's own yarn ball, so the pong ball is the one it plays with at home.
QImage yarnBall()
{
    QStringList lines;
    for (std::string_view row : YarnArt::rows)
        lines.append(QString::fromLatin1(row.data(), qsizetype(row.size())));
    PixelPalette palette;
    for (const PixelInk& ink : YarnArt::palette)
        palette.insert(QChar::fromLatin1(ink.symbol), ink.rgb);
    return PixelImage::make(lines, palette);
}

// Every drawing is made on the first use of any and kept for the life of the process.
const QImage& drawing(Drawing which)
{
    static const std::array<QImage, drawingCount> images = [] {
        std::array<QImage, drawingCount> made;
        made[mouseDrawing] = PixelImage::make(GameArt::mouseRows(), GameArt::mousePalette());
        made[cucumberDrawing] = PixelImage::make(GameArt::cucumberRows(), GameArt::cucumberPalette());
        made[vacuumDrawing] =
            PixelImage::make(rows({
                                 ".....KKK....",
                                 "....KrrrK...",
                                 "...KrrrrrK..",
                                 "..KrrwrrrrK.",
                                 "..KrrrrrrrK.",
                                 "..KKKKKKKKK.",
                                 "..KdddddddK.",
                                 ".KKKKKKKKKKK",
                                 "KdK......KdK",
                                 ".K........K.",
                             }),
                             {{u'K', outline}, {u'r', 0xC83C46}, {u'w', 0xFAFAFA}, {u'd', 0x5A5A64}});
        made[boxDrawing] = PixelImage::make(rows({
                                                "KKKKKKKKKK",
                                                "KbbbbbbbbK",
                                                "KbBBbbBBbK",
                                                "KbbbbbbbbK",
                                                "KbbbbbbbbK",
                                                "KBbbbbbbBK",
                                                "KKKKKKKKKK",
                                            }),
                                            {{u'K', outline}, {u'b', 0xC48C50}, {u'B', 0xA06C3A}});
        made[butterflyDrawing] = PixelImage::make(rows({
                                                      "KK...KK",
                                                      "KyK.KyK",
                                                      "KyyKyyK",
                                                      ".KyKyK.",
                                                      "KyyKyyK",
                                                      "KK.K.KK",
                                                  }),
                                                  {{u'K', outline}, {u'y', 0xFAC832}});
        made[fishDrawing] = PixelImage::make(rows({
                                                 "..KKKKK...",
                                                 ".KbbbbbK.K",
                                                 "KbwKbbbbKb",
                                                 "KbbbbbbbbK",
                                                 ".KbbbbbK.b",
                                                 "..KKKKK..K",
                                             }),
                                             {{u'K', outline}, {u'b', 0x5AB4F0}, {u'w', 0xFAFAFA}});
        made[boneDrawing] = PixelImage::make(rows({
                                                 "KK......KK",
                                                 "KwK....KwK",
                                                 ".KwKKKKwK.",
                                                 ".KwwwwwwK.",
                                                 "KwKKKKKKwK",
                                                 "KK......KK",
                                             }),
                                             {{u'K', outline}, {u'w', 0xF0EAD8}});
        made[sockDrawing] = PixelImage::make(rows({
                                                 ".KKKK.",
                                                 ".KwwK.",
                                                 ".KrrK.",
                                                 ".KwwK.",
                                                 ".KrrK.",
                                                 "KwwwK.",
                                                 "KwwwwK",
                                                 ".KKKK.",
                                             }),
                                             {{u'K', outline}, {u'w', 0xF0F0F0}, {u'r', 0xE04848}});
        made[pawDrawing] = PixelImage::make(rows({
                                                ".KK.KK.",
                                                "KppKppK",
                                                "KppKppK",
                                                ".KKwKK.",
                                                "KwwwwwK",
                                                "KwwwwwK",
                                                "KwwwwwK",
                                                "KwwwwwK",
                                                ".KwwwK.",
                                                "..KKK..",
                                            }),
                                            {{u'K', outline}, {u'p', 0xF0A0B4}, {u'w', 0xE8D2BE}});
        made[yarnDrawing] = yarnBall();
        return made;
    }();
    return images[which];
}

} // namespace

const QImage& GameArt::mouse()
{
    return drawing(mouseDrawing);
}

const QImage& GameArt::cucumber()
{
    return drawing(cucumberDrawing);
}

const QImage& GameArt::vacuum()
{
    return drawing(vacuumDrawing);
}

const QImage& GameArt::box()
{
    return drawing(boxDrawing);
}

const QImage& GameArt::butterfly()
{
    return drawing(butterflyDrawing);
}

const QImage& GameArt::fish()
{
    return drawing(fishDrawing);
}

const QImage& GameArt::bone()
{
    return drawing(boneDrawing);
}

const QImage& GameArt::sock()
{
    return drawing(sockDrawing);
}

const QImage& GameArt::paw()
{
    return drawing(pawDrawing);
}

const QImage& GameArt::yarn()
{
    return drawing(yarnDrawing);
}
