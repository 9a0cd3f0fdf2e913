/*
 * Builds the widgets of the introduction, one page per call, from fixed Russian texts, the stored
 * settings and the services handed over in a context. make() picks a builder by page number; the
 * builder gets an empty column from column(), fills it and returns the page as a child of the
 * given parent. Nothing is kept here between calls: the cat's name passes from the first page to
 * the second through the user defaults. The permission rows have a builder of their own, so the
 * view can replace them without making their page again.
 */
#include "settings/onboarding/OnboardingPages.h"

#include "cat/sprites/Wardrobe.h"
#include "platform/input/HotKeys.h"
#include "platform/input/KeyCodes.h"
#include "platform/storage/Defaults.h"
#include "settings/notch/ShelfPageToggles.h"
#include "settings/onboarding/NameField.h"
#include "settings/pages/TemperPicker.h"
#include "settings/permissions/PermissionRow.h"
#include "settings/permissions/Permissions.h"
#include "settings/wardrobe/WardrobePictures.h"
#include "shell/WindowInk.h"
#include "shell/CatSettings.h"
#include "shell/Icons.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <vector>
#include <span>

namespace {

constexpr int sideMargin = 36;
constexpr int topMargin = 30;
constexpr double symbolSize = 17;
// The symbol's column is wider than the symbol, 28 against 17, and the same in each row, so the
// texts start at one left edge.
constexpr int symbolFrame = 28;
// The portrait widget is a square of 96 + 2 * 10 = 116: the cat gets the inner 96, the margin is
// left to the black plate.
constexpr int portraitSide = 96;
constexpr int portraitMargin = 10;
constexpr double portraitRadius = 18;
// Written by hello() and read by howTo(). OnboardingView::storeName spells the same key out for
// itself, so a change here has to be made there too.
const QString nameKey = QStringLiteral("setting.catName");

struct RowText {
    const char* symbol;
    const char* title;
    const char* text;
};

// clang-format off
constexpr RowText gameRows[]{
    {"gamecontroller", "Мини-игры", "догонялки, кот-бегун, понг, змейка и другие — за медали дают монеты"},
    {"checklist", "Задания дня", "погладь, запиши заметку, сделай перерыв — ещё монеты (до 35 в день)"},
    {"tshirt", "Гардероб", "за монеты — окрасы, шапки, очки, лежанка и клубок"},
    {"sparkles", "Костюмы со способностями", "паутинщик летает на паутине, ведьма — на метле с фейерверком, ночной страж с прожектором, драконы"},
    {"building.2", "«Мурбург»", "ретро-платформер как на старых приставках: у каждого костюма своя глава — крыши, метро, порт, огороды, ночной парк…"},
};
constexpr RowText doneRows[]{
    {"cat", "Значок кота в панели", "полка, заметка, таймер, трюки, настройки"},
    {"graduationcap", "Чем больше играем", "тем больше трюков я знаю — гладь и играй"},
    {"lightbulb", "Подсказки", "раз в день расскажу, что ещё умею"},
};
// clang-format on

QLabel* secondary(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(UiFont::system(12));
    WindowInk::makeSecondary(*label);
    return label;
}

QLabel* title(const QString& text, QWidget* parent, double size = 24)
{
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont::rounded(size, QFont::Black));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

QLabel* note(const QString& text, QWidget* parent)
{
    // Starts from secondary() to keep its wrapping, centring and ink, then replaces the font of
    // size 12 with one of 10.
    QLabel* label = secondary(text, parent);
    label->setFont(UiFont::system(10));
    return label;
}

// The cat in its coat, the hat its coat forces or else the user's, and its
// neck item, on a black rounded plate.
class Portrait final : public QWidget {
public:
    Portrait(CatSpriteSheet* sprites, QWidget* parent)
        : QWidget(parent)
        , sprites_(sprites)
    {
        setFixedSize(portraitSide + 2 * portraitMargin, portraitSide + 2 * portraitMargin);
    }

protected:
    // Coat, hat and neck item are read from the settings at each paint rather than kept, so a
    // repaint is enough to show a changed choice.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), portraitRadius, portraitRadius);
        painter.fillPath(plate, Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const CatSkin skin = CatSettings::skin();
        WardrobePictures::paintPortrait(painter,
                                        QRectF(portraitMargin, portraitMargin, portraitSide, portraitSide), sprites_,
                                        skin, forcedHat(skin).value_or(CatSettings::hat()), CatSettings::neck());
    }

private:
    // Borrowed from the context: the portrait never deletes it, so the sheet has to outlive the
    // widget's last paint.
    CatSpriteSheet* sprites_;
};

// A page: its column with the alignment and spacing of its kind.
QWidget* column(QWidget* parent, bool centred, int spacing, QVBoxLayout*& layout)
{
    auto* page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    // No bottom margin: the view puts its button bar under the page, and the bar brings a margin
    // of its own.
    layout->setContentsMargins(sideMargin, topMargin, sideMargin, 0);
    layout->setSpacing(spacing);
    // A column of rows spans the page's width, so its centred title sits in the middle.
    layout->setAlignment(centred ? Qt::AlignTop | Qt::AlignHCenter : Qt::AlignTop);
    return page;
}

// The parent is passed beside the layout because done() fills a nested layout that does not belong
// to a widget yet and could not give the rows a parent.
void addRows(QVBoxLayout* layout, std::span<const RowText> rows, QWidget* parent)
{
    for (const RowText& text : rows)
        layout->addWidget(OnboardingPages::row(QString::fromUtf8(text.symbol), QString::fromUtf8(text.title),
                                               QString::fromUtf8(text.text), parent));
}

QWidget* hello(const OnboardingPages::Context& context, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, true, 16, layout);
    layout->addWidget(new Portrait(context.sprites, page), 0, Qt::AlignHCenter);
    layout->addWidget(title(QStringLiteral("Мяу! Я живу в вырезе"), page, 28));
    layout->addWidget(secondary(
        QStringLiteral("Сижу в чёрном язычке под вырезом экрана, иногда выхожу погулять. Под вырезом — шторка с "
                       "полкой, заметками, календарём и прочим. Всё управление — значок кота в панели."),
        page));
    auto* field = new NameField(page);
    // OnboardingView::nameField looks the field up by this name; under another name the page would
    // open with the focus on the forward button.
    field->setObjectName(QStringLiteral("name"));
    field->setPlaceholderText(QStringLiteral("Как меня зовут?"));
    field->setFont(UiFont::system(16));
    field->setFixedWidth(260);
    // Filling the field does not count as an edit: textEdited is emitted for the user's typing and
    // not for setText, so opening the page writes nothing back. With no stored name the
    // placeholder shows.
    field->setText(Defaults::standard().string(nameKey).value_or(QString()));
    // Each keystroke is stored; the name is trimmed when the page is left.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [](const QString& text) { Defaults::standard().set(nameKey, text); });
    layout->addWidget(field, 0, Qt::AlignHCenter);
    layout->addWidget(note(QStringLiteral("Можно оставить пустым и назвать потом. Настройка займёт минуту — или "
                                          "пропусти, всё есть в окне кота."),
                           page));
    field->setFocus();
    return page;
}

