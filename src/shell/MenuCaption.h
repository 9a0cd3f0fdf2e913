#pragma once

#include <QString>
#include <QWidget>

class QMenu;
class QStyleOptionMenuItem;

// A line of a menu that is read, not chosen: a section's title, or what
// runs. Its action stays disabled, so the keyboard and the pointer pass over
// it, but it is drawn as the menu's live items are, in their ink: a greyed
// item reads at under 2:1 in a light palette. Made by `MenuModel::addCaption`.
class MenuCaption final : public QWidget {
public:
    MenuCaption(const QString& text, bool heading, QMenu& menu);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // An item of `menu_` as the style draws one that is enabled and not under the pointer.
    QStyleOptionMenuItem item() const;

    QMenu& menu_;
    QString text_;
    QFont font_;
};
