#pragma once

#include "settings/window/SettingsActions.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

class CatSpriteSheet;
class Clock;
class Coins;
class CoinsLine;
class Defaults;
class FormSection;
class QCheckBox;
class QComboBox;
class QLabel;
class ShopCardGrid;
class WardrobeShop;

// The wardrobe page of the cat window: the balance, the coats, the costumes
// and, unless a dragon is worn, the hat, neck, bed and scarf sections; a
// priced item is bought through a confirmation alert. It keeps nothing but
// the pending purchase (in its shop): every card and label is read again
// from the settings, the ledger and the date whenever one of them changes.
class WardrobeTab final : public QScrollArea {
    Q_OBJECT
public:
    // What the window manager's title bar takes beside the title: its
    // buttons and margins (openbox's four buttons, about 80 px), and more.
    static constexpr int titleBarRoom = 120;

    WardrobeTab(Coins& coins, Defaults& defaults, Clock& clock, CatSpriteSheet* sheet, SettingsActions actions,
                QWidget* parent = nullptr);
    ~WardrobeTab() override;

    WardrobeShop& shop() const { return *shop_; }
    ShopCardGrid* grid(int index) const;
    QCheckBox* yarnToggle() const { return yarn_; }
    QComboBox* scarfPicker() const { return scarf_; }
    // The alert of the pending purchase while it shows.
    QMessageBox* alert() const { return alert_; }
    bool showsCatWear() const;

private:
    void refresh();
    void showAlert();

    WardrobeShop* shop_;
    CatSpriteSheet* sheet_;
    QList<ShopCardGrid*> grids_;
    FormSection* dragon_;
    QList<FormSection*> catWear_;
    QLabel* hatNote_;
    QCheckBox* yarn_;
    QComboBox* scarf_;
    QPointer<QMessageBox> alert_;
};
