#pragma once

#include "shelf/protocol/ShelfJob.h"
#include "shelf/store/ShelfItem.h"

#include <QList>
#include <QObject>
#include <QPointer>


class PDFBuilderModel;
class PDFBuilderView;
class ShelfStore;

// The PDF builder: a window in which the chosen shelf entries' pages (every
// picture one page, every PDF all of its pages) are put in order, turned,
// removed and named, then written as one PDF into the shelf's "PDF" folder
// and put on the shelf. The pictures of the pages and the document itself
// are made by the worker program. One window at a time. Main thread.
class PDFBuilder : public QObject {
    Q_OBJECT
public:
    // The pages' pictures: 220 points at scale 2.
    static constexpr int thumbPixels = 440;

    explicit PDFBuilder(ShelfStore& store, QObject* parent = nullptr);
    ~PDFBuilder() override;

    // Draws the entries' pages and opens a window on them, closing the one
    // open before; nothing opens (and an open window stays) when no entry
    // gives a page. The name is the one entry's name without its extension,
    // else "Документ".
    void show(const QList<ShelfItem>& items);
    // The window open now; null when none.
    PDFBuilderView* window() const { return window_; }
    PDFBuilderModel* model() const { return model_; }

    // The worker's job for the model's document, into `folder`.
    static ShelfJob buildJob(const PDFBuilderModel& model, const QString& folder);

private:
    void open(PDFBuilderModel* model);
    void close();
    void build();

    ShelfStore& store_;
    // The window's own, gone with it.
    QPointer<PDFBuilderModel> model_;
    QPointer<PDFBuilderView> window_;
    // Only the latest `show` opens a window.
    int asked_ = 0;
};
