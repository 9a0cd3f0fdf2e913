/*
 * Builds the wardrobe page and keeps its widgets in step with WardrobeShop. Taps and toggles go to
 * the shop; its changed signal leads to refresh, which reads everything back, and pendingChanged
 * leads to showAlert, which opens or removes the purchase box. The answer returns through the
 * box's finished signal to the shop's confirm or dismiss. The widgets are set from the shop's
 * state, so refresh silences the controls that would otherwise send that state back as user input.
 */
#include "settings/wardrobe/WardrobeTab.h"

#include "settings/wardrobe/CoinsLine.h"
#include "settings/wardrobe/FormSection.h"
#include "settings/wardrobe/ShopCardGrid.h"
#include "settings/wardrobe/WardrobePictures.h"
#include "settings/wardrobe/WardrobeShop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString costumeFooter = QStringLiteral(
    "Паутинщик перелетает между окнами на паутине и спускается перед окном на нити. Ведьма летает на метле и "
    "пускает салют. Ночной страж цепляется крюком и притягивается по прямой, а вниз планирует на плаще. Дракон "
    "летает, дышит огнём в курсор и спит на куче золота.");
const QString dragonNote = QStringLiteral(
    "Шапки, вещи на шею, шарф, лежанки и клубок — для кота. Дракон спит на своей куче золота, она появляется в "
    "язычке сама. Выберешь кота — вернётся всё, что было надето.");

// The raw name is what gets stored; the label is only shown and can be reworded freely.
struct ScarfRule {
    const char* raw;
    const char* label;
};
constexpr ScarfRule scarfRules[] = {
    {"weather", "По погоде (от +5° и ниже)"},
    {"always", "Всегда"},
    {"never", "Никогда"},
};

// The window manager writes the title in a bar of its own, in a bold face
// beside its buttons, while the box sizes itself for its texts alone: a
// short notice («Не хватает монет», 192 px wide) had its title cut there.
// Made last, as the box lays itself out afresh when a text is set.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    // A title 150 px wide in bold asks for 150 + 120 = 270 px.
    const int least = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + WardrobeTab::titleBarRoom;
    // An item of no height in a new last row, spanning all columns: it widens the box without
    // moving its texts or buttons.
    grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

// The sections are created in page order, and the grids among them in the order of ShopGrid. The
// shop is a child of the page and is deleted with it; the sheet is only pointed to, so it must
// outlive the page's painting.
WardrobeTab::WardrobeTab(Coins& coins, Defaults& defaults, Clock& clock, CatSpriteSheet* sheet,
                         SettingsActions actions, QWidget* parent)
    : QScrollArea(parent)
    , shop_(new WardrobeShop(coins, defaults, clock, std::move(actions), this))
    , sheet_(sheet)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);

    auto* balance = new FormSection({}, {}, content);
    balance->addRow(new CoinsLine(coins, balance));
    column->addWidget(balance);

    // Each grid's place in grids_ serves as its ShopGrid value in refresh, so the calls below must
    // keep the enum's order: coats, costumes, hats, necks, beds.
    const auto makeGrid = [this](FormSection* section, ShopCardGrid::Picture picture) {
        auto* grid = new ShopCardGrid(std::move(picture), section);
        connect(grid, &ShopCardGrid::tapped, shop_, &WardrobeShop::tap);
        section->addRow(grid);
        grids_.append(grid);
        return grid;
    };
    // Shared by coats and costumes, as both are cases of CatSkin. The dereference relies on the
    // raw name coming from the catalogue.
    const auto coat = [this](QPainter& p, const QRectF& box, const ShopItem& item) {
        WardrobePictures::paintCoat(p, box, sheet_, *fromRawValue<CatSkin>(item.raw));
    };

    auto* coats = new FormSection(QStringLiteral("Окрас"), {}, content);
    makeGrid(coats, coat);
    column->addWidget(coats);
    auto* costumes = new FormSection(QStringLiteral("Костюмы"), costumeFooter, content);
    makeGrid(costumes, coat);
    column->addWidget(costumes);

    dragon_ = new FormSection(QStringLiteral("Дракон"), {}, content);
    dragon_->addNote(dragonNote);
    column->addWidget(dragon_);

    auto* hats = new FormSection(QStringLiteral("Шапка"), {}, content);
    // The worn coat is asked for at each painting, so the hat previews change with the coat once
    // refresh has repainted the grid.
    makeGrid(hats, [this](QPainter& p, const QRectF& box, const ShopItem& item) {
        WardrobePictures::paintHat(p, box, sheet_, *fromRawValue<CatHat>(item.raw), shop_->wornCoat());
    });
    hatNote_ = hats->addNote({});
    auto* necks = new FormSection(QStringLiteral("Шея и морда"), {}, content);
    makeGrid(necks, [this](QPainter& p, const QRectF& box, const ShopItem& item) {
        WardrobePictures::paintNeck(p, box, sheet_, *fromRawValue<CatNeck>(item.raw), shop_->wornCoat());
    });
    necks->addNote(QStringLiteral("Шарф по погоде закрывает ошейник и бабочку. Очки — носятся и с шарфом."));
    auto* beds = new FormSection(QStringLiteral("Лежанка и игрушки"), {}, content);
    makeGrid(beds, [](QPainter& p, const QRectF& box, const ShopItem& item) {
        WardrobePictures::paintBed(p, box, *fromRawValue<CatBed>(item.raw));
    });
    beds->addNote(QStringLiteral("Кот идёт в лежанку, когда ложится, и спит в ней."));
    yarn_ = new QCheckBox(beds);
    beds->addRow(yarn_);
    // Connected to toggled, which a setChecked from code sends as well; refresh has to block it.
    connect(yarn_, &QCheckBox::toggled, shop_, &WardrobeShop::setYarn);

    auto* scarf = new FormSection(
        QStringLiteral("Шарф"),
        QStringLiteral("«По погоде» — кот спрашивает геолокацию с точностью до города, только чтобы узнать температуру."),
        content);
    auto* scarfRow = new QWidget(scarf);
    auto* scarfLine = new QHBoxLayout(scarfRow);
    scarfLine->setContentsMargins(0, 0, 0, 0);
    scarfLine->addWidget(new QLabel(QStringLiteral("Шарф"), scarfRow));
    scarfLine->addStretch();
    scarf_ = new QComboBox(scarfRow);
    for (const ScarfRule& rule : scarfRules)
        scarf_->addItem(QString::fromUtf8(rule.label), QString::fromLatin1(rule.raw));
    scarfLine->addWidget(scarf_);
    scarf->addRow(scarfRow);
    // The signal activated comes from the user's choice only, not from setCurrentIndex. The rule
    // is taken from the item's data, so the order of the list can change without touching stored
    // values.
    connect(scarf_, &QComboBox::activated, this,
            [this](int index) { shop_->setScarf(scarf_->itemData(index).toString()); });

    // These sections are hidden together while a dragon is worn. Coats and costumes stay out of
    // the list, or there would be no card left to change back to a cat.
    catWear_ = {hats, necks, beds, scarf};
    for (FormSection* section : catWear_)
        column->addWidget(section);
    column->addStretch();
    setWidget(content);

    // Connected and refreshed last, as both slots use widgets that are created above.
    connect(shop_, &WardrobeShop::changed, this, &WardrobeTab::refresh);
    connect(shop_, &WardrobeShop::pendingChanged, this, &WardrobeTab::showAlert);
    refresh();
}

