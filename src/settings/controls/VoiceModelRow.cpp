#include "settings/controls/VoiceModelRow.h"

#include "platform/speech/whisper/WhisperRecognizer.h"
#include "platform/storage/Defaults.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QString modelKey() { return QString::fromLatin1(WhisperRecognizer::modelKey); }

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
    WindowInk::makeSecondary(*value_);
    line->addWidget(value_);
    line->addWidget(choose_);
    chooseFile = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Модель речи"), current,
                                            QStringLiteral("Модель whisper.cpp (*.bin);;Все файлы (*)"));
    };
    connect(choose_, &QPushButton::clicked, this, [this] {
        const QString chosen = chooseFile(defaults_.string(modelKey()).value_or(QString()));
        if (!chosen.isEmpty())
            defaults_.set(modelKey(), chosen);
    });
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == modelKey())
            refresh();
    });
    refresh();
}

QString VoiceModelRow::shown() const
{
    const QString path = defaults_.string(modelKey()).value_or(QString());
    if (path.isEmpty())
        return QStringLiteral("не выбрана");
    const QFileInfo file(path);
    return file.isFile() ? file.fileName() : file.fileName() + QStringLiteral(" — файла нет");
}

void VoiceModelRow::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void VoiceModelRow::refresh()
{
    value_->setText(shown());
    value_->setToolTip(defaults_.string(modelKey()).value_or(QString()));
}
