#include "settings/permissions/AccessibilityRow.h"

#include "settings/wardrobe/WindowInk.h"
#include "shell/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

const QString AccessibilityRow::text = QStringLiteral("Толкать окна — нужен доступ «Универсальный доступ»");

AccessibilityRow::AccessibilityRow(std::function<void()> open, QWidget* parent)
    : QWidget(parent)
    , button_(new QPushButton(QStringLiteral("Открыть"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(text, this);
    hint->setFont(UiFont::system(12));
    QPalette colors = hint->palette();
    colors.setColor(QPalette::WindowText, WindowInk::secondary(colors));
    hint->setPalette(colors);
    row->addWidget(hint);
    row->addStretch(1);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [open = std::move(open)] {
        if (open)
            open();
    });
}
