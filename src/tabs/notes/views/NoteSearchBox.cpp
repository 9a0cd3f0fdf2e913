/*
 * Lays a frameless line edit over a ground and glass that the widget paints itself. The layout's
 * margins and paintEvent share the same constants, so the typed text starts clear of the glass.
 */
#include "tabs/notes/views/NoteSearchBox.h"

#include "shell/Icons.h"
#include "shell/UiFont.h"
#include "tabs/notes/views/NoteLook.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int sideMargin = 6;
constexpr int glassSide = 9;
constexpr int spacing = 4;

} // namespace

NoteSearchBox::NoteSearchBox(QWidget* parent)
    : QWidget(parent)
    , field_(new QLineEdit(this))
{
    setFixedHeight(22);
    auto* row = new QHBoxLayout(this);
    // The left margin is 6 + 9 + 4 = 19, leaving room for the painted glass.
    row->setContentsMargins(sideMargin + glassSide + spacing, 0, sideMargin, 0);
    row->addWidget(field_);
    field_->setFrame(false);
    field_->setFont(UiFont::system(11));
    field_->setPlaceholderText(QStringLiteral("Поиск"));
    QPalette palette = field_->palette();
    // An opaque base would cover the rounded ground painted by the parent widget.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, NoteLook::white(0.55));
    field_->setPalette(palette);
}

void NoteSearchBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, NoteLook::white(0.10));
    // Centred by height: (22 - 9) / 2.0 puts its top at 6.5.
    const QRectF glass(sideMargin, (height() - glassSide) / 2.0, glassSide, glassSide);
    Icons::paint(painter, QStringLiteral("magnifyingglass"), glass, NoteLook::white(0.40));
}
