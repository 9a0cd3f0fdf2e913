#pragma once

#include <QWidget>

#include <functional>

class Defaults;
class QLabel;
class QPushButton;

// The voice's model file on the "Управление" page: which file is chosen
// (none, one that has gone, or one that is no multilingual whisper model, in
// red) and a button to choose another. The choice is stored under the
// recogniser's own key, which it reads at the next hold.
class VoiceModelRow final : public QWidget {
    Q_OBJECT
public:
    explicit VoiceModelRow(Defaults& defaults, QWidget* parent = nullptr);

    // What the row says of the stored choice.
    QString shown() const;
    QPushButton* chooseButton() const { return choose_; }

    // Asks for a file, starting at `current`; empty when the user gave up.
    // A file dialog; tests replace it.
    std::function<QString(const QString& current)> chooseFile;

protected:
    // The file may have gone while the page was away.
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    Defaults& defaults_;
    QLabel* value_;
    QPushButton* choose_;
};
