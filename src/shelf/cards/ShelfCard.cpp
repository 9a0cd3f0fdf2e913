/*
 * Draws one shelf entry and ties the mouse closures of `CardInteractionView` to the selection, the
 * store and the card menu. Hover and selection live in the shared `ShelfUI`, missing files and
 * thumbnails in `ShelfStore`, and their change signals bring the card up to date. Drags, removal
 * and the menu go through `targets()`, so they may act on the whole selection, while opening or
 * copying by a click concerns this card's entry alone.
 */
#include "shelf/cards/ShelfCard.h"

#include "platform/time/Clock.h"
#include "shelf/cards/CardInteractionView.h"
#include "shelf/cards/CardSelection.h"
#include "shelf/menus/CardMenu.h"
#include "shelf/panel/ShelfUI.h"
#include "shelf/store/ShelfStore.h"
#include "shell/Icons.h"
#include "shell/OpenTips.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

constexpr double radius = 10;
constexpr double imageSide = 44;
constexpr double closeSide = 15;
constexpr double closeMargin = 3;

using SystemColors::white;

QPainterPath rounded(const QRectF& box)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

// The symbol standing for an entry without a picture of its own.
QString symbolFor(const ShelfItem& item)
{
    return item.kind == ShelfItem::Kind::text ? QStringLiteral("text.alignleft") : QStringLiteral("doc");
}

