#pragma once

#include "platform/storage/Defaults.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

// One control of a settings page bound to one `Defaults` key: a toggle, or a
// picker of fixed options. It shows the stored value, or the key's default
// when the key is absent; writes only when the user changes it; and follows
// every change of the store while it is shown (a preset writing several keys
// moves it at once). A stored value of another type, or one that is none of
// the options, selects nothing (a toggle shows the default, as the readers
// do) and is never rewritten by showing it.
class BoundRow final : public QWidget {
    Q_OBJECT
public:
    struct Option {
        Defaults::Value value;
        QString label;
    };
    using Action = std::function<void(const Defaults::Value& now)>;

    static BoundRow* toggle(Defaults& defaults, const QString& label, const QString& key, bool whenAbsent,
                            QWidget* parent = nullptr);
    static BoundRow* picker(Defaults& defaults, const QString& label, const QString& key, QList<Option> options,
                            Defaults::Value whenAbsent, QWidget* parent = nullptr);

    // Greys the control out, keeping its stored value, while `condition` is
    // false; asked again after every change of the store.
    BoundRow* enabledWhen(std::function<bool()> condition);
    // The same for a switch key: enabled while it is on (`whenAbsent` when
    // absent or not a Boolean).
    BoundRow* enabledWhen(const QString& switchKey, bool whenAbsent = true);
    // Runs after the user changed the value, with the value now stored; never
    // for a change made elsewhere.
    BoundRow* onChange(Action action);

    const QString& key() const { return key_; }
    bool isToggle() const { return toggle_ != nullptr; }
    // The toggle's state as shown.
    bool isOn() const;
    // The picker's shown option, -1 when the stored value is none of them.
    int selectedIndex() const;
    QString selectedLabel() const;
    // The user's choice, as a click on the control makes it.
    void choose(const Defaults::Value& value);

    QCheckBox* toggleControl() const { return toggle_; }
    QComboBox* pickerControl() const { return picker_; }

    // The switch's state as its readers take it.
    static bool switchOn(const Defaults& defaults, const QString& key, bool whenAbsent);

private:
    BoundRow(Defaults& defaults, QString key, Defaults::Value whenAbsent, QWidget* parent);
    Defaults::Value shownValue() const;
    void userChose(const Defaults::Value& value);
    void refresh();

    Defaults& defaults_;
    QString key_;
    Defaults::Value whenAbsent_;
    QList<Option> options_;
    QCheckBox* toggle_ = nullptr;
    QComboBox* picker_ = nullptr;
    std::function<bool()> enabled_;
    Action onChange_;
};
