#include "platform/x11/X11RunningApplications.h"

#include "platform/x11/X11Windows.h"

#include <QFile>

std::optional<qint64> X11RunningApplications::frontmostProcess()
{
    const xcb_window_t window = X11::activeWindow();
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;
    return X11::windowProcess(window);
}

QString X11RunningApplications::name(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}