// Drawn at twice the 44-point side: 88 by 88 pixels, where the inset of 12 leaves 64 by 64 for the
// symbol. `CardInteractionView::fan` scales it down to 44.
QImage symbolImage(const QString& name)
{
    QImage image(int(imageSide) * 2, int(imageSide) * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Icons::paint(painter, name, QRectF(image.rect()).adjusted(12, 12, -12, -12), white(0.85));
    return image;
}

// The close badge: a white cross on a grey disc.
class CloseBadge final : public QAbstractButton {
public:
    explicit CloseBadge(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(int(closeSide), int(closeSide));
        setCursor(Qt::ArrowCursor);
        setToolTip(QStringLiteral("Убрать с полки"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a point in on each side keeps the smoothed edge inside the widget; the disc is 14
        // across.
        const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? QColor(0x6E, 0x6E, 0x73) : QColor(0x8E, 0x8E, 0x93));
        painter.drawEllipse(disc);
        Icons::paint(painter, QStringLiteral("xmark"), disc.adjusted(4, 4, -4, -4), Qt::white);
    }
    bool hitButton(const QPoint& pos) const override
    {
        // Limits clicks to a circle within the square widget: the radius is 7.5, so the squared
        // distance may reach 56.25. The corner at (0, 0) gives 112.5 and misses.
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= closeSide * closeSide / 4;
    }
};

} // namespace

ShelfCard::ShelfCard(const ShelfItem& item, ShelfStore& store, ShelfUI& ui, Clock& clock,
                     Scheduler& scheduler, CardHooks hooks, QWidget* parent)
    : QWidget(parent)
    , item_(item)
    , store_(store)
    , ui_(ui)
    , clock_(clock)
    , scheduler_(scheduler)
    , hooks_(std::move(hooks))
    , mouse_(new CardInteractionView(this))
    , close_(new CloseBadge(this))
{
    resize(cardWidth, cardHeight);
    // The press leaves its uptime in `ShelfUI`, where `CardSelection::backgroundTap` compares it;
    // without it, a tap that also reaches the background could empty the selection this click has
    // just made.
    mouse_->setInteraction(CardInteraction{
        .onHover = [this](bool inside) { hover(inside); },
        .onPress = [this] { ui_.setCardPressAt(clock_.uptime()); },
        .onClick = [this](Qt::KeyboardModifiers modifiers) { click(modifiers); },
        .dragItems = [this] { return dragItems(); },
        // A window of its own: inside the panel's clear window it would not be drawn.
        .menu = [this] { return MenuModel::menu(menu()); },
    });
    connect(close_, &QAbstractButton::clicked, this, &ShelfCard::remove);
    close_->hide();
    const auto repaint = [this] { update(); };
    connect(&ui_, &ShelfUI::selectedChanged, this, repaint);
    // The badge follows the shared hover and not this card's own enter and leave, since another
    // card can take the hover over.
    connect(&ui_, &ShelfUI::hoveredChanged, this, &ShelfCard::showClose);
    connect(&store_, &ShelfStore::missingChanged, this, repaint);
    connect(&store_, &ShelfStore::thumbsChanged, this, repaint);
    // The signals tell only of later changes, so the hover as it stands now is read once here.
    showClose();
}

void ShelfCard::setItem(const ShelfItem& item)
{
    if (item == item_)
        return;
    item_ = item;
    update();
}

bool ShelfCard::hovered() const
{
    return ui_.hovered() == item_.id;
}

QList<ShelfItem> ShelfCard::targets() const
{
    return CardSelection::targets(ui_, store_.items(), item_);
}

void ShelfCard::hover(bool inside)
{
    // The hook hears of entering only, and after `ui_` has the new hover, so it can already read
    // it there.
    if (inside) {
        CardSelection::enter(ui_, item_.id);
        if (hooks_.onHover)
            hooks_.onHover();
    } else {
        CardSelection::leave(ui_, item_.id);
    }
}

void ShelfCard::showClose()
{
    // The repaint goes with it because the card's ground is brighter under the pointer, 0.13
    // against 0.06.
    close_->setVisible(hovered());
    update();
}

void ShelfCard::click(Qt::KeyboardModifiers modifiers)
{
    // A range or a toggle is finished once the selection has changed; only a plain click goes on
    // to open or copy.
    if (CardSelection::click(ui_, store_.items(), item_.id, modifiers) != CardSelection::Click::plain)
        return;
    if (item_.kind == ShelfItem::Kind::file) {
        store_.open(item_,
                    hooks_.opened ? hooks_.opened(*this, OpenTips::noProgramLine()) : Workspace::Outcome());
        return;
    }
    store_.copy(item_);
    // The flag makes `paintEvent` lay the notice over the card until the scheduled call clears it.
    copied_ = true;
    update();
    copiedTimer_ = scheduler_.after(copiedFor, [this] {
        copied_ = false;
        update();
    });
}

void ShelfCard::remove()
{
    // The targets are taken now: the selection may have changed since the
    // menu or the badge came up.
    QSet<QUuid> gone;
    for (const ShelfItem& item : targets())
        gone.insert(item.id);
    // The ids leave the selection first, so nothing that reacts to the store's change finds
    // removed entries still selected. The store's removal comes last, because it may take this
    // very card off the shelf and no member is read after it.
    ui_.setSelected(ui_.selected() - gone);
    store_.remove(gone);
}

std::optional<DragPiece> ShelfCard::dragPiece(ShelfStore& store, const ShelfItem& item)
{
    DragPiece piece;
    if (item.kind == ShelfItem::Kind::text) {
        piece.text = item.text.value_or(QString());
    } else {
        piece.file = store.url(item);
        if (!piece.file)
            return std::nullopt;
    }
    // The lookup is by entry id; an entry with no thumbnail stored gets its symbol, so its place
    // in the fan is not left blank.
    const auto thumb = store.thumbs().constFind(item.id);
    piece.image = thumb != store.thumbs().cend() ? *thumb : symbolImage(symbolFor(item));
    return piece;
}

QList<DragPiece> ShelfCard::dragItems() const
{
    // Pieces keep the order of `targets()`, which puts the first on top of the fan. A file without
    // a URL is left out and the rest still go.
    QList<DragPiece> pieces;
    for (const ShelfItem& item : targets())
        if (std::optional<DragPiece> piece = dragPiece(store_, item))
            pieces.append(std::move(*piece));
    return pieces;
}

QList<MenuEntry> ShelfCard::menu() const
{
    // The menu's actions can run when the card is already gone; the guarded pointer is then null,
    // removal does nothing and `opened` gives an empty outcome. The cast is needed because
    // `remove` is not const while this method is.
    QPointer<ShelfCard> self(const_cast<ShelfCard*>(this));
    return CardMenu::build(CardMenu::Context{
        .targets = targets(),
        .store = store_,
        .quickLook = hooks_.onQuickLook,
        .openWith = hooks_.openWith,
        .buildPdf = hooks_.buildPdf,
        .share = hooks_.share,
        .remove =
            [self] {
                if (self)
                    self->remove();
            },
        .opened =
            [self, opened = hooks_.opened](const QString& line) {
                return self && opened ? opened(*self, line) : Workspace::Outcome();
            },
    });
}

void ShelfCard::resizeEvent(QResizeEvent*)
{
    // The mouse view covers the whole card, so the badge has to be raised above it to get its own
    // clicks. At a width of 72 the badge lies at x = 72 - 3 - 15 = 54, y = 3.
    mouse_->setGeometry(rect());
    close_->move(int(width() - closeMargin - closeSide), int(closeMargin));
    close_->raise();
}

void ShelfCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const bool selected = ui_.selected().contains(item_.id);

    // The dimming for a missing file is confined to this save and restore; the pin and the copied
    // notice come after it at full strength.
    painter.save();
    if (store_.missing().contains(item_.id))
        painter.setOpacity(0.4);
    painter.fillPath(rounded(box), white(hovered() || selected ? 0.13 : 0.06));
    if (item_.kind == ShelfItem::Kind::file)
        paintFile(painter, box);
    else
        paintText(painter, box);
    if (selected) {
        // A pen 2 wide, centred on a path 1 in from the edge, stays wholly inside the card; on the
        // edge itself, half of it would be clipped.
        QPen outline(palette().color(QPalette::Highlight), 2);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rounded(box.adjusted(1, 1, -1, -1)));
    }
    painter.restore();

    if (item_.isPinned()) {
        const QRectF pin(5, 5, 9, 9);
        painter.save();
        // Moving the origin to the pin's centre, (9.5, 9.5), makes it turn in place; otherwise it
        // would swing round the card's corner.
        painter.translate(pin.center());
        painter.rotate(45);
        Icons::paint(painter, QStringLiteral("pin.fill"), pin.translated(-pin.center()),
                     QColor(0xFF, 0x9F, 0x0A));
        painter.restore();
    }

    if (copied_) {
        painter.fillPath(rounded(box), QColor(0, 0, 0, int(0.75 * 255)));
        painter.setPen(Qt::white);
        painter.setFont(UiFont::system(10, QFont::Medium));
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Скопировано"));
    }
}

