// Every page a user can open, at its real size in the light and the dark
// palette: each text it draws is whole (not cut short with "…", not clipped
// by its widget or the widget's parents) and stands out from what is behind
// it by the WCAG contrast ratio for body text, 4.5:1.
//
// With READABLE_SHOTS set to a folder, each page's picture is written there.

#include "HubFixture.h"
#include "support/TextProbe.h"

#include "games/overlay/ResultCard.h"
#include "games/overlay/ResultCardView.h"
#include "app/StatusItem.h"
#include "settings/onboarding/Onboarding.h"
#include "settings/onboarding/OnboardingView.h"
#include "settings/window/CatPage.h"
#include "settings/window/CatWindowModel.h"
#include "settings/window/SettingsWindow.h"
#include "shelf/panel/HintCapsule.h"
#include "shelf/panel/ShelfController.h"
#include "shelf/panel/ShelfPage.h"
#include "shelf/panel/ShelfPanel.h"
#include "platform/desktop/PasteboardData.h"
#include "platform/input/KeyCodes.h"
#include "tabs/clipboard/ClipboardHistory.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <QSet>

#include <set>

namespace {

constexpr double bodyContrast = 4.5;

// Texts written with an ellipsis of their own: a menu item that opens a
// window, a line that goes on.
const std::set<QString> writtenWithEllipsis{
    QStringLiteral("Настройки…"),
    QStringLiteral("Открыть таймер…"),
    QStringLiteral("Выбрать…"),
    QStringLiteral("+8 … +11"),
    QStringLiteral(" — трюки: сидеть, лежать, дай лапу…"),
    QStringLiteral("костюма своя глава — крыши, метро, порт, огороды, ночной парк…"),
};

// Texts the guard lets pass, each with its reason. Keep it short.
struct Exception {
    QString text;
    const char* reason;
};
const std::vector<Exception> exceptions{};

bool excepted(const QString& text)
{
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception& e) { return e.text == text; });
}

// Within a pixel and a half: glyph bounds are measured apart from hinting.
bool inside(const QRectF& inner, const QRectF& outer)
{
    return outer.adjusted(-1.5, -1.5, 1.5, 1.5).contains(inner);
}

// The opaque colour `ink` gives over `back`.
QColor over(const QColor& ink, const QColor& back)
{
    const double a = ink.alphaF();
    return QColor::fromRgbF(float(ink.redF() * a + back.redF() * (1 - a)),
                            float(ink.greenF() * a + back.greenF() * (1 - a)),
                            float(ink.blueF() * a + back.blueF() * (1 - a)));
}

// What is behind a text: the commonest colour round and under its glyphs
// that is not the text's own.
QColor background(const QImage& shot, const QRectF& ink, const QColor& text)
{
    const QRect area = ink.toAlignedRect().adjusted(-3, -3, 3, 3) & shot.rect();
    const QRgb own = text.rgb() | 0xff000000u;
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000u;
            if (pixel != own)
                ++counts[pixel];
        }
    if (counts.empty())
        return Qt::black;
    return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first);
}

// Where a widget's texts may show inside `root`: `fit` is its own rect cut
// by its parents up to a scrolled view (what lies past a scrolled view's edge
// is scrolled to, not lost); `seen` is what is on screen now.
struct Room {
    QRectF fit;
    QRectF seen;
};

Room roomOf(QWidget* widget, QWidget* root)
{
    Room room;
    room.fit = QRectF(QRect(widget->mapTo(root, QPoint()), widget->size()));
    room.seen = room.fit;
    bool scrolled = false;
    for (QWidget* w = widget->parentWidget(); w && w != root->parentWidget(); w = w->parentWidget()) {
        const QRectF rect(QRect(w->mapTo(root, QPoint()), w->size()));
        const auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        scrolled = scrolled || (area && area->viewport() == w);
        if (!scrolled)
            room.fit &= rect;
        room.seen &= rect;
    }
    return room;
}

