#pragma once

#include "settings/wardrobe/WardrobeShop.h"

#include <QWidget>

#include <functional>

class QPainter;

// One grid of the wardrobe page: as many columns as fit at 96 points or more,
// 10 apart, rows 10 apart, 4 points above and below. A card is the picture
// (64 × 64, faded with a lock while not owned), the title and a status line
// ("куплено" or the price), on a rounded plate that the selected card fills
// more and rims in the accent colour. A click anywhere on a card taps it.
class ShopCardGrid final : public QWidget {
    Q_OBJECT
public:
    using Picture = std::function<void(QPainter&, const QRectF& box, const ShopItem& item)>;

    ShopCardGrid(Picture picture, QWidget* parent = nullptr);

    void setItems(QList<ShopItem> items);
    const QList<ShopItem>& items() const { return items_; }
    // The card's rectangle at the current width.
    QRectF cardRect(int index) const;
    // What the card's status line says: "куплено", "50 монет" or nothing.
    static QString status(const ShopItem& item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(const ShopItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int columns(int width) const;
    void paintCard(QPainter& painter, const QRectF& box, const ShopItem& item) const;

    Picture picture_;
    QList<ShopItem> items_;
};
