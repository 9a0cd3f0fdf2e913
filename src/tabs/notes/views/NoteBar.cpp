#include "tabs/notes/views/NoteBar.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/views/NoteColorDot.h"
#include "tabs/notes/views/NoteLook.h"

#include <QHBoxLayout>
#include <QPainter>

// The counter in tabular digits, so it stands still while the user types,
// or the status in its place.
class NoteBar::Readout : public QWidget {
public:
    using QWidget::QWidget;

    void display(const QString& text, bool status)
    {
        if (text_ == text && status_ == status)
            return;
        text_ = text;
        status_ = status;
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }

    QSize sizeHint() const override
    {
        const QFont font = UiFont::system(10);
        const double width =
            status_ ? QFontMetricsF(font).horizontalAdvance(text_) : UiFont::tabularWidth(font, text_);
        return {int(std::ceil(width)) + 1, barHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(UiFont::system(10));
        // The design's 40 % for the counter shows at 3:1 on the black; 60 %
        // left a letter of its 10-pixel words at 4.49:1.
        painter.setPen(NoteLook::white(0.65));
        if (status_) {
            painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, text_);
        } else {
            UiFont::drawTabular(painter, rect(), Qt::AlignRight, text_);
        }
    }

private:
    QString text_;
    bool status_ = false;
};

NoteBar::NoteBar(QWidget* parent)
    : QWidget(parent)
    , readout_(new Readout(this))
    , pin_(NoteLook::iconButton(QStringLiteral("pin"), QStringLiteral("Закрепить сверху"), this))
    , fromClipboard_(NoteLook::iconButton(QStringLiteral("doc.on.clipboard"),
                                          QStringLiteral("Новая заметка из буфера"), this))
    , export_(NoteLook::iconButton(QStringLiteral("square.and.arrow.up"),
                                   QStringLiteral("Сохранить в папку «Кот» (Markdown)"), this))
    , delete_(NoteLook::iconButton(QStringLiteral("trash"), QStringLiteral("Удалить заметку"), this))
{
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        dots_[i] = new NoteColorDot(NoteLook::dotIndices[i], this);
        dots_[i]->onPick = [this](qint64 index) {
            if (onColor)
                onColor(index);
        };
        row->addWidget(dots_[i]);
    }
    row->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The whole status or counter: the spacer gives way, never the text.
    readout_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(readout_);
    const auto call = [](const std::function<void()>& action) {
        if (action)
            action();
    };
    connect(pin_, &PlainButton::clicked, this, [this, call] { call(onPin); });
    connect(fromClipboard_, &PlainButton::clicked, this, [this, call] { call(onFromClipboard); });
    connect(export_, &PlainButton::clicked, this, [this, call] { call(onExport); });
    connect(delete_, &PlainButton::clicked, this, [this, call] { call(onDelete); });
    for (PlainButton* button : {pin_, fromClipboard_, export_, delete_})
        row->addWidget(button);
}

void NoteBar::setNote(const CatNote& note)
{
    for (NoteColorDot* dot : dots_)
        dot->setRinged(dot->index() == note.color);
    pin_->setSymbol(note.pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    pin_->setToolTip(note.pinned ? QStringLiteral("Открепить") : QStringLiteral("Закрепить сверху"));
    const bool exported = note.appleID.has_value();
    export_->setSymbol(exported ? QStringLiteral("arrow.triangle.2.circlepath")
                                : QStringLiteral("square.and.arrow.up"));
    export_->setToolTip(exported ? QStringLiteral("Обновить файл в папке «Кот»")
                                 : QStringLiteral("Сохранить в папку «Кот» (Markdown)"));
    // A blank note has nothing to save.
    const bool blank = NoteText::isBlank(note.text);
    export_->setEnabled(!blank);
    PlainButton::Look look = export_->look();
    look.ink = NoteLook::white(blank ? 0.25 : 0.70);
    export_->setLook(look);
    counter_ = counter(note.text);
    readout_->display(shownText(), status_.has_value());
}

void NoteBar::setStatus(const std::optional<QString>& status)
{
    status_ = status;
    readout_->display(shownText(), status_.has_value());
}

QString NoteBar::shownText() const
{
    return status_.value_or(counter_);
}

QString NoteBar::counter(const QString& text)
{
    return QString::number(NoteText::characterCount(text)) + QStringLiteral(" симв. · ")
        + QString::number(NoteText::wordCount(text)) + QStringLiteral(" сл.");
}
