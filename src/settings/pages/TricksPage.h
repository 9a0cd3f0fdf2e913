#pragma once

#include "cat/brain/Trick.h"
#include "settings/pages/FormPage.h"
#include "settings/window/SettingsActions.h"

#include <QMap>

class QLabel;
class QProgressBar;
class QPushButton;
class Training;

// The tricks page: the cat's level with its rank and progress, how
// experience is earned, and the nine tricks, each locked until its level or
// shown at a click. Follows the training model live.
class TricksPage final : public FormPage {
    Q_OBJECT
public:
    TricksPage(Training& training, SettingsActions actions, QWidget* parent = nullptr);

    static QString rank(int level);
    // "До 4 уровня — 40 опыта · сегодня 25 из 150", or the top level's line.
    static QString progressText(int level, qint64 toNext, int today);
    // The voice hint under the tricks, with the cat's name ("Кот" when none).
    static QString voiceHint(const QString& catName);

    QString levelText() const;
    QString rankText() const;
    QString daysText() const;
    QString progressLine() const;
    int progressPercent() const;
    QString hint() const;
    // The trick's "Показать" button while it is open, null while it is locked.
    QPushButton* showButton(Trick trick) const;
    // "с 5 уровня" while locked, empty once open.
    QString lockText(Trick trick) const;

private:
    struct TrickRow {
        QLabel* symbol;
        QLabel* title;
        QWidget* lock;
        QLabel* lockText;
        QPushButton* show;
    };

    void refresh();

    Training& training_;
    SettingsActions actions_;
    QLabel* level_;
    QLabel* rank_;
    QLabel* days_;
    QProgressBar* progress_;
    QLabel* progressLine_;
    QLabel* hint_;
    QMap<Trick, TrickRow> tricks_;
};
