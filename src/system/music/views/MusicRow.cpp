/*
 * Lays out, paints and handles clicks for a strip about one track: the buttons and the equalizer
 * are child widgets, the rest is painted by hand. A change in the music or the lyrics runs
 * refresh(), which brings the buttons, the lyrics line, the timer and the layout up to date and
 * asks for a repaint. Between such changes a timer moves the parts that depend on the playing
 * position. layOut() and paintTitles() work out the title's room separately from the same numbers,
 * so a change to one has to be made in the other. Button clicks and seeking go out through
 * `actions_`, except the output menu, which is built here.
 */
#include "system/music/views/MusicRow.h"

#include "platform/time/Clock.h"
#include "shell/Icons.h"
#include "shell/PlainButton.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"
#include "system/music/Lyrics.h"
#include "system/music/MusicState.h"
#include "system/music/views/EqualizerBars.h"

#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double mainLine = 38;
constexpr double artworkSide = 32;
constexpr double spacing = 2;
constexpr double progressHeight = 10;
constexpr double lyricsHeight = 30;
constexpr double titlesLeft = artworkSide + 10;
constexpr double elapsedWidth = 30;
constexpr double remainingWidth = 34;
constexpr double playingRefresh = 0.5;
constexpr double pausedRefresh = 30;

using SystemColors::white;

PlainButton* symbolButton(const QString& symbol, double symbolSize, int side, const QColor& ink, QWidget* parent)
{
    PlainButton::Look look;
    look.ink = ink;
    look.symbolSize = symbolSize;
    auto* button = new PlainButton(QString(), symbol, look, parent);
    // layOut() reads this width and height to place the button, so the size has to be set before
    // the first layout.
    button->setFixedSize(side, side);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

MusicRow::MusicRow(MusicState& music, Lyrics& lyrics, Clock& clock, Scheduler& scheduler, SoundServer* sound,
                   Actions actions, QWidget* parent)
    : QWidget(parent)
    , music_(music)
    , lyrics_(lyrics)
    , clock_(clock)
    , scheduler_(scheduler)
    , sound_(sound)
    , actions_(std::move(actions))
    , previous_(symbolButton(QStringLiteral("backward.fill"), 12, 22, white(0.9), this))
    , toggle_(symbolButton(QStringLiteral("play.fill"), 15, 22, white(0.9), this))
    , next_(symbolButton(QStringLiteral("forward.fill"), 12, 22, white(0.9), this))
    , output_(symbolButton(QStringLiteral("hifispeaker"), 11, 22, white(0.6), this))
    , lyricsButton_(symbolButton(QStringLiteral("quote.bubble"), 11, 22, white(0.45), this))
    , close_(symbolButton(QStringLiteral("xmark"), 9, 18, white(0.45), this))
    , equalizer_(new EqualizerBars(clock, scheduler, this))
    , lineFade_([this] { return lineProgress_; },
                [this](double progress) {
                    // Holds the fade's linear value; lyricsOpacity() shapes it when painting.
                    // `lineProgress_` is declared before `lineFade_`, so it is initialised before
                    // the fade and destroyed after it.
                    lineProgress_ = progress;
                    update();
                },
                scheduler, clock)
{
    // The returned lambda keeps a reference to the action, not a copy, so pass it only members of
    // `actions_`, which live as long as the row. An unset action makes the click do nothing.
    const auto run = [](const std::function<void()>& action) {
        return [&action] {
            if (action)
                action();
        };
    };
    connect(previous_, &QAbstractButton::clicked, this, run(actions_.previous));
    connect(toggle_, &QAbstractButton::clicked, this, run(actions_.toggle));
    connect(next_, &QAbstractButton::clicked, this, run(actions_.next));
    connect(close_, &QAbstractButton::clicked, this, run(actions_.close));
    connect(lyricsButton_, &QAbstractButton::clicked, this, run(actions_.lyrics));
    connect(output_, &QAbstractButton::clicked, this, [this] {
        // Built anew at each click, so the list shows the outputs of that moment. popup() returns
        // at once, which is why the menu is held in `menu_` and not on the stack.
        QMenu* menu = outputMenu();
        menu->popup(output_->mapToGlobal(QPoint(0, output_->height())));
    });
    output_->setToolTip(QStringLiteral("Куда выводить звук"));
    close_->setToolTip(QStringLiteral("Спрятать плеер — вернётся со следующим треком, после паузы или по нотке в шапке"));
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&music_, &MusicState::changed, this, &MusicRow::refresh);
    connect(&lyrics_, &Lyrics::changed, this, &MusicRow::refresh);
    // Gives the buttons, tooltips and layout their first state without waiting for a signal. The
    // row is not visible yet, so armTimeline() starts no timer here.
    refresh();
}

