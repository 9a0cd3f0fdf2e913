#pragma once

#include <QPushButton>

// The windows' push button: the desktop's own, with room round its title
// (the style leaves 3 to 5 px at its sides) and between its symbol and its
// title (the style's 4 px less the symbol's margin read as touching).
class WindowButton final : public QPushButton {
public:
    // Beyond the style's margin, on the left and the right.
    static constexpr int extraRoom = 7;
    static constexpr int symbolGap = 6;

    explicit WindowButton(const QString& text, QWidget* parent = nullptr);
    WindowButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The symbol and the title side by side, without the style's margins.
    QSize contentSize() const;
};
