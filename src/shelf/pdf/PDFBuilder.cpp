/*
 * Turns shelf entries into one PDF in two worker jobs, with an editing window between them. The
 * first job sends back page pictures, which are gathered into a model and opened in a window that
 * owns it; the second is made from the model as it stands when the user asks to build. Both end in
 * callbacks that run later, when the window may be closed or replaced, so each checks that its
 * request or window is still the current one before touching it.
 */
#include "shelf/pdf/PDFBuilder.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/OverlayWindow.h"
#include "shelf/pdf/PDFBuilderModel.h"
#include "shelf/pdf/PDFBuilderView.h"
#include "shelf/store/ShelfStore.h"

#include <QFileInfo>

#include <memory>

PDFBuilder::PDFBuilder(ShelfStore& store, QObject* parent) : QObject(parent), store_(store) {}

// The window has no parent and its callbacks hold `this`, so it must not stay open after the
// builder.
PDFBuilder::~PDFBuilder() { close(); }

void PDFBuilder::show(const QList<ShelfItem>& items)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::pages;
    job.size = thumbPixels;
    for (const ShelfItem& item : items)
        if (const auto file = store_.url(item))
            job.files.append(file->toLocalFile());
    if (job.files.isEmpty())
        return;
    const QString name = items.size() == 1 ? QFileInfo(items.first().name).completeBaseName() : QStringLiteral("Документ");
    // Raised only once there are files to draw, so an empty call does not cancel a request still
    // running. If a second call comes before the first ends, the first finds 1 against 2 and opens
    // nothing.
    const int asked = ++asked_;
    auto pages = std::make_shared<QList<PDFBuilderPage>>();
    store_.worker().run(
        job,
        [pages, files = job.files](const ShelfJobEvent& event) {
            // `source` indexes the job's files, so it is checked before being used to look up the
            // page's path.
            if (event.kind != ShelfJobEvent::Kind::picture || event.source < 0 || event.source >= files.size())
                return;
            QImage thumb = event.image;
            thumb.setDevicePixelRatio(2);
            pages->append({QUuid::createUuid(), files[event.source], event.pdfIndex, 0, thumb});
        },
        [this, pages, name, asked](const ShelfWorker::End&) {
            if (asked != asked_ || pages->isEmpty())
                return;
            open(new PDFBuilderModel(*pages, name));
        });
}

void PDFBuilder::open(PDFBuilderModel* model)
{
    close();
    auto* window = new PDFBuilderView(*model);
    // The window owns the model, so the pages live exactly as long as the view that refers to
    // them.
    model->setParent(window);
    model_ = model;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Above the other applications' windows, under the app's own panels.
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    window->onCancel = [this] { close(); };
    window->onBuild = [this] { build(); };
    window_ = window;
    window->show();
    OverlayWindow::restack();
    window->raise();
    window->activateWindow();
}

void PDFBuilder::close()
{
    if (window_) {
        // Closing a dialog calls its `reject`, which would call `onCancel` and come back here;
        // without the callback it goes on to the plain dialog close.
        window_->onCancel = nullptr;
        window_->close();
    }
    // Deletion on close is deferred, so the pointer would still look alive until the event loop
    // runs.
    window_ = nullptr;
}

ShelfJob PDFBuilder::buildJob(const PDFBuilderModel& model, const QString& folder)
{
    ShelfJob job;
    job.kind = ShelfJob::Kind::buildpdf;
    job.folder = folder;
    job.name = model.name();
    for (const PDFBuilderPage& page : model.pages()) {
        // Each file is listed once and pages refer to it by index: pages from a.pdf, b.png and
        // a.pdf again give two files and the indexes 0, 1, 0.
        qsizetype file = job.files.indexOf(page.file);
        if (file < 0) {
            file = job.files.size();
            job.files.append(page.file);
        }
        job.pages.append({int(file), page.pdfIndex, page.rotation});
    }
    return job;
}

void PDFBuilder::build()
{
    if (!model_ || model_->pages().isEmpty() || !window_)
        return;
    const ShelfJob job = buildJob(*model_, ShelfStore::ownDir(QStringLiteral("PDF")));
    window_->setBuilding(true);
    auto written = std::make_shared<ShelfJobEvent>();
    auto skipped = std::make_shared<int>(0);
    const QPointer<PDFBuilderView> window = window_;
    store_.worker().run(
        job,
        [written, skipped](const ShelfJobEvent& event) {
            if (event.kind == ShelfJobEvent::Kind::output)
                *written = event;
            else if (event.kind == ShelfJobEvent::Kind::skipped)
                ++*skipped;
        },
        [this, written, skipped, window, total = int(job.pages.size())](const ShelfWorker::End& end) {
            // Success is judged by an output path having arrived, not by how the worker ended;
            // some pages may have been skipped all the same.
            if (written->path.isEmpty()) {
                // The pages and the name stay for another try.
                const QString why = !end.finished       ? end.failure
                                    : *skipped == total ? QStringLiteral("страницы не прочитались")
                                                        : QStringLiteral("файл не записался");
                DebugLog::write("shelf", "PDF не собран:", why);
                if (window) {
                    window->setBuilding(false);
                    window->setFailure(QStringLiteral("PDF не собран: ") + why);
                }
                return;
            }
            store_.addFile(QUrl::fromLocalFile(written->path), true, false);
            if (*skipped > 0)
                DebugLog::write("shelf", "PDF собран:", "•••", written->pages, "стр.", "пропущено", *skipped);
            else
                DebugLog::write("shelf", "PDF собран:", "•••", written->pages, "стр.");
            // If another window was opened meanwhile, it stays; the finished document has gone to
            // the shelf either way.
            if (window == window_)
                close();
        });
}
