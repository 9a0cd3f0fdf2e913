#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class ColorPick;
class ColorSwatches;
class Pasteboard;
class PlainButton;
class Scheduler;
class SystemStats;

// The shelf panel's «Комп» page: the colour picker on the left (the
// eyedropper, the copy format, the picked colours), four one-minute charts
// on the right (processor, memory, network, disk). The statistics sample
// once a second while the page is on screen.
class MacTabView final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        ColorPick& pick;
        SystemStats& stats;
        Scheduler& scheduler;
        Pasteboard& pasteboard;
    };

    explicit MacTabView(const Services& services, QWidget* parent = nullptr);
    ~MacTabView() override;

    // One statistic's tile as it reads: its title and its figure, and what
    // its arrows mean, shown when the pointer rests on it.
    struct TileText {
        QString title;
        QString value;
        QString toolTip;
    };
    // Processor, memory, network, disk.
    QList<TileText> tileTexts() const;

    ColorSwatches& swatches() const { return *swatches_; }
    PlainButton& eyedropper() const { return *eyedropper_; }
    PlainButton& formatButton() const { return *format_; }

    // The chart's points of a history in an area: the newest sample at the
    // right edge, one step of w / 59 between samples, values above
    // `maximum` at the top. Fewer than two samples draw nothing.
    static QList<QPointF> chartPoints(const QList<double>& history, double maximum, QSizeF area);
    // The network and disk charts' top: their largest sample, never below 1 КБ/с.
    static double scaleMaximum(const QList<double>& first, const QList<double>& second);
    // "37 %", or "—" without a value.
    static QString pct(std::optional<double> load);

    static constexpr int height = 126;
    static constexpr int pickerWidth = 150;
    static constexpr int spacing = 12;
    static constexpr int tileGap = 6;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void layOut();
    void showFormatMenu();
    QRectF tileRect(int index) const;

    Services services_;
    PlainButton* eyedropper_ = nullptr;
    PlainButton* format_ = nullptr;
    ColorSwatches* swatches_ = nullptr;
    bool attached_ = false;
};