QString MusicRow::time(double seconds)
{
    // The check comes before the cast because converting NaN or infinity to an integer is
    // undefined. Fractions are dropped: 59.9 gives 0:59, and 3725 gives 1:02:05.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    if (whole > 3599)
        return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

// The first element is the program and the rest are its arguments, the form outputMenu() splits
// for startDetached(). The mixer is preferred when both programs are installed.
std::optional<QStringList> MusicRow::soundSettingsCommand()
{
    if (const QString mixer = QStandardPaths::findExecutable(QStringLiteral("pavucontrol")); !mixer.isEmpty())
        return QStringList{mixer};
    if (const QString gnome = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")); !gnome.isEmpty())
        return QStringList{gnome, QStringLiteral("sound")};
    return std::nullopt;
}

QMenu* MusicRow::outputMenu()
{
    // The menu returned by an earlier call is destroyed here, so callers must not keep the pointer
    // across calls.
    delete menu_;
    menu_ = new QMenu(this);
    menu_->addSection(QStringLiteral("Выход звука"));
    // Without a sound server the menu still opens, with just the settings item.
    if (sound_) {
        for (const AudioOutputs::Output& output : AudioOutputs::list(*sound_)) {
            QAction* item = menu_->addAction(output.name);
            if (output.isCurrent)
                item->setIcon(Icons::symbol(QStringLiteral("checkmark"), palette().color(QPalette::WindowText)));
            // `output` is copied into the lambda, as the item can be chosen long after the loop's
            // list is gone. `sound_` needs no check there, since the item exists only when it is
            // set.
            connect(item, &QAction::triggered, this, [this, output] { AudioOutputs::select(*sound_, output); });
        }
    }
    menu_->addSeparator();
    QAction* settings = menu_->addAction(QStringLiteral("Настройки звука…"));
    // Looked up each time the menu is built, so a settings program installed meanwhile is found.
    // With none, the item stays in the menu but is disabled.
    const std::optional<QStringList> command = soundSettingsCommand();
    settings->setEnabled(command.has_value());
    if (command)
        connect(settings, &QAction::triggered, this,
                [command] { QProcess::startDetached(command->constFirst(), command->mid(1)); });
    return menu_;
}

double MusicRow::position() const { return music_.position(clock_.now()); }

void MusicRow::refresh()
{
    toggle_->setSymbol(music_.playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    PlainButton::Look look = lyricsButton_->look();
    look.ink = white(lyrics_.enabled() ? 0.95 : 0.45);
    lyricsButton_->setLook(look);
    lyricsButton_->setToolTip(lyrics_.enabled()
                                  ? QStringLiteral("Спрятать текст песни")
                                  : QStringLiteral("Текст песни (из ") + Lyrics::serviceHost()
                                        + QStringLiteral(" — туда уйдут название и исполнитель)"));
    // Showing or hiding the equalizer also starts or stops its frame timer, through its own show
    // and hide events.
    equalizer_->setVisible(music_.playing());
    followLyrics();
    armTimeline();
    // A new title, an artist that appears or lyrics switched on all move things without a resize,
    // so the layout is redone here too.
    layOut();
    update();
}

void MusicRow::followLyrics()
{
    const std::optional<LyricsPair> pair = lyrics_.enabled() ? lyrics_.line(position()) : std::nullopt;
    // This runs at every timer tick as well as on changes; the comparison keeps an unchanged line
    // from starting its fade again.
    if (pair == shownLine_)
        return;
    shownLine_ = pair;
    if (!pair) {
        // With no line to show, a running fade is stopped and the progress left at its settled
        // value.
        lineFade_.cancel();
        lineProgress_ = 1;
        return;
    }
    // Set before the fade starts, so that a line arriving while the last one is still coming up
    // begins from nothing too.
    lineProgress_ = 0;
    lineFade_.to(1, lineFadeTime);
}

// The order of the checks decides which note wins: loading hides even a line already taken. The
// result is empty only when `shownLine_` is set, and paintLyrics() relies on that to read the line
// without checking it.
QString MusicRow::lyricsNote() const
{
    if (lyrics_.loading())
        return QStringLiteral("ищу текст…");
    if (shownLine_)
        return {};
    if (lyrics_.notFound())
        return QStringLiteral("текста этой песни нет в ") + Lyrics::serviceHost();
    if (lyrics_.loadFailed())
        return QStringLiteral("текст песни не загрузился");
    return QStringLiteral("♪");
}

double MusicRow::lyricsOpacity() const
{
    // Squaring what is left makes the fade fast at first and slow at the end: a progress of 0.5
    // already gives an opacity of 0.75.
    const double rest = 1 - std::clamp(lineProgress_, 0.0, 1.0);
    return 1 - rest * rest;
}

// Twice a second while playing, every half minute paused, and never while
// the row is not on screen (the closed panel): the running position is
// worked out at each refresh, never pushed.
void MusicRow::armTimeline()
{
    if (!isVisible()) {
        timeline_.cancel();
        return;
    }
    // A timer already running at the right pace is left alone. Restarting it at each refresh would
    // push the next tick back, and frequent changes could keep it from ever firing.
    if (timeline_.isActive() && timelinePlaying_ == music_.playing())
        return;
    timelinePlaying_ = music_.playing();
    timeline_ = scheduler_.every(timelinePlaying_ ? playingRefresh : pausedRefresh, [this] {
        followLyrics();
        // Repaints just the progress line and what lies below `mainLine`, the parts that follow
        // the position. toAlignedRect() rounds outwards, so partly covered pixels are included.
        update(progressRect().united(QRectF(0, mainLine, width(), height() - mainLine)).toAlignedRect());
    });
}

void MusicRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt already counts the widget as visible when it delivers this event, so the isVisible()
    // check in armTimeline() passes.
    armTimeline();
}

void MusicRow::hideEvent(QHideEvent* event)
{
    timeline_.cancel();
    QWidget::hideEvent(event);
}

void MusicRow::resizeEvent(QResizeEvent* event)
{
    layOut();
    QWidget::resizeEvent(event);
}

void MusicRow::layOut()
{
    const double middle = contentTop() + mainLine / 2;
    double right = width();
    // Places widgets from the right edge leftwards, so the order of the calls is the order on
    // screen, reversed. In a row 300 wide, close_ lands at 282, lyricsButton_ at 256, output_ at
    // 230, next_ at 198, toggle_ at 162 and previous_ at 126.
    const auto place = [&](QWidget* widget, double gap) {
        right -= widget->width();
        widget->move(int(std::round(right)), int(std::round(middle - widget->height() / 2.0)));
        right -= gap;
    };
    place(close_, 4);
    place(lyricsButton_, 4);
    place(output_, 10);
    place(next_, 14);
    place(toggle_, 14);
    place(previous_, 8);
    // Beside the title, drawn in paintTitles.
    const QFont titleFont = UiFont::system(12, QFont::DemiBold);
    // Room for the title once the equalizer and its gap are taken off: with previous_ at 126 it is
    // 126 - 8 - 42 - 6 - 13 = 57. A longer title is cut to this, and the equalizer then ends 8
    // before the button. previous_ must already be placed.
    const double room = std::max(0.0, previous_->x() - 8 - titlesLeft - 6 - equalizer_->width());
    const double titleWidth = std::min(UiFont::advance(titleFont, music_.title(), room), room);
    const double titleMiddle = music_.artist().isEmpty() ? middle : middle - 7.5;
    equalizer_->move(int(titlesLeft + titleWidth + 6), int(std::round(titleMiddle - equalizer_->height() / 2.0)));
}

double MusicRow::contentTop() const
{
    // Any spare height is split evenly above and below: at a height of 60 without lyrics the
    // content starts at (60 - 52) / 2 + 1 = 5. At the exact row height it starts at 1, and the
    // progress line, or the lyrics block, ends 1 short of the bottom.
    return (height() - (lyrics_.enabled() ? rowHeightWithLyrics : rowHeight)) / 2.0 + 1;
}

QRectF MusicRow::progressRect() const
{
    const double top = contentTop() + mainLine + spacing;
    return QRectF(0, top, width(), progressHeight);
}

QRectF MusicRow::barRect() const
{
    const QRectF line = progressRect();
    // Leaves the two time labels and a gap of 6 beside each: a row 300 wide gives a bar from 36 to
    // 260. A row too narrow for the labels gives a width of 0, not a negative one.
    return QRectF(elapsedWidth + 6, line.top(), std::max(0.0, line.width() - elapsedWidth - remainingWidth - 12),
                  line.height());
}

// Matches the symbol a button shows now, so the play button is found under "play.fill" or
// "pause.fill" depending on the state. Returns null when no button shows the symbol.
PlainButton* MusicRow::button(const QString& symbol) const
{
    for (PlainButton* b : {previous_, toggle_, next_, output_, lyricsButton_, close_})
        if (b->symbol() == symbol)
            return b;
    return nullptr;
}

void MusicRow::mousePressEvent(QMouseEvent* event)
{
    // Only the height of the press is tested, so a press on a time label counts as the nearest end
    // of the bar. With a bar from 36 to 260 and a track of 200 s, a press at 92 is a share of 0.25
    // and seeks to 50 s. The width is checked because it is the divisor.
    const QRectF bar = barRect();
    if (music_.duration() > 0 && event->button() == Qt::LeftButton && event->position().y() >= bar.top()
        && event->position().y() <= bar.bottom() && bar.width() > 0) {
        const double share = std::clamp((event->position().x() - bar.left()) / bar.width(), 0.0, 1.0);
        if (actions_.seek)
            actions_.seek(music_.duration() * share);
        return;
    }
    QWidget::mousePressEvent(event);
}

bool MusicRow::event(QEvent* event)
{
    // Handled by hand because the hint belongs to the progress line alone, not to the whole row;
    // elsewhere an open hint is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (music_.duration() > 0 && progressRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Клик по полосе — перемотать"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void MusicRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitles(painter);
    // Read once per paint, so the elapsed time, the remaining time and the filled part agree with
    // each other.
    const double p = position();
    paintProgress(painter, p);
    if (lyrics_.enabled())
        paintLyrics(painter);
}

void MusicRow::paintTitles(QPainter& painter)
{
    const double middle = contentTop() + mainLine / 2;
    const QRectF art(0, middle - artworkSide / 2, artworkSide, artworkSide);
    QPainterPath rounded;
    rounded.addRoundedRect(art, 5, 5);
    // Saved so that the rounded clip and the smooth scaling apply to the artwork alone; without
    // the restore the clip would cut off the titles.
    painter.save();
    painter.setClipPath(rounded);
    if (!music_.artwork().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage& image = music_.artwork();
        // Crops the largest centred square, so covers that are not square keep their proportions:
        // a 600 × 400 image is drawn from x 100 to 500.
        const double side = std::min(image.width(), image.height());
        const QRectF source((image.width() - side) / 2, (image.height() - side) / 2, side, side);
        painter.drawImage(art, image, source);
    } else {
        painter.fillRect(art, white(0.08));
        Icons::paint(painter, QStringLiteral("music.note"), art.adjusted(9, 9, -9, -9), white(0.5));
    }
    painter.restore();

    const double room = std::max(0.0, previous_->x() - 8 - titlesLeft);
    const QFont titleFont = UiFont::system(12, QFont::DemiBold);
    const QFont artistFont = UiFont::system(11);
    const bool twoLines = !music_.artist().isEmpty();
    const double titleMiddle = twoLines ? middle - 7.5 : middle;
    // The equalizer's place is reserved only while it shows: a room of 76 leaves the title 57 when
    // playing and the full 76 when paused. The artist's line below keeps the whole room either
    // way.
    const double titleRoom = std::max(0.0, room - (music_.playing() ? 6 + equalizer_->width() : 0));
    painter.setFont(titleFont);
    painter.setPen(white(0.9));
    painter.drawText(QRectF(titlesLeft, titleMiddle - 9, titleRoom, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     UiFont::elided(titleFont, music_.title(), titleRoom));
    if (twoLines) {
        painter.setFont(artistFont);
        painter.setPen(white(0.55));
        painter.drawText(QRectF(titlesLeft, middle + 1, room, 15), Qt::AlignLeft | Qt::AlignVCenter,
                         UiFont::elided(artistFont, music_.artist(), room));
    }
}

void MusicRow::paintProgress(QPainter& painter, double position)
{
    const double duration = music_.duration();
    // Written as a negation so that NaN is turned away along with zero and negative lengths; the
    // division below needs a positive duration.
    if (!(duration > 0))
        return;
    const QRectF line = progressRect();
    QFont font = UiFont::system(9);
    painter.setFont(font);
    painter.setPen(white(0.45));
    UiFont::drawTabular(painter, QRectF(0, line.top(), elapsedWidth, line.height()), Qt::AlignRight, time(position));
    // Past the end the difference is negative and time() turns it into 0:00.
    UiFont::drawTabular(painter, QRectF(line.right() - remainingWidth, line.top(), remainingWidth, line.height()),
                        Qt::AlignLeft, QStringLiteral("−") + time(duration - position));
    const QRectF bar = barRect();
    const QRectF track(bar.left(), bar.center().y() - 1.5, bar.width(), 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(0.15));
    painter.drawRoundedRect(track, 1.5, 1.5);
    const double share = std::clamp(position / duration, 0.0, 1.0);
    painter.setBrush(white(0.75));
    // Never narrower than the 3 it is high, so at the very start a round dot shows.
    painter.drawRoundedRect(QRectF(track.left(), track.top(), std::max(share * track.width(), 3.0), 3), 1.5, 1.5);
}

void MusicRow::paintLyrics(QPainter& painter)
{
    const QRectF block(0, progressRect().bottom() + 4, width(), lyricsHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(0.06));
    painter.drawRoundedRect(block, 6, 6);
    const QRectF inside = block.adjusted(8, 0, -8, 0);
    const QFont plain = UiFont::system(11);
    // Once past this branch `shownLine_` is known to be set, see lyricsNote().
    if (const QString note = lyricsNote(); !note.isEmpty()) {
        painter.setFont(plain);
        painter.setPen(white(0.4));
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, note);
        return;
    }
    const std::optional<LyricsPair>& pair = shownLine_;
    // Set after the background block and the notes are dealt with, so only the words fade.
    painter.setOpacity(lyricsOpacity());
    const QFont current = UiFont::system(12, QFont::DemiBold);
    const QFont next = UiFont::system(10);
    painter.setFont(current);
    painter.setPen(white(0.9));
    // A single line is centred in the whole block; with a next line the current one takes 1 to 16
    // of the 30 and the next 16 to 29.
    const QRectF currentBox = pair->next.isEmpty() ? inside : QRectF(inside.left(), inside.top() + 1, inside.width(), 15);
    painter.drawText(currentBox, Qt::AlignLeft | Qt::AlignVCenter,
                     UiFont::elided(current, pair->current, inside.width()));
    if (!pair->next.isEmpty()) {
        painter.setFont(next);
        painter.setPen(white(0.4));
        painter.drawText(QRectF(inside.left(), inside.top() + 16, inside.width(), 13),
                         Qt::AlignLeft | Qt::AlignVCenter, UiFont::elided(next, pair->next, inside.width()));
    }
}
