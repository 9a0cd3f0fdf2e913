/*
 * Builds a form page from two sorts of row: plain reference rows, which pair a title with a fixed
 * text, and switches bound to a key of the user defaults. The constructor makes the whole page in
 * one pass, section by section, and the page keeps a pointer to the voice model's row alone. The
 * other rows are found later through Qt's child tree: switches by their key, reference values by
 * an object name that equals the row's title.
 */
#include "settings/controls/ControlsPage.h"

#include "platform/storage/Defaults.h"
#include "settings/controls/VoiceModelRow.h"
#include "settings/pages/BoundRow.h"
#include "settings/wardrobe/FormSection.h"
#include "shell/WindowInk.h"
#include "shelf/panel/ShelfPage.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The literals hold Cyrillic and arrows as UTF-8 bytes, so they are decoded as such; a Latin-1
// conversion would garble them.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// A reference row: the title on the left, what it does on the right in the
// secondary colour.
QWidget* referenceRow(const QString& title, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(new QLabel(title, row));
    line->addStretch(1);
    auto* shown = new QLabel(value, row);
    // The title doubles as the object name by which reference() finds this label, so titles have
    // to stay distinct across the whole page, not just within a section.
    shown->setObjectName(title);
    WindowInk::makeSecondary(*shown);
    line->addWidget(shown);
    return row;
}

// Plain pointers let the table be constexpr; text() turns them into strings when the rows are
// made.
struct Reference {
    const char* title;
    const char* value;
};

// The design's Command is Ctrl here, as the shelf binds it; ⇧ is Shift and
// ⌫ the Backspace (or Delete) key.
constexpr Reference shelfKeys[] = {
    {"Быстрый просмотр", "пробел над карточкой"},
    {"Выделить", "Ctrl-клик, Shift-клик или рамкой со строки под карточками"},
    {"Выделить всё / скопировать", "Ctrl+A / Ctrl+C"},
    {"Убрать с полки", "Backspace или Delete"},
    {"Закрыть", "Esc"},
    {"Заметка: готово / новая строка", "Enter / Shift+Enter"},
};

} // namespace

ControlsPage::ControlsPage(Defaults& defaults, HotKeys& keys, QWidget* parent)
    : FormPage(parent)
{
    FormSection* cat = addSection(text("Кот"));
    cat->addRow(referenceRow(text("Клик"), text("мяукает; спящего будит"), cat));
    cat->addRow(referenceRow(text("Погладить"), text("води курсором по коту туда-сюда — мурчит"), cat));
    cat->addRow(referenceRow(text("Правый клик"), text("меню трюков"), cat));
    cat->addRow(BoundRow::toggle(defaults, text("Потянуть — схватить и бросить"), text("setting.grab"), true, cat));
    cat->addRow(BoundRow::toggle(defaults, voiceLabel(defaults), text("setting.voice"), true, cat));
    // The recogniser ships without a model: the user brings one.
    FormSection* voice = addSection({}, text("Голосу нужна многоязычная модель whisper.cpp (не «.en»), например "
                                             "ggml-base.bin с huggingface.co/ggerganov/whisper.cpp."));
    voiceModel_ = new VoiceModelRow(defaults, voice);
    voice->addRow(voiceModel_);

    FormSection* notch = addSection(text("Вырез"));
    notch->addRow(referenceRow(text("Клик по вырезу"), text("открыть полку"), notch));
    notch->addRow(BoundRow::toggle(defaults, text("Свайп двумя пальцами вниз — открыть, вверх — закрыть"),
                                   text("setting.swipe"), true, notch));
    notch->addRow(referenceRow(text("Музыка"), text("плеер наверху шторки: пауза, трек, перемотка"), notch));

    FormSection* hotKeys = addSection(text("Сочетания клавиш — работают везде"));
    hotKeys->addRow(referenceRow(text("Новая заметка"), noteKeyName(keys), hotKeys));
    hotKeys->addRow(referenceRow(text("Буфер обмена"), text("Ctrl+Alt+V, потом ←→ или 1–9 и Enter"), hotKeys));
    hotKeys->addRow(referenceRow(text("Пипетка"), text("Ctrl+Alt+C"), hotKeys));
    hotKeys->addRow(referenceRow(text("Выключить звонок таймера"), text("пробел или клик по вырезу"), hotKeys));

    FormSection* shelf = addSection(text("На полке"));
    for (const Reference& row : shelfKeys)
        shelf->addRow(referenceRow(text(row.title), text(row.value), shelf));
}

QString ControlsPage::voiceLabel(const Defaults& defaults)
{
    // No stored name and an empty one end the same way, as an empty string, and take the fallback.
    // A stored "Мурка" gives «Мурка, сидеть», «место».
    const QString stored = defaults.string(QStringLiteral("setting.catName")).value_or(QString());
    const QString name = stored.isEmpty() ? text("Кот") : stored;
    return text("Зажать и держать — голос: «") + name + text(", сидеть», «место»");
}

BoundRow* ControlsPage::row(const QString& key) const
{
    // The search goes through all descendants, since the switches sit inside sections and not
    // directly under the page. A key without a switch here gives null, which the caller has to
    // check.
    for (BoundRow* row : findChildren<BoundRow*>())
        if (row->key() == key)
            return row;
    return nullptr;
}

QString ControlsPage::reference(const QString& title) const
{
    // Matches the name and the label type together, at any depth.
    const QLabel* shown = findChild<QLabel*>(title);
    return shown ? shown->text() : QString();
}