void ShelfCard::paintFile(QPainter& painter, const QRectF& box) const
{
    // A 44-point picture over a two-line name, 4 apart, the pair centred.
    constexpr double gap = 4;
    constexpr double nameHeight = 26;
    // For a height of 84: (84 - 44 - 4 - 26) / 2 = 5, so the picture spans 5 to 49 and the name 53
    // to 79.
    const double top = box.top() + (box.height() - imageSide - gap - nameHeight) / 2;
    const QRectF picture(box.center().x() - imageSide / 2, top, imageSide, imageSide);
    const auto thumb = store_.thumbs().constFind(item_.id);
    if (thumb != store_.thumbs().cend() && !thumb->isNull()) {
        // The proportions are kept: a 200 by 100 thumbnail becomes 44 by 22 and starts 11 below
        // the picture's top.
        const QSizeF fitted = QSizeF(thumb->size()).scaled(picture.size(), Qt::KeepAspectRatio);
        const QRectF at(picture.center().x() - fitted.width() / 2, picture.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(at, *thumb);
        painter.restore();
    } else {
        Icons::paint(painter, QStringLiteral("doc"), picture.adjusted(9, 9, -9, -9), white(0.5));
    }

    const QFont font = UiFont::system(10);
    const QRectF nameBox(box.left() + 4, picture.bottom() + gap, box.width() - 8, nameHeight);
    const bool missing = store_.missing().contains(item_.id);
    const QString name = missing ? QStringLiteral("нет файла") : item_.name;
    // The card is dimmed; what it says about it reads at full strength.
    if (missing)
        painter.setOpacity(1);
    painter.setFont(font);
    painter.setPen(white(0.85));
    // Eliding in the middle keeps both the start of a long name and its extension in view.
    const QStringList lines = UiFont::wrapped(font, nameBox.width(), name, 2, Qt::ElideMiddle);
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop, lines.join('\n'));
}

void ShelfCard::paintText(QPainter& painter, const QRectF& box) const
{
    const QFont font = UiFont::system(10);
    // Leaves 58 by 70 of a 72 by 84 card for up to six lines; an entry without text draws none.
    const QRectF textBox = box.adjusted(7, 7, -7, -7);
    painter.setFont(font);
    painter.setPen(white(0.9));
    const QStringList lines = UiFont::wrapped(font, textBox.width(), item_.text.value_or(QString()), 6);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
}
