#pragma once

#include "shell/NotchPanel.h"

#include <QPointer>

#include <functional>
#include <memory>

class QuickLookPanel;

// The shelf panel's window: a borderless overlay one level below the notch
// panel, so the tongue stays over its top, on every desktop. Shown without
// being activated; it takes the keyboard only when asked (`makeKey`), and
// losing it is reported through `onResignKey`. An Escape that nothing inside
// used runs `onEscape`. It owns the app's file preview.
//
// A window manager raises a window it activates or that is clicked; the
// overlays are stacked by level again each time, so the tongue stays on top.
class ShelfPanel : public NotchPanel {
    Q_OBJECT
public:
    ShelfPanel();
    ~ShelfPanel() override;

    std::function<void()> onEscape;
    std::function<void()> onResignKey;

    QuickLookPanel& quickLook() const { return *quickLook_; }

    bool isKey() const { return isActiveWindow(); }
    void makeKey();
    // The keyboard sits in a text field of the panel.
    bool typing() const;
    // Someone types there: text went into the field that has the keyboard
    // since the panel last showed. A field that only took the keyboard (a
    // click on its page) does not count.
    bool typedInto() const;
    // An input method's text reached the field that has the keyboard.
    void textEntered();
    // Takes the keyboard out of the field that has it.
    void clearFirstResponder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void windowMade(QWindow& window) override;

private:
    std::unique_ptr<QuickLookPanel> quickLook_;
    // The field text was typed into since the panel showed.
    QPointer<QWidget> typedField_;
};
