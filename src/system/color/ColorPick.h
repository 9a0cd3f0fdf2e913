#pragma once

#include "system/color/ColorFormat.h"
#include "system/color/ColorSampler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class Pasteboard;
class Scheduler;

// Picks a colour anywhere on the screens onto the clipboard, as text in the
// user's format, and keeps the last eight picked ("color.history", newest
// first; "color.format").
class ColorPick final : public QObject {
    Q_OBJECT
public:
    using SamplerMaker = std::function<std::unique_ptr<ColorSampler>()>;

    struct Services {
        Defaults& defaults;
        Scheduler& scheduler;
        Pasteboard& pasteboard;
        SamplerMaker makeSampler;
    };

    explicit ColorPick(Services services, QObject* parent = nullptr);
    ~ColorPick() override;

    const QList<quint32>& history() const { return history_; }
    // Assigns and stores the history (the tab's "Очистить историю").
    void setHistory(QList<quint32> history);
    ColorFormat format() const { return format_; }
    // Stores the format, also when it does not change.
    void setFormat(ColorFormat format);

    // The history colour whose swatch is under the pointer; the panel's
    // Delete key removes it.
    std::optional<quint32> hovered;
    // Called after a pick with the text that went onto the clipboard.
    std::function<void(const QString& text)> onPicked;
    // Called before the sampler opens, so the shelf panel leaves the screen
    // (the sampler, made just before, waits for what is leaving, and for
    // nothing else).
    std::function<void()> beforeSample;

    // Starts a pick, the sampler shown at once; ignored while one is under way.
    void sample();
    bool picking() const { return sampler_ != nullptr; }
    // Removes every occurrence of `color` and stores the history, changed or not.
    void remove(quint32 color);
    // Removes the hovered colour, which is then hovered no more; false with none hovered.
    bool removeHovered();

    static QString text(quint32 color, ColorFormat format);
    // The format as menus show it: "HEX", "RGB", "HSL", "SwiftUI".
    static QString label(ColorFormat format);

    static constexpr int historyLimit = 8;

Q_SIGNALS:
    void historyChanged();
    void formatChanged();

private:
    void picked(std::optional<quint32> color);
    void add(quint32 color);
    void storeHistory();

    Services services_;
    QList<quint32> history_;
    ColorFormat format_ = ColorFormat::hex;
    std::unique_ptr<ColorSampler> sampler_;
};
