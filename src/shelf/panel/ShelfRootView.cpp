/*
 * Stacks the panel's content by hand: a painted header as high as the tongue, an optional music
 * row, then one page view filling the rest. A tab change in `ShelfUI` replaces the page, repaints
 * the title and then calls `onTabChange`; a new tongue size or a resize runs `layOut`. The row's
 * height is asked through a callback, and `pageRect` uses the same answer. Drops go to the store.
 */
#include "shelf/panel/ShelfRootView.h"

#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "shell/NotchShape.h"
#include "shell/UiFont.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace {

// The header's own insets in the band beside the tongue.
constexpr double bandInset = 4;
constexpr double bandBottom = 8;
constexpr double titleSize = 12;

bool takesDrop(const QMimeData& data)
{
    return std::any_of(ShelfStore::dropTypes().cbegin(), ShelfStore::dropTypes().cend(),
                       [&data](const QString& type) { return data.hasFormat(type); });
}

} // namespace

ShelfRootView::ShelfRootView(ShelfUI& ui, ShelfStore& store, ShelfPageViews pages, QWidget* parent)
    : QWidget(parent)
    , ui_(ui)
    , store_(store)
    , pages_(std::move(pages))
    , tabBar_(new ShelfTabBar(ui, this))
{
    setAcceptDrops(true);
    connect(&ui, &ShelfUI::tabChanged, this, [this] {
        showPage();
        update();
        if (onTabChange)
            onTabChange();
    });
    connect(&ui, &ShelfUI::tongueChanged, this, &ShelfRootView::layOut);
    // No signal comes for the tab already set, so the first page is made here.
    showPage();
}

double ShelfRootView::bandHeight() const
{
    return ui_.tongue().height;
}

QRect ShelfRootView::pageRect() const
{
    // With a tongue 32 high and a music row of 40 the page starts at 72; without the row, at 32.
    const double top = bandHeight() + (musicRowHeight ? musicRowHeight() : 0);
    return QRectF(padding, top, std::max(width() - 2 * padding, 0.0), std::max(height() - top, 0.0)).toRect();
}

void ShelfRootView::showPage()
{
    // The old page goes before the factory makes the next one. A page without a factory leaves the
    // pointer null.
    delete page_;
    page_ = nullptr;
    if (const auto it = pages_.find(ui_.tab()); it != pages_.end()) {
        page_ = it->second(ShelfPageContext{ui_, store_});
        page_->setParent(this);
        page_->setGeometry(pageRect());
        page_->show();
    }
}

void ShelfRootView::placeMusicRow()
{
    const double rowHeight = musicRowHeight ? musicRowHeight() : 0;
    if (rowHeight <= 0) {
        // The QPointer turns null with the deletion, so a later positive height makes a new row.
        delete musicRow_;
        return;
    }
    if (!musicRow_ && makeMusicRow) {
        musicRow_ = makeMusicRow(this);
        if (musicRow_)
            musicRow_->show();
    }
    if (musicRow_)
        musicRow_->setGeometry(QRectF(padding, bandHeight(), std::max(width() - 2 * padding, 0.0), rowHeight).toRect());
    if (page_)
        page_->setGeometry(pageRect());
}

void ShelfRootView::layOut()
{
    placeMusicRow();
    const QSize bar = tabBar_->sizeHint();
    const double right = width() - padding - bandInset;
    // The centre of the header line: a band of 32 less 8 at the bottom gives 12.
    const double middle = (bandHeight() - bandBottom) / 2;
    tabBar_->setGeometry(QRectF(right - bar.width(), middle - bar.height() / 2.0, bar.width(), bar.height()).toRect());
    if (page_)
        page_->setGeometry(pageRect());
    update();
}

void ShelfRootView::resizeEvent(QResizeEvent* event)
{
    layOut();
    QWidget::resizeEvent(event);
}

void ShelfRootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(NotchShape::path(rect(), bottomRadius), Qt::black);
    painter.setFont(UiFont::system(titleSize, QFont::DemiBold));
    painter.setPen(QColor(255, 255, 255, int(0.85 * 255)));
    const double left = padding + bandInset;
    // Up to the tongue's side of the band.
    const double width = std::max((this->width() - ui_.tongue().width) / 2 - left - bandInset, 0.0);
    painter.drawText(QRectF(left, 0, width, bandHeight() - bandBottom), Qt::AlignLeft | Qt::AlignVCenter,
                     title(ui_.tab()));
}

void ShelfRootView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the drop only to a widget that accepted the enter, so this test is the gate for
    // `dropEvent`.
    if (takesDrop(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void ShelfRootView::dropEvent(QDropEvent* event)
{
    if (store_.add(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}
