/*
 * Shows the permissions as a section of rows and replaces that whole section whenever a state
 * changes. Readings are triggered by the held timer and by focus coming to a window; they reach
 * the page only through the changed signal, which runs build(). A row's button goes the other way,
 * passing its permission and the page's actions to ask().
 */
#include "settings/permissions/PermissionsPage.h"

#include "settings/permissions/PermissionRow.h"
#include "settings/permissions/Permissions.h"
#include "settings/wardrobe/FormSection.h"

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>

namespace {

struct RowText {
    Permission permission;
    const char* icon;
    const char* title;
    const char* why;
};

// The order here is the order on the page. build() appends one row per entry, so an index in this
// table is also the index in `rows_`.
constexpr RowText rowTexts[] = {
    {Permission::location, "location", "Геолокация", "Шарф по погоде — с точностью до города"},
    {Permission::accessibility, "hand.raised", "Универсальный доступ",
     "Проказник толкает окна; Enter в буфере сразу вставляет"},
    {Permission::calendar, "calendar", "Календарь", "Вкладка «Календарь», предупреждение о встрече"},
    {Permission::reminders, "checklist", "Напоминания", "Напоминания во вкладке «Календарь»"},
    {Permission::downloads, "arrow.down.circle", "Папка «Загрузки»",
     "Скачалось — кот кладёт файл на полку; предлагает удалить установщики"},
    {Permission::voice, "mic", "Микрофон и распознавание речи", "Голос: только пока держишь кота"},
    {Permission::tray, "tray", "Значок в панели", "Меню кота: трюки, таймеры, окно кота"},
    {Permission::services, "gearshape", "Системные службы", "Сон и пробуждение, блокировка, питание, плеер"},
};

const QString footer = QStringLiteral(
    "Ничего из этого не обязательно — без разрешения просто не работает своя часть. «Загрузки» — папка загрузок "
    "из настроек рабочего стола (xdg-user-dirs): она должна быть и открываться.");

} // namespace

PermissionsPage::PermissionsPage(Permissions& permissions, SettingsActions actions, QWidget* parent)
    : QWidget(parent)
    , permissions_(permissions)
    , actions_(std::move(actions))
    , following_(permissions.follow())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    // Stays last in the column and takes the spare height, which keeps the section at the top.
    column->addStretch(1);
    connect(&permissions_, &Permissions::changed, this, &PermissionsPage::build);
    // The window is null when focus leaves the application, and nothing needs reading then.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window)
            permissions_.refresh();
    });
    // refresh() leads to a build only if some state differs, so the explicit build() is what
    // guarantees that rows exist.
    permissions_.refresh();
    build();
}

// Null when no row matches. The pointer is good only until the next build(), which replaces every
// row.
PermissionRow* PermissionsPage::row(Permission permission) const
{
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (rowTexts[i].permission == permission)
            return rows_[i];
    return nullptr;
}

void PermissionsPage::build()
{
    // Later: a row's own button may be what led here.
    if (section_) {
        // Hidden at once because deletion waits for the event loop; until then the old section
        // would show along with the new one.
        section_->hide();
        section_->deleteLater();
    }
    rows_.clear();
    section_ = new FormSection({}, footer, this);
    for (const RowText& text : rowTexts) {
        const Permission permission = text.permission;
        auto* row = new PermissionRow(QString::fromUtf8(text.icon), QString::fromUtf8(text.title),
                                      QString::fromUtf8(text.why), permissions_.state(permission),
                                      [this, permission] { permissions_.ask(permission, actions_); }, section_);
        section_->addRow(row);
        rows_.append(row);
    }
    // The constructor installed a QVBoxLayout, so the cast holds. Index 0 puts the section above
    // the stretch.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, section_);
    ++builds_;
}