// The rows are put together at run time, unlike the constant tables above, since two of them vary:
// the voice row with the cat's name, the last with the character of a key.
QWidget* howTo(const OnboardingPages::Context& context, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, false, 11, layout);
    layout->addWidget(title(QStringLiteral("Как со мной общаться"), page));
    const QString name = Defaults::standard().string(nameKey).value_or(QString());
    // The 7 has to match the number of entries: one too many does not compile, while one too few
    // leaves three empty strings and so a row with nothing but its dash.
    const std::array<std::array<QString, 3>, 7> rows{{
        {QStringLiteral("cursorarrow.click"), QStringLiteral("Клик"), QStringLiteral("мяукну")},
        {QStringLiteral("hand.draw"), QStringLiteral("Погладь"), QStringLiteral("води курсором по мне туда-сюда — замурчу")},
        {QStringLiteral("hand.point.up.left"), QStringLiteral("Правый клик"),
         QStringLiteral("трюки: сидеть, лежать, дай лапу…")},
        {QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"), QStringLiteral("Потяни"),
         QStringLiteral("схвачу и полечу, куда бросишь")},
        {QStringLiteral("mic"), QStringLiteral("Зажми и держи"), OnboardingPages::voiceText(name)},
        {QStringLiteral("rectangle.topthird.inset.filled"), QStringLiteral("Клик или свайп вниз по вырезу"),
         QStringLiteral("откроется шторка")},
        {QStringLiteral("keyboard"), OnboardingPages::keysTitle(context.hotKeys.character(KeyCode::grave)),
         QStringLiteral("заметка · буфер · пипетка — из любого места")},
    }};
    for (const auto& [symbol, heading, text] : rows)
        layout->addWidget(OnboardingPages::row(symbol, heading, text, page));
    return page;
}

