// A drag source for display tests: a small window that, when the pointer is
// pressed on it and moved, drags a file or a text as a file manager or an
// editor would, prints what the window under the pointer would do with a drop
// ("target: copy") and how the drop ended.
// Usage: drag_probe --file PATH | --text TEXT

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source final : public QWidget {
public:
    explicit Source(QMimeData* (*make)(const QString&), QString value) : make_(make), value_(std::move(value))
    {
        setWindowTitle(QStringLiteral("drag probe"));
        setFixedSize(160, 120);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xF0, 0xC0, 0x40));
        setPalette(p);
    }

protected:
    void showEvent(QShowEvent*) override
    {
        std::printf("ready\n");
        std::fflush(stdout);
    }
    void mousePressEvent(QMouseEvent* e) override { pressed_ = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (dragging_ || !(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragging_ = true;
        std::printf("dragging\n");
        std::fflush(stdout);
        auto* drag = new QDrag(this);
        drag->setMimeData(make_(value_));
        // What the window under the pointer would do with a drop now.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::printf("target: %s\n", action == Qt::CopyAction ? "copy" : "none");
            std::fflush(stdout);
        });
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::printf("dropped: %s\n", result == Qt::CopyAction ? "copy" : "ignored");
        std::fflush(stdout);
        // Stays up: the target may still be reading the drop's data.
        dragging_ = false;
    }

private:
    QMimeData* (*make_)(const QString&);
    QString value_;
    QPoint pressed_;
    bool dragging_ = false;
};

// A file manager offers the file and its path as text.
QMimeData* fileData(const QString& path)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(path);
    return data;
}

QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 || (args[1] != QLatin1String("--file") && args[1] != QLatin1String("--text"))) {
        std::fprintf(stderr, "usage: drag_probe --file PATH | --text TEXT\n");
        return 2;
    }
    Source source(args[1] == QLatin1String("--file") ? fileData : textData, args[2]);
    source.move(100, 400);
    source.show();
    return QApplication::exec();
}
