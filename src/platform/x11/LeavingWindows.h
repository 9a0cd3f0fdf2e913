#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <vector>

// Our windows on their way off the screen: hidden here, but not yet taken
// off by the X server (Qt counts a window exposed until the server's unmap
// comes back). A picture of the screen asked for before then may still hold
// them. The wait is for that event, however long it takes, and for nothing
// when nothing is leaving.
class LeavingWindows final : public QObject {
    Q_OBJECT
public:
    // Runs `then` once none of our windows is leaving: at once when none is,
    // else on the turn after the last one left. Not at all once `context` is
    // gone.
    static void whenGone(QObject& context, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LeavingWindows(QObject& context, std::vector<QWindow*> windows, std::function<void()> then);
    void check();

    std::vector<QPointer<QWindow>> windows_;
    std::function<void()> then_;
};
