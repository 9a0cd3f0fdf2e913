#include "app/NotchTongueView.h"

#include "cat/brain/CatBrain.h"
#include "cat/cursor/CursorTracker.h"
#include "cat/sprites/CatSpriteSheet.h"
#include "cat/views/BedLayerView.h"
#include "cat/views/HomeCatLayer.h"
#include "cat/views/LayerStack.h"
#include "cat/views/TrickMenu.h"
#include "cat/views/YarnView.h"
#include "platform/log/DebugLog.h"
#include "platform/log/ProcessTimes.h"
#include "shell/NotchShape.h"
#include "shelf/store/ShelfStore.h"
#include "shell/TongueState.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TongueClockView.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double cornerRadius = 10;
// The ball's click zone, from the tongue's bottom edge; the cat's is where
// the tracker finds the pointer on the cat.
constexpr double ballReach = 10;
constexpr double ballHeight = 22;

// To the millisecond: the figures are for people.
double millis(double seconds)
{
    return std::round(seconds * 1000) / 1000;
}

void logFirstPaint()
{
    const double cpu = millis(ProcessTimes::cpuSeconds());
    if (const auto since = ProcessTimes::sinceStart())
        DebugLog::write("tongue", "на экране: с запуска", millis(*since), "с, процессор", cpu, "с");
    else
        DebugLog::write("tongue", "на экране: процессор с запуска", cpu, "с");
}

} // namespace

// The tongue itself, black with rounded bottom corners, carrying the layers
// that slide with it. While a drop is refused it wears a red rim.
class TongueShape : public LayerStack {
public:
    using LayerStack::LayerStack;

    // Once, after the first paint's figures are logged.
    std::function<void()> firstPainted;

    void setRefusing(bool refusing)
    {
        if (refusing_ == refusing)
            return;
        refusing_ = refusing;
        picture_ = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn once per size and copied: a frame of the cat repaints only
        // the part of the tongue under it, which the painter's clip keeps to.
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.deviceIndependentSize() != QSizeF(size()) ||
            picture_.devicePixelRatio() != ratio)
            picture_ = drawn(ratio);
        QPainter(this).drawImage(QPointF(), picture_);
        // The moment the user first sees the app: the start-up figures are
        // taken here (bench/start_to_tongue.sh reads them).
        if (!painted_) {
            painted_ = true;
            logFirstPaint();
            if (firstPainted)
                firstPainted();
        }
    }

