/*
 * Shows the builder's model as a scrolling grid of page cells above a bar with the name, the page
 * count and the buttons. Edits go from the widgets to the model, and its signals bring them back:
 * `showPages` matches the cells to the pages by id, then `layOutCells` places them. Cancelling and
 * building are left to the owner through `onCancel` and `onBuild`, and the owner reports progress
 * back through `setBuilding` and `setFailure`.
 */
#include "shelf/pdf/PDFBuilderView.h"

#include "shelf/pdf/PDFBuilderModel.h"
#include "shelf/pdf/PDFPageCell.h"
#include "shell/WindowButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Works on its own copy of the palette and fades only the text colour, so the label keeps its
// other colours.
QPalette secondary(QPalette palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    palette.setColor(QPalette::WindowText, color);
    return palette;
}

} // namespace

PDFBuilderView::PDFBuilderView(PDFBuilderModel& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      grid_(new QWidget),
      name_(new QLineEdit),
      count_(new QLabel),
      failure_(new QLabel),
      cancel_(new WindowButton(QStringLiteral("Отмена"))),
      build_(new WindowButton(QStringLiteral("Собрать PDF")))
{
    setWindowTitle(QStringLiteral("Собрать PDF"));
    setMinimumSize(480, 360);
    resize(640, 460);

    auto* scroll = new QScrollArea;
    scroll->setWidget(grid_);
    // `layOutCells` sizes the grid itself; a resizable scroll area would override that size.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    auto* label = new QLabel(QStringLiteral("Имя"));
    label->setPalette(secondary(label->palette()));
    count_->setPalette(secondary(count_->palette()));
    name_->setPlaceholderText(QStringLiteral("Документ"));
    name_->setMaximumWidth(220);
    name_->setText(model.name());
    failure_->setWordWrap(true);
    failure_->setContentsMargins(12, 10, 12, 0);
    failure_->hide();
    // Push buttons in a dialog are auto-default, so a focused cancel button would otherwise take
    // Enter from the build button.
    cancel_->setAutoDefault(false);
    build_->setDefault(true);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->setSpacing(10);
    bar->addWidget(label);
    bar->addWidget(name_);
    bar->addWidget(count_);
    bar->addStretch();
    bar->addWidget(cancel_);
    bar->addWidget(build_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll, 1);
    column->addWidget(divider);
    column->addWidget(failure_);
    column->addLayout(bar);

    // `textEdited` fires for typing only, not for `setText`, so the model's answer below cannot
    // start a loop.
    connect(name_, &QLineEdit::textEdited, &model_, &PDFBuilderModel::setName);
    connect(&model_, &PDFBuilderModel::nameChanged, this, [this] {
        // Setting the same text again would throw the cursor to the end while the user types in
        // the middle.
        if (name_->text() != model_.name())
            name_->setText(model_.name());
    });
    connect(&model_, &PDFBuilderModel::pagesChanged, this, &PDFBuilderView::showPages);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });
    connect(build_, &QPushButton::clicked, this, [this] {
        if (onBuild && build_->isEnabled())
            onBuild();
    });
    // The model signals only later changes, so the first cells are made here, after all the
    // widgets exist.
    showPages();
}

// The owner clears `onCancel` before it closes the window, so the `reject` coming from that close
// takes the second branch and really ends the dialog.
void PDFBuilderView::reject()
{
    // Escape and the window's close button: the same as "Отмена".
    if (onCancel)
        onCancel();
    else
        QDialog::reject();
}

// Follows the model's order, since `cells_` is keyed by id and knows nothing of positions.
QList<PDFPageCell*> PDFBuilderView::cells() const
{
    QList<PDFPageCell*> list;
    for (const PDFBuilderPage& page : model_.pages())
        if (PDFPageCell* cell = cells_.value(page.id))
            list.append(cell);
    return list;
}

void PDFBuilderView::setBuilding(bool building)
{
    building_ = building;
    // Both conditions are needed: a page change during a build must not enable the button, nor may
    // an emptied document be built.
    build_->setEnabled(!building_ && !model_.pages().isEmpty());
    if (building_)
        setFailure({});
}

void PDFBuilderView::setFailure(const QString& why)
{
    failure_->setText(why);
    failure_->setVisible(!why.isEmpty());
}

void PDFBuilderView::setDragging(const QUuid& id)
{
    // Kept for `onDragOver`, where the cell under the pointer knows only its own id.
    dragging_ = id;
    for (PDFPageCell* cell : std::as_const(cells_))
        cell->setDimmed(!id.isNull() && cell->page().id == id);
}

void PDFBuilderView::showPages()
{
    const QList<PDFBuilderPage>& pages = model_.pages();
    QSet<QUuid> present;
    for (const PDFBuilderPage& page : pages)
        present.insert(page.id);
    // Cells are kept while their page is: a dragged cell lives through the
    // moves its drag causes.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // The removal may have been started by this very cell's `onRemove`, still on the call
        // stack, so it cannot be deleted at once.
        it.value()->deleteLater();
        it = cells_.erase(it);
    }
    for (int i = 0; i < pages.size(); ++i) {
        const PDFBuilderPage& page = pages[i];
        // A reference into the map: a new id inserts a null pointer, and the assignment below
        // fills that entry.
        PDFPageCell*& cell = cells_[page.id];
        if (!cell) {
            cell = new PDFPageCell(grid_);
            // Copied because `page` refers into the model's list, which later edits replace while
            // the callbacks live on.
            const QUuid id = page.id;
            cell->onTurn = [this, id] { model_.rotate(id); };
            cell->onRemove = [this, id] { model_.remove(id); };
            cell->onDragStart = [this, id] { setDragging(id); };
            cell->onDragEnd = [this] { setDragging({}); };
            cell->onDragOver = [this, id] { model_.dragOver(dragging_, id); };
            cell->onDrop = [this] { setDragging({}); };
            // A child added to a parent that is already visible stays hidden until it is shown.
            cell->show();
        }
        // Kept cells are refreshed too, as a move or removal changes the numbers of the others.
        cell->setPage(page, i + 1);
    }
    count_->setText(QStringLiteral("%1 стр.").arg(pages.size()));
    // The state is unchanged; the call re-checks the build button against the new page count.
    setBuilding(building_);
    layOutCells();
}

void PDFBuilderView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOutCells();
}

void PDFBuilderView::layOutCells()
{
    // The scroll area puts the grid inside its viewport, hence two steps up to reach it.
    auto* scroll = qobject_cast<QScrollArea*>(grid_->parentWidget() ? grid_->parentWidget()->parentWidget() : nullptr);
    const int width = scroll ? scroll->viewport()->width() : this->width();
    const QSize cell = PDFPageCell::cellSize;
    const int room = width - 2 * gridMargin;
    // As many columns of at least the cell's width as fit, the cells centred
    // in them.
    const int columns = std::max(1, (room + columnSpacing) / (cell.width() + columnSpacing));
    const int columnWidth = std::max(cell.width(), (room - (columns - 1) * columnSpacing) / columns);
    const QList<PDFPageCell*> shown = cells();
    for (int i = 0; i < shown.size(); ++i) {
        const int x = gridMargin + (i % columns) * (columnWidth + columnSpacing) + (columnWidth - cell.width()) / 2;
        const int y = gridMargin + (i / columns) * (cell.height() + columnSpacing);
        shown[i]->move(x, y);
    }
    // Rounds up, so a part-filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, and
    // no cells give 0.
    const int rows = (int(shown.size()) + columns - 1) / columns;
    grid_->resize(width, std::max(0, 2 * gridMargin + rows * cell.height() + std::max(0, rows - 1) * columnSpacing));
}
