#pragma once

#include "settings/pages/FormPage.h"

#include <QColor>
#include <QList>
#include <QString>

class Clock;
class Coins;
class QLabel;
struct CoinEntry;

// The coins page: the balance line, how coins are earned, and the newest
// movements of the ledger's history, following the ledger live. No controls.
class CoinsPage final : public FormPage {
    Q_OBJECT
public:
    static constexpr int shownEntries = 60;

    enum class Tone { credit, debit, none };
    struct Row {
        QString date;
        QString text;
        QString amount;
        Tone tone;
    };

    CoinsPage(Coins& coins, Clock& clock, QWidget* parent = nullptr);

    // The history rows as shown, newest first.
    QList<Row> rows() const;
    bool showsEmptyHistory() const;

    // A movement as its row shows it, its moment in `clock`'s time zone
    // ("5 мар., 09:07").
    static Row row(const CoinEntry& entry, const Clock& clock);
    static QString medalsText();

private:
    class History;

    Coins& coins_;
    Clock& clock_;
    History* history_;
    QLabel* empty_;
};
