/*
 * Draws the open panel and runs its content: the header beside the tongue, an optional music row
 * and one page below. `ShelfUI` is the shared state: its tab signal swaps the page and refreshes
 * the header, while its tongue and hint signals lay everything out again. `refreshHeader` picks
 * the header's action and ends in `layOut`, which shares out the room left of the tongue and
 * leaves `titleRoom_` and `titleGivesWay_` for painting. Accepted drops go into the store, and a
 * visible panel then turns to the shelf.
 */
#include "shelf/panel/ShelfView.h"

#include "platform/time/Clock.h"
#include "shelf/cards/CardInteractionView.h"
#include "shelf/cards/CardSelection.h"
#include "shelf/cards/ShelfCard.h"
#include "shelf/panel/HintCapsule.h"
#include "shelf/panel/PageHint.h"
#include "shelf/panel/ShelfArea.h"
#include "shelf/panel/ShelfTabBar.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/panel/TabHint.h"
#include "shelf/store/ShelfStore.h"
#include "shell/Icons.h"
#include "shell/NotchShape.h"
#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The header's own insets in the band beside the tongue.
constexpr double bandInset = 4;
constexpr double bandBottom = 8;
constexpr double titleSize = 12;
constexpr double titleSpacing = 6;
constexpr double restoreSide = 20;

using SystemColors::white;

PlainButton::Look symbolLook(double size, double alpha)
{
    PlainButton::Look look;
    look.ink = white(alpha);
    look.font = UiFont::system(size);
    look.symbolSize = size;
    return look;
}

} // namespace

// Drags every entry of the shelf out at once; a click does nothing. Where
// the header is short of room it drops its word and keeps the symbol.
class ShelfView::DragAllHandle final : public QWidget {
public:
    static constexpr int fullWidth = 44;
    static constexpr int compactWidth = 22;

    DragAllHandle(ShelfStore& store, QWidget* parent)
        : QWidget(parent)
        , mouse_(new CardInteractionView(this))
    {
        setFixedSize(fullWidth, 18);
        setToolTip(QStringLiteral("Потяни, чтобы утащить всё с полки"));
        mouse_->setGeometry(rect());
        // Only the drag is filled in. The list is built from the store when it is asked for, so it
        // holds the entries of that moment; an entry that yields no drag piece is left out.
        mouse_->setInteraction(CardInteraction{
            .onHover = {},
            .onPress = {},
            .onClick = {},
            .dragItems =
                [&store] {
                    QList<DragPiece> pieces;
                    for (const ShelfItem& item : store.items())
                        if (std::optional<DragPiece> piece = ShelfCard::dragPiece(store, item))
                            pieces.append(std::move(*piece));
                    return pieces;
                },
            .menu = {},
        });
    }

    CardInteractionView* mouse() const { return mouse_; }

