#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QMenu;
class QStyleOptionMenuItem;

// A line of a menu that is read, not chosen. Its action stays disabled, so
// the keyboard and the pointer pass over it, but it is not drawn greyed out
// (a greyed item reads at under 2:1 in a light palette): a section's title
// or what runs is bold in the live items' ink; a choice not open now (a
// trick not learnt yet) is in a quieter ink that still reads, beside its
// symbol (a lock). Made by `MenuModel::addCaption`.
class MenuCaption final : public QWidget {
    Q_OBJECT
public:
    enum class Look { heading, locked };

    MenuCaption(const QString& text, Look look, QMenu& menu, const QIcon& icon = {});

    QString text() const { return text_; }
    // A line that says what runs follows it (a timer's time left).
    void setText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // An item of `menu_` as the style draws one that is enabled and not under the pointer.
    QStyleOptionMenuItem item() const;

    QMenu& menu_;
    QString text_;
    Look look_;
    QIcon icon_;
    QFont font_;
};