QWidget* games(QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, false, 12, layout);
    layout->addWidget(title(QStringLiteral("Игры, монеты и костюмы"), page));
    addRows(layout, gameRows, page);
    return page;
}

QWidget* character(QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, true, 16, layout);
    layout->addWidget(title(QStringLiteral("Какой я?"), page));
    layout->addWidget(secondary(QStringLiteral("Сколько мне гулять, охотиться на курсор и шалить. Потом можно "
                                               "поменять и настроить по пунктам."),
                                page));
    auto* picker = new TemperPicker(Defaults::standard(), [] {}, page);
    // The centred column gives its widgets no more width than they ask for, so the picker has to
    // ask: 580 - 2 * 36 = 508.
    picker->setMinimumWidth(580 - 2 * sideMargin);
    layout->addWidget(picker);
    layout->addWidget(note(QStringLiteral("«Активный» включает проказника: иногда толкаю окна — это получается в "
                                          "сеансе X11 с оконным менеджером."),
                           page));
    return page;
}

QWidget* tabs(const OnboardingPages::Context& context, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, false, 12, layout);
    layout->addWidget(title(QStringLiteral("Что будет в шторке"), page));
    layout->addWidget(secondary(QStringLiteral("Полка есть всегда. Остальное — по желанию, лишнее можно спрятать."), page));
    auto* toggles = new ShelfPageToggles(context.hotKeys, page);
    // These come on top of the column's side margin, which puts the toggles 36 + 20 = 56 from the
    // page's edges.
    toggles->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(toggles);
    layout->addWidget(note(QStringLiteral("Поменять можно в окне кота → Шторка."), page));
    return page;
}

// The rows' plate: the secondary colour at 0.08, rounded.
class RowPlate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 12, 12);
        // The ink's own alpha is multiplied in, so a secondary colour with alpha 0.5 gives a wash
        // of 0.08 * 0.5 = 0.04.
        painter.fillPath(plate, WindowInk::wash(palette(), 0.08 * WindowInk::secondary(palette()).alphaF()));
    }
};

QWidget* permissions(const OnboardingPages::Context& context, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, true, 12, layout);
    layout->addWidget(title(QStringLiteral("Разрешения"), page));
    layout->addWidget(secondary(QStringLiteral("Всё необязательно: без разрешения просто не работает своя часть. "
                                               "Можно разрешить и потом — окно кота → Разрешения."),
                                page));
    layout->addWidget(OnboardingPages::permissionRows(context, page));
    return page;
}

QWidget* done(QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(parent, true, 16, layout);
    auto* seal = new QLabel(page);
    seal->setPixmap(Icons::symbol(u"checkmark.seal.fill", QColor(0x34, 0xC7, 0x59)).pixmap(QSize(46, 46)));
    layout->addWidget(seal, 0, Qt::AlignHCenter);
    layout->addWidget(title(QStringLiteral("Готово!"), page));
    // A nested layout keeps the rows 10 apart while the page's other items stay 16 apart.
    auto* rows = new QVBoxLayout();
    rows->setSpacing(10);
    addRows(rows, doneRows, page);
    layout->addLayout(rows);
    layout->addWidget(note(QStringLiteral("Окно кота откроется само — там гардероб, игры, трюки и все настройки."), page));
    return page;
}

} // namespace

