/*
 * Ties a check box or a combo box to one stored key in both directions. A user's choice goes
 * through userChose(), which writes the store and then runs the row's action; a change of the
 * store goes through refresh(), which only moves the control. The two factories build the control
 * and leave the other control pointer null, and the shared methods tell the kinds apart by that.
 */
#include "settings/pages/BoundRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

BoundRow::BoundRow(Defaults& defaults, QString key, Defaults::Value whenAbsent, QWidget* parent)
    : QWidget(parent)
    , defaults_(defaults)
    , key_(std::move(key))
    , whenAbsent_(std::move(whenAbsent))
{
    // Connected without regard to the key, since whether the row is enabled may hang on another
    // one.
    connect(&defaults_, &Defaults::changed, this, &BoundRow::refresh);
}

BoundRow* BoundRow::toggle(Defaults& defaults, const QString& label, const QString& key, bool whenAbsent,
                           QWidget* parent)
{
    auto* row = new BoundRow(defaults, key, whenAbsent, parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    row->toggle_ = new QCheckBox(label, row);
    line->addWidget(row->toggle_);
    // `clicked`, not `toggled`: only the user's click is a choice.
    connect(row->toggle_, &QCheckBox::clicked, row, [row](bool checked) { row->userChose(checked); });
    row->refresh();
    return row;
}

BoundRow* BoundRow::picker(Defaults& defaults, const QString& label, const QString& key, QList<Option> options,
                           Defaults::Value whenAbsent, QWidget* parent)
{
    auto* row = new BoundRow(defaults, key, std::move(whenAbsent), parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, row);
    title->setWordWrap(true);
    line->addWidget(title, 1);
    row->picker_ = new QComboBox(row);
    row->picker_->setAccessibleName(label);
    title->setBuddy(row->picker_);
    for (const Option& option : options)
        row->picker_->addItem(option.label);
    row->options_ = std::move(options);
    line->addWidget(row->picker_);
    connect(row->picker_, &QComboBox::activated, row, [row](int index) {
        if (index >= 0 && index < row->options_.size())
            row->userChose(row->options_[index].value);
    });
    row->refresh();
    return row;
}

BoundRow* BoundRow::enabledWhen(std::function<bool()> condition)
{
    enabled_ = std::move(condition);
    refresh();
    return this;
}

BoundRow* BoundRow::enabledWhen(const QString& switchKey, bool whenAbsent)
{
    // The condition captures the store itself and not the row, as it needs nothing else of it.
    Defaults& defaults = defaults_;
    return enabledWhen([&defaults, switchKey, whenAbsent] { return switchOn(defaults, switchKey, whenAbsent); });
}

BoundRow* BoundRow::onChange(Action action)
{
    onChange_ = std::move(action);
    return this;
}

bool BoundRow::switchOn(const Defaults& defaults, const QString& key, bool whenAbsent)
{
    return defaults.boolean(key).value_or(whenAbsent);
}

Defaults::Value BoundRow::shownValue() const
{
    // A toggle needs whenAbsent_ to hold a bool, or std::get throws; toggle() ensures it by its
    // parameter type. A picker gets the stored value as it is, even if no option matches.
    if (toggle_)
        return switchOn(defaults_, key_, std::get<bool>(whenAbsent_));
    return defaults_.value(key_).value_or(whenAbsent_);
}

bool BoundRow::isOn() const { return toggle_ && toggle_->isChecked(); }

int BoundRow::selectedIndex() const { return picker_ ? picker_->currentIndex() : -1; }

QString BoundRow::selectedLabel() const
{
    const int index = selectedIndex();
    return index >= 0 ? options_[index].label : QString();
}

void BoundRow::choose(const Defaults::Value& value)
{
    if (!isEnabled())
        return;
    userChose(value);
}

void BoundRow::userChose(const Defaults::Value& value)
{
    // Choosing what is shown already changes nothing, and a key left absent
    // stays absent.
    if (value == shownValue()) {
        // Puts the control back in step with the store even though nothing is written.
        refresh();
        return;
    }
    defaults_.set(key_, value);
    refresh();
    // Runs last, so the action finds the new value already stored.
    if (onChange_)
        onChange_(value);
}

void BoundRow::refresh()
{
    const Defaults::Value shown = shownValue();
    if (toggle_) {
        // Moving the control to match the store must not reach its listeners as a change.
        const QSignalBlocker quiet(toggle_);
        toggle_->setChecked(std::get<bool>(shown));
    }
    if (picker_) {
        // The first equal option wins, and -1 clears the combo box: with options 10, 20 and 30, a
        // stored 20 gives index 1 and a stored 25 gives -1.
        int index = -1;
        for (int i = 0; i < options_.size() && index < 0; ++i)
            if (options_[i].value == shown)
                index = i;
        const QSignalBlocker quiet(picker_);
        picker_->setCurrentIndex(index);
    }
    setEnabled(!enabled_ || enabled_());
}
