#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// One line of text in a font and colour, cut short with "…" when it does not fit.
class LineLabel : public QWidget {
    Q_OBJECT
public:
    LineLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