WardrobeTab::~WardrobeTab()
{
    // The box is a child of the window and not of the page, so it would outlive the page. The
    // guarded pointer is null when the box has already been deleted.
    if (alert_)
        delete alert_.data();
}

// An index out of range gives nullptr.
ShopCardGrid* WardrobeTab::grid(int index) const { return grids_.value(index); }

// One section speaks for all, as refresh sets them together. isHidden reads the section's own
// flag, so the answer holds even while the page is not on screen.
bool WardrobeTab::showsCatWear() const { return !catWear_.front()->isHidden(); }

void WardrobeTab::refresh()
{
    for (int i = 0; i < int(grids_.size()); ++i)
        grids_[i]->setItems(shop_->items(ShopGrid(i)));
    const bool dragon = shop_->dragonWorn();
    dragon_->setVisible(dragon);
    for (FormSection* section : catWear_)
        section->setVisible(!dragon);
    hatNote_->setText(shop_->hatNote());
    // An empty note is hidden so that it takes no room under the hats.
    hatNote_->setVisible(!hatNote_->text().isEmpty());
    {
        // Without the blocker setChecked would send toggled to setYarn, which could store the
        // value again or open a purchase. The braces end the blocking before the scarf picker is
        // set.
        const QSignalBlocker quiet(yarn_);
        yarn_->setText(shop_->yarnLabel());
        yarn_->setChecked(shop_->yarn());
    }
    const QSignalBlocker quiet(scarf_);
    // A stored rule that is not in the list gives index -1, and the picker shows no choice.
    scarf_->setCurrentIndex(scarf_->findData(shop_->scarf()));
}

void WardrobeTab::showAlert()
{
    // The old box is cut off first, so that it can no longer confirm or dismiss a newer purchase.
    // Its deletion is deferred because this may run inside its own finished signal: the handler
    // calls dismiss, which clears the purchase and leads back here.
    if (alert_) {
        alert_->disconnect(this);
        alert_->deleteLater();
    }
    // On a confirmed purchase this branch runs before the coins are spent, as the shop clears the
    // pending purchase first; later changes bring their own refresh through changed.
    if (!shop_->pending()) {
        refresh(); // a yarn toggle left on by a refused purchase goes back off
        return;
    }
    const PurchaseAlert text = shop_->alert();
    auto* box = new QMessageBox(text.enough ? QMessageBox::Question : QMessageBox::Information, text.title,
                                text.title, QMessageBox::NoButton, window());
    box->setInformativeText(text.message);
    box->setWindowModality(Qt::WindowModal);
    // Stays null in the notice for too few coins, so no button of that box can lead to confirm.
    QPushButton* buy = nullptr;
    if (text.enough) {
        buy = box->addButton(QStringLiteral("Купить"), QMessageBox::AcceptRole);
        box->addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box->setDefaultButton(buy);
    } else {
        box->setDefaultButton(box->addButton(QStringLiteral("Понятно"), QMessageBox::AcceptRole));
    }
    // Closing the box with Escape or from the title bar is not a click on the buy button, so it
    // counts as a refusal.
    connect(box, &QMessageBox::finished, this, [this, box, buy] {
        if (buy && box->clickedButton() == buy)
            shop_->confirm();
        else
            shop_->dismiss();
    });
    makeRoomForTitle(*box);
    alert_ = box;
    // Returns at once without waiting for an answer, which arrives through finished.
    box->open();
}