// One look at `root` as it shows now: each fault once, named by the page.
void lookOver(QWidget& root, const QString& page, std::set<QString>& faults)
{
    QImage shot(root.size(), QImage::Format_RGB32);
    shot.fill(Qt::black); // what a clear window shows without a compositor
    root.render(&shot);
    QList<QWidget*> widgets{&root};
    widgets += root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // A greyed control is exempt, as WCAG has it; a window of its own is looked at on its own.
        if ((widget != &root && !widget->isVisibleTo(&root)) || !widget->isEnabled() || widget->window() != root.window())
            continue;
        const Room room = roomOf(widget, &root);
        const QPointF corner = widget->mapTo(&root, QPoint());
        const std::vector<DrawnText> texts = drawnTexts(*widget);
        // A menu's greyed items are exempt as greyed controls are.
        QSet<QString> greyed;
        if (const auto* menu = qobject_cast<QMenu*>(widget))
            for (const QAction* action : menu->actions())
                if (!action->isEnabled())
                    greyed.insert(action->text().section(QLatin1Char('\t'), 0, 0));
        for (const DrawnText& text : texts) {
            if (text.text.trimmed().isEmpty() || excepted(text.text) || greyed.contains(text.text))
                continue;
            const QString where = page + QStringLiteral(" «") + text.text + QStringLiteral("» (")
                                  + QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(")");
            const QRectF ink = text.ink.translated(corner);
            if (text.text.contains(u'…') && !writtenWithEllipsis.contains(text.text))
                faults.insert(where + QStringLiteral(": cut short"));
            if (!inside(text.ink, text.room) || !inside(ink, room.fit))
                faults.insert(where + QStringLiteral(": clipped (ink %1,%2 %3×%4 in %5,%6 %7×%8)")
                                          .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                          .arg(room.fit.x()).arg(room.fit.y()).arg(room.fit.width())
                                          .arg(room.fit.height()));
            // Another text over this one (its own shadow, the same words, aside).
            for (const DrawnText& other : texts)
                if (other.text != text.text && !other.text.trimmed().isEmpty()
                    && other.ink.adjusted(1, 1, -1, -1).intersects(text.ink.adjusted(1, 1, -1, -1)))
                    faults.insert(where + QStringLiteral(": overlaps «") + other.text + QStringLiteral("»"));
            if (!inside(ink, room.seen) || text.color.alpha() == 0)
                continue;
            const QColor back = background(shot, ink, text.color);
            const double ratio = contrastRatio(over(text.color, back), back);
            if (ratio < bodyContrast)
                faults.insert(where + QStringLiteral(": contrast %1:1 (%2 on %3)")
                                          .arg(ratio, 0, 'f', 2)
                                          .arg(over(text.color, back).name(), back.name()));
        }
    }
    const QString folder = qEnvironmentVariable("READABLE_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        shot.save(folder + QLatin1Char('/') + QString(page).replace(QLatin1Char(' '), QLatin1Char('-')) + ".png");
    }
}

// A page seen at every scroll position of its scrolled views.
void lookThrough(QWidget& root, const QString& page, std::set<QString>& faults)
{
    root.show();
    QApplication::processEvents();
    lookOver(root, page, faults);
    for (QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        if (!area->isVisibleTo(&root) || bar->maximum() <= 0)
            continue;
        for (int value = bar->pageStep(); value < bar->maximum() + bar->pageStep(); value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            lookOver(root, page + QStringLiteral(" scrolled"), faults);
        }
        bar->setValue(0);
    }
}

QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x2B, 0x2B, 0x2E), base(0x1E, 0x1E, 0x21), text(0xEE, 0xEE, 0xF0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3E));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0x8B, 0xFF));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA6));
    dark.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4E));
    dark.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1A));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x5A, 0xA0, 0xFF));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x84));
    return dark;
}

// The desktop's palette, set before the hub builds anything and put back after.
class DesktopLook {
public:
    explicit DesktopLook(bool dark)
    {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    }
    ~DesktopLook() { QApplication::setPalette(QApplication::style()->standardPalette()); }
};

class ReadableText : public DesktopLook, public AppDelegateTest, public ::testing::WithParamInterface<bool> {
protected:
    ReadableText()
        : DesktopLook(GetParam())
    {
    }

    void SetUp() override
    {
        screens.set({external});
        launch();
    }

