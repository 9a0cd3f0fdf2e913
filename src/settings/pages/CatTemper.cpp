/*
 * Turns a temperament into stored settings and stored settings back into a temperament. One table
 * drives both directions: apply writes a row's values to the store, and current compares the store
 * with the rows in case order and returns the first that fits. The texts and the symbol for the
 * cards come from the same rows. The chosen temperament itself is not kept, so a value that apply
 * writes has to be one that current reads back as equal.
 */
#include "settings/pages/CatTemper.h"

#include "platform/storage/Defaults.h"

#include <array>

namespace {

// One preset's settings; a null hunt pace is left as it is and matches any.
struct Preset {
    const char* walkPace;
    bool hops;
    bool hunt;
    const char* huntPace;
    bool prank;
    const char* name;
    const char* description;
    const char* symbol;
};

// By case order of CatTemper. Every preset walks and hides.
constexpr std::array<Preset, caseCount<CatTemper>()> presets{{
    {"rare", false, false, nullptr, false, "Спокойный", "Сидит дома, гуляет редко, не охотится и не шалит",
     "moon.zzz"},
    {"normal", true, true, "normal", false, "Обычный", "Гуляет и охотится время от времени, прячется", "cat"},
    {"often", true, true, "often", true, "Активный", "Часто гуляет и охотится, прыгает по окнам, шалит", "hare"},
}};

// The enum value is the table index, so a case and its row have to move together. A row left out
// at the end would still compile and hold null texts.
const Preset& preset(CatTemper temper) { return presets[std::size_t(temper)]; }

const QString walksKey = QStringLiteral("setting.walks");
const QString walkPaceKey = QStringLiteral("setting.walkPace");
const QString hopsKey = QStringLiteral("setting.hops");
const QString huntKey = QStringLiteral("setting.hunt");
const QString huntPaceKey = QStringLiteral("setting.huntPace");
const QString hideKey = QStringLiteral("setting.hide");
const QString prankKey = QStringLiteral("setting.prank");

} // namespace

namespace CatTempers {

void apply(CatTemper temper, Defaults& defaults)
{
    const Preset& p = preset(temper);
    defaults.set(walksKey, true);
    defaults.set(walkPaceKey, QString::fromLatin1(p.walkPace));
    defaults.set(hopsKey, p.hops);
    defaults.set(huntKey, p.hunt);
    // With hunting off the stored pace stays, so switching hunting on later brings back the
    // earlier pace.
    if (p.huntPace)
        defaults.set(huntPaceKey, QString::fromLatin1(p.huntPace));
    defaults.set(hideKey, true);
    defaults.set(prankKey, p.prank);
}

std::optional<CatTemper> current(const Defaults& defaults)
{
    // An absent key counts as its default. On an empty store that gives walks, hops, hunt and hide
    // on, both paces "normal" and prank off, which is the second preset, `normal`.
    const auto flag = [&](const QString& key, bool whenAbsent) { return defaults.boolean(key).value_or(whenAbsent); };
    // A pace stored as another type than text is no pace at all: it matches
    // nothing, as the page's picker shows no option for it.
    const auto pace = [&](const QString& key) {
        return defaults.contains(key) ? defaults.string(key).value_or(QString()) : QStringLiteral("normal");
    };
    // Every preset writes these two as true, so either one being off rules them all out.
    if (!flag(walksKey, true) || !flag(hideKey, true))
        return std::nullopt;
    // With pace "rare" and hops, hunt and prank off this finds `calm` at any hunt pace. Turn hops
    // on and no row fits, since the other two need another walk pace.
    for (const CatTemper temper : allCases<CatTemper>()) {
        const Preset& p = preset(temper);
        if (pace(walkPaceKey) == QLatin1String(p.walkPace) && flag(hopsKey, true) == p.hops
            && flag(huntKey, true) == p.hunt && (!p.huntPace || pace(huntPaceKey) == QLatin1String(p.huntPace))
            && flag(prankKey, false) == p.prank)
            return temper;
    }
    return std::nullopt;
}

QString name(CatTemper temper) { return QString::fromUtf8(preset(temper).name); }
QString description(CatTemper temper) { return QString::fromUtf8(preset(temper).description); }
QString symbol(CatTemper temper) { return QString::fromLatin1(preset(temper).symbol); }

} // namespace CatTempers
