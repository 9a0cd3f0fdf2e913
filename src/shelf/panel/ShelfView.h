#pragma once

#include "shelf/cards/CardHooks.h"
#include "shelf/panel/ShelfHooks.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class Clock;
class CardInteractionView;
class QLabel;
class QMimeData;
class HintCapsule;
class HotKeys;
class PageHint;
class PlainButton;
class Scheduler;
class ShelfArea;
class ShelfStore;
class ShelfTabBar;
class ShelfUI;

// The header's page action of a page above the shelf (the notes' count, the
// calendar's date and menu, the clipboard's clear button, the timer's sound
// menu), made by the hub each time the page comes up.
using ShelfHeaderActions = decltype(ShelfHooks::headerActions);

// The shelf panel's root: on the panel's black shape with 18-point bottom
// corners, the header in the band beside the tongue (the page's title, the
// shelf's count and drag-all handle, the page's action, the music restore
// button, the tab bar), the music row's room, the page of `ui.tab` (the
// shelf's own `ShelfArea`), and the page's one-time hint at the bottom edge.
// Whatever the shelf takes can be dropped anywhere on it, whatever page it
// shows (it then turns to the shelf); a drag that began in one of our own
// windows is refused.
class ShelfView : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 14;
    static constexpr double bottomRadius = 18;

    struct Services {
        Clock& clock;
        Scheduler& scheduler;
        HotKeys& hotKeys;
    };

    ShelfView(ShelfUI& ui, ShelfStore& store, ShelfPageViews pages, const Services& services,
              CardHooks cardHooks, ShelfHeaderActions headerActions = {}, QWidget* parent = nullptr);
    ~ShelfView() override;

    ShelfTabBar& tabBar() const { return *tabBar_; }
    // The page shown; none for a page that has no view.
    QWidget* page() const { return page_; }
    // The shelf page while it shows.
    ShelfArea* shelfArea() const;
    // Where the page lies in the view.
    QRect pageRect() const;

    // --- The header, as it shows now
    // The page's name; none while the page's own action needs its room (the
    // calendar's day and month name the page well enough).
    QString title() const;
    // The shelf's count; empty when not shown.
    QString count() const;
    // "Снять (N)", the clear button, a page's own action, or none.
    QWidget* headerAction() const { return action_; }
    CardInteractionView* dragAll() const;
    PlainButton* restoreButton() const { return restore_; }
    PageHint& hint() const { return *hint_; }
    HintCapsule* hintCapsule() const { return capsule_; }
    // Looks at the header's inputs again (the music, a page's model).
    void refreshHeader();
    // A tap on the panel's background.
    void backgroundTap();
    // A text of the header beside the title (a page's count, the calendar's date).
    static QLabel* headerText(QWidget* parent = nullptr);
    // The header's clear button: the trash symbol, this tooltip, no asking.
    static PlainButton* clearButton(const QString& toolTip, std::function<void()> clear,
                                    QWidget* parent = nullptr);
    // Whether a drag may be dropped here: what the shelf takes, from another
    // application (a drag of ours has a source).
    static bool takesDrag(const QMimeData& data, const QObject* source);
    // What was dropped (here or on the tongue) onto the shelf; while the
    // panel shows, it turns to the shelf page, where the new card is. False
    // when the shelf takes none of it.
    bool take(const QMimeData& data);

    // The music row's height now; 0 while unset.
    std::function<double()> musicRowHeight;
    // Makes the music row, placed in its room while it has a height.
    std::function<QWidget*(QWidget* parent)> makeMusicRow;
    // Puts the music row in its room, made or dropped as its height says.
    void placeMusicRow();
    QWidget* musicRow() const { return musicRow_; }
    // The music restore button shows while this says so.
    std::function<bool()> restoreShown;
    // The restore button was clicked (the music's command 4).
    std::function<void()> onRestore;
    // After each change of the page shown.
    std::function<void()> onTabChange;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class DragAllHandle;

    void showPage();
    void showHint();
    void makeAction();
    void layOut();
    double bandHeight() const;
    double titleWidth() const;
    bool titleGivesWay_ = false;
    void setTargeted(bool on);

    ShelfUI& ui_;
    ShelfStore& store_;
    ShelfPageViews pages_;
    Services services_;
    CardHooks cardHooks_;
    ShelfHeaderActions headerActions_;
    ShelfTabBar* tabBar_;
    DragAllHandle* dragAll_;
    PlainButton* restore_;
    PageHint* hint_;
    HintCapsule* capsule_;
    QPointer<QWidget> page_;
    QPointer<QWidget> musicRow_;
    QPointer<QWidget> action_;
    // What the page action shows now, so it is made again only on a change.
    QString actionKey_;
    // The header's room the title takes, its spacing included: none when it gives way.
    double titleRoom_ = 0;
};
