// A drop target for display tests: a window that takes any drop as a copy,
// as another application would, and prints what it got: one "file: ..." line
// per file (its path) or other URL, else one "text: ..." line. An "over" line
// each time a drag comes over it, once it has told the source it takes it.
// Usage: drop_probe X Y

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Target final : public QWidget {
public:
    Target()
    {
        setWindowTitle(QStringLiteral("drop probe"));
        setFixedSize(300, 200);
        setAcceptDrops(true);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x40, 0xC0, 0x60));
        setPalette(p);
    }

protected:
    void showEvent(QShowEvent*) override { say("ready"); }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        e->setDropAction(Qt::CopyAction);
        e->accept();
        say("over");
    }
    void dropEvent(QDropEvent* e) override
    {
        const QMimeData* data = e->mimeData();
        if (data->hasUrls()) {
            for (const QUrl& url : data->urls())
                say(url.isLocalFile() ? "file: " + url.toLocalFile().toUtf8() : "url: " + url.toEncoded());
        } else if (data->hasText()) {
            say("text: " + data->text().toUtf8());
        } else {
            say("nothing");
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }

private:
    static void say(const QByteArray& line)
    {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Target target;
    if (argc == 3)
        target.move(QString::fromUtf8(argv[1]).toInt(), QString::fromUtf8(argv[2]).toInt());
    target.show();
    return QApplication::exec();
}
