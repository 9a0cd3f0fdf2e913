#include "tabs/notes/views/NoteEditorBox.h"

#include "shell/UiFont.h"
#include "tabs/notes/views/NoteLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

NoteEditorBox::NoteEditorBox(QWidget* parent)
    : QWidget(parent)
    , editor_(new QPlainTextEdit(this))
    , ground_(NoteLook::white(0.08))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setFont(UiFont::system(13));
    editor_->setPlaceholderText(QStringLiteral("Пиши… Enter — готово, Shift+Enter — новая строка"));
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, NoteLook::white(0.55));
    editor_->setPalette(palette);
    // The note's own tab characters stay in the text; Tab does not leave the editor.
    editor_->setTabChangesFocus(false);
}

void NoteEditorBox::setTint(const std::optional<QColor>& color)
{
    QColor ground = NoteLook::white(0.08);
    if (color) {
        ground = *color;
        ground.setAlphaF(0.12f);
    }
    if (ground_ == ground)
        return;
    ground_ = ground;
    update();
}

void NoteEditorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, ground_);
}
