#pragma once

#include "expression/speech/BubbleStyle.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <optional>

class SpeechUI;

// Draws the bubble inside whatever frame its panel has: the outline with its
// tail, one line of text, an offer's buttons and, when happy, two sparkles.
// Keeps only the button being pressed; repaints on every change of the model.
class SpeechBubbleView : public QWidget {
    Q_OBJECT
public:
    // Where the parts go, in the view's coordinates (y down).
    struct Layout {
        QRectF body;
        // The tail's tip x, kept 14 points inside the body's ends.
        double tip = 0;
        // The line of text: clear of the body's rounded ends by about the
        // half of the style's width allowance that lies inside the body.
        QRectF text;
        QList<QRectF> buttons;
    };

    explicit SpeechBubbleView(SpeechUI& ui, QWidget* parent = nullptr);

    static Layout layOut(const SpeechUI& ui, QSizeF size);
    // The outline of a style over its body, the tail at `tip`.
    static QPainterPath shape(BubbleStyle style, const QRectF& body, double tip);
    // Adds a star burst of `spikes` spikes inscribed in `rect` to `path`.
    static void burst(QPainterPath& path, const QRectF& rect, int spikes);
    // A shout's spikes for a body this wide: one per 14 points, at least 14.
    static int spikes(double bodyWidth);
    // The 2-point squares of the happy style's two sparkles.
    static QList<QRectF> sparkles(const QRectF& body);
    static QFont buttonFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<int> buttonAt(QPointF point) const;

    SpeechUI& ui_;
    std::optional<int> pressed_;
};
