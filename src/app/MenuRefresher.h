#pragma once

#include <QObject>

#include <functional>

class QMenu;

// Runs `onUpdate` each time the menu it is attached to is about to show, so
// what the menu says is read at that moment without any other notification.
class MenuRefresher final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void()> onUpdate;

    void attach(QMenu& menu);
};
