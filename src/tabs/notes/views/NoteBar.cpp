#include "tabs/notes/views/NoteBar.h"

#include "shell/PlainButton.h"
#include "shell/UiFont.h"
#include "tabs/notes/NoteText.h"
#include "tabs/notes/views/NoteColorDot.h"
#include "tabs/notes/views/NoteLook.h"

#include <QHBoxLayout>
#include <QPainter>

// The counter in tabular digits, so it stands still while the user types,
// or the status in its place. A text too long for the room between the dots
// and the buttons (the counter of a note of millions of characters) is
// written smaller, down to `minimumScale`, never over the dots.
class NoteBar::Readout : public QWidget {
public:
    static constexpr double minimumScale = 0.7;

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

    QSize sizeHint() const override { return {int(std::ceil(widthIn(face()))) + 1, barHeight}; }
    QSize minimumSizeHint() const override
    {
        return {int(std::ceil(widthIn(face()) * minimumScale)) + 1, barHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = face();
        // Drawn from the right edge, the text fits in one pixel less than the
        // width. Its size steps down a pixel at a time: advances are whole
        // pixels at these sizes, so a size scaled to the room could come out
        // no narrower («1048576 симв. · 1 сл.» lost its first digit).
        const int smallest = std::max(1, int(std::ceil(font.pixelSize() * minimumScale)));
        while (widthIn(font) > width() - 1 && font.pixelSize() > smallest)
            font.setPixelSize(font.pixelSize() - 1);
        painter.setFont(font);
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
    static QFont face() { return UiFont::system(10); }
    double widthIn(const QFont& font) const
    {
        return status_ ? QFontMetricsF(font).horizontalAdvance(text_) : UiFont::tabularWidth(font, text_);
    }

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
    // The whole status or counter: the spacer gives way first, then the text's size.
    readout_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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
}

void NoteBar::setCounts(const std::optional<NoteText::Counts>& counts)
{
    counter_ = counter(counts);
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

QString NoteBar::counter(const std::optional<NoteText::Counts>& counts)
{
    const auto number = [&counts](qsizetype NoteText::Counts::*field) {
        return counts ? QString::number((*counts).*field) : QStringLiteral("…");
    };
    return number(&NoteText::Counts::characters) + QStringLiteral(" симв. · ") + number(&NoteText::Counts::words)
        + QStringLiteral(" сл.");
}
