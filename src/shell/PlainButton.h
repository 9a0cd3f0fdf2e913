#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPainterPath>

// A button without the desktop's chrome: a symbol of the app's set and a
// title on a filled shape, the whole shape taking the click. While pressed
// its content dims a little.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { rounded, capsule, circle };

    struct Look {
        Shape shape = Shape::rounded;
        double radius = 8; // of the rounded shape
        QColor fill = Qt::transparent;
        QColor ink = Qt::white; // title and symbol
        QFont font;
        double symbolSize = 0; // 0: as tall as the font's size
        double inset = 0;      // on the left and the right of the content
        // A title that does not fit shrinks down to this share of its size
        // before it is cut short.
        double minimumScale = 1;
    };

    PlainButton(const QString& title, const QString& symbol, const Look& look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    QSize sizeHint() const override;

protected:
    QPainterPath shapePath() const;
    // The shape in the look's fill.
    void paintShape(QPainter& painter) const;
    // The content's opacity: lower while pressed.
    double contentOpacity() const;

    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double symbolSide() const;

    QString symbol_;
    Look look_;
};
