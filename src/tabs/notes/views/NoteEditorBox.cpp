/*
 * Sets the note's editor on a rounded, tinted ground, with a small line under it that tells which
 * part of a long note shows. The editor and its viewport are left unfilled, so the ground painted
 * here is seen behind the text. Changes of text, of selection and of the window all lead to one
 * method, which works the line out afresh from the editor's state.
 */
#include "tabs/notes/views/NoteEditorBox.h"

#include "shell/UiFont.h"
#include "tabs/notes/views/NoteEditor.h"
#include "tabs/notes/views/NoteLook.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

NoteEditorBox::NoteEditorBox(QWidget* parent)
    : QWidget(parent)
    , editor_(new NoteEditor(this))
    , partLine_(new QLabel(this))
    , ground_(NoteLook::white(0.08))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(2);
    box->addWidget(editor_, 1);
    box->addWidget(partLine_);
    partLine_->setFont(UiFont::system(10));
    QPalette line = partLine_->palette();
    line.setColor(QPalette::WindowText, NoteLook::white(0.60));
    partLine_->setPalette(line);
    partLine_->hide();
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
    connect(editor_, &QPlainTextEdit::textChanged, this, &NoteEditorBox::showPartLine);
    connect(editor_, &QPlainTextEdit::selectionChanged, this, &NoteEditorBox::showPartLine);
    connect(editor_, &NoteEditor::loaded, this, &NoteEditorBox::showPartLine);
}

void NoteEditorBox::showPartLine()
{
    partLine_->setVisible(editor_->showsPart());
    if (!editor_->showsPart())
        return;
    if (editor_->selectsAll()) {
        partLine_->setText(QStringLiteral("выделена вся заметка — вместе с остальным"));
        return;
    }
    // Which part shows, in hundredths of the note: none rounds to nothing.
    const qsizetype before = editor_->head().size();
    // The document counts one paragraph end more than its text holds. `whole` cannot be zero
    // below: a part shows only while the head or the rest has text.
    const qsizetype shown = editor_->document()->characterCount() - 1;
    const qsizetype whole = before + shown + editor_->rest().size();
    const qsizetype from = before * 100 / whole;
    // The start rounds down and the end up: 1000 before and 2000 shown of 9000 give 11–34. With
    // nothing shown between 500 and 500, both would be 50, so the end is kept one past the start.
    const qsizetype to = std::max(from + 1, ((before + shown) * 100 + whole - 1) / whole);
    partLine_->setText(QStringLiteral("часть заметки, %1–%2 % · листай за край").arg(from).arg(to));
}

void NoteEditorBox::setTint(const std::optional<QColor>& color)
{
    QColor ground = NoteLook::white(0.08);
    if (color) {
        ground = *color;
        // Replaces whatever alpha the given colour came with, so every tint is equally faint.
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
