#pragma once

#include "settings/pages/FormPage.h"
#include "settings/window/SettingsActions.h"
#include "settings/window/SettingsWindow.h"

class CatSpriteSheet;
class Coins;
class Defaults;
class HotKeys;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Training;

// The cat window's first page: the cat's portrait in what it wears, its name
// to edit, the balance, its level and days together, three quick actions
// and today's quests. It keeps nothing: it reads the settings, the ledger and
// the training again whenever one of them changes.
class HomePage final : public FormPage {
    Q_OBJECT
public:
    struct Sources {
        Defaults& defaults;
        Coins& coins;
        Training& training;
        CatSpriteSheet* sprites;
        // What the key left of 1 types, for the note button.
        HotKeys& hotKeys;
    };

    HomePage(Sources sources, SettingsActions actions, SettingsWindow::PageSwitch openPage,
             QWidget* parent = nullptr);

    // "Уровень 3 · Ученик · 5 дней вместе".
    static QString levelText(qint64 xp, int days);

    QLineEdit* nameField() const { return name_; }
    QPushButton* levelButton() const { return level_; }
    QWidget* portrait() const { return portrait_; }
    QWidget* quests() const { return quests_; }

private:
    void showQuests();

    Sources sources_;
    SettingsActions actions_;
    QWidget* portrait_;
    QLineEdit* name_;
    QPushButton* level_;
    QWidget* quests_;
};