    void setCompact(bool compact)
    {
        setFixedWidth(compact ? compactWidth : fullWidth);
        // No layout manages the mouse view, so it is stretched by hand after each change of width;
        // otherwise part of the handle would not answer the pointer, or the view would reach past
        // it.
        mouse_->setGeometry(rect());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath capsule;
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(capsule, white(0.1));
        const QFont font = UiFont::system(10);
        const QString all = QStringLiteral("все");
        // The width itself is the compact state, so painting needs no flag of its own.
        const bool compact = width() < fullWidth;
        const double textWidth = compact ? 0 : QFontMetricsF(font).horizontalAdvance(all);
        const double symbol = 10;
        // Centres symbol and word together: compact, (22 - 10) / 2 = 6; with a word 18 wide, (44 -
        // 10 - 3 - 18) / 2 = 6.5.
        const double left = (box.width() - symbol - (compact ? 0 : 3 + textWidth)) / 2;
        Icons::paint(painter, QStringLiteral("square.on.square"),
                     QRectF(left, (box.height() - symbol) / 2, symbol, symbol), white(0.6));
        if (compact)
            return;
        painter.setFont(font);
        painter.setPen(white(0.6));
        painter.drawText(QRectF(left + symbol + 3, 0, textWidth + 1, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, all);
    }

private:
    CardInteractionView* mouse_;
};

ShelfView::ShelfView(ShelfUI& ui, ShelfStore& store, ShelfPageViews pages, const Services& services,
                     CardHooks cardHooks, ShelfHeaderActions headerActions, QWidget* parent)
    : QWidget(parent)
    , ui_(ui)
    , store_(store)
    , pages_(std::move(pages))
    , services_(services)
    , cardHooks_(std::move(cardHooks))
    , headerActions_(std::move(headerActions))
    , tabBar_(new ShelfTabBar(ui, this))
    , dragAll_(new DragAllHandle(store, this))
    , restore_(new PlainButton(QString(), QStringLiteral("music.note"), symbolLook(10, 0.6), this))
    , hint_(new PageHint(services.scheduler, this))
    , capsule_(new HintCapsule(*hint_, services.scheduler, services.clock, this))
{
    restore_->setToolTip(QStringLiteral("Вернуть плеер"));
    restore_->setFixedSize(int(restoreSide), int(restoreSide));
    connect(restore_, &QAbstractButton::clicked, this, [this] {
        if (onRestore)
            onRestore();
    });
    setAcceptDrops(true);
    // The order matters: the old hint goes before the page changes, the header is rebuilt for the
    // new page, the owner hears of it, and only then may the new page's own hint come up.
    connect(&ui, &ShelfUI::tabChanged, this, [this] {
        // A page's hint speaks of that page: it goes with it.
        hint_->dismiss();
        showPage();
        refreshHeader();
        if (onTabChange)
            onTabChange();
        showHint();
    });
    connect(&ui, &ShelfUI::tongueChanged, this, &ShelfView::layOut);
    // The hint's room takes a way round through `ShelfUI`: stored there, it signals a change, and
    // `layOut` shortens the page. An equal room signals nothing, which keeps this from going in
    // circles.
    capsule_->onRoom = [this](double room) { ui_.setHintRoom(room); };
    connect(&ui, &ShelfUI::hintRoomChanged, this, &ShelfView::layOut);
    connect(&ui, &ShelfUI::selectedChanged, this, &ShelfView::refreshHeader);
    connect(&store, &ShelfStore::itemsChanged, this, &ShelfView::refreshHeader);
    // The tab already set sends no signal, so the first page and header are made by hand, after
    // the members they use exist.
    showPage();
    refreshHeader();
}

ShelfView::~ShelfView() = default;

double ShelfView::bandHeight() const
{
    return ui_.tongue().height;
}

ShelfArea* ShelfView::shelfArea() const
{
    // Null while another page shows, and also when a factory supplied some other view for the
    // shelf.
    return qobject_cast<ShelfArea*>(page_.data());
}

CardInteractionView* ShelfView::dragAll() const
{
    // Visibility is asked relative to this view, so the answer is the same while the whole panel
    // is hidden.
    return dragAll_->isVisibleTo(this) ? dragAll_->mouse() : nullptr;
}

QString ShelfView::title() const
{
    return titleGivesWay_ ? QString() : ::title(ui_.tab());
}

QString ShelfView::count() const
{
    if (ui_.tab() != ShelfPage::shelf || store_.items().isEmpty())
        return {};
    return QString::number(store_.items().size());
}

QRect ShelfView::pageRect() const
{
    // With a tongue of 32, a music row of 40, a view 300 high and a hint of 24, the page runs from
    // 72 to 276. The max below keeps a view that is too small from giving a negative size.
    const double top = bandHeight() + (musicRowHeight ? musicRowHeight() : 0);
    const double bottom = height() - ui_.metrics().hint;
    return QRectF(padding, top, std::max(width() - 2 * padding, 0.0), std::max(bottom - top, 0.0)).toRect();
}

void ShelfView::showPage()
{
    delete page_;
    page_ = nullptr;
    // A factory handed in wins, even for the shelf; the built-in `ShelfArea` is used only when the
    // shelf has none. Another page without a factory leaves `page_` null, which the callers check
    // for.
    if (const auto it = pages_.find(ui_.tab()); it != pages_.end()) {
        page_ = it->second(ShelfPageContext{ui_, store_});
    } else if (ui_.tab() == ShelfPage::shelf) {
        page_ = new ShelfArea(store_, ui_, services_.clock, services_.scheduler, cardHooks_,
                              noteKeyName(services_.hotKeys));
    }
    if (page_) {
        page_->setParent(this);
        page_->setGeometry(pageRect());
        page_->show();
        capsule_->place();
    }
}

void ShelfView::showHint()
{
    // Asked both on a tab change and when the panel is shown; without a text to take, nothing
    // happens.
    if (const std::optional<QString> text = TabHint::take(ui_.tab(), services_.hotKeys))
        hint_->show(*text);
}

void ShelfView::refreshHeader()
{
    // The key describes the button the header needs now. An empty key means no button.
    QString key;
    if (ui_.tab() == ShelfPage::shelf) {
        const bool unpinned = std::any_of(store_.items().cbegin(), store_.items().cend(),
                                          [](const ShelfItem& i) { return !i.isPinned(); });
        // A selection wins over the trash button, and its size is part of the key: going from 2 to
        // 3 selected cards changes the key, so the button is made again with the new number.
        if (!ui_.selected().isEmpty())
            key = QStringLiteral("снять %1").arg(ui_.selected().size());
        else if (unpinned)
            key = QStringLiteral("trash");
    } else if (headerActions_.contains(ui_.tab())) {
        key = QStringLiteral("page ") + rawValue(ui_.tab());
    }
    // An unchanged key keeps the existing button, so a page's own action survives changes in the
    // store and keeps its state. If a page's maker gave nothing, the second test asks it again at
    // the next refresh.
    if (key != actionKey_ || (!key.isEmpty() && !action_)) {
        actionKey_ = key;
        makeAction();
    }
    // Settled before `layOut`, which reserves room for this button only when it is to be seen.
    restore_->setVisible(restoreShown && restoreShown());
    layOut();
}

void ShelfView::makeAction()
{
    // Runs after `refreshHeader` has stored the new key: the shelf's branch reads `actionKey_` to
    // tell whether a trash button is due.
    delete action_;
    action_ = nullptr;
    if (ui_.tab() == ShelfPage::shelf) {
        if (!ui_.selected().isEmpty()) {
            PlainButton::Look look;
            look.ink = white(0.7);
            look.font = UiFont::system(11);
            auto* button = new PlainButton(QStringLiteral("Снять (%1)").arg(ui_.selected().size()), QString(),
                                           look, this);
            // Emptying the selection signals `selectedChanged`, which leads back to
            // `refreshHeader` and replaces this button.
            connect(button, &QAbstractButton::clicked, this, [this] { ui_.setSelected({}); });
            action_ = button;
        } else if (!actionKey_.isEmpty()) {
            action_ = clearButton(QStringLiteral("Очистить полку (закреплённое останется)"),
                                  [this] { store_.clear(); }, this);
        }
        if (action_)
            action_->show();
    } else if (const auto it = headerActions_.find(ui_.tab()); it != headerActions_.end()) {
        action_ = it->second(ShelfPageContext{ui_, store_});
        // Qt counts a widget that was never shown as hidden too; the explicit flag tells a maker's
        // own `hide` from that starting state.
        if (action_) {
            // One its maker hid (nothing to show yet) stays hidden until it shows itself.
            const bool hidden = action_->isHidden() && action_->testAttribute(Qt::WA_WState_ExplicitShowHide);
            // Changing the parent hides a widget, so its state is read before this and put back
            // after it.
            action_->setParent(this);
            action_->setVisible(!hidden);
        }
    }
}

QLabel* ShelfView::headerText(QWidget* parent)
{
    // Uses the size and dim white of the shelf's count, so texts on other pages match it.
    auto* label = new QLabel(parent);
    label->setFont(UiFont::system(titleSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, white(0.55));
    label->setPalette(palette);
    return label;
}

PlainButton* ShelfView::clearButton(const QString& toolTip, std::function<void()> clear, QWidget* parent)
{
    auto* button = new PlainButton(QString(), QStringLiteral("trash"), symbolLook(10, 0.5), parent);
    button->setToolTip(toolTip);
    // The button is also the context of the connection, so the callback goes with it. Whatever the
    // callback captures must live as long as the button.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(clear));
    return button;
}

void ShelfView::placeMusicRow()
{
    const double rowHeight = musicRowHeight ? musicRowHeight() : 0;
    // The row exists only while it has a height. Deleting it clears the way for a fresh one when a
    // height comes back.
    if (rowHeight <= 0) {
        delete musicRow_;
        return;
    }
    if (!musicRow_ && makeMusicRow) {
        musicRow_ = makeMusicRow(this);
        if (musicRow_)
            musicRow_->show();
    }
    if (musicRow_)
        musicRow_->setGeometry(
            QRectF(padding, bandHeight(), std::max(width() - 2 * padding, 0.0), rowHeight).toRect());
}

double ShelfView::titleWidth() const
{
    // Measures the page's full name, not `title()`, which is empty once the name has given way: a
    // width of 0 would then make it seem to fit and bring it back. The font is the one it is
    // painted with.
    return QFontMetricsF(UiFont::system(titleSize, QFont::DemiBold)).horizontalAdvance(::title(ui_.tab()));
}

void ShelfView::layOut()
{
    const double middle = (bandHeight() - bandBottom) / 2;
    const QSize bar = tabBar_->sizeHint();
    const double right = width() - padding - bandInset;
    tabBar_->setGeometry(
        QRectF(right - bar.width(), middle - bar.height() / 2.0, bar.width(), bar.height()).toRect());

    // The group before the tongue's left edge: the title, the shelf's count
    // and drag-all handle, the page's action and the music's restore button.
    // The room beside the tongue is short: the handle drops its word first,
    // then the title gives way whole (the tab bar names the page too, and a
    // cut name reads as a fault); the buttons are never pushed under the
    // tongue nor dropped.
    const double start = padding + bandInset;
    // The tongue is centred, so a view 480 wide with a tongue of 180 leaves the header 150.
    const double end = (width() - ui_.tongue().width) / 2;
    const bool counted = !count().isEmpty();
    const bool restoring = restore_->isVisibleTo(this);
    // At least 16 wide, which also keeps the lower bound of the clamp further down from passing
    // its upper one.
    const QSize actionSize = action_ ? action_->sizeHint().expandedTo(QSize(16, 16)) : QSize();
    const double countWidth =
        counted ? std::ceil(QFontMetricsF(UiFont::system(titleSize)).horizontalAdvance(count())) + titleSpacing : 0;
    // The least the buttons need, with the handle counted at its compact width; each part brings
    // the gap that follows it.
    const double buttons = countWidth + (counted ? DragAllHandle::compactWidth + titleSpacing : 0) +
                           (action_ ? actionSize.width() + titleSpacing : 0) +
                           (restoring ? restoreSide + titleSpacing : 0);
    const double wholeTitle = std::ceil(titleWidth()) + titleSpacing;
    // With a start of 18, a title of 56 with its gap and buttons of 90, the sum is 164; against an
    // end of 150 the title gives way and its room becomes 0.
    titleGivesWay_ = start + wholeTitle + buttons > end;
    titleRoom_ = titleGivesWay_ ? 0 : wholeTitle;
    double x = start + titleRoom_ + countWidth;
    if (counted) {
        // What is left after the compact handle and the buttons behind it must cover the 22 the
        // word adds. With an end of 150, an x of 90 and 50 for those parts, 10 are left and the
        // handle stays compact; with an x of 70, 30 are left and it shows its word.
        dragAll_->setCompact(end - x - (buttons - countWidth) < DragAllHandle::fullWidth - DragAllHandle::compactWidth);
        dragAll_->move(int(x), int(middle - dragAll_->height() / 2.0));
        x += dragAll_->width() + titleSpacing;
    }
    dragAll_->setVisible(counted);
    if (action_) {
        // The restore button's 20 and its gap are set aside first, so the action shrinks towards
        // 16 rather than push it away.
        const double room = end - x - (restoring ? restoreSide + titleSpacing : 0);
        const double actionWidth = std::clamp(room, 16.0, double(actionSize.width()));
        action_->setGeometry(
            QRectF(x, middle - actionSize.height() / 2.0, actionWidth, actionSize.height()).toRect());
        x += actionWidth + titleSpacing;
    }
    // Held back to end at the tongue's edge at the latest, even when the parts before it took more
    // than their room.
    restore_->move(int(std::min(x, end - restoreSide)), int(middle - restoreSide / 2));

    placeMusicRow();
    if (page_)
        page_->setGeometry(pageRect());

    // Placed last, once the page beneath it has its new rectangle.
    capsule_->place();
    update();
}

// The view has no layout manager, so Qt posts a child's `updateGeometry` here as a layout request,
// and the children are placed again by hand.
bool ShelfView::event(QEvent* event)
{
    // A page's header action changed its size.
    if (event->type() == QEvent::LayoutRequest)
        layOut();
    return QWidget::event(event);
}

void ShelfView::resizeEvent(QResizeEvent* event)
{
    layOut();
    QWidget::resizeEvent(event);
}

void ShelfView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A panel opened again on the same page gets no tab signal, so the hint is asked for here as
    // well.
    showHint();
}

void ShelfView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(NotchShape::path(rect(), bottomRadius), Qt::black);
    const double left = padding + bandInset;
    // Starts where `layOut` starts its group. The count is then moved right by `titleRoom_`, the
    // same offset that placed the handle, so painted text and child widgets stay in line.
    const QRectF header(left, 0, width(), bandHeight() - bandBottom);
    painter.setFont(UiFont::system(titleSize, QFont::DemiBold));
    painter.setPen(white(0.85));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, title());
    if (const QString n = count(); !n.isEmpty()) {
        painter.setFont(UiFont::system(titleSize));
        painter.setPen(white(0.55));
        UiFont::drawTabular(painter, header.adjusted(titleRoom_, 0, 0, 0), Qt::AlignLeft, n);
    }
}

