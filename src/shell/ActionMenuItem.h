#pragma once

#include <QAction>
#include <QString>

#include <functional>

// A menu item that runs its closure when chosen: menus are built afresh
// each time they open, from items like this.
class ActionMenuItem : public QAction {
    Q_OBJECT
public:
    ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent = nullptr);

    // What choosing the item does.
    void run();

private:
    std::function<void()> handler_;
};