    QString look(const QString& page) const
    {
        return (GetParam() ? QStringLiteral("dark ") : QStringLiteral("light ")) + page;
    }

    static QString report(const std::set<QString>& faults)
    {
        QStringList lines(faults.begin(), faults.end());
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_P(ReadableText, EveryCatWindowPage)
{
    std::set<QString> faults;
    for (CatPage page : allCases<CatPage>()) {
        hub->showCat(page);
        SettingsWindow* window = hub->settingsWindow();
        ASSERT_NE(window, nullptr);
        if (window->model().page() != page)
            continue; // not in this build
        lookThrough(*window->window(), look(QStringLiteral("cat ") + rawValue(page)), faults);
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, EveryShelfPanelTab)
{
    // Pages with something on them: copies in the history, a note.
    for (const char* text : {"Entry five", "купить корм", "https://example.org/a/long/address"}) {
        pasteboard.copyElsewhere(PasteboardData::text(QString::fromUtf8(text)));
        time.advance(ClipboardHistory::lookDelay);
    }
    std::set<QString> faults;
    ShelfController& shelf = *hub->shelf();
    // The clipboard key's picker: numbered cards.
    ASSERT_TRUE(hotKeys.press(KeyCode::v, ControlModifier | OptionModifier));
    ASSERT_EQ(shelf.mode(), ShelfMode::picker);
    lookThrough(shelf.panel(), look(QStringLiteral("shelf picker")), faults);
    shelf.close();
    for (ShelfPage page : allCases<ShelfPage>()) {
        shelf.showPage(page);
        // The page's one-time hint, faded in.
        time.advance(HintCapsule::fadeSeconds);
        lookThrough(shelf.panel(), look(QStringLiteral("shelf ") + rawValue(page)), faults);
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, EveryIntroductionPage)
{
    std::set<QString> faults;
    Onboarding& onboarding = hub->onboarding();
    onboarding.show();
    ASSERT_NE(onboarding.window(), nullptr);
    for (int page = 0; page < OnboardingView::pages; ++page) {
        ASSERT_EQ(onboarding.view()->page(), page);
        lookThrough(*onboarding.window(), look(QStringLiteral("intro %1").arg(page)), faults);
        if (page + 1 < OnboardingView::pages)
            onboarding.view()->next();
    }
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, TheStatusMenuAndItsSubmenus)
{
    std::set<QString> faults;
    QMenu& menu = hub->statusItem()->menu();
    Q_EMIT menu.aboutToShow();
    menu.popup(QPoint(1500, 30));
    lookThrough(menu, look(QStringLiteral("status menu")), faults);
    for (QAction* action : menu.actions())
        if (QMenu* sub = action->menu()) {
            Q_EMIT sub->aboutToShow();
            sub->popup(QPoint(1300, 60));
            lookThrough(*sub, look(QStringLiteral("status menu ") + action->text()), faults);
            sub->hide();
        }
    menu.hide();
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

TEST_P(ReadableText, TheResultCard)
{
    std::set<QString> faults;
    ResultCard card;
    card.cup = 3;
    card.cupName = QStringLiteral("Золотой кубок");
    card.cupColor = QColor(0xFA, 0xC8, 0x32);
    card.title = QStringLiteral("Игра окончена");
    card.summary = {QStringLiteral("Огурцов: 4")};
    card.score = QStringLiteral("1 584 очка");
    card.recordLine = QStringLiteral("Новый рекорд!");
    card.newRecord = true;
    card.medals = {{2, QStringLiteral("Золото: 60"), QStringLiteral("+15 монет")}};
    card.buttons = {{QStringLiteral("Ещё раз  ⎵"), 110, ResultCard::Action::again, true},
                    {QStringLiteral("Выйти  esc"), 90, ResultCard::Action::exit, false}};
    ResultCardView view({});
    view.setCard(card);
    view.resize(view.sizeHint().expandedTo(QSize(420, 420)));
    lookThrough(view, look(QStringLiteral("result card")), faults);
    EXPECT_TRUE(faults.empty()) << report(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableText, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Dark") : std::string("Light");
                         });

} // namespace
