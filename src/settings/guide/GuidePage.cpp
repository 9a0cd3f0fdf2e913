/*
 * Turns a constant table of help texts into a scrolling page. topics() makes the strings first,
 * putting in the note key's label and marking the prankster topic when it is off; the constructor
 * then lays out the list it is given, one header and one section of wrapped lines for each topic.
 * The two steps meet only in the topic list, so the texts can be made without any widget. The page
 * is built once from that list, and the wrapped lines remember their heights to keep repeated
 * layout passes cheap.
 */
#include "settings/guide/GuidePage.h"

#include "settings/wardrobe/FormSection.h"
#include "shell/WindowInk.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <map>

namespace {

// "{key}" stands for the note key's label.
struct TopicText {
    // The name given to Icons::symbol; topics() also compares it to tell the prankster topic from
    // the others.
    const char* icon;
    const char* title;
    // Up to five lines. A topic with fewer leaves the rest null, as "Погладить" does with two
    // lines and three null slots; a sixth line needs a larger array or the table will not compile.
    std::array<const char*, 5> lines;
};

// clang-format off
constexpr TopicText topicTexts[]{
    {"house", "Дома, в язычке", {
        "Сидит, машет хвостом, гуляет по язычку, тянется, ложится и засыпает минуты на две.",
        "Следит за курсором, если он рядом с вырезом. Курсор в вырезе — охотится: ползёт и бьёт лапой.",
        "Клик по коту — мяукнет (спящего разбудит). Клик мимо кота — откроется полка.",
        "Лежанка — идёт спать в неё. Клубок — иногда гоняет его по язычку.",
        "Язычок может прятаться в вырез, пока кот не нужен (Шторка → Язычок под вырезом)."}},
    {"hand.raised", "Погладить", {
        "Води курсором по коту туда-сюда — замурчит, появятся сердечки.",
        "Гладить можно и на прогулке — тогда он гуляет подольше."}},
    {"figure.walk", "Прогулки и охота", {
        "Раз в несколько минут спрыгивает на верхний край окна и гуляет по нему, прыгает на соседние окна.",
        "Окно закрыли или свернули — возвращается домой. Двойной клик по коту снаружи — позвать домой.",
        "Долго печатаешь, а мышь стоит — выпрыгивает к курсору, подкрадывается и ловит его. Сдвинул мышь — отпустит и обрадуется."}},
    {"eye", "Прятки", {
        "Иногда вместо прогулки прячется за верхним краем окна и иногда выглядывает.",
        "Наведи курсор к ушам — нашёл! Раз в день за это монеты. Не нашёл за 5 минут — вылезет сам."}},
    {"tray", "Полка и заметка", {
        "Тащи файл, текст или ссылку к вырезу — откроется полка. Файлы хранятся ссылками, сам файл не копируется.",
        "{key} — новая заметка во вкладке «Заметки»: Enter — готово, Shift+Enter — новая строка. Там же список, поиск, цвета, закрепление и выгрузка в папку заметок.",
        "Карточку можно утащить наружу, пробел — быстрый просмотр, правый клик — поделиться (почтой — и заметки тоже), zip, закрепить.",
        "Ctrl-клик выделяет по одной, Shift-клик — подряд; выделенные тащатся, копируются (Ctrl+C) и убираются (⌫) пачкой.",
        "Скриншоты сами попадают на полку. Старые карточки убираются (Полка → Убирать)."}},
    {"rectangle.topthird.inset.filled", "Шторка", {
        "Клик или свайп вниз по вырезу — шторка. Вкладки: полка, заметки, календарь, буфер, таймер, «Комп» (пипетка и графики). Лишние прячутся: Настройки → Шторка.",
        "Музыка: плеер наверху шторки — пауза, следующий трек, клик по полосе — перемотка, текст песни — кнопкой с кавычками.",
        "Сочетания из любого места: {key} — заметка, Ctrl+Alt+V — буфер, Ctrl+Alt+C — пипетка."}},
    {"graduationcap", "Трюки и голос", {
        "Правый клик по коту — трюки. Новые открываются с уровнями: опыт за погладки, игры, прятки и задания.",
        "Зажми кота и держи — скажи «сидеть», «лежать», «место», «спать». Микрофон работает, только пока держишь."}},
    {"bubble.left", "На что реагирует", {
        "Caps Lock — поворачивается и кричит. Скриншот — пугается, открыл программу для скриншотов — позирует.",
        "Зарядка — радуется, низкий заряд — ложится, наушники — замечает.",
        "Поставил программу из скачанного установщика — предложит удалить установщик и закопает его.",
        "Утро, ночь, час работы без перерыва, вернулся после перерыва — скажет пару слов.",
        "Холодно — надевает шарф, дождь — говорит об этом (нужна геолокация)."}},
    {"pawprint", "Проказник", {
        "Раз в 10–20 минут: толкает активное окно вниз, отбивает лапой курсор под вырезом или роняет карточку с полки.",
        "Карточку можно вернуть кнопкой в пузыре. Толкать окна — только в сеансе X11 с оконным менеджером."}},
    {"camera", "Фото", {
        "Меню → «Сфотографировать»: спокойный кот позирует, занятый — снимается как есть.",
        "Снимок сохраняется в «Изображения → Kestrova» и кладётся на полку."}},
    {"circle.circle", "Монеты и гардероб", {
        "Монеты — за задания дня, первый заход за день, прятки и медали в мини-играх. Не больше 35 в день.",
        "На них — окрасы, шапки, вещи на шею, лежанки и клубок. Сезонное (тыква, новогодняя шапка) — бесплатно в сезон."}},
    {"gamecontroller", "Мини-игры", {
        "Шесть игр на весь экран. У каждой три цели — бронза, серебро, золото; монеты — за первую каждую.",
        "Во время игры кот уходит из язычка в игру. Esc — выйти."}},
};
// clang-format on

constexpr auto pranksterIcon = "pawprint";
// In device-independent pixels: at a pixel ratio of 2 the header asks for a pixmap of 32 by 32
// real pixels.
constexpr double symbolSide = 16;

// A line of a topic. Laying the page out asks each wrapped line its height
// for the same few widths again and again, and a plain label lays its text
// out anew for each question: the heights are kept, per width.
class Line final : public QLabel {
public:
    Line(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setWordWrap(true);
        setFont(UiFont::system(11));
    }