private:
    QImage drawn(qreal ratio) const
    {
        QImage picture((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = NotchShape::path(rect(), cornerRadius);
        painter.fillPath(shape, Qt::black);
        if (refusing_)
            painter.strokePath(shape, QPen(QColor(0xE0, 0x40, 0x40), 3));
        return picture;
    }

    bool refusing_ = false;
    bool painted_ = false;
    QImage picture_;
};

NotchTongueView::NotchTongueView(CatBrain& brain, TongueState& tongue, CatSpriteSheet* sheet,
                                 std::optional<Timers> timers, QWidget* parent)
    : QWidget(parent)
    , brain_(brain)
    , tongue_(tongue)
    , sheet_(sheet)
    , timers_(timers ? &timers->engine : nullptr)
    , shape_(new TongueShape(this))
    , things_(new LayerStack(shape_))
    , home_(new HomeCatLayer(brain, sheet, shape_))
{
    setAcceptDrops(true);
    shape_->firstPainted = [this] {
        if (onFirstPaint)
            onFirstPaint();
    };
    new BedLayerView(brain, false, things_);
    new YarnView(brain, things_);
    if (timers)
        new TongueClockView(timers->engine, timers->clock, timers->scheduler, things_);
    connect(&brain, &CatBrain::changed, this, &NotchTongueView::refresh);
    connect(&tongue, &TongueState::changed, this, &NotchTongueView::refresh);
    if (timers_)
        connect(timers_, &CatTimer::showsClockChanged, this, [this] {
            if (isVisible())
                layOutStrip();
        });
    refresh();
}

NotchTongueView::~NotchTongueView() = default;

void NotchTongueView::refresh()
{
    shape_->setGeometry(0, -int(std::lround(tongue_.offset())), width(), height());
    things_->setVisible(!tongue_.collapsed());
    home_->setVisible(brain_.place() == CatPlace::home && !tongue_.collapsed() && !brain_.hidden());
    // Tucked into the notch the tongue shows no cat, usually for hours: the
    // sheet gives its memory back then, and reads itself again while the
    // tongue slides out. Only as the tongue changes, so a cat drawn elsewhere
    // meanwhile keeps what it had read again.
    if (sheet_ && tongue_.collapsed() != tucked_) {
        tucked_ = tongue_.collapsed();
        if (tucked_)
            sheet_->letGo();
        else
            sheet_->prepare();
    }
}

void NotchTongueView::layOutStrip()
{
    const bool clock = timers_ && timers_->showsClock();
    brain_.setAreaWidth(width(), clock ? clockReserve : 0);
}

void NotchTongueView::showEvent(QShowEvent* event)
{
    layOutStrip();
    QWidget::showEvent(event);
}

void NotchTongueView::resizeEvent(QResizeEvent* event)
{
    refresh();
    if (isVisible() && event->oldSize().width() != width())
        layOutStrip();
    QWidget::resizeEvent(event);
}

void NotchTongueView::mousePressEvent(QMouseEvent* event)
{
    // Taken, so the release that makes the click comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void NotchTongueView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    click(event->position());
}

void NotchTongueView::click(QPointF point)
{
    if (justLetGo && justLetGo())
        return;
    if (timers_ && timers_->ringColor()) {
        timers_->silence();
        return;
    }
    const double h = height();
    const bool open = !tongue_.collapsed();
    const std::optional<double> ballX = brain_.ballX();
    if (ballX && open && std::abs(point.x() - *ballX) <= ballReach && point.y() >= h - ballHeight) {
        brain_.send(CatEvent::plain(CatEventKind::play));
    } else if (brain_.place() == CatPlace::home && open && point.y() >= h - CursorTracker::catHeight &&
               std::abs(point.x() - brain_.x()) <= CursorTracker::catReach) {
        brain_.send(CatEvent::plain(CatEventKind::poke));
    } else if (onClick) {
        onClick();
    }
}

std::unique_ptr<QMenu> NotchTongueView::trickMenu()
{
    if (!trainingLevel)
        return nullptr;
    return TrickMenu::contextMenu(trainingLevel(), [this](Trick trick) {
        if (onTrick)
            onTrick(trick);
    });
}

void NotchTongueView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = trickMenu();
    if (!menu) {
        event->ignore();
        return;
    }
    menu->exec(event->globalPos());
}

bool NotchTongueView::acceptsKind(const QMimeData& data) const
{
    // Files, links and plain text: what the shelf keeps.
    return ShelfStore::takes(data);
}

void NotchTongueView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData() || !acceptsKind(*event->mimeData())) {
        event->ignore();
        return;
    }
    // Taken even when it will be refused, so the tongue can show the refusal
    // for as long as the drag stays over it.
    event->acceptProposedAction();
    if (!onDrop) {
        DebugLog::write("tongue", "бросок не принят: полки пока нет");
        shape_->setRefusing(true);
    }
}

void NotchTongueView::dragMoveEvent(QDragMoveEvent* event)
{
    if (onDrop)
        event->acceptProposedAction();
    else
        event->ignore();
}

void NotchTongueView::dragLeaveEvent(QDragLeaveEvent* event)
{
    shape_->setRefusing(false);
    QWidget::dragLeaveEvent(event);
}

void NotchTongueView::dropEvent(QDropEvent* event)
{
    shape_->setRefusing(false);
    if (onDrop && event->mimeData() && onDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
