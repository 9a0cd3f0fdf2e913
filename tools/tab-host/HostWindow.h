#pragma once

#include <QPointer>
#include <QWidget>

class QMenu;

// A plain window in the shelf panel's dark colour (or, for a page of the cat
// window, the desktop palette's window colour) holding one page at the size
// the panel gives it. A menu page opens over the window when it first
// shows and again at every click in it.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 14;

    HostWindow(const QString& name, QSize pageSize, bool inWindow = false);

    // Takes the page (or the menu) made with this window as its owner.
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }
    QMenu* menu() const;

    // Opens the menu page at the window's top-left corner.
    void openMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSize pageSize_;
    bool inWindow_;
    QPointer<QWidget> page_;
};
