/*
 * Lays the history out as a sideways row of cards and paints a placeholder and a hint line around
 * it. A change in the history, the clipboard setting or the keyboard choice leads to rebuild,
 * which matches cards to entries by id, reuses those it can and drops the rest. The scroll to the
 * chosen card runs only after a rebuild, because it reads positions from the new row.
 */
#include "tabs/clipboard/views/ClipboardTabView.h"

#include "platform/input/Paster.h"
#include "platform/storage/Defaults.h"
#include "shelf/panel/ShelfArea.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using SystemColors::white;

// A row that scrolls sideways without a scroll bar; the wheel turns it too.
class CardRow final : public QScrollArea {
public:
    explicit CardRow(QWidget* parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint delta = event->angleDelta();
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        // One wheel notch is 120 units and moves the row by one card width, 72; a notch of -120
        // goes 72 to the right. Multiplying first keeps small touchpad deltas: 15 gives 9, where
        // 15 / 120 would give 0.
        bar->setValue(bar->value() - steps * ClipCard::cardWidth / 120);
        event->accept();
    }
};

} // namespace

ClipboardTabView::ClipboardTabView(const Services& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    scroll_ = new CardRow(this);
    row_ = new QWidget;
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 2, 0, 2);
    rowLayout_->setSpacing(cardSpacing);
    // The row takes the size its cards need, so it can outgrow the viewport and be scrolled.
    rowLayout_->setSizeConstraint(QLayout::SetFixedSize);
    scroll_->setWidget(row_);
    // Set by setWidget; the panel shows through.
    row_->setAutoFillBackground(false);
    scrolling_ = new QPropertyAnimation(scroll_->horizontalScrollBar(), "value", this);
    scrolling_->setDuration(scrollMilliseconds);
    scrolling_->setEasingCurve(QEasingCurve::OutCubic);

    connect(&services_.history, &ClipboardHistory::entriesChanged, this, &ClipboardTabView::rebuild);
    connect(&Defaults::standard(), &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("setting.clipboard"))
            rebuild();
    });
    rebuild();
}

QSize ClipboardTabView::sizeHint() const
{
    // Room for six whole cards: 6 * 72 + 5 * 8 = 472 wide, and 88 + 10 + 28 = 126 high.
    return {6 * ClipCard::cardWidth + 5 * cardSpacing, cardAreaHeight + hintGap + hintHeight};
}

void ClipboardTabView::setChoice(bool keys, int index)
{
    // Only a choice on show moves the row: a position an earlier choice left
    // behind must not scroll a page that opens without one.
    const bool follow = keys && (index != index_ || !keys_);
    keys_ = keys;
    index_ = index;
    // Fills shown_ afresh, so it must precede scrollToChoice, which looks the index up there.
    rebuild();
    if (follow)
        scrollToChoice();
}

QList<ClipCard*> ClipboardTabView::cards() const { return shown_; }

QString ClipboardTabView::placeholder() const
{
    if (!ClipboardHistory::enabled())
        return QStringLiteral("История буфера выключена в настройках полки");
    if (services_.history.entries().isEmpty())
        return QStringLiteral("Скопируй что-нибудь — появится здесь");
    return {};
}

QString ClipboardTabView::hint() const
{
    if (!keys_)
        return QStringLiteral("Клик — скопировать · ★ — закрепить · стрелка — на полку · Ctrl+Alt+V — буфер с клавиатуры");
    if (services_.paster.trusted())
        return QStringLiteral("←→ или 1–9 — выбрать · Enter — вставить · ⌫ — убрать · Esc — закрыть");
    return QStringLiteral("←→ или 1–9 — выбрать · Enter — скопировать (вставка — Ctrl+V) · ⌫ — убрать · Esc");
}

void ClipboardTabView::rebuild()
{
    const bool showsCards = placeholder().isEmpty();
    const QList<ClipEntry> ordered = showsCards ? services_.history.ordered() : QList<ClipEntry>();
    QHash<QUuid, ClipCard*> kept;
    for (ClipCard* card : std::as_const(shown_))
        rowLayout_->removeWidget(card);
    shown_.clear();
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const ClipEntry& entry = ordered[i];
        // Taking a reused card out leaves cards_ holding just those whose entries are gone, which
        // the loop below removes.
        ClipCard* card = cards_.take(entry.id);
        if (card)
            card->setEntry(entry);
        else
            card = new ClipCard(entry, {services_.history, services_.store, services_.clock, services_.scheduler}, row_);
        // The first nine positions show 1 to 9; the tenth (i = 9) and later get no badge.
        card->setNumber(keys_ && i < 9 ? std::optional<int>(int(i) + 1) : std::nullopt);
        card->setChosen(keys_ && index_ == i);
        rowLayout_->addWidget(card);
        // A child added to a parent already on screen stays hidden until shown.
        card->show();
        kept.insert(entry.id, card);
        shown_.append(card);
    }
    // Later: a card may be going because of its own button's click.
    for (ClipCard* gone : std::as_const(cards_)) {
        gone->hide();
        gone->deleteLater();
    }
    cards_ = std::move(kept);
    scroll_->setVisible(showsCards);
    update();
}

void ClipboardTabView::scrollToChoice()
{
    if (index_ < 0 || index_ >= shown_.size())
        return;
    // Layout changes otherwise wait for the event loop, and the new cards' geometry might not be
    // settled yet.
    row_->adjustSize();
    const QRect card = shown_[index_]->geometry();
    const int view = scroll_->viewport()->width();
    const int now = scroll_->horizontalScrollBar()->value();
    // Moves no further than needed. With a viewport of 472 at 0, the seventh card spans 480 to
    // 552, so the target is 80. QRect::right() is one less than the edge, hence the + 1.
    int target = now;
    if (card.left() < now)
        target = card.left();
    else if (card.right() + 1 > now + view)
        target = card.right() + 1 - view;
    if (target == now)
        return;
    // A scroll still running is cut short, and the new one starts from where the row is now.
    scrolling_->stop();
    scrolling_->setStartValue(now);
    scrolling_->setEndValue(target);
    scrolling_->start();
}

void ClipboardTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scroll_->setGeometry(0, 0, width(), cardAreaHeight);
}

void ClipboardTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The row is hidden whenever this text is not empty, so the cards do not cover the field.
    if (const QString text = placeholder(); !text.isEmpty()) {
        const QRectF field(0, 0, width(), cardAreaHeight);
        ShelfArea::paintDashedField(painter, field, white(0.18));
        painter.setFont(UiFont::system(12));
        painter.setPen(white(0.55));
        painter.drawText(field, Qt::AlignCenter, text);
    }
    ShelfArea::paintHintLine(painter, QRectF(0, cardAreaHeight + hintGap, width(), hintHeight), hint());
}
