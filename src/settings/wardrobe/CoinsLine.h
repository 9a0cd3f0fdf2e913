#pragma once

#include <QWidget>

class Coins;

// The balance line of the wardrobe, home and coins pages: the coin symbol and
// "3 монеты" in orange on the left, "Сегодня N из 35" on the right. Follows
// the ledger.
class CoinsLine final : public QWidget {
    Q_OBJECT
public:
    explicit CoinsLine(Coins& coins, QWidget* parent = nullptr);

    QString balanceText() const;
    QString todayText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Coins& coins_;
};
