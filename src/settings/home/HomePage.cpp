/*
 * Builds the cat window's first page as three form sections and keeps it current by signals. A
 * typed name is stored in Defaults and then announced through the name action, while
 * Defaults::changed brings name changes back into the field and repaints the portrait when the
 * skin, hat or neck key changes. Training::changed rewrites the level line, and
 * Coins::questsChanged makes showQuests build the quest rows anew. The store, coins and training
 * are held by reference and read in these handlers, so they must outlive the page.
 */
#include "settings/home/HomePage.h"

#include "cat/sprites/Wardrobe.h"
#include "cat/training/Training.h"
#include "cat/views/TrickMenu.h"
#include "platform/storage/Defaults.h"
#include "settings/DaysWord.h"
#include "settings/coins/Coins.h"
#include "settings/wardrobe/CoinsLine.h"
#include "settings/wardrobe/FormSection.h"
#include "settings/wardrobe/WardrobePictures.h"
#include "shell/WindowButton.h"
#include "shell/WindowInk.h"
#include "shelf/panel/ShelfPage.h"
#include "shell/CatSettings.h"
#include "shell/Icons.h"
#include "shell/SystemColors.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString nameKey = QStringLiteral("setting.catName");
constexpr int portraitSide = 96;
constexpr int portraitPadding = 10;

// The portrait on its black plate; a click goes to the wardrobe.
class Portrait final : public QWidget {
public:
    Portrait(CatSpriteSheet* sheet, std::function<void()> clicked, QWidget* parent)
        : QWidget(parent)
        , sheet_(sheet)
        , clicked_(std::move(clicked))
    {
        // 96 for the cat plus 10 on either side gives a fixed plate of 116 by 116.
        setFixedSize(portraitSide + 2 * portraitPadding, portraitSide + 2 * portraitPadding);
        setToolTip(QStringLiteral("Гардероб"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Smoothing serves the plate's rounded corners and is switched off again before the cat is
        // drawn.
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(plate, Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A stored coat, hat or neck item that names none reads as the
        // default; the hat shows whether or not it is in season.
        const CatSkin skin = CatSettings::skin();
        // A hat the skin forces wins over the stored one, which counts only when forcedHat gives
        // nothing.
        const CatHat hat = forcedHat(skin).value_or(CatSettings::hat());
        WardrobePictures::paintPortrait(painter,
                                        QRectF(portraitPadding, portraitPadding, portraitSide, portraitSide),
                                        sheet_, skin, hat, CatSettings::neck());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press, so a press dragged off the
        // portrait and let go outside must be filtered out here. An empty callback is skipped,
        // since calling an empty std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked_)
            clicked_();
    }

private:
    CatSpriteSheet* sheet_;
    std::function<void()> clicked_;
};

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

// The icon takes its ink from the parent's palette at this moment. The action is moved into the
// click handler, so it lives as long as the button's connection.
QPushButton* actionButton(const QString& text, QStringView icon, std::function<void()> action, QWidget* parent)
{
    auto* button = new WindowButton(Icons::symbol(icon, WindowInk::primary(parent->palette())), text, parent);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        SettingsActions::call(action);
    });
    return button;
}

} // namespace

