#pragma once

#include "system/color/ColorFormat.h"

#include <QWidget>

#include <optional>

class ColorPick;
class Pasteboard;
class Scheduler;

// The picker's colours on the «Комп» page: the history as swatches (six to
// a row, newest first) with the code of the latest or just-copied colour
// below, or a hint while the history is empty. A click copies a swatch in
// the current format, its menu in any format or removes it; the copied
// swatch is marked for 1.2 s. Hovering a swatch lets the panel's Delete key
// remove it.
class ColorSwatches final : public QWidget {
    Q_OBJECT
public:
    ColorSwatches(ColorPick& pick, Scheduler& scheduler, Pasteboard& pasteboard, QWidget* parent = nullptr);

    // The colour copied from a swatch within the last 1.2 s.
    std::optional<quint32> copied() const { return copied_; }
    // Copies `color` in `format` (the picker's own when none), as a click on its swatch does.
    void copy(quint32 color, std::optional<ColorFormat> format = std::nullopt);
    // The swatch's square for the colour at `index` of the history.
    QRect swatchRect(int index) const;
    // The code line's text, or the hint's.
    QString line() const;

    static constexpr int columns = 6;
    static constexpr int side = 20;
    static constexpr int gap = 5;
    static constexpr double markSeconds = 1.2;
    static constexpr int lineHeight = 14;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<int> swatchAt(QPoint point) const;
    void hover(std::optional<int> index);

    ColorPick& pick_;
    Scheduler& scheduler_;
    Pasteboard& pasteboard_;
    std::optional<quint32> copied_;
    std::optional<quint32> under_;
};