void ShelfView::backgroundTap()
{
    CardSelection::backgroundTap(ui_, services_.clock.uptime());
}

void ShelfView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Accepting the press makes this view the one that gets the release, where the tap is decided.
    event->accept();
}

void ShelfView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A release outside the view calls the tap off.
    if (rect().contains(event->position().toPoint()))
        backgroundTap();
}

void ShelfView::setTargeted(bool on)
{
    // Only the shelf's own view can show the highlight; on other pages a drag is accepted without
    // one.
    if (ShelfArea* area = shelfArea())
        area->setTargeted(on);
}

bool ShelfView::takesDrag(const QMimeData& data, const QObject* source)
{
    // A card carried back onto the panel goes nowhere: its source is ours.
    return !source && ShelfStore::takes(data);
}

void ShelfView::dragEnterEvent(QDragEnterEvent* event)
{
    // A refused drag leaves before the highlight is switched on. Qt gives a source only for drags
    // begun in this application.
    if (!takesDrag(*event->mimeData(), event->source()))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void ShelfView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!takesDrag(*event->mimeData(), event->source()))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ShelfView::dragLeaveEvent(QDragLeaveEvent*)
{
    setTargeted(false);
}

bool ShelfView::take(const QMimeData& data)
{
    // Data the store refuses leaves the panel on its page. A hidden panel also keeps its page when
    // something is added.
    if (!store_.add(data))
        return false;
    // Where it went: the open panel turns to the shelf, which shows its card.
    if (isVisible())
        ui_.setTab(ShelfPage::shelf);
    return true;
}

void ShelfView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is taken off here, whether or not the
    // data is taken.
    setTargeted(false);
    // The source is tested before the store is touched, so one of our own cards dropped here adds
    // no entry. Copy is reported as the action, so the source has no reason to remove its original
    // as it would after a move.
    if (takesDrag(*event->mimeData(), event->source()) && take(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
