#include "app/StatusItem.h"

#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// A cat's head, one character a pixel: '#' is fur; the outline is drawn
// around it, so the head reads on light and dark trays alike.
// clang-format off
const char* const headRows[] = {
    "................",
    "................",
    "..#.........#...",
    "..##.......##...",
    "..###.....###...",
    "..###########...",
    "..###########...",
    "..##..###..##...",
    "..##..###..##...",
    "..###########...",
    "..#####.#####...",
    "...#########....",
    "....#######.....",
    "................",
    "................",
    "................",
};
// clang-format on
constexpr int headSize = 16;

bool fur(int x, int y)
{
    return x >= 0 && y >= 0 && x < headSize && y < headSize && headRows[y][x] == '#';
}

QPixmap headPixmap(int scale)
{
    const QColor furColor(0xF4, 0xF1, 0xEA);
    const QColor outlineColor(0x26, 0x22, 0x1E);
    QPixmap pixmap(headSize * scale, headSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int y = 0; y < headSize; ++y) {
        for (int x = 0; x < headSize; ++x) {
            const bool outline =
                !fur(x, y) && (fur(x - 1, y) || fur(x + 1, y) || fur(x, y - 1) || fur(x, y + 1));
            if (fur(x, y) || outline)
                painter.fillRect(x * scale, y * scale, scale, scale, fur(x, y) ? furColor : outlineColor);
        }
    }
    return pixmap;
}

QIcon headIcon()
{
    QIcon icon;
    for (int scale : {1, 2, 3, 4})
        icon.addPixmap(headPixmap(scale));
    return icon;
}

} // namespace

StatusItem::StatusItem(QObject* parent)
    : QObject(parent)
    , menu_(std::make_unique<QMenu>())
    , tray_(std::make_unique<QSystemTrayIcon>(headIcon()))
{
    quit_ = menu_->addAction(QStringLiteral("Выйти"));
    quit_->setShortcut(QKeySequence::Quit);
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit);

    tray_->setToolTip(QStringLiteral("Кот"));
    tray_->setContextMenu(menu_.get());
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        DebugLog::write("start", "нет области значков на панели: значок кота пока не виден");
    tray_->show();
}

StatusItem::~StatusItem() = default;

void StatusItem::addGames(QMenu* games)
{
    games->setParent(menu_.get(), games->windowFlags());
    games->setIcon(QIcon::fromTheme(QStringLiteral("applications-games")));
    menu_->insertMenu(quit_, games);
    menu_->insertSeparator(quit_);
}
