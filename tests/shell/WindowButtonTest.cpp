#include "shell/WindowButton.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Which columns of the button's middle band hold ink: anything darker than
// the face by a clear step, the frame's own columns left out.
std::vector<bool> inkColumns(QPushButton& button)
{
    button.resize(button.sizeHint());
    QImage shot(button.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    button.render(&shot);
    const int top = button.height() * 3 / 10;
    const int bottom = button.height() * 7 / 10;
    const int face = qGray(shot.pixel(button.width() / 2, 2));
    std::vector<bool> ink(std::size_t(button.width()), false);
    for (int x = 2; x < button.width() - 2; ++x)
        for (int y = top; y <= bottom; ++y)
            if (qGray(shot.pixel(x, y)) < face - 60)
                ink[std::size_t(x)] = true;
    return ink;
}

struct Runs {
    int left = 0;   // blank columns from the frame to the first ink
    int right = 0;  // from the last ink to the frame
    int firstGap = 0; // the first blank run between inks
};

Runs runs(const std::vector<bool>& ink)
{
    Runs found;
    const int width = int(ink.size());
    int first = 0;
    while (first < width && !ink[std::size_t(first)])
        ++first;
    int last = width - 1;
    while (last >= 0 && !ink[std::size_t(last)])
        --last;
    // The frame is a column wide on either side.
    found.left = first - 1;
    found.right = width - 2 - last;
    int x = first;
    while (x <= last && ink[std::size_t(x)])
        ++x;
    int gap = x;
    while (gap <= last && !ink[std::size_t(gap)])
        ++gap;
    found.firstGap = gap - x;
    return found;
}

// The window's buttons keep room round their titles and between a symbol
// and its title; the desktop's style leaves 3 to 5 px and about 2.
TEST(WindowButton, KeepsRoomRoundTheTitleAndBetweenSymbolAndTitle)
{
    QPixmap square(16, 16);
    square.fill(Qt::black);
    struct Case {
        QIcon icon;
        QString text;
    };
    const Case cases[]{
        {QIcon(), QStringLiteral("Показать знакомство ещё раз")},
        {QIcon(), QStringLiteral("Разрешить")},
        {QIcon(square), QStringLiteral("Сфотографировать")},
    };
    for (const Case& c : cases) {
        WindowButton button(c.icon, c.text);
        const Runs found = runs(inkColumns(button));
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_GE(found.left, 10);
        EXPECT_GE(found.right, 10);
        EXPECT_LE(std::abs(found.left - found.right), 2) << "centred";
        if (!c.icon.isNull()) {
            EXPECT_GE(found.firstGap, WindowButton::symbolGap);
        }
    }
}

} // namespace