    // The width is the only key, which holds because a line's text is given once, in the
    // constructor. Code that changed the text later would have to clear the heights as well, since
    // a new text sends no change event.
    int heightForWidth(int width) const override
    {
        const auto known = heights_.find(width);
        if (known != heights_.end())
            return known->second;
        // The first question for a width pays for the full text layout; the same width asked again
        // is answered from the map.
        return heights_[width] = QLabel::heightForWidth(width);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // A new font or style wraps differently.
        heights_.clear();
        // The label still has to see the event, as it does its own updating for a new font or
        // style.
        QLabel::changeEvent(event);
    }

private:
    // Mutable because Qt declares heightForWidth() const, while the answer is stored during that
    // call.
    mutable std::map<int, int> heights_;
};

// A section's header: the topic's symbol and title.
QWidget* header(const GuidePage::Topic& topic, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new QLabel(row);
    // The symbol is drawn once, with the row's palette and pixel ratio at the time the page is
    // built.
    symbol->setPixmap(Icons::symbol(topic.icon, WindowInk::primary(row->palette()))
                          .pixmap(QSize(int(symbolSide), int(symbolSide)), row->devicePixelRatioF()));
    layout->addWidget(symbol);
    auto* title = new QLabel(topic.title, row);
    title->setFont(UiFont::system(12, QFont::DemiBold));
    // The stretch gives the title all the remaining width, which keeps the symbol at the left
    // edge.
    layout->addWidget(title, 1);
    return row;
}

} // namespace

GuidePage::GuidePage(QList<Topic> topics, QWidget* parent)
    : QScrollArea(parent)
    , topics_(std::move(topics))
{
    setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so that the lines wrap to it; with wrapping in
    // place the horizontal bar is not needed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(6);
    // Walks the member and not the parameter, which was moved from in the initialiser list and can
    // no longer be relied on.
    for (const Topic& topic : topics_) {
        column->addWidget(header(topic, content));
        auto* section = new FormSection({}, {}, content);
        for (const QString& line : topic.lines) {
            // The section is the line's parent and so owns it; nothing here has to be deleted by
            // hand.
            section->addRow(new Line(line, section));
        }
        column->addWidget(section);
        column->addSpacing(8);
    }
    // Takes up the spare height in a tall window, so the sections stay together at the top and are
    // not spread apart.
    column->addStretch(1);
    // Comes last because QScrollArea wants the widget's layout to be in place when it is handed
    // over; from here on the scroll area owns the content.
    setWidget(content);
}

QList<GuidePage::Topic> GuidePage::topics(const std::optional<QString>& noteKey, bool prankster)
{
    // Without a known key the label is "Ctrl+ё". With "`" it is "Ctrl+`", and a line that starts
    // with "{key} — новая заметка" then starts with "Ctrl+` — новая заметка".
    const QString keyLabel = QStringLiteral("Ctrl+") + noteKey.value_or(QStringLiteral("ё"));
    QList<Topic> topics;
    for (const TopicText& text : topicTexts) {
        Topic topic{QString::fromUtf8(text.icon), QString::fromUtf8(text.title), {}};
        // Found by icon, so the title can be reworded freely, but no other topic may use the same
        // icon. When the prankster is off the topic keeps its lines and only the title changes, to
        // "Проказник (выключен)".
        if (topic.icon == QLatin1String(pranksterIcon) && !prankster)
            topic.title += QStringLiteral(" (выключен)");
        // Null slots are the unused ends of shorter topics; without the test each would become an
        // empty row.
        for (const char* line : text.lines)
            if (line)
                topic.lines.append(QString::fromUtf8(line).replace(QStringLiteral("{key}"), keyLabel));
        topics.append(topic);
    }
    return topics;
}