HomePage::HomePage(Sources sources, SettingsActions actions, SettingsWindow::PageSwitch openPage, QWidget* parent)
    : FormPage(parent)
    , sources_(std::move(sources))
    , actions_(std::move(actions))
{
    // Makes a click handler for one page: the inner lambda holds copies of openPage and page, as
    // it runs long after the constructor's own variables are gone.
    const auto open = [openPage](CatPage page) {
        return [openPage, page] { SettingsActions::call(openPage, page); };
    };

    FormSection* top = addSection();
    auto* head = new QWidget(top);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 4, 0, 4);
    headRow->setSpacing(18);
    portrait_ = new Portrait(sources_.sprites, open(CatPage::wardrobe), head);
    headRow->addWidget(portrait_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    name_ = new QLineEdit(head);
    name_->setFrame(false);
    name_->setPlaceholderText(QStringLiteral("Как зовут кота?"));
    WindowInk::makePlaceholderReadable(*name_);
    name_->setFont(UiFont::rounded(24, QFont::Bold));
    name_->setText(sources_.defaults.string(nameKey).value_or(QString()));
    // Stored as typed, each keystroke: the window title and the menu follow.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The store comes first, so that the name action finds the new text there. textEdited
        // reports typing only, not setText, so filling the field from the store doesn't lead back
        // here.
        sources_.defaults.set(nameKey, text);
        SettingsActions::call(actions_.name);
    });
    connect(name_, &QLineEdit::returnPressed, this, [this] { SettingsActions::call(actions_.name); });
    column->addWidget(name_);
    column->addWidget(new CoinsLine(sources_.coins, head));
    level_ = new QPushButton(head);
    level_->setFlat(true);
    level_->setFont(UiFont::system(12));
    level_->setToolTip(QStringLiteral("Трюки и опыт"));
    level_->setStyleSheet(QStringLiteral("text-align: left; padding: 0;"));
    QPalette levelColors = level_->palette();
    levelColors.setColor(QPalette::ButtonText, WindowInk::secondary(levelColors));
    level_->setPalette(levelColors);
    connect(level_, &QPushButton::clicked, this, open(CatPage::tricks));
    column->addWidget(level_, 0, Qt::AlignLeft);
    headRow->addLayout(column, 1);
    top->addRow(head);

    const auto showLevel = [this] {
        level_->setText(levelText(sources_.training.xp(), sources_.training.days()));
    };
    // Training::changed reports later changes only, so the first text is set by hand.
    showLevel();
    connect(&sources_.training, &Training::changed, this, showLevel);

    FormSection* quick = addSection();
    auto* buttons = new QWidget(quick);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    buttonRow->addStretch(1);
    buttonRow->addWidget(actionButton(QStringLiteral("Сфотографировать"), u"camera", actions_.photo, buttons));
    buttonRow->addWidget(actionButton(QStringLiteral("Позвать домой"), u"house", actions_.callHome, buttons));
    buttonRow->addWidget(actionButton(QStringLiteral("Заметка ") + noteKeyName(sources_.hotKeys), u"note.text",
                                      actions_.openNote, buttons));
    buttonRow->addStretch(1);
    quick->addRow(buttons);

    FormSection* today = addSection(QStringLiteral("Задания на сегодня"));
    quests_ = new QWidget(today);
    auto* questRows = new QVBoxLayout(quests_);
    questRows->setContentsMargins(0, 0, 0, 0);
    today->addRow(quests_);
    today->addNote(QStringLiteral("Новые задания — каждый день. Невыполненные сгорают в полночь, без штрафа."));
    // Needs quests_ to have its layout already, because showQuests uses that layout without a
    // check.
    showQuests();
    connect(&sources_.coins, &Coins::questsChanged, this, &HomePage::showQuests);

    connect(&sources_.defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key == nameKey) {
            const QString stored = sources_.defaults.string(nameKey).value_or(QString());
            // When the page's own write is reported here, the field already shows that text.
            // Setting it again would put the cursor at the end, in the way of anyone editing the
            // middle of the name.
            if (name_->text() != stored)
                name_->setText(stored);
        } else if (key == QLatin1String("setting.skin") || key == QLatin1String("setting.hat") ||
                   key == QLatin1String("setting.neck")) {
            // The portrait keeps no copy of the outfit: its paintEvent reads the settings, so a
            // repaint is enough.
            portrait_->update();
        }
    });
}

// The two-string arg fills %2 and %3 in one pass, so a percent sign in the rank can't be taken for
// a place marker.
QString HomePage::levelText(qint64 xp, int days)
{
    const int level = Training::levelFor(xp);
    return QStringLiteral("Уровень %1 · %2 · %3 вместе").arg(level).arg(TrickMenu::rank(level), daysWord(days));
}

void HomePage::showQuests()
{
    QLayout* rows = quests_->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, so the old row is hidden at once to keep it
            // from showing among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt gave up the layout item, which doesn't own the widget, so it is deleted
        // separately.
        delete item;
    }
    for (const Quest& quest : sources_.coins.quests()) {
        auto* row = new QWidget(quests_);
        row->setObjectName(QStringLiteral("quest"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(10);
        auto* mark = new QLabel(row);
        mark->setPixmap(Icons::symbol(quest.done ? u"checkmark.circle.fill" : u"circle",
                                      quest.done ? SystemColors::green : WindowInk::secondary(row->palette()))
                            .pixmap(16, 16));
        line->addWidget(mark);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QFont titleFont = UiFont::system(13);
        titleFont.setStrikeOut(quest.done);
        texts->addWidget(textLabel(sources_.coins.title(quest), titleFont, WindowInk::primary(row->palette()), row));
        // With a goal of 5 and progress 2 the bar runs from 0 to 5, stands at 2 and has "2 из 5"
        // under it. A finished quest, or one with a goal of 1, gets neither bar nor count.
        if (!quest.done && quest.goal() > 1) {
            auto* bar = new QProgressBar(row);
            bar->setRange(0, quest.goal());
            bar->setValue(quest.progress);
            bar->setTextVisible(false);
            bar->setMaximumHeight(6);
            texts->addWidget(bar);
            texts->addWidget(textLabel(QStringLiteral("%1 из %2").arg(quest.progress).arg(quest.goal()),
                                       UiFont::system(11), WindowInk::secondary(row->palette()), row));
        }
        line->addLayout(texts, 1);
        line->addWidget(textLabel(QStringLiteral("+%1").arg(quest.reward()), UiFont::system(13, QFont::DemiBold),
                                  quest.done ? WindowInk::secondary(row->palette()) : WindowInk::orange(row->palette()), row));
        rows->addWidget(row);
    }
}
