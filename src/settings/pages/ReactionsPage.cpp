/*
 * Builds a form of on/off rows, each bound to one stored key. Two tables supply the computer and
 * user sections, and the speech section is written out by hand. All rows go through one helper
 * that creates the row, places it and records it for rows(). A new reaction therefore needs just a
 * table line with its label and key.
 */
#include "settings/pages/ReactionsPage.h"

#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"

namespace {

// The label is read as UTF-8 and the key as Latin-1, so a key has to stay within plain ASCII
// characters.
struct Switch {
    const char* label;
    const char* key;
};

// «Мак» of the original wording is «Комп» on this desktop.
constexpr Switch computer[]{
    {"Caps Lock — смотрит на тебя «ЧЕГО ОРЁШЬ»", "setting.caps"},
    {"Зарядка, наушники, скриншоты", "setting.system"},
    {"Камера включилась — закрывает глаза лапами", "setting.camera"},
    {"Комп долго нагружен — жалуется на жару", "setting.heat"},
    {"Интернет пропал — ложится, вернулся — радуется", "setting.network"},
    {"Громкость на максимум — закрывается лапами, без звука — удивляется", "setting.volume"},
    {"Играет музыка — качает головой", "setting.music"},
};
constexpr Switch user[]{
    {"Ушёл — засыпает, вернулся — машет", "setting.away"},
    {"Поставил программу — предлагает удалить установщик", "setting.installers"},
};

} // namespace

ReactionsPage::ReactionsPage(Defaults& defaults, QWidget* parent)
    : FormPage(parent)
{
    // Captures by reference, which is fine as the helper is used only while the constructor runs.
    // The texts become QStrings inside the call, so the temporary Switch values passed below need
    // not outlive it.
    const auto add = [&](FormSection* section, const Switch& s) {
        BoundRow* row =
            BoundRow::toggle(defaults, QString::fromUtf8(s.label), QString::fromLatin1(s.key), true, section);
        section->addRow(row);
        rows_.append(row);
        return row;
    };
    FormSection* speech = addSection();
    add(speech, {"Говорит фразы в пузыре", "setting.speech"});
    // Tips are spoken phrases too, so this row depends on the speech key above it.
    add(speech, {"Советы: раз в день рассказывает, что ещё умеет", "setting.tips"})
        ->enabledWhen(QStringLiteral("setting.speech"));
    FormSection* onComputer = addSection(QStringLiteral("На комп"));
    for (const Switch& s : computer)
        add(onComputer, s);
    FormSection* onUser = addSection(QStringLiteral("На тебя"));
    for (const Switch& s : user)
        add(onUser, s);
}
