/*
 * Stacks an optional header, a plate of rows and an optional footer in one column. The plate is a
 * plain child widget that only holds the rows' layout; the section itself paints the rounded
 * background behind it, following the plate's current geometry.
 */
#include "settings/wardrobe/FormSection.h"

#include "shell/WindowInk.h"
#include "shell/UiFont.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double plateRadius = 8;

QLabel* captionLabel(const QString& text, double size, QWidget* parent)
{
    // Wrapping lets a long footer or note grow downwards instead of widening the form.
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(UiFont::system(size));
    WindowInk::makeSecondary(*label);
    return label;
}

} // namespace

// `plate_` has to be created before `rows_`, whose layout is installed on it. An empty header or
// footer adds no label, so it leaves no gap in the column.
FormSection::FormSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent)
    , plate_(new QWidget(this))
    , rows_(new QVBoxLayout(plate_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!header.isEmpty()) {
        QLabel* title = captionLabel(header, 11, this);
        title->setFont(UiFont::system(11, QFont::DemiBold));
        title->setContentsMargins(8, 0, 0, 0);
        column->addWidget(title);
    }
    rows_->setContentsMargins(10, 8, 10, 8);
    rows_->setSpacing(6);
    column->addWidget(plate_);
    if (!footer.isEmpty()) {
        footer_ = captionLabel(footer, 10, this);
        footer_->setContentsMargins(8, 0, 8, 0);
        column->addWidget(footer_);
    }
}

// The layout makes `plate_` the row's parent, whatever parent it was built with, so the row is
// destroyed with the section.
void FormSection::addRow(QWidget* row) { rows_->addWidget(row); }

QLabel* FormSection::addNote(const QString& text)
{
    QLabel* note = captionLabel(text, 10, plate_);
    rows_->addWidget(note);
    return note;
}

void FormSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // The geometry is in this widget's coordinates because the plate is a direct child. Children
    // are painted after their parent, so the rows come out on top.
    plate.addRoundedRect(QRectF(plate_->geometry()), plateRadius, plateRadius);
    painter.fillPath(plate, WindowInk::wash(palette(), 0.05));
}
