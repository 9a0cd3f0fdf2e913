#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The character page's hint while the prankster cannot push windows here:
// "Открыть" goes to the permissions page, which says what is missing. There
// is no system prompt to show on Linux.
class AccessibilityRow final : public QWidget {
    Q_OBJECT
public:
    static const QString text;

    explicit AccessibilityRow(std::function<void()> open, QWidget* parent = nullptr);

    QPushButton* button() const { return button_; }

private:
    QPushButton* button_;
};
