#pragma once

#include "settings/pages/CatTemper.h"

#include <QWidget>

#include <functional>
#include <optional>

class Defaults;
class QAbstractButton;

// The three temperament cards in a row. The chosen card is the preset the
// stored settings match, read again on every change of the store; clicking a
// card applies its preset.
class TemperPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumCardHeight = 112;

    TemperPicker(Defaults& defaults, std::function<void()> onChange, QWidget* parent = nullptr);

    std::optional<CatTemper> current() const { return current_; }
    QAbstractButton* card(CatTemper temper) const;

private:
    void follow();

    Defaults& defaults_;
    std::function<void()> onChange_;
    std::optional<CatTemper> current_;
    QList<QAbstractButton*> cards_;
};
