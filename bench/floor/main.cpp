// The floor of the stack: what any Qt Widgets program with a tray icon costs
// before it does anything of its own. A frameless window with a painted label
// at the top centre and a status icon, nothing else. bench/start_to_tongue.sh
// and bench/resting.sh run it beside Kestrova and give Kestrova's figures as
// ratios to it, so the budgets hold against this machine, not a number.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTime>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        resize(200, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("floor"));
        if (painted_)
            return;
        painted_ = true;
        // The same wall-clock stamp Kestrova's log gives its first paint.
        std::printf("%s first paint, cpu %.3f s\n",
                    qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))), cpuSeconds());
        std::fflush(stdout);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPixmap mark(22, 22);
    mark.fill(Qt::black);
    QSystemTrayIcon tray{QIcon(mark)};
    tray.show();
    FloorWindow window;
    const QRect screen = QApplication::primaryScreen()->geometry();
    window.move(screen.center().x() - window.width() / 2, screen.top());
    window.show();
    return QApplication::exec();
}
