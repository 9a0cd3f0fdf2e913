/*
 * Fills the gear button's popup from the calendar service and writes choices back to it. The
 * control flow is a circle: an item assigns a setting, the service signals the change, and rebuild
 * throws the items away and makes them again with new check marks. Because the items are
 * short-lived, their handlers capture plain values and the button, not the items themselves.
 */
#include "tabs/calendar/CalendarMenu.h"

#include "shell/Icons.h"
#include "shell/MenuModel.h"
#include "tabs/calendar/CatCalendar.h"

#include <QMenu>
#include <QStyle>

namespace {

const QString checkmark = QStringLiteral("checkmark");
// Room the style leaves round a section title.
constexpr int sectionPadding = 24;

// Zero minutes means no warning, so it gets words of its own instead of "За 0 мин".
QString leadTitle(qint64 minutes)
{
    return minutes == 0 ? QStringLiteral("Не предупреждать") : QStringLiteral("За %1 мин").arg(minutes);
}

} // namespace

CalendarMenu::CalendarMenu(CatCalendar& cal, QWidget* parent)
    : QToolButton(parent)
    , cal_(cal)
    , menu_(new QMenu(this))
{
    setIcon(Icons::symbol(u"gearshape", QColor(255, 255, 255, 128)));
    setIconSize(QSize(12, 12));
    setToolTip(QStringLiteral("Календари и предупреждения"));
    MenuModel::attachAsPopup(*this, menu_);
    setFixedSize(sizeHint());

    // The five signals share one signature, which lets a single loop variable hold them all.
    for (const auto signal : {&CatCalendar::calendarsChanged, &CatCalendar::hiddenChanged,
                              &CatCalendar::remindersAccessChanged, &CatCalendar::showRemindersChanged,
                              &CatCalendar::leadChanged})
        connect(&cal_, signal, this, &CalendarMenu::rebuild);
    // The signals tell only of later changes, so the first filling is done by hand.
    rebuild();
}

void CalendarMenu::rebuild()
{
    // Clearing deletes the actions the menu owns, so a pointer to an item must not be kept across
    // a rebuild.
    menu_->clear();
    const QIcon check = Icons::symbol(checkmark, palette().color(QPalette::WindowText));
    // A choice is applied once its item has finished being triggered: the
    // change rebuilds the menu, which takes the item away.
    const auto choose = [this](QAction* item, std::function<void()> change) {
        connect(item, &QAction::triggered, this, std::move(change), Qt::QueuedConnection);
    };

    const QList<CalendarInfo> calendars = cal_.calendars();
    if (!calendars.isEmpty()) {
        menu_->addSection(QStringLiteral("Календари"));
        // mid takes what there is when the list is shorter than the limit.
        for (const CalendarInfo& calendar : calendars.mid(0, listedCalendars)) {
            const bool shown = !cal_.hidden().contains(calendar.id);
            QAction* item = menu_->addAction(MenuModel::literal(calendar.title));
            item->setData(calendar.id);
            if (shown)
                item->setIcon(check);
            // `shown` is the mark the user saw, so the click gives its opposite. The hidden set is
            // read again at that moment, which keeps changes made to other calendars since the
            // menu was built.
            choose(item, [this, id = calendar.id, shown] {
                QSet<QString> hidden = cal_.hidden();
                if (shown)
                    hidden.insert(id);
                else
                    hidden.remove(id);
                cal_.setHidden(hidden);
            });
        }
        // With 23 calendars, 20 are listed and a disabled line counts the other 3.
        if (calendars.size() > listedCalendars)
            menu_->addAction(QStringLiteral("…и ещё %1 — в меню не помещаются").arg(calendars.size() - listedCalendars))
                ->setEnabled(false);
    }

    if (cal_.remindersAccess()) {
        menu_->addSeparator();
        QAction* reminders = menu_->addAction(QStringLiteral("Напоминания"));
        if (cal_.showReminders())
            reminders->setIcon(check);
        // The setting is read when the choice is applied, not when the menu was built.
        choose(reminders, [this] { cal_.setShowReminders(!cal_.showReminders()); });
    }

    const QString warnings = QStringLiteral("Кот предупреждает о встрече");
    menu_->addSection(warnings);
    for (const qint64 minutes : leadChoices) {
        QAction* item = menu_->addAction(leadTitle(minutes));
        item->setData(minutes);
        // A stored lead that is not on offer, such as 7, leaves all the choices unmarked; it stays
        // in force until one is picked.
        if (cal_.lead() == minutes)
            item->setIcon(check);
        choose(item, [this, minutes] { cal_.setLead(minutes); });
    }
    // The style sizes the menu by its items only; the longest section title must fit too.
    const int margins = 2 * (menu_->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu_) +
                             menu_->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu_));
    menu_->setMinimumWidth(menu_->fontMetrics().horizontalAdvance(warnings) + margins + sectionPadding);
}
