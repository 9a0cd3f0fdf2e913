/*
 * Builds the page on which the cat's behaviour is set, either through a preset or key by key. The
 * controls share one store: a preset writes several keys, and a row edits the key it is bound to.
 * The page listens to that store for the prank key, asks for the accessibility permission when
 * pranks go on, and shows the hint row while pranks are on without the permission. The permission
 * is checked again whenever one of the application's windows gains focus.
 */
#include "settings/pages/CharacterPage.h"

#include "platform/storage/Defaults.h"
#include "settings/pages/BoundRow.h"
#include "settings/pages/TemperPicker.h"
#include "settings/wardrobe/FormSection.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

const QString prankKey = QStringLiteral("setting.prank");

QList<BoundRow::Option> paces()
{
    // The first value of an option is what gets stored. These have to be the paces the presets
    // write, or a preset would leave the picker with nothing to show.
    return {{QStringLiteral("often"), QStringLiteral("Часто")},
            {QStringLiteral("normal"), QStringLiteral("Обычно")},
            {QStringLiteral("rare"), QStringLiteral("Редко")}};
}

} // namespace

CharacterPage::CharacterPage(Defaults& defaults, AccessibilityHook accessibility, QWidget* parent)
    : FormPage(parent)
    , defaults_(defaults)
    , accessibility_(std::move(accessibility))
{
    FormSection* character =
        addSection(QStringLiteral("Характер"), QStringLiteral("Готовый набор — или настрой по пунктам ниже."));
    temper_ = new TemperPicker(defaults_, {}, character);
    character->addRow(temper_);

    FormSection* walks = addSection(QStringLiteral("Прогулки и игры"));
    // Hands the row back so that enabledWhen can be chained, and records it where row() searches.
    const auto add = [this](FormSection* section, BoundRow* row) {
        section->addRow(row);
        rows_.append(row);
        return row;
    };
    const QString walksKey = QStringLiteral("setting.walks");
    const QString huntKey = QStringLiteral("setting.hunt");
    // The fallbacks of these rows agree with those in CatTempers::current. If they differed, an
    // empty store would show one state here and another on the temperament cards.
    add(walks, BoundRow::toggle(defaults_, QStringLiteral("Гуляет по окнам"), walksKey, true));
    add(walks, BoundRow::picker(defaults_, QStringLiteral("Как часто гуляет"), QStringLiteral("setting.walkPace"),
                                paces(), QStringLiteral("normal")))
        ->enabledWhen(walksKey);
    add(walks, BoundRow::toggle(defaults_, QStringLiteral("Прыгает между окнами"), QStringLiteral("setting.hops"), true))
        ->enabledWhen(walksKey);
    add(walks, BoundRow::toggle(defaults_, QStringLiteral("Охотится на курсор, пока ты печатаешь"), huntKey, true));
    add(walks, BoundRow::picker(defaults_, QStringLiteral("Как часто охотится"), QStringLiteral("setting.huntPace"),
                                paces(), QStringLiteral("normal")))
        ->enabledWhen(huntKey);
    add(walks, BoundRow::toggle(defaults_, QStringLiteral("Играет в прятки — прячется за окнами"),
                                QStringLiteral("setting.hide"), true));

    FormSection* pranks = addSection({}, QStringLiteral("Раз в 10–20 минут спрыгивает и толкает окно, отбивает лапой "
                                                        "курсор под вырезом или роняет карточку с полки (её можно "
                                                        "вернуть)."));
    add(pranks, BoundRow::toggle(defaults_, QStringLiteral("Проказник"), prankKey, false));
    // Without a builder in the hook accessRow_ stays null, which is why later uses test it first.
    if (accessibility_.row) {
        accessRow_ = accessibility_.row(pranks);
        pranks->addRow(accessRow_);
    }

    // Taken before the signal is connected, so pranks that were already on when the page opens do
    // not bring up the permission request.
    prank_ = BoundRow::switchOn(defaults_, prankKey, false);
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == prankKey)
            prankChanged();
    });
    // Coming back from the desktop's settings to any window of ours shows a
    // permission granted meanwhile.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        // The window is null when focus leaves the application, and then there is nothing to look
        // up.
        if (window)
            refreshAccess();
    });
    refreshAccess();
}

// Finds rows made through add. The temperament cards and the accessibility row are not among them.
BoundRow* CharacterPage::row(const QString& key) const
{
    for (BoundRow* row : rows_)
        if (row->key() == key)
            return row;
    return nullptr;
}

// isHidden reads the row's own flag, which refreshAccess sets, so the answer also holds while the
// page itself is not on screen.
bool CharacterPage::showsAccessibilityRow() const { return accessRow_ && !accessRow_->isHidden(); }

void CharacterPage::prankChanged()
{
    // A preset turns the prankster on as well as the switch does.
    const bool now = BoundRow::switchOn(defaults_, prankKey, false);
    // Goes on only when the value flips, so choosing the active preset with pranks already on does
    // not ask again.
    if (now == prank_)
        return;
    prank_ = now;
    // Asks on the way to on, never on the way to off, and only if the hook can tell that the
    // permission is lacking. The refresh comes after it, so a permission given during the call is
    // already counted.
    if (prank_ && accessibility_.granted && !accessibility_.granted() && accessibility_.ask)
        accessibility_.ask();
    refreshAccess();
}

void CharacterPage::refreshAccess()
{
    // With no way to check, the permission counts as given and the hint stays hidden.
    granted_ = !accessibility_.granted || accessibility_.granted();
    if (accessRow_)
        accessRow_->setVisible(prank_ && !granted_);
}
