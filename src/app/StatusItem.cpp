#include "app/StatusItem.h"

#include "app/MenuIcon.h"
#include "app/MenuRefresher.h"
#include "app/TimerMenu.h"
#include "cat/views/TrickMenu.h"
#include "platform/log/DebugLog.h"
#include "shell/ActionMenuItem.h"
#include "shell/Icons.h"
#include "shell/MenuModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>

#include <algorithm>
#include <utility>

namespace {

// The design's Command is Ctrl here and its Option is Alt.
const QString noteKeys = QStringLiteral("Ctrl+%1");
const QString clipboardKeys = QStringLiteral("Ctrl+Alt+V");
const QString colorKeys = QStringLiteral("Ctrl+Alt+C");
const QString settingsKeys = QStringLiteral("Ctrl+,");
const QString quitKeys = QStringLiteral("Ctrl+Q");

// The keys go after a tab, where a menu shows them right-aligned. The
// panel's hot keys belong to the shelf panel; the settings and quit keys are
// bound by `bindKeys` (a context menu's own item keys never fire in Qt).
QString withKeys(const QString& title, const QString& keys)
{
    return title + QLatin1Char('\t') + keys;
}

void addHeader(QMenu& menu, const QString& title)
{
    // Not a menu section, which many styles draw as a bare line, dropping
    // its title; nor a greyed item, which hardly reads.
    MenuModel::addCaption(menu, title, MenuCaption::Look::heading);
}

QAction* addItem(QMenu& menu, const QString& title, const char* symbol, std::function<void()> handler)
{
    auto* item = new ActionMenuItem(title, std::move(handler), &menu);
    if (symbol)
        item->setIcon(Icons::menuSymbol(QString::fromLatin1(symbol)));
    menu.addAction(item);
    return item;
}

// Runs the action when set.
template <typename... Args>
std::function<void()> when(const std::function<void(Args...)>& action, Args... args)
{
    return [action, args...] {
        if (action)
            action(args...);
    };
}

// Closes the open menu with every submenu over it.
void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            return; // one that stays open would hold the loop
    }
}

// Names the shortcuts `bindKeys` makes, so a window gets them once.
const QString boundKeys = QStringLiteral("statusKeys");

} // namespace

StatusItem::StatusItem(StatusActions actions, std::function<int()> trainingLevel, CatTimer& timers,
                       const Clock& clock, Scheduler& scheduler, QMenu* games, QObject* parent)
    : QObject(parent)
    , actions_(std::move(actions))
    , menu_(std::make_unique<QMenu>())
    , tray_(std::make_unique<QSystemTrayIcon>(MenuIcon::head()))
    , tricks_(new TrickMenu(std::move(trainingLevel), this))
    , timers_(new TimerMenu(timers, clock, scheduler, this))
    , refresher_(new MenuRefresher(this))
{
    refresher_->onUpdate = [this] {
        refreshCatItem();
        refreshNoteKey();
    };
    refresher_->attach(*menu_);
    build(games);

    tray_->setToolTip(QStringLiteral("Кот"));
    tray_->setContextMenu(menu_.get());
    // The tray opens the context menu itself on a right click; a left click
    // (a StatusNotifierItem host's "Activate") would do nothing.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            openMenu();
    });
    // A submenu that is open takes the keys, as a window of its own.
    bindKeys(*menu_);
    for (QAction* action : menu_->actions())
        if (QMenu* sub = action->menu())
            bindKeys(*sub);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        DebugLog::write("start", "нет области значков на панели: значок кота пока не виден");
    tray_->show();
}

StatusItem::~StatusItem() = default;

