#include "app/StatusItem.h"

#include "cat/pixel/PixelArt.h"
#include "platform/log/DebugLog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// A cat's head in pale fur, outlined so it reads on light and dark trays alike.
// clang-format off
constexpr std::string_view headRows[] = {
    "................",
    "..K.........K...",
    ".KwK.......KwK..",
    ".KwwK.....KwwK..",
    ".KwwwKKKKKwwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwKKwwwKKwwK..",
    ".KwwKKwwwKKwwK..",
    ".KwwwwwwwwwwwK..",
    ".KwwwwwKwwwwwK..",
    "..KwwwwwwwwwK...",
    "...KwwwwwwwK....",
    "....KKKKKKK.....",
    "................",
    "................",
};
// clang-format on
constexpr PixelInk headPalette[]{{'w', 0xF4F1EA}, {'K', 0x26221E}};

QIcon headIcon()
{
    const QImage head = PixelArt::image(headRows, headPalette);
    QIcon icon;
    for (int scale : {1, 2, 3, 4})
        icon.addPixmap(QPixmap::fromImage(
            head.scaled(head.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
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
