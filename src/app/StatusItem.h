#pragma once

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The cat's item in the desktop's tray with its menu. Without a tray host the
// item waits unseen (it appears when a tray starts) and everything else works.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    // Puts the games submenu in its place above the quit item; the item owns it.
    void addGames(QMenu* games);

    QMenu& menu() const { return *menu_; }
    QSystemTrayIcon& trayIcon() const { return *tray_; }
    QAction& quitAction() const { return *quit_; }

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QAction* quit_ = nullptr;
};