namespace OnboardingPages {

// The states are read once, while the plate is built; OnboardingView::showPermissions builds a new
// plate when they change.
QWidget* permissionRows(const Context& context, QWidget* parent)
{
    auto* plate = new RowPlate(parent);
    // The view finds the plate to replace by this name, so a new plate must carry it as well, or
    // the next change would leave the rows as they are.
    plate->setObjectName(QStringLiteral("permissionRows"));
    auto* rows = new QVBoxLayout(plate);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(10);
    // Copied out of the context because the button callbacks below outlive it: the view passes a
    // temporary. They capture this pointer, so the permissions have to live as long as the buttons
    // can be pressed.
    Permissions* permissions = context.permissions;
    // Every row says what the cat window's permissions page says: choosing
    // the weather here is not yet the place (GeoClue may be missing, or its
    // agent may refuse).
    const auto state = [permissions](Permission permission) {
        return permissions ? permissions->state(permission) : PermissionState::missing(QString());
    };
    // The weather row's button is the introduction's own: the scarf follows
    // the weather, which asks for the place.
    rows->addWidget(new PermissionRow(QStringLiteral("location"), QStringLiteral("Шарф по погоде"),
                                      QStringLiteral("Город с точностью до 3 км — только для погоды"),
                                      state(Permission::location), context.chooseWeather, plate));
    // Makes a button's callback for one or more permissions. The list is copied into a vector
    // because an initializer_list only points at an array that is gone by the time the button is
    // pressed.
    const auto ask = [permissions](std::initializer_list<Permission> asked) {
        return [permissions, list = std::vector<Permission>(asked)] {
            // With null permissions a press does nothing; otherwise they are asked for in the
            // order given.
            if (permissions)
                for (const Permission permission : list)
                    permissions->ask(permission, {});
        };
    };
    // One row for two permissions: the state shown is the calendar's, while the button asks for
    // the calendar and then the reminders.
    rows->addWidget(new PermissionRow(QStringLiteral("calendar"), QStringLiteral("Календарь и напоминания"),
                                      QStringLiteral("Вкладка «Календарь», предупрежу о встрече"),
                                      state(Permission::calendar),
                                      ask({Permission::calendar, Permission::reminders}), plate));
    rows->addWidget(new PermissionRow(QStringLiteral("mic"), QStringLiteral("Микрофон и распознавание речи"),
                                      QStringLiteral("Голос — только пока держишь меня"), state(Permission::voice),
                                      ask({Permission::voice}), plate));
    rows->addWidget(new PermissionRow(QStringLiteral("hand.raised"), QStringLiteral("Универсальный доступ"),
                                      QStringLiteral("Проказник толкает окна; Enter в буфере сразу вставляет"),
                                      state(Permission::accessibility), ask({Permission::accessibility}), plate));
    return plate;
}

// The name goes in unescaped, as row() escapes the whole text. Мурка gives: скажи «Мурка, сидеть»
// или «место»; an empty name puts Кот in its place.
QString voiceText(const QString& name)
{
    return QStringLiteral("скажи «") + (name.isEmpty() ? QStringLiteral("Кот") : name) +
           QStringLiteral(", сидеть» или «место»");
}

// Only the first shortcut varies, with the character howTo() gets for the grave key. Given § the
// title begins Ctrl+§; with no character it falls back to ё.
QString keysTitle(const std::optional<QString>& noteKey)
{
    return QStringLiteral("Ctrl+") + noteKey.value_or(QStringLiteral("ё")) + QStringLiteral(" · Ctrl+Alt+V · Ctrl+Alt+C");
}

QWidget* row(const QString& symbol, const QString& title, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* picture = new QLabel(row);
    picture->setFixedWidth(symbolFrame);
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setPixmap(Icons::symbol(symbol, WindowInk::orange(row->palette())).pixmap(QSize(int(symbolSize), int(symbolSize))));
    layout->addWidget(picture, 0, Qt::AlignTop);
    // The texts are the user's own in part (the cat's name): escaped.
    auto* words = new QLabel(QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b> — ") +
                                 text.toHtmlEscaped(),
                             row);
    words->setObjectName(QStringLiteral("rowText"));
    // Set outright rather than left to Qt's detection, so the tags are read as markup whatever the
    // texts hold.
    words->setTextFormat(Qt::RichText);
    words->setWordWrap(true);
    words->setFont(UiFont::system(12));
    layout->addWidget(words, 1);
    return row;
}

// The page comes back as a child of the parent but in no layout yet: the caller inserts it, shows
// it and deletes it when moving on.
QWidget* make(int page, const Context& context, QWidget* parent)
{
    // The numbers are shared with the view, which counts the pages in OnboardingView::pages and
    // tests for pages 0 and 5 by number. Inserting or moving a page means changing both places.
    switch (page) {
    case 0:
        return hello(context, parent);
    case 1:
        return howTo(context, parent);
    case 2:
        return games(parent);
    case 3:
        return character(parent);
    case 4:
        return tabs(context, parent);
    case 5:
        return permissions(context, parent);
    // Page 6, and also a number outside 0 to 5 such as -1 or 7, so the result is never null.
    default:
        return done(parent);
    }
}

} // namespace OnboardingPages
