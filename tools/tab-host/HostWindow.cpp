/*
 * Holds one page, either embedded as a child inside the padding or, when it is a QMenu, popped up
 * over the window. menu() makes that choice from page_ on each call, and the placing, showing and
 * clicking code all rely on it.
 */
#include "HostWindow.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor panelColor(0x1C, 0x1C, 0x1E);

} // namespace

HostWindow::HostWindow(const QString& name, QSize pageSize, bool inWindow)
    : pageSize_(pageSize)
    , inWindow_(inWindow)
{
    setWindowTitle(QStringLiteral("tab-host: ") + name);
    setFixedSize(pageSize + QSize(2 * padding, 2 * padding));
}

void HostWindow::setPage(QWidget* page)
{
    // Stored before the check below, because menu() reads page_.
    page_ = page;
    if (menu())
        return;
    page->setParent(this);
    page->setGeometry(QRect(QPoint(padding, padding), pageSize_));
    page->show();
}

QMenu* HostWindow::menu() const
{
    return qobject_cast<QMenu*>(page_.data());
}

void HostWindow::openMenu()
{
    // For an ordinary page, or one already destroyed, menu() gives null and the queued call from
    // showEvent() does nothing.
    if (QMenu* m = menu())
        m->popup(mapToGlobal(QPoint(padding, padding)));
}

void HostWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), inWindow_ ? palette().color(QPalette::Window) : panelColor);
}

void HostWindow::mousePressEvent(QMouseEvent* event)
{
    if (menu())
        openMenu();
    QWidget::mousePressEvent(event);
}

void HostWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the window is placed, so the menu opens over it.
    QMetaObject::invokeMethod(this, &HostWindow::openMenu, Qt::QueuedConnection);
}
