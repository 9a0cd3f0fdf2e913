// Opens the real PDF builder on fixture files it makes (a three-page PDF in
// red, green and blue, and a purple photo), so a display test can look at the
// grid, drag a page, turn one and build. It prints where the cells are on
// the screen, the pages' order after each change and the built file.
// Usage: pdf_builder_probe WORKER FOLDER

#include "platform/core/Random.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Workspace.h"
#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "shelf/pdf/PDFBuilder.h"
#include "shelf/pdf/PDFBuilderModel.h"
#include "shelf/pdf/PDFBuilderView.h"
#include "shelf/pdf/PDFPageCell.h"
#include "shelf/store/ShelfStore.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>

namespace {

class NoWorkspace final : public Workspace {
public:
    void revealFile(const QString&, Outcome = {}) override {}
    bool openUrl(const QUrl&, Outcome = {}) override { return true; }
};

class NoPasteboard final : public Pasteboard {
public:
    const QMimeData* contents() const override { return nullptr; }
    // Ownership of the data passes to this call, so it is freed here rather than kept.
    void setContents(QMimeData* data) override { delete data; }
    qint64 changeCount() const override { return 0; }
};

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString makeFixtures(const QString& folder)
{
    QDir().mkpath(folder);
    const QString pdf = folder + QStringLiteral("/Отчёт.pdf");
    QPdfWriter writer(pdf);
    // At 72 dots per inch one painter unit is one point, so the 200 by 300 rectangle drawn below
    // fills the 200 by 300 point page.
    writer.setResolution(72);
    writer.setPageMargins({0, 0, 0, 0});
    writer.setPageSize(QPageSize(QSizeF(200, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    bool first = true;
    for (const QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        // The writer already has its first page when painting begins; a new page before red would
        // put a blank one in front.
        if (!first)
            writer.newPage();
        first = false;
        painter.fillRect(QRectF(0, 0, 200, 300), color);
    }
    // Finishes the PDF on disk, so it is complete before the store is given its path.
    painter.end();
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0x80, 0x00, 0x80));
    photo.save(folder + QStringLiteral("/photo.png"));
    return pdf;
}

// Judges by the centre pixel, with limits loose enough for small colour shifts in rendering.
// Purple is what remains: the photo's 128, 0, 128 passes no limit of 200, but neither does a white
// thumbnail match any of the first three tests.
QString colourName(const QImage& thumb)
{
    const QColor c = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
    if (c.red() > 200 && c.green() < 60)
        return QStringLiteral("red");
    if (c.green() > 200 && c.red() < 60)
        return QStringLiteral("green");
    if (c.blue() > 200 && c.red() < 60)
        return QStringLiteral("blue");
    return QStringLiteral("purple");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: pdf_builder_probe WORKER FOLDER\n", stderr);
        return 2;
    }
    Defaults defaults;
    SystemClock clock;
    QtScheduler scheduler;
    SeededRandom random(1);
    NoWorkspace workspace;
    NoPasteboard pasteboard;
    ShelfStore store({clock, scheduler, random, workspace, pasteboard, defaults, QString::fromLocal8Bit(argv[1])});
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString pdf = makeFixtures(folder);
    store.addFile(QUrl::fromLocalFile(folder + QStringLiteral("/photo.png")));
    store.addFile(QUrl::fromLocalFile(pdf));

    PDFBuilder builder(store);
    const auto tellCells = [&] {
        PDFBuilderView* window = builder.window();
        if (!window)
            return;
        QStringList order;
        int n = 0;
        for (PDFPageCell* cell : window->cells()) {
            ++n;
            // One entry per page, colour then rotation, as in "red/0"; the entries follow the
            // order of cells(), as do the numbers in the "cell" and "turn" lines.
            order.append(colourName(cell->page().thumb) + QLatin1Char('/') + QString::number(cell->page().rotation));
            // Aims at the middle of the page frame, not of the whole cell, so the vertical part
            // starts from the cell's top margin.
            const QPoint middle = cell->mapToGlobal(QPoint(cell->width() / 2, PDFPageCell::margin + PDFPageCell::frame.height() / 2));
            say(QStringLiteral("cell %1 %2 %3").arg(n).arg(middle.x()).arg(middle.y()));
            const QList<QToolButton*> buttons = cell->findChildren<QToolButton*>();
            if (!buttons.isEmpty()) {
                // Takes the first tool button found in the cell as the one that turns the page;
                // another button placed ahead of it would change what "turn" points at.
                const QPoint turn = buttons.first()->mapToGlobal(buttons.first()->rect().center());
                say(QStringLiteral("turn %1 %2 %3").arg(n).arg(turn.x()).arg(turn.y()));
            }
        }
        say(QStringLiteral("order: ") + order.join(QLatin1Char(' ')));
    };
    // Connected after both fixtures are added, and reports only a first item that is owned and has
    // a path.
    QObject::connect(&store, &ShelfStore::itemsChanged, &app, [&] {
        const ShelfItem& top = store.items().first();
        if (top.isOwned() && top.path)
            say(QStringLiteral("built: ") + *top.path);
    });
    // Waits for the window, tells where its cells are once it has settled,
    // and again after every change of the pages.
    auto* watch = new QTimer(&app);
    QObject::connect(watch, &QTimer::timeout, &app, [&, watch] {
        PDFBuilderView* window = builder.window();
        if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        // Stopped before anything else, so "ready" is printed once and the connection below is
        // made once; a second connection would print every change twice.
        watch->stop();
        say(QStringLiteral("ready"));
        tellCells();
        QObject::connect(builder.model(), &PDFBuilderModel::pagesChanged, &app, [&] {
            // Put off to the next turn of the event loop, so the signal's other direct receivers
            // have run before the cells are read.
            QTimer::singleShot(0, &app, tellCells);
        });
    });
    watch->start(100);
    builder.show(store.items());
    return app.exec();
}
