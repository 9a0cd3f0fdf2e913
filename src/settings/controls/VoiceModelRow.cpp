/*
 * Shows which speech model file is chosen and whether it will do, and lets the user pick another.
 * The stored path is the one source of truth: a click stores the new path, the defaults report the
 * change, and that signal redraws the row. The click handler therefore never touches the label
 * itself. Both the drawn text and shown() read the path and check the file afresh, so no verdict
 * is kept between calls.
 */
#include "settings/controls/VoiceModelRow.h"

#include "platform/speech/WhisperModelFile.h"
#include "platform/speech/whisper/WhisperRecognizer.h"
#include "platform/storage/Defaults.h"
#include "shell/SystemColors.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

QString modelKey() { return QString::fromLatin1(WhisperRecognizer::modelKey); }

// How the chosen file does as a model; nothing while none is chosen. Said
// here, as the file is chosen, rather than at the first hold.
std::optional<WhisperModelFile::Fit> fitOf(const QString& path)
{
    // An empty path means that no file was chosen, which is a different answer from a chosen file
    // that is missing, so the check is not run for it.
    if (path.isEmpty())
        return std::nullopt;
    return WhisperModelFile::check(path);
}

QString said(const QString& path, std::optional<WhisperModelFile::Fit> fit)
{
    if (!fit)
        return QStringLiteral("не выбрана");
    const QString name = QFileInfo(path).fileName();
    // A fitting model leaves the switch and is shown by its bare file name; the other results
    // return early with the reason added, such as "x.bin — файла нет".
    switch (*fit) {
    case WhisperModelFile::Fit::model:
        break;
    case WhisperModelFile::Fit::missing:
        return name + QStringLiteral(" — файла нет");
    case WhisperModelFile::Fit::unreadable:
        return name + QStringLiteral(" — не читается");
    case WhisperModelFile::Fit::notAModel:
        return name + QStringLiteral(" — не модель whisper");
    case WhisperModelFile::Fit::englishOnly:
        return name + QStringLiteral(" — только для английского");
    }
    return name;
}

} // namespace

VoiceModelRow::VoiceModelRow(Defaults& defaults, QWidget* parent)
    : QWidget(parent)
    , defaults_(defaults)
    , value_(new QLabel(this))
    , choose_(new WindowButton(QStringLiteral("Выбрать…"), this))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(new QLabel(QStringLiteral("Модель речи для голоса"), this));
    line->addStretch(1);
    line->addWidget(value_);
    line->addWidget(choose_);
    // Called through the member at each click, so a replacement set after construction takes
    // effect.
    chooseFile = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Модель речи"), current,
                                            QStringLiteral("Модель whisper.cpp (*.bin);;Все файлы (*)"));
    };
    connect(choose_, &QPushButton::clicked, this, [this] {
        const QString chosen = chooseFile(defaults_.string(modelKey()).value_or(QString()));
        // A cancelled dialog returns an empty string; storing it would wipe the earlier choice.
        if (!chosen.isEmpty())
            defaults_.set(modelKey(), chosen);
    });
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        // The signal comes for other keys too, and checking the file is needed only for this one.
        if (key == modelKey())
            refresh();
    });
    // The signal tells of later changes only, so the first state is drawn here.
    refresh();
}

QString VoiceModelRow::shown() const
{
    const QString path = defaults_.string(modelKey()).value_or(QString());
    return said(path, fitOf(path));
}

void VoiceModelRow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void VoiceModelRow::refresh()
{
    const QString path = defaults_.string(modelKey()).value_or(QString());
    const std::optional<WhisperModelFile::Fit> fit = fitOf(path);
    value_->setText(said(path, fit));
    // The label has just the file name; the tooltip gives the folder as well.
    value_->setToolTip(path);
    // A file that will not do is said in the red of what went wrong.
    QPalette colors = palette();
    // Having no file chosen is not an error and keeps the secondary colour.
    colors.setColor(QPalette::WindowText, fit && fit != WhisperModelFile::Fit::model
                                              ? WindowInk::signal(SystemColors::red, colors)
                                              : WindowInk::secondary(colors));
    value_->setPalette(colors);
}
