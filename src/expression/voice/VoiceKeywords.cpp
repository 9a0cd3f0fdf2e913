#include "expression/voice/VoiceCommands.h"

#include "shell/CatSettings.h"

#include <QList>

namespace {

struct KeywordRow {
    VoiceCommand command;
    QStringList keywords;
};

// Tested in this order; the first row with a match decides, so «сядь на
// место» is a call home, not the sit trick. The tricks follow in their case
// order with the words that belong to each.
QList<KeywordRow> keywordTable()
{
    QList<KeywordRow> rows{
        {{VoiceAction::home}, {"место", "домой", "на место", "ко мне", "иди сюда"}},
        {{VoiceAction::sleep}, {"спать", "спи", "засыпай", "отбой"}},
        {{VoiceAction::wake}, {"проснись", "подъем", "вставай"}},
        {{VoiceAction::meow}, {"голос", "мяу", "скажи"}},
        {{VoiceAction::photo}, {"фото", "сфотк", "улыбочк"}},
        {{VoiceAction::walk}, {"гуляй", "погуляй", "гулять"}},
    };
    for (const Trick trick : allCases<Trick>())
        rows.append({{VoiceAction::trick, trick}, words(trick)});
    return rows;
}

QString normalised(const QString& text)
{
    QString out = text.toLower();
    out.replace(QChar(u'ё'), QChar(u'е'));
    return out;
}

// Maximal runs of letters; everything else separates.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

bool matches(const QString& keyword, const QString& text, const QStringList& words)
{
    if (keyword.contains(QLatin1Char(' ')))
        return text.contains(keyword);
    for (const QString& word : words)
        if (word.startsWith(keyword))
            return true;
    return false;
}

} // namespace

std::optional<VoiceCommands::Command> VoiceCommands::parse(const QString& heard)
{
    QString text = normalised(heard);
    // A name that holds a keyword («Лапка») must not ask for it.
    const QString name = normalised(CatSettings::catName());
    if (!name.isEmpty())
        text.replace(name, QStringLiteral(" "));
    const QStringList words = wordsOf(text);
    if (words.isEmpty())
        return std::nullopt;
    static const QList<KeywordRow> table = keywordTable();
    for (const KeywordRow& row : table)
        for (const QString& keyword : row.keywords)
            if (matches(normalised(keyword), text, words))
                return row.command;
    return std::nullopt;
}