void StatusItem::build(QMenu* games)
{
    QMenu& menu = *menu_;
    catItem_ = addItem(menu, QString(), "cat", when(actions_.showCat, CatPage::home));
    // Measured as the menu opens: a menu never opened loads no font.
    catItem_->setText(MenuModel::unmeasuredLiteral(catLine()));
    menu.addSeparator();

    addHeader(menu, QStringLiteral("Шторка"));
    addItem(menu, QStringLiteral("Полка"), "tray", when(actions_.showPage, ShelfPage::shelf));
    noteItem_ = addItem(menu, QString(), "note.text", when(actions_.newNote));
    refreshNoteKey();
    addItem(menu, withKeys(QStringLiteral("Буфер обмена"), clipboardKeys), "doc.on.clipboard",
            when(actions_.clipboard));
    addItem(menu, withKeys(QStringLiteral("Пипетка"), colorKeys), "eyedropper", when(actions_.pickColor));
    QMenu* timerMenu = menu.addMenu(Icons::menuSymbol(u"timer"), QStringLiteral("Таймер"));
    timers_->attach(*timerMenu);
    menu.addSeparator();

    addHeader(menu, QStringLiteral("Кот"));
    addItem(menu, QStringLiteral("Позвать домой"), "house", when(actions_.callHome));
    QMenu* trickMenu = menu.addMenu(Icons::menuSymbol(u"graduationcap"), QStringLiteral("Трюки"));
    tricks_->attach(*trickMenu);
    addItem(menu, QStringLiteral("Сфотографировать"), "camera", when(actions_.photo));
    games->setParent(menu_.get(), games->windowFlags());
    games->setIcon(Icons::menuSymbol(u"gamecontroller"));
    menu.addMenu(games);
    menu.addSeparator();

    settings_ = addItem(menu, withKeys(QStringLiteral("Настройки…"), settingsKeys), nullptr,
                        when(actions_.showCat, CatPage::character));
    addItem(menu, QStringLiteral("Что умеет кот"), nullptr, when(actions_.showCat, CatPage::guide));
    menu.addSeparator();
    quit_ =
        addItem(menu, withKeys(QStringLiteral("Выйти"), quitKeys), nullptr, [] { QCoreApplication::quit(); });
}

QString StatusItem::catLine() const
{
    return actions_.catLine ? actions_.catLine() : QStringLiteral("Кот");
}

void StatusItem::refreshCatItem()
{
    catItem_->setText(MenuModel::literal(catLine()));
}

void StatusItem::openMenu()
{
    if (menu_->isVisible())
        return;
    const QRect icon = tray_->geometry();
    if (icon.isEmpty()) {
        menu_->popup(QCursor::pos());
        return;
    }
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    menu_->popup(screen ? menuPlace(icon, menu_->sizeHint(), screen->geometry()) : icon.bottomLeft());
}

void StatusItem::bindKeys(QWidget& window)
{
    if (window.findChild<QShortcut*>(boundKeys, Qt::FindDirectChildrenOnly))
        return;
    for (const auto& [keys, action] : {std::pair{settingsKeys, settings_}, std::pair{quitKeys, quit_}}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), &window);
        shortcut->setObjectName(boundKeys);
        connect(shortcut, &QShortcut::activated, action, [&window, action] {
            // As for a chosen item, the menu goes before what it starts:
            // the whole of it, from a submenu too.
            if (window.windowType() == Qt::Popup)
                closePopups();
            action->trigger();
        });
    }
}

QPoint StatusItem::menuPlace(const QRect& icon, const QSize& menu, const QRect& screen)
{
    const int below = icon.bottom() + 1;
    const int y = below + menu.height() <= screen.bottom() + 1 ? below : icon.top() - menu.height();
    const int x = std::min(icon.left(), screen.right() + 1 - menu.width());
    return {std::max(x, screen.left()), std::max(y, screen.top())};
}

void StatusItem::refreshNoteKey()
{
    const std::optional<QString> key = actions_.noteKey ? actions_.noteKey() : std::nullopt;
    noteItem_->setText(
        withKeys(QStringLiteral("Новая заметка"), noteKeys.arg(key.value_or(QStringLiteral("ё")))));
}
